// The program as a user meets it: started as main() starts it, the start-up dialog answered by keys,
// then a document opened and analysed in each of the modes, and the messages a user gets when a file
// belongs to another mode or no document is open.

#include "core/error.h"
#include "hosts/idml/storyfilehost.h"
#include "hosts/word/sim/wordsimdocument.h"
#include "hosts/word/worderror.h"
#include "hosts/word/wordvarapplication.h"
#include "review/sourcefactory.h"
#include "review/wordhost.h"
#include "review/writersource.h"
#include "tests/core/scopedenv.h"
#include "tests/hosts/idml/icmltesting.h"
#include "tests/hosts/idml/idmltesting.h"
#include "tests/ui/startup.h"
#include "ui/candidatetreeview.h"
#include "ui/connectingdialog.h"
#include "ui/controlpanel.h"

#include <QCheckBox>
#include <QCursor>
#include <QDropEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include <atomic>

using tarvtest::Startup;

namespace {

// Word mode without the simulated Word, whatever the test run's environment says.
class NoWordSimulator {
public:
    NoWordSimulator()
        : fOld(qgetenv(kWordSimulatorVariable)), fWasSet(qEnvironmentVariableIsSet(kWordSimulatorVariable)) {
        qunsetenv(kWordSimulatorVariable);
    }
    ~NoWordSimulator() {
        if (fWasSet)
            qputenv(kWordSimulatorVariable, fOld);
    }

private:
    QByteArray fOld;
    bool fWasSet;
};

template <class T> T* Child(QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
}

QString LabelText(QWidget* w, const char* name) {
    QLabel* l = Child<QLabel>(w, name);
    return l ? l->text().trimmed() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

QString Number(qint64 n) {
    return QLocale().toString(n);
}

// The word and paragraph totals of all stories of an IDML or ICML file, counted apart from the window.
TDStoryFileHost::Totals StoryTotals(const QString& fileName) {
    TDStoryFileHost host;
    host.Open(fileName);
    return host.CollectStories(false);
}

// Every file dialog of the window answers with this file.
void AnswerFileDialogs(TMainForm* w, const QString& fileName) {
    w->ChooseFileHook = [fileName](const TMainForm::TDFileChoice&) {
        return fileName;
    };
}

const QKeyCombination kEnter(Qt::Key_Return);
const QKeyCombination kDown(Qt::Key_Down);
// The underlined letters of the start-up choice.
const QKeyCombination kWordKey(Qt::AltModifier, Qt::Key_W);
const QKeyCombination kInDesignKey(Qt::AltModifier, Qt::Key_I);
const QKeyCombination kInCopyKey(Qt::AltModifier, Qt::Key_C);
// Files are the last choice: three times down reaches them from any other.
const QList<QKeyCombination> kChooseFiles = {kDown, kDown, kDown, kEnter};

const QString kStoryText = QStringLiteral("Мы еще раз увидели зеленую елку и все равно пришли.");

} // namespace

TEST(StartUp, EveryModeCanBeChosenAndSaysWhichDocumentsItReads) {
    // Nothing runs: InDesign and InCopy are offered all the same, since the program reads their files.
    Startup app;
    app.Env().ProcessNames = {QStringLiteral("bash"), QStringLiteral("Xvfb")};
    bool seen = false;
    app.OnDialog = [&](TWelcomeForm& d) {
        seen = true;
        EXPECT_TRUE(d.rdb_AServerInDesign->isEnabled());
        EXPECT_TRUE(d.rdb_AServerInCopy->isEnabled());
        EXPECT_TRUE(d.rdb_DontConnect->isEnabled());
        EXPECT_EQ(d.rdb_AServerWord->isEnabled(), DocumentSourceAvailable(osWord));
        EXPECT_TRUE(d.lbl_HintInDesign->isVisible());
        EXPECT_TRUE(d.lbl_HintInDesign->text().contains(QStringLiteral("*.idml")));
        EXPECT_TRUE(d.lbl_HintInCopy->text().contains(QStringLiteral("*.icml")));
        EXPECT_TRUE(d.lbl_HintFiles->text().contains(QStringLiteral("FB2")));
        EXPECT_TRUE(d.lbl_HintWord->text().contains(WordIsWriter() ? QStringLiteral(".docx")
                                                                   : QStringLiteral("LibreOffice Writer")));
        // The Word choice says what answers, and keeps its underlined letter.
        EXPECT_EQ(d.rdb_AServerWord->objectName(), QStringLiteral("rdb_AServerWord"));
        EXPECT_TRUE(d.rdb_AServerWord->text().contains(QStringLiteral("&W")));
        if (WordIsWriter()) {
            EXPECT_TRUE(d.rdb_AServerWord->text().contains(QStringLiteral("LibreOffice")));
        }
        for (QRadioButton* r : {d.rdb_AServerInDesign, d.rdb_AServerInCopy})
            EXPECT_TRUE(r->text().contains(QLatin1Char('&'))) << r->text().toStdString();
    };
    ASSERT_TRUE(app.Start({kInCopyKey, kEnter}));
    EXPECT_TRUE(seen);
    EXPECT_EQ(app.Chosen(), osInCopy);
    EXPECT_EQ(app.Window()->Session().Source().Kind(), osInCopy);
}

TEST(StartUp, SimulatedWordIsNamedAsSuch) {
    const ScopedEnv simulator(kWordSimulatorVariable, QString());
    Startup app;
    app.OnDialog = [](TWelcomeForm& d) {
        EXPECT_TRUE(d.rdb_AServerWord->isEnabled());
        EXPECT_EQ(d.rdb_AServerWord->text(), QStringLiteral("MS &Word (имитация)"));
        EXPECT_TRUE(d.lbl_HintWord->text().contains(QStringLiteral("имитация")));
    };
    ASSERT_TRUE(app.Start(kChooseFiles));
    EXPECT_EQ(app.Chosen(), osNone);
}

TEST(StartUp, AFileOnTheCommandLinePreselectsTheModeThatReadsIt) {
    TestFolder dir;
    const QString idml = dir.Path(QStringLiteral("Вёрстка.idml"));
    ASSERT_TRUE(WriteZip(idml, idml::Package()));
    struct Case {
        QString file;
        TDOleServer mode;
    };
    const QList<Case> cases = {
        {idml, osInDesign},
        {dir.WriteBytes(QStringLiteral("Материал.icml"), icml::File({kStoryText})), osInCopy},
        {dir.WriteUtf8(QStringLiteral("Роман.fb2"),
                       QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                      "<FictionBook><p>Еще раз.</p></FictionBook>")),
         osNone},
        {dir.WriteUtf8(QStringLiteral("Заметки.TXT"), kStoryText), osNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        Startup app({c.file});
        // Enter takes what the dialog offers first.
        ASSERT_TRUE(app.Start({kEnter}));
        EXPECT_EQ(app.Chosen(), c.mode);
        TMainForm* w = app.Window();
        EXPECT_EQ(w->Session().Source().Kind(), c.mode);
        EXPECT_TRUE(w->Session().Source().HasDocument()) << w->LastMessage().toStdString();
        EXPECT_EQ(QFileInfo(w->Session().Source().FileName()).fileName(), QFileInfo(c.file).fileName());
    }
}

TEST(StartUp, FilesFromTheCommandLineGoToWordModeWhenItIsThere) {
    TestFolder dir;
    const QString doc = dir.WriteBytes(QStringLiteral("Статья.doc"), "PK");
    Startup app({doc});
    app.OnDialog = [](TWelcomeForm& d) {
        // Offered first only where Word mode can be chosen; the user can still take files.
        EXPECT_EQ(d.OleServer(), DocumentSourceAvailable(osWord) ? osWord : d.OleServer());
    };
    ASSERT_TRUE(app.Start(kChooseFiles));
    EXPECT_EQ(app.Chosen(), osNone);
    // In file mode the user is told which mode reads it, not "unknown type".
    TMainForm* w = app.Window();
    EXPECT_FALSE(w->Session().Source().HasDocument());
    EXPECT_TRUE(w->LastMessage().contains(QStringLiteral("Статья.doc"))) << w->LastMessage().toStdString();
    EXPECT_TRUE(w->LastMessage().contains(QStringLiteral("MS Word"))) << w->LastMessage().toStdString();
}

TEST(StartUp, AFileOfAnotherModeTellsWhichModeReadsIt) {
    TestFolder dir;
    const QString idml = dir.Path(QStringLiteral("Вёрстка.idml"));
    ASSERT_TRUE(WriteZip(idml, idml::Package()));
    const QString icml = dir.WriteBytes(QStringLiteral("Материал.icml"), icml::File({kStoryText}));
    const QString txt = dir.WriteUtf8(QStringLiteral("Заметки.txt"), kStoryText);
    const QString pdf = dir.WriteBytes(QStringLiteral("paper.pdf"), "%PDF-1.4");
    const QString doc = dir.WriteBytes(QStringLiteral("Статья.doc"), "PK");
    enum class Way { CommandLine, Open, Drop, Recent };
    struct Case {
        QList<QKeyCombination> keys; // the mode chosen at start-up
        Way way;
        QString file;
        QString names; // what the message names
    };
    const QString word = WordIsWriter() ? QStringLiteral("LibreOffice Writer") : QStringLiteral("MS Word");
    const QList<Case> cases = {
        {kChooseFiles, Way::CommandLine, idml, QStringLiteral("«Adobe InDesign»")},
        {kChooseFiles, Way::Open, icml, QStringLiteral("«Adobe InCopy»")},
        {kChooseFiles, Way::Open, doc, word},
        {kChooseFiles, Way::Drop, idml, QStringLiteral("«Adobe InDesign»")},
        {{kInDesignKey, kEnter}, Way::Open, icml, QStringLiteral("«Adobe InCopy»")},
        {{kInCopyKey, kEnter}, Way::Drop, txt, QStringLiteral("*.fb2")},
        {{kInDesignKey, kEnter}, Way::Recent, txt, QStringLiteral("*.fb2")},
        {kChooseFiles, Way::Open, pdf, QStringLiteral("Неизвестный тип файла")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " way " + std::to_string(int(c.way)));
        Startup app(c.way == Way::CommandLine ? QStringList{c.file} : QStringList{});
        ASSERT_TRUE(app.Start(c.keys));
        TMainForm* w = app.Window();
        switch (c.way) {
        case Way::CommandLine:
            break;
        case Way::Open:
            AnswerFileDialogs(w, c.file);
            app.Key(QKeyCombination(Qt::ControlModifier, Qt::Key_O));
            break;
        case Way::Drop: {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(c.file)});
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &enter);
            EXPECT_TRUE(enter.isAccepted());
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &drop);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            break;
        }
        case Way::Recent:
            // As a recent-files item does.
            w->FileOpen(c.file);
            break;
        }
        EXPECT_FALSE(w->Session().Source().HasDocument());
        EXPECT_TRUE(w->LastMessage().contains(c.names)) << w->LastMessage().toStdString();
        if (c.file != pdf) {
            EXPECT_FALSE(w->LastMessage().contains(QStringLiteral("Неизвестный тип файла")));
            EXPECT_TRUE(w->LastMessage().contains(QFileInfo(c.file).fileName()))
                << w->LastMessage().toStdString();
        }
    }
}

