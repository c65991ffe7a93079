/*
 * Tests the story host adapters over an in-memory TDStoryApplication. TIDApplication and
 * TICApplication first collect stories; then FindAllWordsEx walks the collected Stories() and
 * fills word forms and context entries, and, for the InDesign adapter only, morphology groups.
 * TDStoryReplacer then writes the decisions back through the documents' character collections,
 * counting written, skipped and placeless entries. The fixture builds documents from plain texts
 * with "\r" between paragraphs, and each Open adds a document that becomes the active one. Hooks
 * let tests watch progress events, event processing and stop requests during a run.
 */
#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/word2replace.h"
#include "core/words2replace.h"
#include "hosts/story/hostmessages.h"
#include "hosts/story/icapplication.h"
#include "hosts/story/idapplication.h"
#include "hosts/story/scripterror.h"
#include "hosts/story/storyapplication.h"
#include "hosts/story/storyreplacer.h"
#include "tests/hosts/hosttesting.h"

#include <gtest/gtest.h>

namespace {

// One application lives for the whole test and documents accumulate in it, so tests that loop
// clear the word, group and entry lists between rounds.
class HostAdapter : public ::testing::Test {
protected:
    void SetUp() override { FillTestDictionaries(dicts); }

    // Opens a document of these stories (paragraphs separated by "\r") in the host.
    void Open(const QStringList& stories, const QString& fileName = QString()) {
        // The added document becomes the active one, which StoryText and every run then read.
        app.AddDocument(TDStoryDocument::FromTexts(stories, fileName));
    }
    // Runs the InDesign adapter over all stories of the active document.
    int RunID(bool withYo = true, int oneTwo = 3, const TDHostRunHooks& hooks = {}) {
        // A new adapter is made for each run, over whatever document is active at that moment.
        TIDApplication id(app, dicts);
        int paragraphs = 0;
        qint64 wordCount = 0;
        // These runs always collect all stories; FindAllWordsEx then walks the list this leaves in
        // id.Stories().
        id.CollectStories(false, paragraphs, wordCount);
        return id.FindAllWordsEx(words, groups, entries, withYo, oneTwo, id.Stories(), false, hooks);
    }
    // Returns the first entry whose plain word matches, or null when none does.
    const TDContextEntry* EntryOf(const QString& textE) const {
        for (const TDContextEntry* e : entries) {
            if (e->TextEPure() == textE)
                return e;
        }
        return nullptr;
    }
    QString StoryText(int i) const { return app.ActiveDocument()->Stories()[i]->Text(); }

    TDDictionarySet dicts;
    TDStoryApplication app;
    TDWords2Replace words;
    TDWords2Replace groups;
    TDContextEntries entries;
};

} // namespace

TEST_F(HostAdapter, AnOccurrenceKnowsItsStoryParagraphAndCharacters) {
    Open({QStringLiteral("Ничего."), QStringLiteral("Еще раз пришли.\rИ еще: пришел.")});
    // «Еще», «еще» and «пришел» are found; «пришли» is not a candidate.
    EXPECT_EQ(RunID(), 3);
    ASSERT_EQ(entries.Count(), 3);
    const TDContextEntry* first = entries[0];
    EXPECT_EQ(first->TextE(), QStringLiteral("Еще"));
    EXPECT_EQ(first->TextYo(), QStringLiteral("Ещё"));
    // StoryID counts stories from 0, IDID counts paragraphs from 1, and ChID counts characters
    // from 1.
    EXPECT_EQ(first->StoryID(), 1);
    EXPECT_EQ(first->IDID(), 1);
    EXPECT_EQ(first->ChID(), 1);
    // A word opening its paragraph has no context before it; the context after runs to the paragraph's end.
    EXPECT_EQ(first->Before(), QString());
    EXPECT_EQ(first->After(), QStringLiteral(" раз пришли."));
    EXPECT_EQ(first->CheckedState(), cbChecked);
    EXPECT_EQ(first->ReplaceLevel(), 777);
    // A host run leaves Page and Line at 0.
    EXPECT_EQ(first->Page(), 0);
    EXPECT_EQ(first->Line(), 0);

    const TDContextEntry* second = entries[1];
    EXPECT_EQ(second->IDID(), 2);
    // ChID counts over the whole story text. «Еще раз пришли.» is 15 characters and the break is
    // the 16th, so this «еще» starts at offset 18 and gets ChID 19. Its context before still holds
    // only «И ».
    EXPECT_EQ(second->ChID(), StoryText(1).indexOf(QStringLiteral("еще")) + 1);
    EXPECT_EQ(second->Before(), QStringLiteral("И "));
    EXPECT_EQ(second->After(), QStringLiteral(": пришел."));
    // IDs number the entries of a run from 1.
    EXPECT_EQ(second->ID(), 2);
    EXPECT_EQ(entries[2]->TextYoPure(), QStringLiteral("пришёл"));
    EXPECT_EQ(entries[2]->After(), QStringLiteral("."));

    // One word form «еще» with two occurrences; the run searched with the ё pattern and no footnotes.
    ASSERT_EQ(words.Count(), 2);
    EXPECT_EQ(words[0]->WordE(), QStringLiteral("еще"));
    EXPECT_EQ(words[0]->ContextEntries().Count(), 2);
    EXPECT_EQ(words[0]->VisibleCount(), 2);
    // A run with ё searches with the ё pattern and turns footnotes off.
    EXPECT_EQ(app.FindGrepPreferences().findWhat, TDHostAdapter::GrepPatternEYo());
    EXPECT_FALSE(app.FindChangeGrepOptions().IncludeFootnotes);
}

