#include "review/sourcefactory.h"

#include "hosts/word/wordhost.h"
#include "review/filesource.h"
#include "review/hostplaceholdersource.h"
#include "review/wordsource.h"

std::unique_ptr<TDDocumentSource> CreateDocumentSource(TDOleServer kind) {
    if (kind == osNone)
        return std::make_unique<TDFileSource>();
    if (kind == osWord)
        return std::make_unique<TDWordSource>();
    return std::make_unique<TDHostPlaceholderSource>(kind);
}

bool DocumentSourceAvailable(TDOleServer kind) {
    switch (kind) {
    case osNone:
        return true;
    case osWord:
        return WordHostReachable();
    case osInDesign:
    case osInCopy:
        return false;
    }
    return false;
}
