/*
 * Drives the start-up dialog and the main window through gtest and QTest, checking what a user
 * would see and do. Most main-window tests follow one path: a TestFolder holds a throwaway
 * document and the settings file, a Window fixture builds the form on it, FileOpen loads the
 * document, and act_FindAllExecute runs the analysis. The results are then read back through the
 * candidate tree's model roles, the status-bar labels, the filter check boxes and the session's
 * entries. Within a test, a second Window built on the same folder sees the settings the first one
 * left in tarv.ini. Forms are shown before any simulated mouse click or key press.
 */
#include "core/contextentry.h"
#include "core/dictionaryset.h"
#include "core/word2replace.h"
#include "tests/core/testfiles.h"
#include "tests/ui/windowtesting.h"
#include "ui/candidatelistmodel.h"
#include "ui/candidatetreeview.h"
#include "ui/filterbox.h"
#include "ui/mainform.h"
#include "ui/regexinfoform.h"
#include "ui/welcomeform.h"
#include "widgets/tdbutton.h"

#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

// Only one running host gets its server preselected; with no host, or with two or more, "don't
// connect" is checked instead.
TEST(WelcomeForm, DefaultSelectionByRunningHosts) {
    struct Case {
        bool word, inDesign, inCopy;
        TDOleServer expected;
    };
    // Each row lists which hosts are running and the server the dialog should preselect.
    const Case cases[] = {
        {false, false, false, osNone},  {true, false, false, osWord}, {false, true, false, osInDesign},
        {false, false, true, osInCopy}, {true, true, false, osNone},  {true, true, true, osNone},
    };
    for (const Case& c : cases) {
        TWelcomeForm form(c.word, c.inDesign, c.inCopy);
        EXPECT_EQ(form.OleServer(), c.expected);
        // A server's radio button is enabled exactly when its host is running, whatever is
        // preselected.
        EXPECT_EQ(form.rdb_AServerWord->isEnabled(), c.word);
        EXPECT_EQ(form.rdb_AServerInDesign->isEnabled(), c.inDesign);
        EXPECT_EQ(form.rdb_AServerInCopy->isEnabled(), c.inCopy);
        EXPECT_TRUE(form.rdb_DontConnect->isEnabled());
        // "Don't connect" is checked exactly in the osNone cases, here the first row and the two
        // rows with several hosts.
        EXPECT_EQ(form.rdb_DontConnect->isChecked(), c.expected == osNone);
    }
}

TEST(WelcomeForm, EnterContinuesAndCloseBoxDoesNot) {
    TWelcomeForm form(true, false, false);
    form.show();
    // Return accepts the dialog with the preselected server, which is Word because Word is the
    // only running host.
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_TRUE(form.ContinueApp());
    EXPECT_EQ(form.OleServer(), osWord);
    TWelcomeForm closed(false, false, false);
    closed.show();
    // Closing through close() stands in for the window's close box, which must not count as
    // continuing.
    closed.close();
    EXPECT_FALSE(closed.ContinueApp());
}

