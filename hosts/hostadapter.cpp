/*
 * Searches the host application's stories for words that hold е (and, if asked, ё) with its GREP
 * find. Each found word is classified against the dictionaries, and each accepted occurrence is
 * filed under its word form and, when groups are given, its group as well. CollectStories picks
 * the stories (the active one or all, optionally with the texts nested in them), counts their
 * paragraphs and words, and keeps them in fStories. SyncWithApplication reports the document and
 * story counts. Run reuses the members fRec and fSearchObjects for every found word, and the
 * entries it creates are shared by the word's list, the group's list and the caller's entries.
 */
#include "hosts/hostadapter.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/contextreg.h"
#include "core/dictionaryset.h"
#include "core/strutils.h"
#include "core/word2replace.h"
#include "core/words2replace.h"
#include "core/words2replaceindex.h"
#include "hosts/hostmessages.h"

const QString& TDHostAdapter::GrepPatternE() {
    // A word start, then any lower- or uppercase letters, then е or Е, then any letters. The two
    // groups capture the letters before and after the letter being sought.
    static const QString pattern = QStringLiteral("(\\<[\\l\\u]*)[еЕ]([\\l\\u]*)");
    return pattern;
}

const QString& TDHostAdapter::GrepPatternEYo() {
    // The same search with ё and Ё added, so that words already holding ё are found too; Run uses
    // it when searchWithYo is set.
    static const QString pattern = QStringLiteral("(\\<[\\l\\u]*)[еЕёЁ]([\\l\\u]*)");
    return pattern;
}

TDHostAdapter::TDHostAdapter(TDScriptApplication& app, const TDDictionarySet& dicts)
    : fApp(app), fDicts(dicts) {}

namespace {

// Appends the texts that stand in story, each followed by those that stand in it.
void AppendInnerTexts(const std::shared_ptr<TDScriptStory>& story, TDScriptStories& out) {
    // Depth-first with 1-based items. For a story holding A (which holds A1) and then B, out
    // receives A, A1, B.
    const TDScriptCollection<TDScriptStory> inner = story->InnerTexts();
    const int n = inner.cnte();
    for (int i = 1; i <= n; ++i) {
        const std::shared_ptr<TDScriptStory> text = inner.Item(i);
        out.append(text);
        AppendInnerTexts(text, out);
    }
}

} // namespace

// The top-level stories come first, in document order, and only then the texts nested in them. For
// stories S1 and S2, where S1 holds T, the result is S1, S2, T.
TDScriptCollection<TDScriptStory> TDHostAdapter::DocumentTexts(const TDScriptDocument& document) {
    TDScriptStories texts;
    const TDScriptCollection<TDScriptStory> stories = document.flos();
    const int n = stories.cnte();
    for (int i = 1; i <= n; ++i)
        texts.append(stories.Item(i));
    // The loop stops at n, so only the top-level stories are expanded here; the recursion expands
    // the nested texts appended after them.
    for (int i = 0; i < n; ++i)
        AppendInnerTexts(texts[i], texts);
    // The collection captures its own copy of the list and maps item i (1-based) to texts[i - 1].
    return TDScriptCollection<TDScriptStory>([texts] { return int(texts.size()); },
                                             [texts](int i) { return texts[i - 1]; });
}

void TDHostAdapter::CollectStories(bool activeStoryOnly, int& paragraphCount, qint64& wordCount) {
    CollectStories(activeStoryOnly, false, paragraphCount, wordCount);
}