TEST_F(HostAdapter, FootnoteWordsAreLeftOut) {
    Open({QStringLiteral("Текст\u0004 и все.")});
    // The footnote hangs on offset 5, the marker right after «Текст».
    app.ActiveDocument()->Stories()[0]->AddFootnote(5, std::make_shared<TDStoryModel>(QStringLiteral("Еще")));
    // Without ё the E pattern is used, and the footnote's «Еще» is not found.
    RunID(false);
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries[0]->TextE(), QStringLiteral("все"));
    EXPECT_EQ(app.FindGrepPreferences().findWhat, TDHostAdapter::GrepPatternE());
}

TEST_F(HostAdapter, TablesAndFootnotesAreTakenInOnRequestAfterTheStories) {
    // The first story: a table of two cells (the second holds a table of its own) and a footnote.
    Open({QStringLiteral("Мы пришли\u0016 и все\u0004."), QStringLiteral("Вторая: еще.")});
    TDStoryModel& story = *app.ActiveDocument()->Stories()[0];
    // Both cells hang on the marker's offset, in the order they are added.
    const qsizetype table = story.Text().indexOf(QChar(TDStoryModel::kTableMarker));
    // This cell has a table of its own, anchored at offset 6, right after «пришел».
    auto nestedCell = std::make_shared<TDStoryModel>(QStringLiteral("пришел\u0016"));
    nestedCell->AddTableCell(6, std::make_shared<TDStoryModel>(QStringLiteral("зеленую")));
    story.AddTableCell(table, std::make_shared<TDStoryModel>(QStringLiteral("Еще\rелка")));
    story.AddTableCell(table, nestedCell);
    story.AddFootnote(story.Text().indexOf(QChar(TDStoryModel::kFootnoteMarker)),
                      std::make_shared<TDStoryModel>(QStringLiteral("Сноска: еще.")));

    auto found = [&] {
        QStringList out;
        for (const TDContextEntry* e : entries)
            out << QStringLiteral("%1:%2").arg(e->StoryID()).arg(e->TextEPure());
        return out;
    };
    TIDApplication id(app, dicts);
    int paragraphs = 0;
    qint64 wordCount = 0;
    id.CollectStories(false, paragraphs, wordCount);
    EXPECT_EQ(paragraphs, 2);
    // Without tables and footnotes the run sees only the two stories, and «пришли» gives nothing.
    id.FindAllWordsEx(words, groups, entries, true, 3, id.Stories(), false);
    EXPECT_EQ(found(), QStringList({"0:все", "1:еще"}));

    // The stories keep their numbers; their tables and footnotes follow, each text followed by the
    // tables that stand in it.
    entries.Clear();
    // The overload with the extra true also takes in tables and footnotes.
    id.CollectStories(false, true, paragraphs, wordCount);
    // Six texts: two stories, then the outer cell, the nested cell, its own cell and the footnote,
    // numbered 2 to 5 in that order.
    ASSERT_EQ(id.Stories().size(), 6);
    // Paragraphs: 1 each for the stories, 2 for «Еще\rелка», and 1 each for the nested cell, its
    // cell and the footnote, 7 in all.
    EXPECT_EQ(paragraphs, 7);
    // Words: 4 + 2 + 2 + 1 + 1 + 2 = 12, with markers not counted.
    EXPECT_EQ(wordCount, 12);
    id.FindAllWordsEx(words, groups, entries, true, 3, id.Stories(), false);
    EXPECT_EQ(found(), QStringList({"0:все", "1:еще", "2:Еще", "2:елка", "3:пришел", "4:зеленую", "5:еще"}));
    EXPECT_EQ(entries[3]->IDID(), 2); // the cell's second paragraph
    // «елка» starts at offset 4 of «Еще\rелка», so ChID 5 counts over the cell's whole text, not
    // over its paragraph.
    EXPECT_EQ(entries[3]->ChID(), 5);
    EXPECT_FALSE(
        app.FindChangeGrepOptions().IncludeFootnotes); // footnotes are searched as texts of their own

    AgreeWithSuggestions(entries);
    TDStoryReplacer replacer;
    // DocumentTexts supplies the stories, cells and footnotes under the same numbers the run gave
    // them, so each decision reaches its own text.
    EXPECT_EQ(replacer.Replace(entries, TDHostAdapter::DocumentTexts(*app.pacd())),
              6); // all but the undecided «все»
    EXPECT_EQ(replacer.Skipped(), 0);
    EXPECT_EQ(story.TableCells()[0].Text->Text(), QStringLiteral("Ещё\rёлка"));
    EXPECT_EQ(nestedCell->Text(), QStringLiteral("пришёл\u0016"));
    EXPECT_EQ(nestedCell->TableCells()[0].Text->Text(), QStringLiteral("зелёную"));
    EXPECT_EQ(story.Footnotes()[0].Text->Text(), QStringLiteral("Сноска: ещё."));
    // The story's own «все» stays undecided and unchanged, together with both markers.
    EXPECT_EQ(StoryText(0), QStringLiteral("Мы пришли\u0016 и все\u0004."));

    // The current story brings only its own tables and footnotes.
    app.ActiveDocument()->Select(1, 0, 0);
    id.CollectStories(true, true, paragraphs, wordCount);
    EXPECT_EQ(id.Stories().size(), 1);
    app.ActiveDocument()->Select(0, 0, 0);
    id.CollectStories(true, true, paragraphs, wordCount);
    // The first story brings its four dependent texts, five in all.
    EXPECT_EQ(id.Stories().size(), 5);
    // Its tables and footnote keep the numbers they have in the whole document.
    entries.Clear();
    id.FindAllWordsEx(words, groups, entries, true, 3, id.Stories(), false);
    EXPECT_EQ(found(), QStringList({"0:все", "2:Еще", "2:елка", "3:пришел", "4:зеленую", "5:еще"}));

    // A table written over goes with its marker, as a footnote does.
    story.ReplaceText(0, story.Text().size(), QStringLiteral("Без таблицы\u0004"));
    EXPECT_TRUE(story.TableCells().isEmpty());
    EXPECT_EQ(story.Footnotes().size(), 0);
}