TEST(MainForm, AnalysisFillsTheList) {
    TestFolder dir;
    Window w(dir);
    // This title shows while no document is open.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("нет открытых документов"));
    // WriteUtf8 returns the written file's path, and FileOpen reports whether loading succeeded.
    ASSERT_TRUE(w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), kText)));
    w->act_FindAllExecute();
    EXPECT_TRUE(w->LastRunMessage().startsWith(QStringLiteral("Затрачено ")))
        << w->LastRunMessage().toStdString();
    // Entries holds one item per occurrence, while the tree below has one row per word form, so
    // "Еще" and "еще" share a row.
    EXPECT_EQ(w->Entries().Count(), 5); // все, пришел, Еще, все, все
    auto* view = w.Find<TDCandidateTreeView>("vst_Main");
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    ASSERT_EQ(model->rowCount(), 3); // все, пришел, еще
    // Word forms: ambiguous in black with the count, unambiguous in grey with the ё-form.
    QStringList rows;
    for (int i = 0; i < model->rowCount(); ++i)
        rows << model->index(i, 0).data().toString();
    EXPECT_TRUE(rows.contains(QStringLiteral("все")));
    EXPECT_TRUE(rows.contains(QStringLiteral("пришёл")));
    const QModelIndex vse = model->index(int(rows.indexOf(QStringLiteral("все"))), 0);
    // The static text is the occurrence count in brackets, drawn after the word; only ambiguous
    // forms get one.
    EXPECT_EQ(vse.data(TDCandidateListModel::StaticTextRole).toString(), QStringLiteral(" [3]"));
    // Rated occurrences stay undecided until the user (or "agree") decides.
    EXPECT_EQ(vse.data(TDCandidateListModel::OpenCountRole).toInt(), 3);
    EXPECT_EQ(vse.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    const QModelIndex prishel = model->index(int(rows.indexOf(QStringLiteral("пришёл"))), 0);
    // Unambiguous forms are grey, and their rows show the ё spelling, as "пришёл" above.
    EXPECT_EQ(prishel.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0x80, 0x80, 0x80));
    // An unambiguous form's occurrence starts checked, so it never adds to the open count.
    EXPECT_EQ(model->index(0, 0, prishel).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // Occurrence rows: the text by decision, the check state, the rule number.
    QStringList texts;
    for (int j = 0; j < model->rowCount(vse); ++j)
        texts << model->index(j, 0, vse).data().toString();
    // An occurrence row shows the sentence around the word.
    EXPECT_TRUE(texts.contains(QStringLiteral("Мне всё равно, он пришел."))) << texts.join('|').toStdString();
    // Status bar.
    EXPECT_EQ(w.Find<QLabel>("lbl_WordsTotal")->text(), QStringLiteral("[5]"));
    EXPECT_EQ(w.Find<QLabel>("lbl_WordsNotChecked")->text(), QStringLiteral("3"));
    // isVisibleTo is used because the form is never shown in this test; after a run the sort group
    // takes the search group's place.
    EXPECT_TRUE(w.Find<QGroupBox>("grp_Sort")->isVisibleTo(w.form.get()));
    EXPECT_FALSE(w.Find<QGroupBox>("grp_Search")->isVisibleTo(w.form.get()));
}

// Undecided occurrences are PartiallyChecked. Checking one through the model drops the word's open
// count from 3 to 2, updates the label and marks the session as unsaved.
TEST(MainForm, CheckingAnOccurrenceLowersTheOpenCount) {
    TestFolder dir;
    Window w(dir);
    w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), kText));
    w->act_FindAllExecute();
    QAbstractItemModel* model = w.Find<TDCandidateTreeView>("vst_Main")->model();
    QModelIndex vse;
    // Rows are found by their text because the tree's order is not fixed by this test.
    for (int i = 0; i < model->rowCount(); ++i) {
        if (model->index(i, 0).data().toString() == QStringLiteral("все"))
            vse = model->index(i, 0);
    }
    ASSERT_TRUE(vse.isValid());
    QModelIndex open;
    for (int j = 0; j < model->rowCount(vse); ++j) {
        const QModelIndex c = model->index(j, 0, vse);
        if (c.data(Qt::CheckStateRole).toInt() == Qt::PartiallyChecked)
            open = c;
    }
    ASSERT_TRUE(open.isValid());
    ASSERT_TRUE(model->setData(open, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(vse.data(TDCandidateListModel::OpenCountRole).toInt(), 2);
    EXPECT_EQ(w.Find<QLabel>("lbl_WordsNotChecked")->text(), QStringLiteral("2"));
    EXPECT_TRUE(w->NeedToSave());
}

TEST(MainForm, ClearAnsweredNoChangesNothing) {
    TestFolder dir;
    Window w(dir);
    w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), kText));
    w->act_FindAllExecute();
    // SetMessageBoxAnswer scripts the reply to the confirmation, so no dialog blocks the test.
    w->SetMessageBoxAnswer(QMessageBox::No);
    w->act_ListClearExecute(true);
    EXPECT_EQ(w->Entries().Count(), 5);
    w->SetMessageBoxAnswer(QMessageBox::Yes);
    w->act_ListClearExecute(true);
    // After "Yes" every entry is gone and the total label goes blank rather than showing "[0]".
    EXPECT_EQ(w->Entries().Count(), 0);
    EXPECT_TRUE(w.Find<QLabel>("lbl_WordsTotal")->text().isEmpty());
}