TEST(StartUp, SettingsThatAnEarlierVersionKeptBesideTheProgramAreMovedAndSaidSo) {
    Startup app;
    const QString old =
        app.Dir().WriteBytes(QStringLiteral("bin/tarv.ini"), "[SeachOptions]\nSearchWordsWithYo=0\n");
    app.Env().OldSettingsFile = old;
    app.Env().SettingsFileName = app.Dir().Path(QStringLiteral("config/tarv/tarv.ini"));
    ASSERT_TRUE(app.Start(kChooseFiles));
    // The window reads what the old file kept, and says where it went.
    EXPECT_FALSE(app.Window()->GetSearchWordsWithYo());
    EXPECT_TRUE(app.Window()->LastMessage().contains(QStringLiteral("перенесены")))
        << app.Window()->LastMessage().toStdString();
    EXPECT_TRUE(app.Window()->LastMessage().contains(app.Env().SettingsFileName));
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo::exists(app.Env().SettingsFileName));
}

TEST(StartUp, WithoutADocumentTheRunSaysHowToOpenOne) {
    const QList<QPair<QList<QKeyCombination>, QString>> cases = {
        {kChooseFiles, QStringLiteral("FB2")},
        {{kInDesignKey, kEnter}, QStringLiteral("*.idml")},
        {{kInCopyKey, kEnter}, QStringLiteral("*.icml")},
    };
    for (const auto& [keys, kind] : cases) {
        SCOPED_TRACE(kind.toStdString());
        Startup app;
        ASSERT_TRUE(app.Start(keys));
        app.Key(Qt::Key_F9);
        const QString message = app.Window()->LastMessage();
        EXPECT_TRUE(message.startsWith(QStringLiteral("Нет открытого документа."))) << message.toStdString();
        EXPECT_TRUE(message.contains(kind)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Ctrl+O"))) << message.toStdString();
    }
}

TEST(EndToEnd, FileModeFromTheStartUpChoice) {
    Startup app;
    const QString doc = app.Dir().WriteUtf8(
        QStringLiteral("Заметки.txt"), QStringLiteral("Мне все равно, он пришел.\nЕще раз: все мы тут."));
    ASSERT_TRUE(app.Start(kChooseFiles));
    TMainForm* w = app.Window();
    EXPECT_EQ(w->Session().Source().Kind(), osNone);
    AnswerFileDialogs(w, doc);
    app.Key(QKeyCombination(Qt::ControlModifier, Qt::Key_O));
    ASSERT_EQ(w->CommonFile().size(), 2);
    app.Key(Qt::Key_F9);
    EXPECT_TRUE(w->LastRunMessage().startsWith(QStringLiteral("Затрачено ")));
    EXPECT_EQ(w->Entries().Count(), 4); // все, пришел, Еще, все
    EXPECT_EQ(LabelText(w, "lbl_WordsTotal"), QStringLiteral("[4]"));
}

TEST(EndToEnd, InDesignModeFromTheStartUpChoice) {
    Startup app;
    const QString package = app.Dir().Path(QStringLiteral("Вёрстка.idml"));
    ASSERT_TRUE(WriteZip(package, idml::Package()));
    const TDStoryFileHost::Totals totals = StoryTotals(package);
    ASSERT_GT(totals.Words, 0);
    ASSERT_TRUE(app.Start({kInDesignKey, kEnter}));
    TMainForm* w = app.Window();
    ASSERT_EQ(w->Session().Source().Kind(), osInDesign);
    AnswerFileDialogs(w, package);
    app.Key(QKeyCombination(Qt::ControlModifier, Qt::Key_O));
    ASSERT_TRUE(w->Session().Source().HasDocument()) << w->LastMessage().toStdString();
    EXPECT_EQ(Child<QRadioButton>(w, "rdb_FindAllStories")->text(), QStringLiteral("все Stories [2]"));
    app.Key(Qt::Key_F9);
    EXPECT_GT(w->Entries().Count(), 0) << w->LastMessage().toStdString();
    // The counts of the stories the run covered, not zero or the progress bar's steps.
    EXPECT_EQ(LabelText(w, "lbl_WordsCount"), Number(totals.Words));
    EXPECT_EQ(LabelText(w, "lbl_ParagraphsCount"), Number(totals.Paragraphs));
}

TEST(EndToEnd, InCopyModeFromTheStartUpChoice) {
    Startup app;
    const QString story = app.Dir().WriteBytes(
        QStringLiteral("Материал.icml"), icml::File({kStoryText, QStringLiteral("Второй абзац: еще елки."),
                                                     QStringLiteral("Третий: он пришел, и все.")}));
    const TDStoryFileHost::Totals totals = StoryTotals(story);
    ASSERT_EQ(totals.Paragraphs, 3);
    ASSERT_TRUE(app.Start({kInCopyKey, kEnter}));
    TMainForm* w = app.Window();
    ASSERT_EQ(w->Session().Source().Kind(), osInCopy);
    AnswerFileDialogs(w, story);
    app.Key(QKeyCombination(Qt::ControlModifier, Qt::Key_O));
    app.Key(Qt::Key_F9);
    EXPECT_GT(w->Entries().Count(), 5) << w->LastMessage().toStdString();
    EXPECT_EQ(LabelText(w, "lbl_WordsCount"), Number(totals.Words));
    EXPECT_EQ(LabelText(w, "lbl_ParagraphsCount"), QStringLiteral("3"));
}

// The window's minimum height whenever the run's information box shows or changes, and its tallest
// size.
class HeightWatch : public QObject {
public:
    HeightWatch(QWidget* window, QWidget* info) : fWindow(window) {
        window->installEventFilter(this);
        info->installEventFilter(this);
    }
    int MaxMinimum = 0;
    int MaxHeight = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == fWindow && event->type() == QEvent::Resize)
            MaxHeight = qMax(MaxHeight, static_cast<QResizeEvent*>(event)->size().height());
        else if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)
            MaxMinimum = qMax(MaxMinimum, fWindow->minimumSizeHint().height());
        return false;
    }