TEST_F(HostAdapter, TheOneTwoFilterPassesOverAWordBeforeItsContext) {
    // Filter 1 keeps «еще», 2 keeps «все», and 3 and 0 keep both. The events match the words kept.
    const struct {
        int oneTwo;
        QStringList found;
        int events;
    } table[] = {{1, {"еще"}, 1}, {2, {"все"}, 1}, {3, {"еще", "все"}, 2}, {0, {"еще", "все"}, 2}};
    for (const auto& row : table) {
        // Each round opens a fresh document, which becomes the active one.
        Open({QStringLiteral("Мы еще и все.")});
        int events = 0;
        TDHostRunHooks hooks;
        // Counts only words that pass the filter; a filtered word raises no event.
        hooks.OnFindWordE = [&](QObject*, int, int, int, int, int, TDSearchKind) {
            ++events;
        };
        RunID(true, row.oneTwo, hooks);
        QStringList found;
        for (const TDContextEntry* e : entries)
            found << e->TextEPure();
        EXPECT_EQ(found, row.found) << "one/two " << row.oneTwo;
        EXPECT_EQ(events, row.events) << "one/two " << row.oneTwo;
        entries.Clear();
        groups.Clear();
        words.Clear();
    }
}

TEST_F(HostAdapter, AWordAcceptedOnlyForItsYoRaisesProgressAndAddsNothing) {
    // «Сёмга» and «её» are already written with ё.
    Open({QStringLiteral("Сёмга и её.")});
    QList<int> added;
    TDHostRunHooks hooks;
    hooks.OnFindWordE = [&](QObject*, int count, int wordID, int page, int, int, TDSearchKind kind) {
        added << count;
        EXPECT_EQ(wordID, 1);
        EXPECT_EQ(page, 0);
        EXPECT_EQ(kind, skMidle);
    };
    EXPECT_EQ(RunID(true, 3, hooks), 1);
    // Both words raise an event with count 0, but only «её» becomes an entry, which is why the run
    // returns 1.
    EXPECT_EQ(added, QList<int>({0, 0}));
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries[0]->TextYo(), QStringLiteral("её"));
    // The entry keeps both the ё form as found and the plain е form.
    EXPECT_TRUE(entries[0]->IsYoInDoc());
    EXPECT_EQ(entries[0]->TextE(), QStringLiteral("ее"));
}