// A second run on the same document appends its occurrences (5 + 5 = 10) but merges them into the
// existing 3 word forms.
TEST(MainForm, RunTwiceAddsAndSortKeepsExpansion) {
    TestFolder dir;
    Window w(dir);
    w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), kText));
    w->act_FindAllExecute();
    w->act_FindAllExecute();
    EXPECT_EQ(w->Entries().Count(), 10);
    EXPECT_EQ(w->Words2Replace().Count(), 3);
    auto* view = w.Find<TDCandidateTreeView>("vst_Main");
    QAbstractItemModel* model = view->model();
    const QModelIndex first = model->index(0, 0);
    TDWord2Replace* word = TDCandidateListModel::WordOf(first);
    // The first row is expanded before sorting, to check that expansion follows the word and not
    // the row number.
    view->expand(first);
    w->SortWords(2);
    // IndexOfWord finds the same TDWord2Replace at its new position after the reorder.
    const QModelIndex again = static_cast<TDCandidateListModel*>(model)->IndexOfWord(word);
    EXPECT_TRUE(view->isExpanded(again));
    // After SortWords(2), «все» (6 occurrences, against 2 each for the other forms) is expected
    // first.
    EXPECT_EQ(TDCandidateListModel::WordOf(model->index(0, 0))->WordE(),
              QStringLiteral("все")); // 6 occurrences
}

// With both boxes checked, clearing one gives mode 2, and a click that would clear the last
// checked box is refused, so it stays checked.
TEST(MainForm, SearchBoxesCannotBothBeCleared) {
    TestFolder dir;
    Window w(dir);
    auto* one = w.Find<QCheckBox>("chk_SearchOne");
    auto* two = w.Find<QCheckBox>("chk_SearchTwo");
    w.form->show();
    QTest::mouseClick(one, Qt::LeftButton);
    EXPECT_FALSE(one->isChecked());
    EXPECT_EQ(w->GetSearchOneTwo(), 2);
    QTest::mouseClick(two, Qt::LeftButton);
    EXPECT_TRUE(two->isChecked());
    EXPECT_EQ(w->GetSearchOneTwo(), 2);
}

// The inner scope destroys the first window, and the second window, built on the same folder,
// reads the ё-search flag and the 700×500 size from the settings it left.
TEST(MainForm, DeveloperItemsAndSettingsRoundTrip) {
    TestFolder dir;
    {
        Window w(dir, osNone, QStringLiteral("developer"));
        // Actions are matched by caption with the '&' mnemonic markers removed.
        bool devVisible = false;
        for (QAction* a : w.form->findChildren<QAction*>())
            if (QString(a->text()).remove(QLatin1Char('&')) == QStringLiteral("Открыть test.fb2"))
                devVisible = a->isVisible();
        EXPECT_FALSE(devVisible);
        // Without a stored size: 484 wide, and as high as the groups of a list need, at least 444.
        EXPECT_EQ(w.form->width(), 484);
        // With no stored size the width is fixed at 484, while the height depends on the list's
        // groups and is only bounded below.
        EXPECT_GE(w.form->height(), 444);
        EXPECT_TRUE(w->GetSearchWordsWithYo());
        w->SetSearchWordsWithYo(false);
        w.form->resize(700, 500);
    }
    // This window is built with the user name "Developer", and the developer item must be visible
    // in it.
    Window again(dir, osNone, QStringLiteral("Developer"));
    EXPECT_FALSE(again->GetSearchWordsWithYo());
    EXPECT_EQ(again.form->size(), QSize(700, 500));
    bool devVisible = false;
    for (QAction* a : again.form->findChildren<QAction*>())
        if (QString(a->text()).remove(QLatin1Char('&')) == QStringLiteral("Открыть test.fb2"))
            devVisible = a->isVisible();
    EXPECT_TRUE(devVisible);
}

TEST(MainForm, DetailsShowTheSentenceAndThePreviousLine) {
    TestFolder dir;
    Window w(dir);
    // Only the last of the four lines holds a candidate, so the first occurrence of the first row
    // is in that line.
    w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), QStringLiteral("первая\nвторая\nтретья\nи еще")));
    w->act_FindAllExecute();
    auto* view = w.Find<TDCandidateTreeView>("vst_Main");
    const QModelIndex entry = view->model()->index(0, 0, view->model()->index(0, 0));
    view->setCurrentIndex(entry);
    auto* details = w.Find<QTextEdit>("mem_EntryDetails");
    // The details show the sentence with the word in its ё spelling.
    EXPECT_EQ(details->toPlainText(), QStringLiteral("и ещё"));
    // ToggleShowPrevious prepends the line before the sentence.
    w->ToggleShowPrevious();
    EXPECT_EQ(details->toPlainText(), QStringLiteral("третья\nи ещё"));
    // The word is red.
    QTextCursor c(details->document());
    // charFormat reads the character before the cursor. Position 10 (6 + 1 + 2 + 1) puts index 9,
    // the first letter of "ещё", before it.
    c.setPosition(int(QStringLiteral("третья\nи е").size()));
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(0xFF, 0, 0));
}

