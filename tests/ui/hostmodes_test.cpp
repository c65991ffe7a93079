// Whole reviews in the host modes on real widgets: Word (the simulated Word) and InDesign (an IDML
// package): run, focus, decide, replace, and the document then holds exactly the expected «ё».

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/dictionaryset.h"
#include "hosts/idml/storyfilehost.h"
#include "hosts/word/sim/wordsimdocument.h"
#include "hosts/word/sim/wordsimulator.h"
#include "hosts/word/wordvarapplication.h"
#include "review/storysource.h"
#include "review/wordhost.h"
#include "review/wordsource.h"
#include "tests/core/scopedenv.h"
#include "tests/core/testfiles.h"
#include "tests/hosts/idml/idmltesting.h"
#include "ui/candidatelistmodel.h"
#include "ui/candidatetreeview.h"
#include "ui/mainform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A window of the given mode over the program's own dictionaries.
std::unique_ptr<TMainForm> HostWindow(const TestFolder& dir, TDOleServer server) {
    // Clears the shared dictionary set so that each window loads its dictionaries afresh from the
    // folder below; otherwise lines added to it by another test, such as an extra context rule,
    // would still be in force here.
    GlobalDictionaries().Clear();
    TMainForm::Environment env;
    env.OleServer = server;
    // The settings file lives in the test folder, so a window's choices are kept there;
    // TablesAndFootnotesOnRequestInInCopyMode relies on this when a second window reads back the
    // checkbox state.
    env.SettingsFileName = dir.Path(QStringLiteral("tarv.ini"));
    env.DictionaryFolder = QStringLiteral(TARV_SOURCE_DIR "/data/dictionaries");
    env.UserName = QStringLiteral("user");
    auto form = std::make_unique<TMainForm>(env);
    // Any message box the form raises is answered Ok at once, so no modal box blocks the test.
    form->SetMessageBoxAnswer(QMessageBox::Ok);
    return form;
}

// Agrees with every suggestion of the list, as the popup menu over all rows does, and replaces.
void AgreeAndReplace(TMainForm& form) {
    auto* list = form.findChild<TDCandidateTreeView*>(QStringLiteral("vst_Main"));
    ASSERT_NE(list, nullptr);
    // Selecting every row first makes the change-check-state command act on all entries, as the
    // popup over all rows does, not just on the current row.
    list->selectAll();
    form.act_ListChangeCheckStateExecute(0);
    form.act_ReplaceEExecute();
}

// Only «е» became «ё» (or «Е» «Ё») between two texts of the same length.
void ExpectOnlyYoChanged(const QString& before, const QString& after) {
    // Equal lengths are a precondition of the index-by-index walk below; a length change means
    // something other than a one-for-one letter swap happened.
    ASSERT_EQ(before.size(), after.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        // U+0435 and U+0451 are the small Cyrillic е and ё; U+0415 and U+0401 are the capitals.
        // Any other differing pair fails the check and reports its position.
        const bool small = before[i] == QChar(0x0435) && after[i] == QChar(0x0451);
        const bool capital = before[i] == QChar(0x0415) && after[i] == QChar(0x0401);
        EXPECT_TRUE(small || capital) << "position " << i;
    }
}

} // namespace