TEST_F(HostAdapter, WordsSharingABaseFallIntoOneGroupAndTwoCandidates) {
    Open({QStringLiteral("Елка и елки.")});
    RunID();
    ASSERT_EQ(words.Count(), 2);
    EXPECT_EQ(words[0]->WordE(), QStringLiteral("елка"));
    EXPECT_EQ(words[1]->WordE(), QStringLiteral("елки"));
    ASSERT_EQ(groups.Count(), 1);
    // «елка» and «елки» share the stem «ёлк», so one group holds both occurrences.
    EXPECT_EQ(groups[0]->Morf(), QStringLiteral("ёлк"));
    EXPECT_EQ(groups[0]->ContextEntries().Count(), 2);
    EXPECT_EQ(groups[0]->VisibleCount(), 2);
    EXPECT_EQ(groups[0]->WordE(), QStringLiteral("елки")); // the occurrence added last decides
}

TEST_F(HostAdapter, AnInCopyRunLeavesTheGroupsUntouched) {
    Open({QStringLiteral("Елка и елки, еще.")});
    // A group from before the run, to show that an InCopy run neither clears nor fills groups.
    auto* kept = new TDWord2Replace(false);
    kept->SetWordE(QStringLiteral("прежняя"));
    groups.Add(kept);
    TICApplication ic(app, dicts);
    int paragraphs = 0;
    qint64 wordCount = 0;
    ic.CollectStories(false, paragraphs, wordCount);
    // The InCopy overload takes no group list. It returns 3, for «Елка», «елки» and «еще».
    EXPECT_EQ(ic.FindAllWordsEx(words, entries, true, 3, ic.Stories(), false), 3);
    EXPECT_EQ(words.Count(), 3);
    EXPECT_EQ(entries.Count(), 3);
    ASSERT_EQ(groups.Count(), 1);
    EXPECT_EQ(groups[0], kept);
    EXPECT_EQ(kept->ContextEntries().Count(), 0);
    EXPECT_EQ(entries[0]->StoryID(), 0);
    // «Елка и » is 7 characters, so «елки» starts at character 8.
    EXPECT_EQ(entries[1]->ChID(), 8);
}

TEST_F(HostAdapter, AStopEndsTheRunAtTheNextParagraphAndKeepsTheFindings) {
    Open({QStringLiteral("Еще и еще.\rЕще раз.\rЕще."), QStringLiteral("Еще.")});
    for (bool inCopy : {false, true}) {
        bool stop = false;
        int paragraphsBegun = 0;
        int eventsProcessed = 0;
        TDHostRunHooks hooks;
        hooks.OnFindWordE = [&](QObject*, int, int wordID, int, int, int, TDSearchKind) {
            paragraphsBegun = wordID;
            stop = true; // asked during the first word
        };
        hooks.ProcessEvents = [&] {
            ++eventsProcessed;
        };
        hooks.StopRequested = [&] {
            return stop;
        };
        if (inCopy) {
            TICApplication ic(app, dicts);
            int p = 0;
            qint64 w = 0;
            ic.CollectStories(false, p, w);
            ic.FindAllWordsEx(words, entries, true, 3, ic.Stories(), false, hooks);
        } else {
            RunID(true, 3, hooks);
        }
        // The rest of the first paragraph is still read; the second is not begun.
        ASSERT_EQ(entries.Count(), 2) << (inCopy ? "InCopy" : "InDesign");
        // The second entry still lies in paragraph 1.
        EXPECT_EQ(entries[1]->IDID(), 1);
        EXPECT_EQ(paragraphsBegun, 1);
        EXPECT_EQ(eventsProcessed, 1 + 2 + 1); // paragraph 1, its two found texts, paragraph 2
        entries.Clear();
        groups.Clear();
        words.Clear();
    }
}

