/*
 * Gives the place fields an occurrence stores their meaning for one document source, as a typed
 * place, or an empty place when those fields cannot locate it.
 */
#include "core/occurrenceplace.h"

#include "core/contextentry.h"
#include "core/decisions.h"

TDOccurrencePlace PlaceOf(const TDContextEntry& entry, TDOleServer source) {
    switch (source) {
    case osNone:
        if (!HasDocumentPlace(entry))
            return std::monostate{};
        return TDLinePlace{entry.Line(), entry.ChID()};
    case osWord:
        if (entry.Page() <= 0)
            return std::monostate{};
        return TDPagePlace{entry.Page(), entry.Line(), entry.Column()};
    case osInDesign:
    case osInCopy:
        // InDesign and InCopy need a story index from 0, a found-text index from 1 and a document
        // place.
        if (entry.StoryID() < 0 || entry.IDID() <= 0 || !HasDocumentPlace(entry))
            return std::monostate{};
        return TDStoryPlace{entry.StoryID(), entry.IDID(), entry.ChID()};
    }
    return std::monostate{};
}