// 20000 lines, each with «еще» and «все», would give 40000 occurrences on a full run, so any count
// in between shows that Esc stopped the run early and kept what was found.
TEST(MainForm, EscDuringARunKeepsWhatWasFound) {
    TestFolder dir;
    QString big;
    for (int i = 0; i < 20000; ++i)
        big += QStringLiteral("Строка с еще одним словом и все равно.\n");
    Window w(dir);
    w->FileOpen(dir.WriteUtf8(QStringLiteral("big.txt"), big));
    w.form->show();
    bool sent = false;
    // Esc is pressed (and released) once the run has analysed some lines.
    QObject::connect(&w->Session(), &TDReviewSession::RunProgress, [&](int line, int, int, qint64, int) {
        if (sent || line == 0)
            return;
        sent = true;
        // The key goes to the focused widget when there is one, so Esc reaches the window the way
        // a real key press would.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.form.get(),
                        Qt::Key_Escape);
    });
    w->act_FindAllExecute();
    EXPECT_TRUE(sent);
    EXPECT_GT(w->Entries().Count(), 0);
    EXPECT_LT(w->Entries().Count(), 40000);
    EXPECT_TRUE(w->LastRunMessage().startsWith(QStringLiteral("Затрачено ")));
}

// Renders the window after a run into $TARV_SCREENSHOT_DIR (when set), for a person to look at.
TEST(MainForm, Screenshot) {
    // The test renders images only, so it skips unless an output folder is given.
    const QString out = qEnvironmentVariable("TARV_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "set TARV_SCREENSHOT_DIR to render the window";
    TestFolder dir;
    // The program's own dictionaries, as a user sees them.
    GlobalDictionaries().Clear();
    TMainForm::Environment env;
    env.SettingsFileName = dir.Path(QStringLiteral("tarv.ini"));
    env.DictionaryFolder = QStringLiteral(TARV_SOURCE_DIR "/data/dictionaries");
    env.UserName = QStringLiteral("user");
    TMainForm form(env);
    // Ok answers any message box raised during loading or the run, so nothing blocks.
    form.SetMessageBoxAnswer(QMessageBox::Ok);
    form.FileOpen(QStringLiteral(TARV_SOURCE_DIR "/data/samples/sample.fb2"));
    form.resize(760, 560);
    form.move(40, 40);
    form.show();
    form.act_FindAllExecute();
    form.ExpandAll(true);
    auto* view = form.findChild<TDCandidateTreeView*>(QStringLiteral("vst_Main"));
    view->setCurrentIndex(view->model()->index(0, 0, view->model()->index(0, 0)));
    // Pending layout and paint events are processed so that the grab shows the expanded tree and
    // the selection.
    QApplication::processEvents();
    form.grab().save(out + QStringLiteral("/mainform.png"));

    // The filter: only the ambiguous words, and only those still undecided.
    form.findChild<QCheckBox*>(QStringLiteral("chk_FilterOne"))->click();
    form.findChild<QCheckBox*>(QStringLiteral("chk_FilterChecked"))->click();
    form.ExpandAll(true);
    // The first occurrence decided by a rule, with its rule window.
    QModelIndex ruled;
    // Both loops stop at the first match because each of them also tests ruled.isValid().
    for (int i = 0; i < view->model()->rowCount() && !ruled.isValid(); ++i) {
        const QModelIndex word = view->model()->index(i, 0);
        for (int j = 0; j < view->model()->rowCount(word) && !ruled.isValid(); ++j) {
            const QModelIndex e = view->model()->index(j, 0, word);
            if (TDCandidateListModel::EntryOf(e)->RuleN() != 999)
                ruled = e;
        }
    }
    ASSERT_TRUE(ruled.isValid());
    view->setCurrentIndex(ruled);
    // RegEx2Click opens the rule window, which is grabbed separately from the main form.
    form.RegEx2Click();
    QApplication::processEvents();
    form.grab().save(out + QStringLiteral("/filter.png"));
    form.RegExInfo()->grab().save(out + QStringLiteral("/regexinfo.png"));
}

// In grouped mode a form with a morphology base is drawn green; a form without one keeps the
// unambiguous grey.
TEST(MainForm, GroupingShowsMorphologyGroupsInGreen) {
    TestFolder dir;
    Window w(dir);
    w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), QStringLiteral("Он пришел. Еще раз.")));
    w->act_FindAllExecute();
    w->SetGrouped(true);
    QAbstractItemModel* model = w.Find<TDCandidateTreeView>("vst_Main")->model();
    // The fixture morphology file gives «ещё» the base «ещё»; «пришёл» has none.
    QMap<QString, QColor> colours;
    for (int i = 0; i < model->rowCount(); ++i)
        colours[model->index(i, 0).data().toString()] =
            model->index(i, 0).data(Qt::ForegroundRole).value<QBrush>().color();
    ASSERT_TRUE(colours.contains(QStringLiteral("ещё")));
    EXPECT_EQ(colours[QStringLiteral("ещё")], QColor(0x1E, 0x78, 0x00));
    EXPECT_EQ(colours[QStringLiteral("пришёл")], QColor(0x80, 0x80, 0x80));
    w->SetGrouped(false);
    // Ungrouping returns to one row per word form: «пришел» and «Еще» give 2 rows.
    EXPECT_EQ(model->rowCount(), 2);
}