TEST(HostModes, WholeReviewInWordModeOnTheSimulatedWord) {
    TestFolder dir;
    const QString text = QStringLiteral("Мы еще раз увидели зеленую елку, и он пришел.\n\n"
                                        "Второй абзац: все равно он ушел. Конец.\n");
    const QString doc = dir.WriteBytes(QStringLiteral("Статья.txt"), text.toUtf8());
    // Points the simulator variable at the document for this test's scope; the checks below expect
    // the simulated Word's active document to hold that text.
    const ScopedEnv env(kWordSimulatorVariable, doc);
    ASSERT_TRUE(WordHostReachable());
    auto form = HostWindow(dir, osWord);
    form->show();
    auto& source = dynamic_cast<TDWordSource&>(form->Session().Source());
    // A pointer dynamic_cast yields null when the application behind the source is not the
    // simulator, and the ASSERT_NE that follows catches that case.
    auto* word = dynamic_cast<TDWordSimulator*>(&source.App().wa());
    ASSERT_NE(word, nullptr);
    ASSERT_NE(word->ActiveDocument(), nullptr);
    const QString before = word->ActiveDocument()->Text();
    // In Word mode the caption is the active document's file name, not a full path.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Статья.txt"));

    form->act_FindAllExecute();
    ASSERT_GT(form->Entries().Count(), 0) << form->LastMessage().toStdString();
    // Focusing an occurrence moves Word's selection onto it.
    auto* list = form->findChild<TDCandidateTreeView*>(QStringLiteral("vst_Main"));
    QAbstractItemModel* model = list->model();
    QModelIndex entry;
    // Looks for the first word row that has occurrence children and contains «приш»; entry becomes
    // its first occurrence, and the loop condition stops at the first match.
    for (int i = 0; i < model->rowCount() && !entry.isValid(); ++i) {
        const QModelIndex w = model->index(i, 0);
        if (model->rowCount(w) > 0 && w.data().toString().contains(QStringLiteral("приш")))
            entry = model->index(0, 0, w);
    }
    ASSERT_TRUE(entry.isValid());
    list->setCurrentIndex(entry);
    // Making the occurrence current is what drives the simulated Word's selection, so the
    // selection text must contain the whole word «пришел».
    EXPECT_TRUE(word->ActiveDocument()->SelectionText().contains(QStringLiteral("пришел")))
        << word->ActiveDocument()->SelectionText().toStdString();

    AgreeAndReplace(*form);
    const QString after = word->ActiveDocument()->Text();
    // Two checks together: every change is е to ё, and each of the four expected phrases got its
    // letter.
    ExpectOnlyYoChanged(before, after);
    for (const char* expected : {"ещё раз", "зелёную ёлку", "пришёл", "ушёл"})
        EXPECT_TRUE(after.contains(QString::fromUtf8(expected))) << expected << "\n" << after.toStdString();
    EXPECT_TRUE(form->DocumentChanged());
}

TEST(HostModes, WordConnectedWithoutADocument) {
    TestFolder dir;
    // An empty simulator variable leaves Word connected but with no document, so the caption says
    // so and a search finds nothing.
    const ScopedEnv env(kWordSimulatorVariable, QString());
    auto form = HostWindow(dir, osWord);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("нет открытых документов"));
    form->act_FindAllExecute();
    EXPECT_EQ(form->Entries().Count(), 0);
}

TEST(HostModes, WholeReviewInInDesignModeOnAnIdmlPackage) {
    TestFolder dir;
    const QString package = dir.Path(QStringLiteral("Вёрстка.idml"));
    ASSERT_TRUE(WriteZip(package, idml::Package()));
    auto form = HostWindow(dir, osInDesign);
    form->show();
    ASSERT_TRUE(form->FileOpen(package)) << form->LastMessage().toStdString();
    auto* all = form->findChild<QRadioButton*>(QStringLiteral("rdb_FindAllStories"));
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->isVisible());
    // The radio button's label carries the number of stories in the package, here [2].
    EXPECT_EQ(all->text(), QStringLiteral("все Stories [2]"));
    all->setChecked(true);
    form->act_FindAllExecute();
    ASSERT_GT(form->Entries().Count(), 0) << form->LastMessage().toStdString();
    AgreeAndReplace(*form);

    const QString target = dir.Path(QStringLiteral("Вёрстка (ё).idml"));
    // The hook stands in for the save dialog. It checks that the proposed name is the package name
    // with « (ё)» added, and it returns the target path.
    form->ChooseFileHook = [&](const TMainForm::TDFileChoice& choice) {
        EXPECT_TRUE(choice.Save);
        EXPECT_EQ(QFileInfo(choice.FileName).fileName(), QStringLiteral("Вёрстка (ё).idml"));
        return target;
    };
    form->act_FileSaveExecute();
    ASSERT_TRUE(QFileInfo::exists(target)) << form->LastMessage().toStdString();
    EXPECT_FALSE(form->DocumentChanged());

    // Every entry but the changed story is as it was; the story differs only in its letters.
    const QList<ZipEntry> oldEntries = ReadZip(package);
    const QList<ZipEntry> newEntries = ReadZip(target);
    ASSERT_EQ(oldEntries.size(), newEntries.size());
    for (const ZipEntry& e : oldEntries) {
        const ZipEntry* n = FindEntry(newEntries, e.Name);
        ASSERT_NE(n, nullptr) << e.Name.toStdString();
        // Only this story entry is expected to differ from the original package.
        if (e.Name == QLatin1String("Stories/Story_u20.xml")) {
            // A letter written as a character reference is written back as the letter itself.
            ExpectOnlyYoChanged(
                QString::fromUtf8(e.Data).replace(QStringLiteral("&#1077;"), QStringLiteral("е")),
                QString::fromUtf8(n->Data));
            const QString story = QString::fromUtf8(n->Data);
            // A word split over two Content elements is patched only in the part that holds the
            // letter: «зел» stays and «ёную» changes.
            for (const char* expected : {"Мы ещё раз", "зел</Content>", "<Content>ёную</Content>", " ёлку "})
                EXPECT_TRUE(story.contains(QString::fromUtf8(expected))) << expected;
        } else {
            EXPECT_EQ(e.Data, n->Data) << e.Name.toStdString();
        }
    }
    // The new package opens again and has nothing left to write.
    auto again = HostWindow(dir, osInDesign);
    ASSERT_TRUE(again->FileOpen(target));
    again->act_FindAllExecute();
    AgreeAndReplace(*again);
    EXPECT_FALSE(again->DocumentChanged());
}