private:
    QWidget* fWindow;
};

// On a small screen the window keeps its size through a run: the control panel scrolls rather than
// make the window taller when the run's information box shows above the filter and sort boxes, so the
// window never grows past the screen, and it has its size again after the run (the second run starts
// with the filter and sort boxes shown).
TEST(EndToEnd, TheWindowKeepsItsSizeThroughARunOnASmallScreen) {
    Startup app;
    const QString story = app.Dir().WriteBytes(QStringLiteral("Материал.icml"),
                                               icml::File({kStoryText, QStringLiteral("Второй: еще елки.")}));
    ASSERT_TRUE(app.Start({kInCopyKey, kEnter}));
    TMainForm* w = app.Window();
    ASSERT_EQ(w->Session().Source().Kind(), osInCopy);
    AnswerFileDialogs(w, story);
    app.Key(QKeyCombination(Qt::ControlModifier, Qt::Key_O));
    QApplication::processEvents();
    const QRect screen = w->screen()->availableGeometry();
    const QSize before = w->size();
    HeightWatch watch(w, Child<QWidget>(w, "pnl_Info"));
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        app.Key(Qt::Key_F9);
        ASSERT_GT(w->Entries().Count(), 0) << w->LastMessage().toStdString();
        QApplication::processEvents();
        EXPECT_LE(watch.MaxMinimum, before.height());
        EXPECT_LE(watch.MaxHeight, before.height());
        EXPECT_EQ(w->size(), before);
        EXPECT_LE(w->frameGeometry().height(), screen.height());
    }
    // Every group of the panel can be reached: the panel scrolls to the replace button.
    auto* replace = Child<QWidget>(w, "btn_Replace");
    ASSERT_TRUE(replace->isVisibleTo(w));
    replace->setFocus();
    QApplication::processEvents();
    const QRect panel(Child<QWidget>(w, "pnl_Controls")->mapTo(w, QPoint(0, 0)),
                      Child<QWidget>(w, "pnl_Controls")->size());
    EXPECT_TRUE(panel.contains(QRect(replace->mapTo(w, QPoint(0, 0)), replace->size())));
}