TEST(MainForm, RecentDocumentsAndDrop) {
    TestFolder dir;
    const QString a = dir.WriteUtf8(QStringLiteral("a.txt"), QStringLiteral("еще"));
    const QString b = dir.WriteUtf8(QStringLiteral("b.txt"), QStringLiteral("еще"));
    {
        Window w(dir);
        w->FileOpen(a);
        w->FileOpen(b);
        // Opening a file already in the recent list must not reorder that list.
        w->FileOpen(a); // already present: keeps its place
        // The title is the current document's path with native separators.
        EXPECT_EQ(w->windowTitle(), QDir::toNativeSeparators(a));
        // Exactly one local file is accepted for a drop.
        QMimeData two;
        two.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
        // A drag with two files is refused; only a single local file is accepted.
        QDragEnterEvent enterTwo(QPoint(5, 5), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.form.get(), &enterTwo);
        EXPECT_FALSE(enterTwo.isAccepted());
        QMimeData one;
        one.setUrls({QUrl::fromLocalFile(b)});
        QDragEnterEvent enterOne(QPoint(5, 5), Qt::CopyAction, &one, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.form.get(), &enterOne);
        EXPECT_TRUE(enterOne.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &one, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.form.get(), &drop);
        // Events are processed so that the drop's handling has finished before the title is
        // checked.
        QApplication::processEvents();
        EXPECT_EQ(w->windowTitle(), QDir::toNativeSeparators(b));
    }
    // The stored recent list is expected with b first and a second after the window is destroyed.
    const TDSettings s = TDSettingsFile(dir.Path(QStringLiteral("tarv.ini"))).Read(true);
    EXPECT_EQ(s.OpenedFiles, QStringList({QFileInfo(b).absoluteFilePath(), QFileInfo(a).absoluteFilePath()}));
}

TEST(MainForm, UnreadableDocumentIsReportedAndNothingChanges) {
    TestFolder dir;
    Window w(dir);
    w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), kText));
    w->act_FindAllExecute();
    // Opening a missing file fails and leaves the current document's entries in place.
    EXPECT_FALSE(w->FileOpen(dir.Path(QStringLiteral("нет такого.txt"))));
    EXPECT_EQ(w->Entries().Count(), 5);
}

namespace {
// Clicks a check box on its indicator.
void ClickBox(QCheckBox* box, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // x = 8 hits the indicator at the box's left edge, and the click is vertically centred.
    QTest::mouseClick(box, Qt::LeftButton, modifiers, QPoint(8, box->height() / 2));
}

// Sums the child rows of every top-level row, that is, the occurrences that pass the current
// filter.
int VisibleOccurrences(QAbstractItemModel* model) {
    int n = 0;
    for (int i = 0; i < model->rowCount(); ++i)
        n += model->rowCount(model->index(i, 0));
    return n;
}
} // namespace

