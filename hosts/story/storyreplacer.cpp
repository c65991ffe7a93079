#include "hosts/story/storyreplacer.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/occurrencecheck.h"
#include "core/replaceloop.h"
#include "hosts/story/scripterror.h"

#include <optional>

namespace {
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

// The loop over the stories of a document: Holds keeps the story it found for the letters' writing.
TDReplaceLoop StoriesLoop(const TDScriptCollection<TDScriptStory>& stories,
                          std::shared_ptr<TDScriptStory>& held) {
    TDReplaceLoop loop;
    loop.KnowsPlace = KnowsItsStory;
    loop.Holds = [&stories, &held](const TDContextEntry& e, bool toYo) {
        held = StoryHolding(stories, e, toYo);
        return held != nullptr;
    };
    return loop;
}

} // namespace

int TDStoryReplacer::Replace(const TDContextEntries& entries,
                             const TDScriptCollection<TDScriptStory>& stories) {
    std::shared_ptr<TDScriptStory> held;
    std::optional<TDScriptCollection<TDScriptText>> chars; // the characters of the story held
    TDReplaceLoop loop = StoriesLoop(stories, held);
    loop.OnProgress = OnProgress;
    const auto holds = loop.Holds;
    loop.Holds = [&](const TDContextEntry& e, bool toYo) {
        chars.reset();
        if (!holds(e, toYo))
            return false;
        chars.emplace(held->chrs());
        return true;
    };
    loop.Write = [&](const TDContextEntry& e, qsizetype offset, QChar letter) {
        chars->Item(e.ChID() + int(offset))->SetPcnt(QString(letter));
    };
    const int changed = loop.Replace(entries);
    fSkipped = loop.Skipped();
    fWithoutPlace = loop.WithoutPlace();
    fLettersWritten = loop.LettersWritten();
    return changed;
}

int TDStoryReplacer::ReadYoInDoc(const TDContextEntries& entries,
                                 const TDScriptCollection<TDScriptStory>& stories) {
    std::shared_ptr<TDScriptStory> held;
    return StoriesLoop(stories, held).ReadYoInDoc(entries);
}
