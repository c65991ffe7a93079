#include "review/sourcefactory.h"

#include "hosts/word/wordhost.h"
#include "review/filesource.h"
#include "review/storysource.h"
#include "review/wordsource.h"
#include "review/writersource.h"

std::unique_ptr<TDDocumentSource> CreateDocumentSource(TDOleServer kind) {
    switch (kind) {
    case osWord:
        return std::make_unique<TDWriterSource>();
    case osInDesign:
    case osInCopy:
        return std::make_unique<TDStorySource>(kind);
    case osNone:
        break;
    }
    return std::make_unique<TDFileSource>();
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