TEST(MainFormFilter, BoxesGroupHeightAltIsolationAndReset) {
    TestFolder dir;
    Window w(dir);
    // " Небо." adds one ambiguous occurrence, so the document has 6 in all.
    w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), kText + QStringLiteral(" Небо.")));
    w->act_FindAllExecute();
    w.form->show();
    QAbstractItemModel* model = w.Find<TDCandidateTreeView>("vst_Main")->model();
    EXPECT_EQ(VisibleOccurrences(model), 6);

    // "1 (е)" cleared: the unambiguous words go.
    ClickBox(w.Find<QCheckBox>("chk_FilterOne"));
    // The in-list label follows the filter while the total still counts every occurrence.
    EXPECT_EQ(VisibleOccurrences(model), 4); // все ×3, небо
    EXPECT_EQ(w.Find<QLabel>("lbl_WordsInList")->text(), QStringLiteral("4"));
    EXPECT_EQ(w.Find<QLabel>("lbl_WordsTotal")->text(), QStringLiteral("[6]"));

    // "2 (е|ё)" cleared: rating boxes hidden, the group 170 high; back to 255.
    auto* two = w.Find<QCheckBox>("chk_FilterTwo");
    auto* grp = w.Find<QGroupBox>("grp_Filter");
    // Clearing the ambiguous box as well hides everything. It also hides the rating boxes and
    // shrinks the group from 255 to 170, and re-checking the box restores both.
    ClickBox(two);
    EXPECT_EQ(grp->height(), 170);
    EXPECT_FALSE(w.Find<QCheckBox>("chk_FilterR1")->isVisible());
    EXPECT_EQ(VisibleOccurrences(model), 0);
    ClickBox(two);
    EXPECT_EQ(grp->height(), 255);
    EXPECT_TRUE(w.Find<QCheckBox>("chk_FilterR1")->isVisible());

    // Alt-click isolates a rating; again brings all five back.
    auto* r0 = w.Find<QCheckBox>("chk_FilterR0");
    // Alt+click keeps only the clicked rating checked.
    ClickBox(r0, Qt::AltModifier);
    QApplication::processEvents();
    for (const char* name : {"chk_FilterR2", "chk_FilterR1", "chk_FilterR1no", "chk_FilterR2no"})
        EXPECT_FALSE(w.Find<QCheckBox>(name)->isChecked()) << name;
    EXPECT_TRUE(r0->isChecked());
    // Of the five rating bits (16 to 256) in EntryFilter, only 256, the bit of R0, remains.
    EXPECT_EQ((w->Filter().EntryFilter() & TDFilterBits::fromInt(16 | 32 | 64 | 128 | 256)).toInt(), 256);
    EXPECT_EQ(VisibleOccurrences(model), 2); // the two «все» rated 0
    // A second Alt+click on the isolated rating re-checks all five.
    ClickBox(r0, Qt::AltModifier);
    QApplication::processEvents();
    for (const char* name :
         {"chk_FilterR2", "chk_FilterR1", "chk_FilterR0", "chk_FilterR1no", "chk_FilterR2no"})
        EXPECT_TRUE(w.Find<QCheckBox>(name)->isChecked()) << name;
    EXPECT_EQ(VisibleOccurrences(model), 4);

    // Free text, then "Отмена" shows everything and turns it off.
    w.Find<QLineEdit>("edt_FilterCustom")->setText(QStringLiteral("мы"));
    // The typed text only takes effect once the custom filter is toggled on; it keeps the
    // occurrences whose line contains "мы".
    w->ToggleCustomFilter();
    EXPECT_EQ(VisibleOccurrences(model), 2); // the two «все» of that line («Еще» is filtered out)
    // The clear button switches the custom filter off and re-checks every chk_Filter box, bringing
    // back all 6 occurrences.
    QTest::mouseClick(w.Find<QPushButton>("btn_FilterClear"), Qt::LeftButton);
    EXPECT_EQ(VisibleOccurrences(model), 6);
    EXPECT_FALSE(w->Filter().CustomOn());
    for (QCheckBox* b : w.form->findChildren<QCheckBox*>()) {
        if (b->objectName().startsWith(QLatin1String("chk_Filter"))) {
            EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
        }
    }
}