// The replace button is in view after a run in every mode, without scrolling the panel, and the window
// stays on the screen; without a stored size the window is as high as the filter and sort boxes need,
// so they do not scroll either. The test runs once more on a screen of 1024 x 600 (tests/CMakeLists.txt).
TEST(EndToEnd, TheReplaceButtonIsInViewAfterARunInEveryMode) {
    TestFolder dir;
    const QString txt = dir.WriteUtf8(QStringLiteral("Заметки.txt"), kStoryText);
    const QString idmlFile = dir.Path(QStringLiteral("Вёрстка.idml"));
    ASSERT_TRUE(WriteZip(idmlFile, idml::Package()));
    const QString icmlFile = dir.WriteBytes(QStringLiteral("Материал.icml"), icml::File({kStoryText}));
    const ScopedEnv simulator(kWordSimulatorVariable, txt);
    const struct {
        const char* Mode;
        QList<QKeyCombination> Keys;
        QString File; // empty: the document comes with the mode
    } cases[] = {
        {"files", kChooseFiles, txt},
        {"InDesign", {kInDesignKey, kEnter}, idmlFile},
        {"InCopy", {kInCopyKey, kEnter}, icmlFile},
        {"Word", {kWordKey, kEnter}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mode);
        Startup app;
        ASSERT_TRUE(app.Start(c.Keys));
        TMainForm* w = app.Window();
        if (!c.File.isEmpty()) {
            AnswerFileDialogs(w, c.File);
            app.Key(QKeyCombination(Qt::ControlModifier, Qt::Key_O));
        }
        app.Key(Qt::Key_F9);
        ASSERT_GT(w->Entries().Count(), 0) << w->LastMessage().toStdString();
        QApplication::processEvents();
        const QRect screen = w->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(w->frameGeometry())) << screen.width() << "x" << screen.height();
        auto* replace = Child<QWidget>(w, "btn_Replace");
        ASSERT_TRUE(replace->isVisible());
        EXPECT_EQ(replace->visibleRegion().boundingRect(), replace->rect());
        EXPECT_TRUE(w->rect().contains(QRect(replace->mapTo(w, QPoint(0, 0)), replace->size())));
        auto* groups = Child<QScrollArea>(w, "scr_Controls");
        EXPECT_EQ(groups->verticalScrollBar()->maximum(), 0) << groups->verticalScrollBar()->maximum();
        // After the replacement the status bar says what happened, whole beside the counts and the
        // pages; a longer message would be shortened, whole in its tooltip.
        QTest::mouseClick(replace, Qt::LeftButton);
        QApplication::processEvents();
        auto* info = Child<QLabel>(w, "lbl_StatusInfo");
        EXPECT_TRUE(info->text().startsWith(QStringLiteral("заменено: "))) << info->text().toStdString();
        EXPECT_LE(info->fontMetrics().horizontalAdvance(info->text()), info->contentsRect().width());
        EXPECT_EQ(info->toolTip(), info->text());
    }
}

