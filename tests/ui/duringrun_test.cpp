// Commands that arrive while an analysis run is going on: each either waits for the run to stop (the
// run is asked to stop, then the command is carried out) or is refused; none pulls the model from under
// the run.

#include "core/contextentry.h"
#include "core/word2replace.h"
#include "tests/ui/windowtesting.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

namespace {

QString BigText() {
    QString big;
    for (int i = 0; i < 20000; ++i)
        big += QStringLiteral("Строка %1: еще одно слово, и все равно пришел.\n").arg(i);
    return big;
}

// Opens a big document, starts a run and calls command once the run has analysed some lines; then lets
// the deferred work run.
void DuringRun(Window& w, const QString& document, const std::function<void()>& command) {
    ASSERT_TRUE(w->FileOpen(document));
    bool sent = false;
    auto connection =
        QObject::connect(&w->Session(), &TDReviewSession::RunProgress, [&](int line, int, int, qint64, int) {
            if (sent || line < 10)
                return;
            sent = true;
            command();
        });
    w->act_FindAllExecute();
    QObject::disconnect(connection);
    EXPECT_TRUE(sent);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(w->Session().Running());
}

// Every occurrence sits under the word form it was found as, and the flat list holds exactly them.
void ExpectModelConsistent(TDReviewSession& session) {
    int filed = 0;
    for (const TDWord2Replace* word : session.Words2Replace()) {
        for (const TDContextEntry* e : word->ContextEntries()) {
            ++filed;
            EXPECT_EQ(e->Entries(), &word->ContextEntries());
            EXPECT_EQ(e->TextEPure().toLower(), word->WordE().toLower()) << e->TextEPure().toStdString();
        }
    }
    EXPECT_EQ(filed, session.Entries().Count());
}

void Drop(TMainForm* form, const QString& fileName) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(fileName)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &drop);
}

} // namespace

TEST(DuringRun, ClearAnsweredYesEmptiesTheListAfterTheRun) {
    TestFolder dir;
    Window w(dir);
    w.form->show();
    w->SetMessageBoxAnswer(QMessageBox::Yes);
    DuringRun(w, dir.WriteUtf8(QStringLiteral("big.txt"), BigText()), [&] { w->act_ListClearExecute(true); });
    EXPECT_EQ(w->Session().Entries().Count(), 0);
    EXPECT_EQ(w->Session().Words2Replace().Count(), 0);
    EXPECT_EQ(w->Session().Morfs2Replace().Count(), 0);
    EXPECT_EQ(w->LastMessage(), QStringLiteral("Вы действительно хотите очистить список замен?"));
}

TEST(DuringRun, OpeningAnotherDocumentWaitsForTheRun) {
    TestFolder dir;
    const QString other = dir.WriteUtf8(QStringLiteral("other.txt"), QStringLiteral("Другой текст, еще.\n"));
    struct Case {
        const char* name;
        std::function<void(Window&)> open;
    };
    const Case cases[] = {
        {"FileOpen (Ctrl+O, a recent item)",
         [&](Window& w) {
             w->FileOpen(other);
         }},
        {"a file dropped on the window",
         [&](Window& w) {
             Drop(w.form.get(), other);
         }},
    };
    for (const Case& c : cases) {
        Window w(dir);
        w.form->show();
        DuringRun(w, dir.WriteUtf8(QStringLiteral("big.txt"), BigText()), [&] { c.open(w); });
        EXPECT_EQ(w->CommonFile(), QStringList{QStringLiteral("Другой текст, еще.")}) << c.name;
        EXPECT_EQ(w->Session().Entries().Count(), 0) << c.name;
        EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("other.txt"))) << c.name;
    }
}

