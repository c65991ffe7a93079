#include "review/sourcefactory.h"

#include "review/filesource.h"
#include "review/hostplaceholdersource.h"

std::unique_ptr<TDDocumentSource> CreateDocumentSource(TDOleServer kind) {
    if (kind == osNone)
        return std::make_unique<TDFileSource>();
    return std::make_unique<TDHostPlaceholderSource>(kind);
}