TEST_F(HostAdapter, LevelsStartAtZeroAndRulesAreLookedUpWithTheWordAsFound) {
    Open({QStringLiteral("Все равно, а все равно. Нёбо и небо. Все мы, и все мы. Трехэтажный. Всё.")});
    RunID();
    QStringList seen;
    for (const TDContextEntry* e : entries)
        seen << e->TextEPure();
    // «все мы» is dropped by its rule (-999); «Все мы» is capitalised and finds no rule.
    EXPECT_EQ(seen, QStringList({"Все", "все", "Небо", "небо", "Все", "Трехэтажный", "Все"}));

    // The capitalised «Все» finds no rule, starts at level 0 and stays undecided.
    const TDContextEntry* capital = entries[0];
    EXPECT_EQ(capital->RegExN(), kRegExNone);
    EXPECT_EQ(capital->RuleN(), kRuleNone);
    EXPECT_EQ(capital->ReplaceLevel(), 0);
    EXPECT_EQ(capital->CheckedState(), cbGrayed);

    // «все равно» matches rule 1 of expression 0. TextE spans the whole phrase, while TextEPure is
    // the word alone.
    const TDContextEntry* ruled = entries[1];
    EXPECT_EQ(ruled->RegExN(), 0);
    EXPECT_EQ(ruled->RuleN(), 1);
    EXPECT_TRUE(ruled->RuleNs().isEmpty());
    EXPECT_EQ(ruled->ReplaceLevel(), 2);
    EXPECT_EQ(ruled->TextE(), QStringLiteral("все равно"));
    EXPECT_EQ(ruled->TextYo(), QStringLiteral("всё равно"));
    EXPECT_EQ(ruled->TextEPure(), QStringLiteral("все"));
    // The context before runs from the paragraph's start and covers the earlier «Все равно».
    EXPECT_EQ(ruled->Before(), QStringLiteral("Все равно, а "));

    // «нёбо» has the default level -1 in its dictionary; a host run starts every ambiguous word at 0.
    EXPECT_EQ(entries[2]->ReplaceLevel(), 0);
    EXPECT_TRUE(entries[2]->IsYoInDoc());
    EXPECT_EQ(entries[2]->CheckedState(), cbChecked);
    // The plain «небо» also starts at level 0 but stays undecided.
    EXPECT_EQ(entries[3]->ReplaceLevel(), 0);
    EXPECT_EQ(entries[3]->CheckedState(), cbGrayed);

    // «Трехэтажный» is found under the form «трех» and gets its ё in that part of the word.
    const TDContextEntry* special = entries[5];
    EXPECT_EQ(special->TextYoPure(), QStringLiteral("Трёхэтажный"));
    EXPECT_EQ(special->ReplaceLevel(), 777);
    EXPECT_EQ(special->Entries()->Word2Replace()->WordE(), QStringLiteral("трех"));
    // An ambiguous word already written with ё starts ticked with its level.
    EXPECT_TRUE(entries[6]->IsYoInDoc());
    EXPECT_EQ(entries[6]->CheckedState(), cbChecked);
    EXPECT_EQ(entries[6]->ReplaceLevel(), 0);
}

TEST_F(HostAdapter, TwoRunsAddEveryFindingTwiceButNoWordFormTwice) {
    Open({QStringLiteral("Еще и еще.")});
    RunID();
    RunID();
    EXPECT_EQ(entries.Count(), 4);
    // Word forms merge across runs, so «еще» exists once.
    EXPECT_EQ(words.Count(), 1);
    EXPECT_EQ(entries[2]->ID(), 1); // each run counts from 1
}