TEST(DuringRun, SortingByWordWaitsForTheRunAndFilesEveryOccurrenceRight) {
    TestFolder dir;
    Window w(dir);
    w.form->show();
    QAction* byWord = nullptr;
    for (QAction* a : w.form->findChildren<QAction*>()) {
        if (QString(a->text()).remove(QLatin1Char('&')) == QStringLiteral("по слову"))
            byWord = a;
    }
    ASSERT_NE(byWord, nullptr);
    DuringRun(w, dir.WriteUtf8(QStringLiteral("big.txt"), BigText()), [&] { byWord->trigger(); });
    EXPECT_GT(w->Session().Entries().Count(), 0);
    ExpectModelConsistent(w->Session());
    // The run stopped early for the command, and the list came out sorted by word.
    EXPECT_LT(w->Session().Entries().Count(), 80000);
    const TDWords2Replace& words = w->Session().Words2Replace();
    for (int i = 1; i < words.Count(); ++i)
        EXPECT_LE(words[i - 1]->WordE().toLower(), words[i]->WordE().toLower());
}

TEST(DuringRun, ClosingTheWindowWaitsForTheRun) {
    TestFolder dir;
    Window w(dir);
    w.form->show();
    DuringRun(w, dir.WriteUtf8(QStringLiteral("big.txt"), BigText()), [&] { w.form->close(); });
    EXPECT_FALSE(w.form->isVisible());
    ExpectModelConsistent(w->Session());
}

TEST(DuringRun, FilterAndDecisionsDuringARunLeaveAConsistentModel) {
    TestFolder dir;
    Window w(dir);
    w.form->show();
    DuringRun(w, dir.WriteUtf8(QStringLiteral("big.txt"), BigText()), [&] {
        w->SetGrouped(true);
        w->act_FilterApplyExecute();
        w->act_FilterClearExecute();
        w->act_ReplaceEExecute();
    });
    ExpectModelConsistent(w->Session());
    EXPECT_TRUE(w->Session().Grouped());
}

TEST(Drop, AFileOfUnknownTypeLeavesTheDocumentAndItsReview) {
    TestFolder dir;
    Window w(dir);
    w.form->show();
    ASSERT_TRUE(w->FileOpen(dir.WriteUtf8(QStringLiteral("a.txt"), kText)));
    w->act_FindAllExecute();
    const int found = w->Session().Entries().Count();
    ASSERT_GT(found, 0);
    const QString title = w->windowTitle();
    Drop(w.form.get(), dir.WriteBytes(QStringLiteral("paper.pdf"), "%PDF-1.4"));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(w->LastMessage(), QStringLiteral("Неизвестный тип файла"));
    EXPECT_EQ(w->Session().Entries().Count(), found);
    EXPECT_EQ(w->windowTitle(), title);
    EXPECT_EQ(w->CommonFile().size(), 3);
}

namespace {

// Analyses a big document, decides it by its ratings, and sends command from the first events that
// "Заменить " lets through; then lets the deferred work run.
void DuringReplacement(Window& w, const QString& document, const std::function<void()>& command, int& found) {
    ASSERT_TRUE(w->FileOpen(document));
    w->act_FindAllExecute();
    found = w->Session().Entries().Count();
    ASSERT_GT(found, 1000);
    w->Session().AgreeWithSuggestions();
    bool sent = false;
    bool duringReplacement = false;
    QTimer::singleShot(0, w.form.get(), [&] {
        sent = true;
        duringReplacement = w->Session().Running();
        command();
    });
    w->act_ReplaceEExecute();
    EXPECT_TRUE(sent);
    EXPECT_TRUE(duringReplacement);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(w->Session().Running());
}

} // namespace