TEST(HostModes, TablesAndFootnotesOnRequestInInCopyMode) {
    TestFolder dir;
    QString why;
    const QString icml = PandocIcml(dir.Dir(), QStringLiteral("Статья"),
                                    QStringLiteral("Мы еще раз увидели зеленую елку[^1].\n\n"
                                                   "| Столбец | Еще |\n|---|---|\n| елка | он пришел |\n\n"
                                                   "Конец.\n\n[^1]: Сноска: еще одна елка.\n"),
                                    why);
    // An empty result means the ICML could not be produced; the test is then skipped with the
    // reason left in why.
    if (icml.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QFile original(icml);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QString before = QString::fromUtf8(original.readAll());
    // Gathers the е-spelling of every entry in list order, so whole runs can be compared as word
    // lists.
    auto found = [](TMainForm& form) {
        QStringList words;
        for (const TDContextEntry* e : form.Entries())
            words << e->TextEPure();
        return words;
    };
    {
        auto form = HostWindow(dir, osInCopy);
        form->show();
        ASSERT_TRUE(form->FileOpen(icml)) << form->LastMessage().toStdString();
        auto* allText = form->findChild<QCheckBox*>(QStringLiteral("chk_SearchAllText"));
        ASSERT_NE(allText, nullptr);
        EXPECT_TRUE(allText->isVisible());
        EXPECT_FALSE(allText->isChecked()); // off at first start
        form->act_FindAllExecute();
        EXPECT_EQ(found(*form), QStringList({"еще", "зеленую", "елку"}));

        // Clearing the list before the second run makes found() report only that run's entries.
        form->act_ListClearExecute(false);
        // A mouse click goes through the widget as a user's would, instead of setting the state
        // directly.
        QTest::mouseClick(allText, Qt::LeftButton);
        ASSERT_TRUE(allText->isChecked());
        form->act_FindAllExecute();
        // The main text, then what stands in it in the order of its markers: the footnote, the table.
        EXPECT_EQ(found(*form),
                  QStringList({"еще", "зеленую", "елку", "еще", "елка", "Еще", "елка", "пришел"}));
        AgreeAndReplace(*form);
        const QString target = dir.Path(QStringLiteral("Статья (ё).icml"));
        form->ChooseFileHook = [&](const TMainForm::TDFileChoice&) {
            return target;
        };
        form->act_FileSaveExecute();
        QFile saved(target);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << form->LastMessage().toStdString();
        const QString after = QString::fromUtf8(saved.readAll());
        ExpectOnlyYoChanged(before, after);
        for (const char* expected :
             {"<Content>Ещё</Content>", "<Content>ёлка</Content>", "он пришёл", "Сноска: ещё одна ёлка."})
            EXPECT_TRUE(after.contains(QString::fromUtf8(expected))) << expected;
    }
    // The choice is kept for the next start.
    auto again = HostWindow(dir, osInCopy);
    // The first window was destroyed at the end of the block. A new window over the same settings
    // file must show the box checked and carry the option in its run options.
    EXPECT_TRUE(again->findChild<QCheckBox*>(QStringLiteral("chk_SearchAllText"))->isChecked());
    EXPECT_TRUE(again->RunOptions().SearchAllText);
}

TEST(HostModes, TheCurrentStoryIsChosenInTheWindowForAPackage) {
    TestFolder dir;
    const QString package = dir.Path(QStringLiteral("Вёрстка.idml"));
    ASSERT_TRUE(WriteZip(package, idml::Package()));
    auto form = HostWindow(dir, osInDesign);
    form->show();
    ASSERT_TRUE(form->FileOpen(package)) << form->LastMessage().toStdString();
    auto* current = form->findChild<QRadioButton*>(QStringLiteral("rdb_FindActiveStory"));
    auto* stories = form->findChild<QComboBox*>(QStringLiteral("cmb_Story"));
    ASSERT_NE(stories, nullptr);
    EXPECT_TRUE(stories->isVisible());
    // The combo holds one item per story, each a number and the story's opening words; the first
    // is cut short with «…».
    ASSERT_EQ(stories->count(), 2);
    EXPECT_EQ(stories->itemText(0), QStringLiteral("1. Мы еще раз увидели зеленую…"));
    EXPECT_EQ(stories->itemText(1), QStringLiteral("2. Старые сосны стоят Конец"));

    // The second story has nothing to change in its own text; its table has.
    stories->setFocus();
    // The down key moves to the second story. Choosing a story also switches the search to the
    // current story.
    QTest::keyClick(stories, Qt::Key_Down);
    EXPECT_EQ(stories->currentIndex(), 1);
    EXPECT_TRUE(current->isChecked()); // choosing a story chooses "текущий Story"
    form->act_FindAllExecute();
    // No entries, but the run completed: the message is not the empty-selection one, and the run
    // message reports the time taken.
    EXPECT_EQ(form->Entries().Count(), 0);
    EXPECT_FALSE(form->LastMessage().contains(QStringLiteral("ничего не выделено")))
        << form->LastMessage().toStdString();
    EXPECT_TRUE(form->LastRunMessage().startsWith(QStringLiteral("Затрачено")))
        << form->LastRunMessage().toStdString();
    // With all text searched, the table inside the second story gives exactly one entry, with no
    // text before it and « в таблице» after it.
    form->findChild<QCheckBox*>(QStringLiteral("chk_SearchAllText"))->setChecked(true);
    form->act_FindAllExecute();
    ASSERT_EQ(form->Entries().Count(), 1);
    EXPECT_EQ(form->Entries()[0]->Before(), QString());
    EXPECT_EQ(form->Entries()[0]->After(), QStringLiteral(" в таблице"));

    form->act_ListClearExecute(false);
    // The up key goes back to the first story, whose run with all text yields the eight words
    // below.
    QTest::keyClick(stories, Qt::Key_Up);
    form->act_FindAllExecute();
    QStringList words;
    for (const TDContextEntry* e : form->Entries())
        words << e->TextEPure();
    EXPECT_EQ(words, QStringList({"еще", "зеленую", "елку", "все", "пришел", "все", "еще", "елка"}));
}

namespace {

// The texts of the stories of the window's InDesign or InCopy document.
QStringList StoryTexts(TMainForm& form) {
    QStringList texts;
    // A reference dynamic_cast throws std::bad_cast if the window's source is not a story source,
    // so this helper is only for InDesign and InCopy windows.
    auto& source = dynamic_cast<TDStorySource&>(form.Session().Source());
    for (const auto& story : source.FileHost().File()->Stories())
        texts << story->Text();
    return texts;
}

} // namespace

// A review kept as a list and read again after the package is opened afresh writes what the review
// itself wrote.
TEST(HostModes, AnInDesignListIsCarriedOutAfterTheDocumentIsOpenedAgain) {
    TestFolder dir;
    const QString package = dir.Path(QStringLiteral("Вёрстка.idml"));
    ASSERT_TRUE(WriteZip(package, idml::Package()));
    auto form = HostWindow(dir, osInDesign);
    ASSERT_TRUE(form->FileOpen(package)) << form->LastMessage().toStdString();
    form->findChild<QRadioButton*>(QStringLiteral("rdb_FindAllStories"))->setChecked(true);
    form->act_FindAllExecute();
    auto* list = form->findChild<TDCandidateTreeView*>(QStringLiteral("vst_Main"));
    list->selectAll();
    form->act_ListChangeCheckStateExecute(0);
    const QString wtr = dir.Path(QStringLiteral("Вёрстка.wtr"));
    form->ChooseFileHook = [&](const TMainForm::TDFileChoice&) {
        return wtr;
    };
    form->act_FileSaveDataExecute();
    ASSERT_TRUE(QFileInfo::exists(wtr));
    // The texts are captured after the list is saved but before replacing, so they are the
    // baseline that reopening must restore.
    const QStringList original = StoryTexts(*form);
    form->act_ReplaceEExecute();
    const QStringList replaced = StoryTexts(*form);
    ASSERT_NE(replaced, original);

    // Reopening asks whether to drop the replacements that were not saved; Yes lets FileOpen go
    // ahead.
    form->SetMessageBoxAnswer(QMessageBox::Yes); // drop the replacements not saved
    ASSERT_TRUE(form->FileOpen(package));
    ASSERT_EQ(StoryTexts(*form), original);
    // Loading the list brings back the review's decisions; the answer is then reset to Ok so that
    // replacing is not blocked by a question.
    ASSERT_TRUE(form->WTRFileOpen(wtr)) << form->LastMessage().toStdString();
    form->SetMessageBoxAnswer(QMessageBox::Ok);
    form->act_ReplaceEExecute();
    EXPECT_EQ(StoryTexts(*form), replaced) << form->LastMessage().toStdString();
    EXPECT_TRUE(form->DocumentChanged());
}

// A run over all stories, then one over "текущий Story": every decision goes into its own story,
// never into the story the later run put first.
TEST(HostModes, DecisionsStayInTheirStoriesAfterARunOverTheCurrentStory) {
    TestFolder dir;
    const QString body =
        QStringLiteral("<ParagraphStyleRange><CharacterStyleRange><Content>Все пришли, и все "
                       "тут.</Content></CharacterStyleRange></ParagraphStyleRange>\n");
    QList<ZipEntry> entries = idml::Package();
    // Both story entries get the same body, so the two stories have identical text and only the
    // story each entry belongs to tells them apart.
    entries[5].Data = idml::StoryFile(QStringLiteral("u10"), body);
    entries[6].Data = idml::StoryFile(QStringLiteral("u20"), body);
    const QString package = dir.Path(QStringLiteral("Две.idml"));
    ASSERT_TRUE(WriteZip(package, entries));
    auto form = HostWindow(dir, osInDesign);
    ASSERT_TRUE(form->FileOpen(package)) << form->LastMessage().toStdString();
    form->findChild<QRadioButton*>(QStringLiteral("rdb_FindAllStories"))->setChecked(true);
    form->act_FindAllExecute();
    // Trace: «Все» and «все» in each of the two stories give 2 × 2 = 4 entries.
    ASSERT_EQ(form->Entries().Count(), 4) << form->LastMessage().toStdString();
    // «ё» wanted in the first story, rejected in the second.
    for (TDContextEntry* e : form->Entries())
        e->SetCheckedState(e->StoryID() == 0 ? cbChecked : cbUnchecked);

    auto& source = dynamic_cast<TDStorySource&>(form->Session().Source());
    // Making the second story current puts it first in the next run over the current story.
    source.FileHost().SelectStory(1);
    form->findChild<QRadioButton*>(QStringLiteral("rdb_FindActiveStory"))->setChecked(true);
    form->act_FindAllExecute();
    // The earlier four entries stay, and the run over the current story adds its two: 4 + 2 = 6.
    ASSERT_EQ(form->Entries().Count(), 6);
    form->act_ReplaceEExecute();
    // Only the first story gets «всё». The second story's unticked decisions and the later run's
    // undecided entries leave it as it was.
    EXPECT_EQ(StoryTexts(*form), QStringList({QStringLiteral("Всё пришли, и всё тут."),
                                              QStringLiteral("Все пришли, и все тут.")}))
        << form->LastMessage().toStdString();
}