TEST_F(HostAdapter, CurrentStoryNeedsASelectionWhenTheDocumentHasSeveral) {
    Open({QStringLiteral("Одна история."), QStringLiteral("Другая еще.\rИ абзац.")});
    TIDApplication id(app, dicts);
    int paragraphs = -1;
    qint64 wordCount = -1;
    try {
        // With two stories and no selection there is no current story.
        id.CollectStories(true, paragraphs, wordCount);
        FAIL() << "nothing is selected";
    } catch (const TDScriptError& e) {
        EXPECT_EQ(RunErrorMessage(e.Message()), NothingSelectedText());
        EXPECT_EQ(
            NothingSelectedText(),
            QStringLiteral("Похоже, что ничего не выделено.\rВыделите объект поиска и попробуйте ещё раз."));
    }
    // A failed collect leaves the list empty and the out parameters untouched.
    EXPECT_TRUE(id.Stories().isEmpty());
    EXPECT_EQ(paragraphs, -1);

    // A selection in story 1 makes it the current story.
    app.ActiveDocument()->Select(1, 3, 0);
    id.CollectStories(true, paragraphs, wordCount);
    ASSERT_EQ(id.Stories().size(), 1);
    // «Другая еще.» and «И абзац.» give 2 paragraphs and 4 words.
    EXPECT_EQ(paragraphs, 2);
    EXPECT_EQ(wordCount, 4);
    id.FindAllWordsEx(words, groups, entries, true, 3, id.Stories(), false);
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries[0]->StoryID(), 1); // the story's own number in the document, not in the run

    // A document of one story needs no selection.
    app.AddDocument(TDStoryDocument::FromTexts({QStringLiteral("Единственная.")}));
    // The newly added one-story document is now active and needs no selection.
    id.CollectStories(true, paragraphs, wordCount);
    EXPECT_EQ(id.Stories().size(), 1);
    EXPECT_EQ(wordCount, 1);
    id.CollectStories(false, paragraphs, wordCount);
    EXPECT_EQ(paragraphs, 1);
    // Messages other than the nothing-selected one pass through unchanged.
    EXPECT_EQ(RunErrorMessage(QStringLiteral("Другая беда")), QStringLiteral("Другая беда"));
}