void TDHostAdapter::CollectStories(bool activeStoryOnly, bool allText, int& paragraphCount,
                                   qint64& wordCount) {
    TDScriptStories stories;
    const std::shared_ptr<TDScriptDocument> document = fApp.pacd();
    const TDScriptCollection<TDScriptStory> all = document->flos();
    if (activeStoryOnly) {
        // A document with a single story needs no selection; otherwise the story of the first
        // selected item is taken.
        if (all.cnte() == 1)
            stories.append(all.Item(1));
        else
            stories.append(fApp.Selection().Item(1)->strp());
    } else {
        const int n = all.cnte();
        for (int i = 1; i <= n; ++i)
            stories.append(all.Item(i));
    }
    if (allText) {
        // own is fixed before the list grows, so only the chosen stories are expanded; nested
        // texts are reached by the recursion.
        const qsizetype own = stories.size();
        for (qsizetype i = 0; i < own; ++i) {
            // The pointer is copied because appending to stories may move its elements, which
            // would leave a reference dangling.
            const std::shared_ptr<TDScriptStory> story = stories[i]; // the list grows
            AppendInnerTexts(story, stories);
        }
    }
    // The counts include the nested texts. fStories and the out-parameters are written only after
    // every count has been taken.
    int paragraphs = 0;
    qint64 words = 0;
    for (const std::shared_ptr<TDScriptStory>& story : stories) {
        paragraphs += story->pars().cnte();
        words += story->wrds().cnte();
    }
    fStories = stories;
    paragraphCount = paragraphs;
    wordCount = words;
}

TDHostSyncInfo TDHostAdapter::SyncWithApplication() const {
    TDHostSyncInfo info;
    // With no document open, the info keeps its defaults, and pacd is never called.
    info.DocumentCount = fApp.docs().cnte();
    if (info.DocumentCount <= 0)
        return info;
    const std::shared_ptr<TDScriptDocument> document = fApp.pacd();
    info.StoryCount = document->flos().cnte();
    info.AllStoriesCaption = AllStoriesCaption(info.StoryCount);
    // An unsaved document shows a placeholder text instead of a file name.
    info.FileNameOpened = document->isvd() ? document->fnam() : DocumentNotSavedText();
    return info;
}