TEST(EndToEnd, WordModeOnTheSimulatedWordFromTheStartUpChoice) {
    TestFolder dir;
    QString text;
    // Enough paragraphs for a few pages of the simulated Word's layout.
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("Абзац %1: мы еще раз увидели зеленую елку, и он пришел.\n\n").arg(i + 1);
    const QString doc = dir.WriteUtf8(QStringLiteral("Статья.txt"), text);
    const std::unique_ptr<TDWordSimDocument> counted = TDWordSimDocument::Load(doc);
    const ScopedEnv simulator(kWordSimulatorVariable, doc);
    Startup app;
    ASSERT_TRUE(app.Start({kWordKey, kEnter}));
    TMainForm* w = app.Window();
    ASSERT_EQ(w->Session().Source().Kind(), osWord);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Статья.txt"));
    app.Key(Qt::Key_F9);
    ASSERT_GT(w->Entries().Count(), 100) << w->LastMessage().toStdString();
    // The document's words and paragraphs, not 0 and the pages of the four passes.
    EXPECT_EQ(LabelText(w, "lbl_WordsCount"), Number(counted->WordsCount()));
    EXPECT_EQ(LabelText(w, "lbl_ParagraphsCount"), Number(counted->ParagraphsCount()));
    EXPECT_EQ(counted->ParagraphsCount(), 60);

    // The page labels keep their values through F5, sorting and filtering.
    const QString page = LabelText(w, "lbl_PageCurrent");
    const QString pages = LabelText(w, "lbl_PagesTotal");
    ASSERT_FALSE(pages.isEmpty());
    ASSERT_FALSE(page.isEmpty());
    auto expectPages = [&](const char* after) {
        EXPECT_EQ(LabelText(w, "lbl_PageCurrent"), page) << after;
        EXPECT_EQ(LabelText(w, "lbl_PagesTotal"), pages) << after;
    };
    Child<QWidget>(w, "vst_Main")->setFocus();
    app.Key(Qt::Key_F5);
    expectPages("F5");
    w->SortWords(2);
    expectPages("sort");
    Child<QCheckBox>(w, "chk_FilterOne")->click();
    expectPages("filter");
    app.Key(Qt::Key_F5);
    expectPages("F5 again");
}