TEST_F(HostAdapter, SyncShowsTheStoryCountAndWhetherTheDocumentWasSaved) {
    TIDApplication id(app, dicts);
    // With no document open, the counts are 0 and no file name is shown.
    TDHostSyncInfo none = id.SyncWithApplication();
    EXPECT_EQ(none.DocumentCount, 0);
    EXPECT_EQ(none.FileNameOpened, QString());

    Open({QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в")});
    TDHostSyncInfo unsaved = id.SyncWithApplication();
    EXPECT_EQ(unsaved.StoryCount, 3);
    EXPECT_EQ(unsaved.AllStoriesCaption, QStringLiteral("все Stories [3]"));
    // A document without a file name shows this caption instead of a path.
    EXPECT_EQ(unsaved.FileNameOpened, QStringLiteral("Документ не был сохранён"));

    Open({QStringLiteral("г")}, QStringLiteral("/макеты/Книга.indd"));
    EXPECT_EQ(id.SyncWithApplication().FileNameOpened, QStringLiteral("/макеты/Книга.indd"));
    // The second Open added a document rather than replacing the first.
    EXPECT_EQ(id.SyncWithApplication().DocumentCount, 2);
    EXPECT_EQ(InDesignConnectionErrorText(),
              QStringLiteral("InDesign — ошибка соединения.\rПерезапустите и попробуйте снова"));
    EXPECT_EQ(InCopyConnectionErrorText(),
              QStringLiteral("InCopy — ошибка соединения.\rПерезапустите и попробуйте снова"));
}

TEST_F(HostAdapter, ReplacementWritesTheDecidedLettersThroughTheCharacters) {
    Open({QStringLiteral("Ничего."), QStringLiteral("ЕЩЕ раз пришел, и все равно Её и все.")});
    RunID();
    ASSERT_EQ(entries.Count(), 5);
    AgreeWithSuggestions(entries); // unambiguous and «все равно» ticked, the last «все» stays undecided
    // Unticking a word already written with ё asks for е to be written back.
    const_cast<TDContextEntry*>(EntryOf(QStringLiteral("Ее")))->SetCheckedState(cbUnchecked);
    TDContextEntry* hidden = const_cast<TDContextEntry*>(EntryOf(QStringLiteral("пришел")));
    // A hidden entry is not written, whatever its tick.
    hidden->SetVisible(false);

    TDStoryReplacer replacer;
    QList<int> progress;
    // Total is 5, the number of entries in the list.
    replacer.OnProgress = [&](int done, int total) {
        progress << done;
        EXPECT_EQ(total, 5);
    };
    // Three letters change: ЕЩЁ, the ё of «всё равно», and «Её» taken back to «Ее».
    EXPECT_EQ(replacer.Replace(entries, app.pacd()->flos()), 3);
    EXPECT_EQ(replacer.Skipped(), 0);
    // Six calls are made for five entries.
    EXPECT_EQ(progress.size(), 6);
    EXPECT_EQ(StoryText(1), QStringLiteral("ЕЩЁ раз пришел, и всё равно Ее и все."));
    // The replacer sets IsYoInDoc to match what it wrote.
    EXPECT_FALSE(EntryOf(QStringLiteral("Ее"))->IsYoInDoc());
    EXPECT_TRUE(EntryOf(QStringLiteral("ЕЩЕ"))->IsYoInDoc());
    EXPECT_EQ(EntryOf(QStringLiteral("ЕЩЕ"))->CheckedState(), cbChecked);

    // Nothing more to do the second time.
    EXPECT_EQ(replacer.Replace(entries, app.pacd()->flos()), 0);

    // A document changed since the analysis: the word is no longer where it was.
    hidden->SetVisible(true);
    // Eight characters inserted at the front shift every recorded position. The hidden «пришел»,
    // now visible again, is no longer where it was and is skipped.
    app.ActiveDocument()->Stories()[1]->ReplaceText(0, 0, QStringLiteral("Вставка "));
    // The other entries already match their decisions, so nothing is written.
    EXPECT_EQ(replacer.Replace(entries, app.pacd()->flos()), 0);
    EXPECT_EQ(replacer.Skipped(), 1);
}

// A run over all stories, then one over the current story: each decision goes into its own story, also
// where another story holds the same word at the same place.
TEST_F(HostAdapter, EachDecisionIsWrittenIntoItsOwnStoryWhateverTheLastRunWentThrough) {
    // «Все пришли.» stands at the same place in both stories.
    Open({QStringLiteral("Все пришли.\rИ еще раз."), QStringLiteral("Все пришли.")});
    RunID();
    ASSERT_EQ(entries.Count(), 3);
    for (TDContextEntry* e : entries) {
        if (e->TextEPure() == QStringLiteral("Все"))
            e->SetCheckedState(e->StoryID() == 0 ? cbChecked : cbUnchecked); // rejected in the second
    }
    TIDApplication id(app, dicts);
    // Story 1 becomes the current story for the second run.
    app.ActiveDocument()->Select(1, 0, 0);
    int p = 0;
    qint64 w = 0;
    id.CollectStories(true, p, w); // "текущий Story": the second story alone
    // The second run finds story 1's «Все» again and appends it as entries[3].
    EXPECT_EQ(id.FindAllWordsEx(words, groups, entries, true, 3, id.Stories(), false), 1);
    EXPECT_EQ(entries[3]->StoryID(), 1);
    entries[3]->SetCheckedState(cbUnchecked);

    TDStoryReplacer replacer;
    // Two letters go into story 0, «Всё» and «ещё». Both «Все» entries of story 1 are unticked, so
    // that story keeps its е.
    EXPECT_EQ(replacer.Replace(entries, app.pacd()->flos()), 2);
    EXPECT_EQ(replacer.Skipped(), 0);
    EXPECT_EQ(StoryText(0), QStringLiteral("Всё пришли.\rИ ещё раз."));
    EXPECT_EQ(StoryText(1), QStringLiteral("Все пришли."));

    // An occurrence that does not know its story (a list written without it) is counted apart.
    entries[1]->SetIsYoInDoc(false);
    // Clearing IsYoInDoc puts «ещё» up to be written again, and StoryID -1 leaves it without a
    // story.
    entries[1]->SetStoryID(-1);
    EXPECT_EQ(replacer.Replace(entries, app.pacd()->flos()), 0);
    // Such an entry is counted as without place, not as skipped, and nothing is written.
    EXPECT_EQ(replacer.WithoutPlace(), 1);
    EXPECT_EQ(replacer.Skipped(), 0);
}
