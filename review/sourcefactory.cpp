#include "review/sourcefactory.h"

#include "hosts/word/wordhost.h"
#include "review/filesource.h"
#include "review/hostplaceholdersource.h"
#include "review/storysource.h"
#include "review/wordsource.h"
#include "review/writersource.h"

std::unique_ptr<TDDocumentSource> CreateDocumentSource(TDOleServer kind) {
    if (kind == osNone)
        return std::make_unique<TDFileSource>();
    if (kind == osWord)
        return std::make_unique<TDWriterSource>();
    if (kind == osInDesign || kind == osInCopy)
        return std::make_unique<TDStorySource>(kind);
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
        // Their documents are IDML packages and ICML files that the program reads itself.
        return true;
    }
    return false;
}