TEST(EndToEnd, AFailedWordConnectionIsToldInABoxTitledTarv) {
    TestFolder dir;
    const ScopedEnv simulator(kWordSimulatorVariable, dir.Path(QStringLiteral("нет такого.txt")));
    Startup app;
    ASSERT_TRUE(app.Start({kWordKey, kEnter}));
    TMainForm* w = app.Window();
    EXPECT_TRUE(w->LastMessage().contains(QStringLiteral("ошибка соединения")))
        << w->LastMessage().toStdString();
    EXPECT_EQ(w->LastMessageTitle(), QStringLiteral("Tarv"));
}

namespace {

// Word mode through an office that takes its time to answer: the Writer source over a connection that
// waits, then connects to the simulated Word or fails.
class SlowWriterSource : public TDWriterSource {
public:
    SlowWriterSource(const QString& doc, bool fails, std::atomic_bool& connecting)
        : TDWriterSource(std::make_unique<TDWordVarApplication>(
              [doc, fails, &connecting]() -> std::shared_ptr<TDWordOperations> {
                  connecting = true;
                  QThread::msleep(600);
                  connecting = false;
                  if (fails)
                      throw TDWordError(QStringLiteral("LibreOffice Writer не ответил"));
                  return WordSimulatorConnector({doc})();
              })) {}
    QString ConnectingText() const override { return QStringLiteral("Подключение к LibreOffice Writer…"); }
    QString Connect() override {
        // The connection itself, as a Writer source makes it.
        try {
            App().Connect();
        } catch (const TDError& e) {
            return QStringLiteral("MS Word — ошибка соединения.\n") + e.Message();
        }
        return TDWriterSource::Connect();
    }
};

} // namespace