TEST(MainForm, SortButtonsAndFreeTextToggleAreCustomButtons) {
    TestFolder dir;
    Window w(dir);
    w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), kText));
    w->act_FindAllExecute();
    auto* level1 = w.form->findChild<TDButton*>(QStringLiteral("btn_SortLevel1"));
    ASSERT_NE(level1, nullptr);
    // The first sort level is a TDButton with a drop-down menu and the mark that shows it.
    ASSERT_NE(level1->DropDownMenu(), nullptr);
    EXPECT_TRUE(level1->DropDownMark());
    // Choosing an entry puts its text on the button and re-sorts the list; «все», with 3
    // occurrences, comes first.
    level1->DropDownMenu()->actions().at(1)->trigger(); // "числу слов"
    EXPECT_EQ(level1->text(), QStringLiteral("числу слов"));
    EXPECT_EQ(
        TDCandidateListModel::WordOf(w.Find<TDCandidateTreeView>("vst_Main")->model()->index(0, 0))->WordE(),
        QStringLiteral("все"));
    // The free-text toggle is also a TDButton whose down state follows the custom filter.
    auto* toggle = w.form->findChild<TDButton*>(QStringLiteral("btn_FilterCustomApply"));
    ASSERT_NE(toggle, nullptr);
    w.form->show();
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->Downed());
    EXPECT_TRUE(w->Filter().CustomOn());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle->Downed());
}

// The rule window follows the current occurrence: unambiguous entries (ReplaceLevel 777) show no
// rule, and the «все равно» occurrence shows rule 1 and its pattern.
TEST(MainForm, RuleWindowShowsTheDecidingRules) {
    TestFolder dir;
    Window w(dir);
    w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), QStringLiteral("Мне все равно.\nОн пришел.")));
    w->act_FindAllExecute();
    w.form->move(100, 50);
    w.form->show();
    w->RegEx2Click();
    Tfrm_RegExInfo* info = w->RegExInfo();
    ASSERT_TRUE(info->isVisible());
    auto* view = w.Find<TDCandidateTreeView>("vst_Main");
    QAbstractItemModel* model = view->model();
    for (int i = 0; i < model->rowCount(); ++i) {
        // The first occurrence of each word-form row is selected in turn.
        const QModelIndex child = model->index(0, 0, model->index(i, 0));
        view->setCurrentIndex(child);
        const TDContextEntry* e = TDCandidateListModel::EntryOf(child);
        if (e->ReplaceLevel() == 777) {
            EXPECT_TRUE(info->edt_RegN->toPlainText().isEmpty()); // unambiguous: no rules
        } else {
            EXPECT_EQ(info->edt_RegN->toPlainText(), QStringLiteral("1"));
            EXPECT_EQ(info->edt_RegRule->toPlainText(), QStringLiteral("все\\s+равно"));
        }
    }
    // ShownPattern drops the surrounding lookbehind and lookahead groups and shows only the core
    // pattern.
    EXPECT_EQ(Tfrm_RegExInfo::ShownPattern(QStringLiteral("(?<![а-яё])все\\s+мы(?![а-яё])")),
              QStringLiteral("все\\s+мы"));
}

TEST(MainForm, PopupDecisionsAndAgreeWithSuggestion) {
    TestFolder dir;
    Window w(dir);
    // «все равно» is rated 2 by a rule; the other two «все» stay at 0.
    w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), kText));
    w->act_FindAllExecute();
    auto* view = w.Find<TDCandidateTreeView>("vst_Main");
    QAbstractItemModel* model = view->model();
    QModelIndex vse;
    for (int i = 0; i < model->rowCount(); ++i) {
        if (model->index(i, 0).data().toString() == QStringLiteral("все"))
            vse = model->index(i, 0);
    }
    ASSERT_TRUE(vse.isValid());
    TDWord2Replace* word = TDCandidateListModel::WordOf(vse);
    // Encodes each occurrence's check state, adding 10 for the level-2 one so that it stays apart,
    // and sorts the result so that occurrence order does not matter.
    auto states = [&] {
        QList<int> out;
        for (const TDContextEntry* e : word->ContextEntries())
            out << int(e->ReplaceLevel() == 2 ? 10 + e->CheckedState() : e->CheckedState());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The list menu's command leaves the undecided level-0 occurrences alone.
    view->setCurrentIndex(vse);
    // "Agree with suggestion" checks the level-2 occurrence and leaves the level-0 ones grayed.
    w->act_ListAgreeWithSuggestionExecute();
    EXPECT_EQ(states(), QList<int>({cbGrayed, cbGrayed, 10 + cbChecked}));
    // "Заменять" on the word form row ticks every visible occurrence.
    view->selectionModel()->select(vse, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    w->act_ListChangeCheckStateExecute(1);
    EXPECT_EQ(states(), QList<int>({cbChecked, cbChecked, 10 + cbChecked}));
    // The popup's "Согласиться с предложенным" sets level 0 back to undecided.
    w->act_ListChangeCheckStateExecute(0);
    // Argument 0 returns level-0 occurrences to grayed while the level-2 one keeps its state.
    EXPECT_EQ(states(), QList<int>({cbGrayed, cbGrayed, 10 + cbChecked}));
    w->act_ListChangeCheckStateExecute(-1);
    // Argument -1 unchecks all three; with nothing grayed left, the not-checked label shows 0.
    EXPECT_EQ(states(), QList<int>({cbUnchecked, cbUnchecked, 10 + cbUnchecked}));
    EXPECT_EQ(w.Find<QLabel>("lbl_WordsNotChecked")->text(), QStringLiteral("0"));
}

// "Заменить" is offered while there are occurrences to replace, and goes with the list.
TEST(MainForm, ReplaceIsOfferedWhileThereAreOccurrences) {
    TestFolder dir;
    Window w(dir);
    QAction* replace = nullptr;
    // The action is found by its caption, which includes a trailing space.
    for (QAction* a : w.form->findChildren<QAction*>())
        if (QString(a->text()).remove(QLatin1Char('&')) == QStringLiteral("Заменить "))
            replace = a;
    ASSERT_NE(replace, nullptr);
    EXPECT_FALSE(replace->isEnabled());
    w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), QStringLiteral("Он пришел, и все.\nЕще раз.")));
    w->act_FindAllExecute();
    EXPECT_TRUE(replace->isEnabled());
    w->act_ReplaceEExecute();
    EXPECT_TRUE(w->DocumentChanged());
    // With false and no scripted answer, the list is still emptied, and the action is disabled
    // once no occurrences remain.
    w->act_ListClearExecute(false);
    EXPECT_FALSE(replace->isEnabled());
}

