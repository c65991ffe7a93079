#include "hosts/story/storyreplacer.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/occurrencecheck.h"
#include "hosts/story/scripterror.h"

namespace {
constexpr char16_t kYo = 0x0451, kYoCap = 0x0401, kE = 0x0435, kECap = 0x0415;

// Whether the occurrence names a story, a paragraph in it and a character.
bool KnowsItsStory(const TDContextEntry& e) {
    return e.StoryID() >= 0 && e.IDID() > 0 && HasDocumentPlace(e);
}

// The occurrence's story when its paragraph holds its word in its context with the letters of the
// direction wanted (toYo: "е" where "ё" goes); null otherwise, also when the document has no such
// story or paragraph.
std::shared_ptr<TDScriptStory> StoryHolding(const TDScriptCollection<TDScriptStory>& stories,
                                            const TDContextEntry& e, bool toYo) {
    try {
        if (e.StoryID() + 1 > stories.cnte())
            return nullptr;
        std::shared_ptr<TDScriptStory> story = stories.Item(e.StoryID() + 1);
        const TDScriptCollection<TDScriptParagraph> paragraphs = story->pars();
        if (e.IDID() > paragraphs.cnte())
            return nullptr;
        const std::shared_ptr<TDScriptParagraph> paragraph = paragraphs.Item(e.IDID());
        const QString text = paragraph->pcnt();
        const qsizetype wordStart = qsizetype(e.ChID()) - paragraph->pidx();
        if (!HoldsOccurrenceAt(text, wordStart, e, toYo))
            return nullptr;
        return story;
    } catch (const TDScriptError&) {
        return nullptr;
    }
}
} // namespace

int TDStoryReplacer::Replace(const TDContextEntries& entries,
                             const TDScriptCollection<TDScriptStory>& stories) {
    fSkipped = 0;
    fLettersWritten = 0;
    fWithoutPlace = 0;
    int changed = 0;
    const int total = entries.Count();
    for (int p = 0; p < total; ++p) {
        if (OnProgress)
            OnProgress(p, total);
        TDContextEntry* e = entries[p];
        if (!e->Visible() || !NeedsChange(*e))
            continue;
        if (!KnowsItsStory(*e)) {
            ++fWithoutPlace;
            continue;
        }
        const QString& pure = e->TextYoPure();
        const bool toYo = !e->IsYoInDoc();
        const std::shared_ptr<TDScriptStory> story = StoryHolding(stories, *e, toYo);
        if (!story) {
            ++fSkipped;
            continue;
        }
        const TDScriptCollection<TDScriptText> chars = story->chrs();
        for (qsizetype i = 0; i < pure.size(); ++i) {
            const char16_t want = pure[i].unicode();
            if (want != kYo && want != kYoCap)
                continue;
            const QChar letter = want == kYo ? QChar(toYo ? kYo : kE) : QChar(toYo ? kYoCap : kECap);
            chars.Item(e->ChID() + int(i))->SetPcnt(QString(letter));
            ++fLettersWritten;
        }
        e->SetIsYoInDoc(e->CheckedState() == cbChecked);
        ++changed;
    }
    if (OnProgress)
        OnProgress(total, total);
    return changed;
}

int TDStoryReplacer::ReadYoInDoc(const TDContextEntries& entries,
                                 const TDScriptCollection<TDScriptStory>& stories) {
    int misplaced = 0;
    for (TDContextEntry* e : entries) {
        if (!KnowsItsStory(*e))
            continue;
        if (StoryHolding(stories, *e, true))
            e->SetIsYoInDoc(false);
        else if (StoryHolding(stories, *e, false))
            e->SetIsYoInDoc(true);
        else
            ++misplaced;
    }
    return misplaced;
}