// Commands that arrive while "Заменить " writes: each waits for the replacement (which stops at its next
// occurrence, keeping what it wrote) or is refused; none frees the occurrences under it.
TEST(DuringReplacement, CommandsWaitForItOrAreRefused) {
    TestFolder dir;
    const QString other = dir.WriteUtf8(QStringLiteral("other.txt"), QStringLiteral("Другой текст, еще.\n"));
    const QString list = dir.Path(QStringLiteral("список.wtr"));
    {
        Window w(dir);
        ASSERT_TRUE(w->FileOpen(dir.WriteUtf8(QStringLiteral("small.txt"), kText)));
        w->act_FindAllExecute();
        w->Session().SaveList(list);
    }
    struct Case {
        const char* name;
        std::function<void(Window&)> command;
        std::function<void(Window&, int found)> check;
    };
    const Case cases[] = {
        {"Очистить", [](Window& w) { w->act_ListClearExecute(true); },
         [](Window& w, int) {
             EXPECT_EQ(w->Session().Entries().Count(), 0);
         }},
        {"opening another document", [&](Window& w) { w->FileOpen(other); },
         [](Window& w, int) {
             EXPECT_EQ(w->CommonFile(), QStringList{QStringLiteral("Другой текст, еще.")});
             EXPECT_EQ(w->Session().Entries().Count(), 0);
         }},
        {"a document dropped on the window", [&](Window& w) { Drop(w.form.get(), other); },
         [](Window& w, int) {
             EXPECT_EQ(w->CommonFile(), QStringList{QStringLiteral("Другой текст, еще.")});
         }},
        {"loading a replacement list", [&](Window& w) { w->WTRFileOpen(list); },
         [](Window& w, int) {
             EXPECT_LT(w->Session().Entries().Count(), 100);
         }},
        {"closing the window", [](Window& w) { w.form->close(); },
         [](Window& w, int) {
             EXPECT_FALSE(w.form->isVisible());
         }},
        {"F9 and Заменить again (refused)",
         [](Window& w) {
             w->act_FindAllExecute();
             w->act_ReplaceEExecute();
         },
         [](Window& w, int found) {
             EXPECT_EQ(w->Session().Entries().Count(), found);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w(dir);
        w.form->show();
        w->SetMessageBoxAnswer(QMessageBox::Yes);
        int found = 0;
        DuringReplacement(
            w, dir.WriteUtf8(QStringLiteral("big.txt"), BigText()), [&] { c.command(w); }, found);
        c.check(w, found);
        ExpectModelConsistent(w->Session());
        // Whatever was written before the command counts as a change of the document.
        if (w->Session().Entries().Count() == found) {
            int written = 0;
            for (const TDContextEntry* e : w->Session().Entries())
                written += e->IsYoInDoc() ? 1 : 0;
            EXPECT_EQ(w->DocumentChanged(), written > 0);
        }
    }
}

// Esc during a run: the message says the run was stopped and how far it got, and the status bar says the
// list is partial until a run goes through; emptying the list takes the mark away too.
TEST(DuringRun, AStoppedRunSaysSoAndTheListStaysMarkedPartial) {
    TestFolder dir;
    const QString doc = dir.WriteUtf8(QStringLiteral("big.txt"), BigText());
    Window w(dir);
    w->show();
    auto escape = [&] {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : w.form.get(), Qt::Key_Escape);
    };
    auto* partial = w.Find<QLabel>("lbl_Partial");
    ASSERT_NE(partial, nullptr);
    EXPECT_FALSE(partial->isVisible());
    DuringRun(w, doc, escape);
    EXPECT_TRUE(w->LastRunMessage().contains(QStringLiteral("\nАнализ остановлен: пройдено ")))
        << w->LastRunMessage().toStdString();
    EXPECT_TRUE(w->LastRunMessage().contains(QStringLiteral("Список неполон")));
    EXPECT_TRUE(partial->isVisible());
    // Other commands leave the mark; a run that goes through takes it away.
    w->SortWords(1);
    EXPECT_TRUE(partial->isVisible());
    w->act_ListClearExecute(false);
    EXPECT_FALSE(partial->isVisible());
    DuringRun(w, doc, escape);
    EXPECT_TRUE(partial->isVisible());
    w->act_FindAllExecute();
    EXPECT_FALSE(w->LastRunMessage().contains(QStringLiteral("остановлен")));
    EXPECT_FALSE(partial->isVisible());
}