// Where a desktop takes Alt+click to move windows, a rating is isolated from the keyboard (Shift+Space on
// its box) or from the box's context menu; the same again, or "Все оценки", brings all five back.
TEST(MainFormFilter, ARatingIsIsolatedFromTheKeyboardAndTheContextMenu) {
    TestFolder dir;
    Window w(dir);
    w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), kText + QStringLiteral(" Небо.")));
    w->act_FindAllExecute();
    w.form->show();
    QAbstractItemModel* model = w.Find<TDCandidateTreeView>("vst_Main")->model();
    auto* r0 = w.Find<QCheckBox>("chk_FilterR0");
    const char* const ratings[] = {"chk_FilterR2", "chk_FilterR1", "chk_FilterR0", "chk_FilterR1no",
                                   "chk_FilterR2no"};
    // A null argument means all five rating boxes must be checked; otherwise only the given box
    // is.
    auto expectOnly = [&](QCheckBox* only) {
        for (const char* name : ratings)
            EXPECT_EQ(w.Find<QCheckBox>(name)->isChecked(),
                      only == nullptr || w.Find<QCheckBox>(name) == only)
                << name;
    };

    r0->setFocus();
    // Shift+Space on the focused box isolates its rating, as Alt+click does.
    QTest::keyClick(r0, Qt::Key_Space, Qt::ShiftModifier);
    expectOnly(r0);
    // The unambiguous «пришел» and «Еще» still show beside the two «все» rated 0: 4 occurrences.
    EXPECT_EQ(VisibleOccurrences(model), 4); // the two «все» rated 0, and the unambiguous words
    QTest::keyClick(r0, Qt::Key_Space, Qt::ShiftModifier);
    expectOnly(nullptr);
    EXPECT_EQ(VisibleOccurrences(model), 6);

    auto* filter = w.form->findChild<TDFilterBox*>();
    ASSERT_NE(filter, nullptr);
    QString chosen = QStringLiteral("mni_OnlyThisRating");
    // The hook returns the menu action to choose instead of running the menu, and it captures
    // chosen by reference so that each request below picks the current name.
    filter->MenuAnswerHook = [&](QMenu* menu) {
        return menu->findChild<QAction*>(chosen);
    };
    // Emitting the signal directly opens the box's context menu without a real right-click.
    Q_EMIT r0->customContextMenuRequested(QPoint(5, 5));
    expectOnly(r0);
    EXPECT_EQ(VisibleOccurrences(model), 4);
    chosen = QStringLiteral("mni_AllRatings");
    Q_EMIT r0->customContextMenuRequested(QPoint(5, 5));
    expectOnly(nullptr);
    EXPECT_EQ(VisibleOccurrences(model), 6);
}