TEST(StartUp, ConnectingToTheOfficeShowsThatTheWindowWaits) {
    TestFolder dir;
    const QString doc = dir.WriteUtf8(QStringLiteral("Статья.txt"), kStoryText);
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "fails" : "connects");
        std::atomic_bool connecting = false;
        GlobalDictionaries().Clear();
        TMainForm::Environment env;
        env.OleServer = osWord;
        env.SettingsFileName = dir.Path(QStringLiteral("tarv.ini"));
        env.DictionaryFolder = QStringLiteral(TARV_DICT_DIR);
        env.UserName = QStringLiteral("user");
        env.MessageBoxAnswer = QMessageBox::Ok;
        env.MakeSource = [&] {
            return std::make_unique<SlowWriterSource>(doc, fails, connecting);
        };
        // What a user sees while the office starts, looked at while the connection is under way.
        bool looked = false;
        QTimer sampler;
        sampler.setInterval(50);
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            if (!connecting || looked)
                return;
            looked = true;
            auto* dialog = qobject_cast<TDConnectingDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(dialog->lbl_Connecting->text().contains(QStringLiteral("LibreOffice Writer")));
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            auto* window = qobject_cast<TMainForm*>(dialog->parentWidget());
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(LabelText(window, "lbl_StatusInfo").contains(QStringLiteral("LibreOffice Writer")));
        });
        sampler.start();
        TMainForm form(env);
        sampler.stop();
        EXPECT_TRUE(looked) << "the window's events did not run while it connected";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(form.findChild<TDConnectingDialog*>(), nullptr);
        EXPECT_TRUE(LabelText(&form, "lbl_StatusInfo").isEmpty());
        if (fails) {
            EXPECT_EQ(form.LastMessageTitle(), QStringLiteral("Tarv"));
            EXPECT_TRUE(form.LastMessage().contains(QStringLiteral("не ответил")))
                << form.LastMessage().toStdString();
        } else {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Статья.txt"));
            EXPECT_TRUE(form.Session().Source().HasDocument());
        }
    }
}