int TDHostAdapter::Run(TDWords2Replace& words, TDWords2Replace* groups, TDContextEntries& entries,
                       bool searchWithYo, int searchOneTwo, const TDScriptStories& stories, bool allRules,
                       const TDHostRunHooks& hooks) {
    TDClassifySettings settings;
    settings.Restriction = searchOneTwo;
    settings.AllRules = allRules;
    settings.UseDefaultLevel = false;  // an ambiguous word starts at level 0
    settings.RuleKeyLowerCase = false; // the rule set is looked up with the ё-form as found

    // The indexes give the word (and group) for each classified form, so an occurrence joins the
    // word already filed for it.
    TDWords2ReplaceIndex wordIndex(words);
    std::optional<TDWords2ReplaceIndex> groupIndex;
    if (groups)
        groupIndex.emplace(*groups);
    TDYoSearchRec& rec = fRec;
    TDClassification result;
    TDRuleMatchCache ruleCache;
    int added = 0;
    int paragraphsBegun = 0;

    auto processEvents = [&hooks] {
        if (hooks.ProcessEvents)
            hooks.ProcessEvents();
    };

    for (int s = 0; s < stories.size(); ++s) {
        // The story's own number in its document, so that its occurrences name it whichever stories
        // a later run or replacement goes through.
        const int storyIndex = stories[s]->pidx() - 1;
        const TDScriptCollection<TDScriptParagraph> paragraphs = stories[s]->pars();
        const int n = paragraphs.cnte();
        // The find pattern and the footnote option are set before each story's paragraphs are
        // searched with FGrp.
        fApp.FindGrepPreferences().findWhat = searchWithYo ? GrepPatternEYo() : GrepPatternE();
        fApp.FindChangeGrepOptions().IncludeFootnotes = false;

        for (int p = 1; p <= n; ++p) {
            // paragraphsBegun counts across all stories for the progress hook. A stop request
            // returns the number added so far, and the occurrences already filed remain.
            ++paragraphsBegun;
            processEvents();
            if (hooks.StopRequested && hooks.StopRequested())
                return added;
            const std::shared_ptr<TDScriptParagraph> paragraph = paragraphs.Item(p);
            fSearchObjects = paragraph->FGrp(false);
            const int found = fSearchObjects->cnte();

            // The paragraph's text and index, read when its first word is accepted.
            QString text;
            int paragraphIndex = 0;
            bool haveText = false;
            // Cached rule matches hold only within one paragraph, whose context they depend on.
            ruleCache.Clear();

            for (int k = 1; k <= found; ++k) {
                processEvents();
                const std::shared_ptr<TDScriptText> foundText = fSearchObjects->Item(k);
                const QString wordFound = foundText->pcnt();
                rec.Prepare(wordFound, wordFound, fDicts);
                // WordChID is the found text's index, which is compared with the paragraph's index
                // below.
                rec.WordChID = foundText->pidx();

                // The one/two filter, then the acceptance test.
                if (searchOneTwo == 1 && rec.ID2 != -1)
                    continue;
                if (searchOneTwo == 2 && rec.ID1 != -1)
                    continue;
                if (!rec.IsFound() && !rec.IsSpecial() && !(searchWithYo && rec.IsYoInWord))
                    continue;

                rec.BuildWordYo(fDicts);
                if (hooks.OnFindWordE)
                    hooks.OnFindWordE(nullptr, added, paragraphsBegun, 0, 0, 0, skMidle);

                // The context: the paragraph's text before and after the word.
                if (!haveText) {
                    // The paragraph text and index are read once, and only if some word in the
                    // paragraph passes.
                    text = paragraph->pcnt();
                    paragraphIndex = paragraph->pidx();
                    haveText = true;
                }
                // For a paragraph at index 100 and a word of 5 letters at 107 in a text of 40
                // characters: before is the first 7 characters and after starts at 12. A negative
                // offset leaves both slices empty.
                const qsizetype offset = qsizetype(rec.WordChID) - paragraphIndex;
                qsizetype beforeLen = 0;
                qsizetype afterStart = text.size();
                if (offset >= 0) {
                    beforeLen = qMin(offset, text.size());
                    afterStart = qMin(offset + rec.WordFound.size(), text.size());
                }
                const TDTextSlice before(text, 0, beforeLen);
                const TDTextSlice after(text, afterStart, text.size() - afterStart);

                // A word accepted only for holding "ё" makes no occurrence; nor does one its rule drops.
                if (!rec.IsFound() && !rec.IsSpecial())
                    continue;
                if (!ClassifyWord(rec, fDicts, settings, before, after, result, &ruleCache))
                    continue;

                // added numbers the entries from 1 across the whole run, while IDID is the 1-based
                // paragraph number within the story.
                ++added;
                TDWord2Replace* word = wordIndex.FileWordForm(result.FormE, result.FormYo, result.Unique);
                TDWord2Replace* group =
                    groupIndex ? groupIndex->FileGroup(result.FormE, result.FormYo,
                                                       fDicts.Morphology.BaseOf(result.FormYo), result.Unique)
                               : nullptr;

                // The occurrence.
                auto* entry = new TDContextEntry;
                entry->SetID(added);
                entry->SetIDID(p);
                entry->SetChID(rec.WordChID);
                entry->SetStoryID(storyIndex);
                entry->SetEntries(&word->ContextEntries());
                entry->SetIsYoInDoc(rec.IsYoInWord);
                entry->SetTextYo(result.TextYo);
                entry->SetTextE(result.TextE);
                entry->SetBefore(result.Before);
                entry->SetBeforeShort(CleanShort(ShortenBefore(result.Before)));
                entry->SetAfter(result.After);
                entry->SetAfterShort(CleanShort(ShortenAfter(result.After)));
                word->ContextEntries().Add(entry); // owned from here on
                SetInitialCheckState(entry, result.Unique, rec.IsYoInWord, result.ReplaceLevel);
                word->SetVisibleCount(word->VisibleCount() + 1);
                if (group) {
                    // The group holds the same entry object as the word, not a copy.
                    group->ContextEntries().Add(entry);
                    group->SetVisibleCount(group->VisibleCount() + 1);
                }
                entries.Add(entry);
                entry->SetTextEPure(result.TextEPure);
                entry->SetTextYoPure(result.TextYoPure);
                entry->SetAgreement(result.Agreement);
                // RegExN and RuleN are set only when rules were consulted; otherwise they keep the
                // values the entry already has.
                if (result.RulesConsulted) {
                    entry->SetRegExN(result.RegExN);
                    entry->SetRuleN(result.RuleN);
                }
            }
        }
    }
    return added;
}
