// The window as an editor uses it: Qt's own texts in Russian, nothing lost on close, the keyboard, the
// screen, and no stale texts.

#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/dictionaryset.h"
#include "settings/settingsfile.h"
#include "tests/core/testfiles.h"
#include "tests/ui/windowtesting.h"
#include "ui/candidatedelegate.h"
#include "ui/candidatelistmodel.h"
#include "ui/candidatetreeview.h"
#include "ui/infoicons.h"
#include "ui/mainform.h"
#include "ui/qttranslations.h"
#include "ui/readabletext.h"
#include "ui/regexinfoform.h"
#include "ui/windowplacement.h"
#include "widgets/tdbutton.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

QRect Available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The window shown and active, as a user has it.
void Activate(Window& w) {
    w.form->show();
    w.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.form.get()));
}

// A window with kText analysed.
void Analysed(Window& w, const TestFolder& dir) {
    ASSERT_TRUE(w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), kText)));
    w->act_FindAllExecute();
    ASSERT_EQ(w->Entries().Count(), 5);
}

int VisibleOccurrences(QAbstractItemModel* model) {
    int n = 0;
    for (int i = 0; i < model->rowCount(); ++i)
        n += model->rowCount(model->index(i, 0));
    return n;
}

// Takes the addresses QDesktopServices would open.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public Q_SLOTS:
    void Open(const QUrl& url) { Urls << url; }
};

// Runs check on the message box once it is on screen (in its own event loop).
void WhenMessageBoxShown(const std::function<void(QMessageBox*)>& check) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, check, tries] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Two ticks after it showed: it has been placed with its final size.
        if ((!box || !box->isVisible() || ++*tries < 3) && *tries < 200)
            return;
        timer->stop();
        timer->deleteLater();
        check(box);
    });
    timer->start();
}

} // namespace

// Qt's own dialogs and buttons speak Russian once the translation is installed.
TEST(EditorRussian, QtTranslationsAreInstalled) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    ASSERT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("qtbase_ru.qm"))))
        << "qtbase_ru.qm is missing from " << folder.toStdString() << " (Debian: qt6-translations-l10n)";
    ASSERT_TRUE(InstallQtTranslations(qApp));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Перейти к:"));
    // What the shipped file lacks.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
              QStringLiteral("Папка"));
    RemoveQtTranslations(qApp);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    TestFolder empty;
    EXPECT_FALSE(InstallQtTranslations(qApp, empty.Dir()));
    RemoveQtTranslations(qApp);
}

// The popup menu of the list shows its keys beside its commands: in Russian, not Qt's English "Return".
TEST(EditorRussian, KeyNamesInMenusAreRussian) {
    InstallQtTranslations(qApp);
    EXPECT_EQ(QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText), QStringLiteral("Ввод"));
    EXPECT_EQ(QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText), QStringLiteral("Ввод"));
    EXPECT_EQ(QKeySequence(Qt::Key_Insert).toString(QKeySequence::NativeText), QStringLiteral("Insert"));
    EXPECT_EQ(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText), QStringLiteral("Delete"));
    // Other texts still come from Qt's own translation.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    RemoveQtTranslations(qApp);
    EXPECT_EQ(QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText), QStringLiteral("Return"));
}

// Closing the window with decisions that no list holds asks: save the list (and close only when it was
// written), drop them, or stay.
TEST(EditorNothingLost, CloseAsksAboutUnsavedDecisions) {
    struct Case {
        const char* name;
        int answer;
        bool chooseName; // the list's file dialog gets a name (else it is cancelled)
        bool closes;
        bool listWritten;
    };
    const Case cases[] = {
        {"save", QMessageBox::Save, true, true, true},
        {"save, dialog cancelled", QMessageBox::Save, false, false, false},
        {"drop", QMessageBox::Discard, true, true, false},
        {"stay", QMessageBox::Cancel, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder dir;
        Window w(dir);
        Analysed(w, dir);
        w->act_ListChangeCheckStateExecute(1); // nothing selected: the run's own decisions are unsaved
        ASSERT_TRUE(w->NeedToSave());
        const QString list = dir.Path(QStringLiteral("обзор.wtr"));
        w->ChooseFileHook = [&](const TMainForm::TDFileChoice&) {
            return c.chooseName ? list : QString();
        };
        w.form->show();
        w->SetMessageBoxAnswer(c.answer);
        EXPECT_EQ(w.form->close(), c.closes);
        EXPECT_EQ(w.form->isVisible(), !c.closes);
        EXPECT_TRUE(w->LastMessage().startsWith(QStringLiteral("Решения по списку замен не сохранены.")))
            << (w->LastMessage()).toStdString();
        EXPECT_EQ(w->LastMessageButtons(),
                  int(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel));
        EXPECT_EQ(QFileInfo::exists(list), c.listWritten);
        EXPECT_EQ(w->NeedToSave(), !c.listWritten);
        EXPECT_EQ(w->Entries().Count(), 5);
    }
}

// Opening another document asks the same; staying keeps the document and the review.
TEST(EditorNothingLost, OpeningAnotherDocumentAsksToo) {
    TestFolder dir;
    Window w(dir);
    Analysed(w, dir);
    const QString other = dir.WriteUtf8(QStringLiteral("other.txt"), QStringLiteral("Еще."));
    w->SetMessageBoxAnswer(QMessageBox::Cancel);
    EXPECT_FALSE(w->FileOpen(other));
    EXPECT_TRUE(w->LastMessage().contains(QStringLiteral("открытием другого документа")))
        << (w->LastMessage()).toStdString();
    EXPECT_EQ(w->Entries().Count(), 5);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("t.txt")));
    w->SetMessageBoxAnswer(QMessageBox::Discard);
    EXPECT_TRUE(w->FileOpen(other));
    EXPECT_EQ(w->Entries().Count(), 0);
    // Nothing left to lose: no question.
    w->SetMessageBoxAnswer(QMessageBox::Cancel);
    EXPECT_TRUE(w->FileOpen(dir.WriteUtf8(QStringLiteral("third.txt"), QStringLiteral("Кот."))));
}

// The real question: Russian buttons, centred across the window, and Esc stays.
TEST(EditorNothingLost, TheQuestionBoxSpeaksRussianAndSitsOverTheWindow) {
    TestFolder dir;
    Window w(dir);
    Analysed(w, dir);
    w.form->setGeometry(60, 40, 640, 480);
    w.form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form.get()));
    w->SetMessageBoxAnswer(-1);
    QStringList buttons;
    QRect box;
    WhenMessageBoxShown([&](QMessageBox* shown) {
        ASSERT_NE(shown, nullptr);
        for (QAbstractButton* b : shown->buttons())
            buttons << b->text();
        box = shown->frameGeometry();
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    EXPECT_FALSE(w.form->close());
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({QStringLiteral("Не сохранять"), QStringLiteral("Отмена"),
                                    QStringLiteral("Сохранить список замен...")}));
    const QRect main = w.form->frameGeometry();
    EXPECT_LE(qAbs(box.center().x() - main.center().x()), 1) << box.left() << " " << box.width();
    EXPECT_GE(box.top(), main.top());
    EXPECT_TRUE(w.form->isVisible());
}

// Enter in the free-text box filters by the text the box holds now; an empty box shows everything.
TEST(EditorKeyboard, EnterInTheFreeTextBoxApplies) {
    TestFolder dir;
    Window w(dir);
    Analysed(w, dir);
    Activate(w);
    auto* edit = w.Find<QLineEdit>("edt_FilterCustom");
    auto* toggle = w.Find<TDButton>("btn_FilterCustomApply");
    QAbstractItemModel* model = w.Find<TDCandidateTreeView>("vst_Main")->model();
    auto containing = [&](const QString& text) {
        int n = 0;
        for (const TDContextEntry* e : w->Entries())
            n += (e->Before() + e->TextE() + e->After()).contains(text) ? 1 : 0;
        return n;
    };
    for (const QString& text : {QStringLiteral("мы"), QStringLiteral("равно")}) {
        edit->setFocus();
        edit->setText(text); // typed: QTest types Latin letters only
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(w->Filter().CustomOn()) << text.toStdString();
        EXPECT_TRUE(toggle->Downed()) << text.toStdString();
        EXPECT_EQ(VisibleOccurrences(model), containing(text)) << text.toStdString();
        EXPECT_LT(VisibleOccurrences(model), 5) << text.toStdString();
    }
    edit->clear();
    QTest::keyClick(edit, Qt::Key_Enter);
    EXPECT_FALSE(w->Filter().CustomOn());
    EXPECT_FALSE(toggle->Downed());
    EXPECT_EQ(VisibleOccurrences(model), 5);
}

// Tab reaches every control after a run, down the panel and on to the list and the sentence, the
// custom buttons included.
TEST(EditorKeyboard, TabOrder) {
    TestFolder dir;
    Window w(dir);
    Analysed(w, dir);
    Activate(w);
    w.Find<QCheckBox>("chk_FilterOne")->setFocus(Qt::TabFocusReason);
    QStringList order;
    for (int i = 0; i < 40; ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        order << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
        if (QApplication::focusWidget()->objectName() == order.first())
            break;
    }
    const QStringList expected = {
        "chk_FilterOne",         "chk_FilterTwo",       "chk_FilterR2",     "chk_FilterR1",
        "chk_FilterR0",          "chk_FilterR1no",      "chk_FilterR2no",   "chk_FilterYoInDoc",
        "chk_FilterChecked",     "chk_FilterUnChecked", "chk_FilterUnSeen", "edt_FilterCustom",
        "btn_FilterCustomApply", "btn_FilterClear",     "chk_Morfology",    "btn_SortLevel1",
        "btn_SortLevel2",        "btn_Replace",         "vst_Main",         "mem_EntryDetails",
        "img_ShowPrevious"};
    EXPECT_EQ(order, expected);
    // The free-text switch works from the keyboard.
    auto* toggle = w.Find<TDButton>("btn_FilterCustomApply");
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_TRUE(toggle->Downed());
}

// The menus have access letters (Alt+Ф opens "Файл"), the popup's commands show their keys, and the
// keys work in the list.
TEST(EditorKeyboard, MenuLettersAndPopupKeys) {
    TestFolder dir;
    Window w(dir);
    Analysed(w, dir);
    Activate(w);
    QStringList titles;
    for (QAction* a : w.form->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, QStringList({"&Файл", "&Текст", "&Список", "&Помощь"}));
    QMenu* file = w.form->menuBar()->actions().first()->menu();
    QTest::sendKeyEvent(QTest::Click, w.form.get(), Qt::Key(0x0424), QStringLiteral("ф"), Qt::AltModifier);
    EXPECT_TRUE(file->isVisible());
    file->close();

    auto* view = w.Find<TDCandidateTreeView>("vst_Main");
    QMap<QString, QAction*> popup;
    for (QAction* a : view->actions())
        popup[a->objectName()] = a;
    ASSERT_EQ(popup.size(), 3);
    EXPECT_EQ(popup["mni_Replace"]->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_EQ(popup["mni_NotReplace"]->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(popup["mni_AgreeWithSugst"]->shortcut(), QKeySequence(Qt::Key_Return));
    for (QAction* a : popup)
        EXPECT_TRUE(a->isShortcutVisibleInContextMenu()) << a->objectName().toStdString();

    // Ins and Del decide the selected occurrence.
    QModelIndex vse;
    for (int i = 0; i < view->model()->rowCount(); ++i)
        if (view->model()->index(i, 0).data().toString() == QStringLiteral("все"))
            vse = view->model()->index(i, 0);
    ASSERT_TRUE(vse.isValid());
    const QModelIndex row = view->model()->index(0, 0, vse);
    view->setFocus();
    view->setCurrentIndex(row);
    view->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    TDContextEntry* entry = TDCandidateListModel::EntryOf(row);
    QTest::keyClick(view, Qt::Key_Insert);
    EXPECT_EQ(entry->CheckedState(), cbChecked);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(entry->CheckedState(), cbUnchecked);
}

// P and R are the physical keys: in the Russian layout they give З and К. In the free-text box the
// letters are typed, not taken.
TEST(EditorKeyboard, PAndRInTheRussianLayout) {
    TestFolder dir;
    Window w(dir);
    Analysed(w, dir);
    Activate(w);
    auto* view = w.Find<TDCandidateTreeView>("vst_Main");
    view->setFocus();
    auto* previous = w.Find<QToolButton>("img_ShowPrevious");
    const QIcon off = previous->icon();
    auto release = [](QWidget* target, int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &up);
    };
    release(view, 0x0417, QStringLiteral("з")); // З on the P key
    EXPECT_NE(previous->icon().cacheKey(), off.cacheKey());
    EXPECT_FALSE(w->RegExInfo()->isVisible());
    release(view, 0x041A, QStringLiteral("к")); // К on the R key
    EXPECT_TRUE(w->RegExInfo()->isVisible());
    w->RegExInfo()->hide();

    auto* edit = w.Find<QLineEdit>("edt_FilterCustom");
    edit->setFocus();
    release(edit, 0x041A, QStringLiteral("к"));
    EXPECT_FALSE(w->RegExInfo()->isVisible());
}

// The rule window goes where it can be seen: below the main window when there is room, otherwise
// above, beside, or over its lower edge, always on the screen.
TEST(EditorScreen, RuleWindowPlacement) {
    const QRect screen(0, 0, 1600, 1000);
    const QSize rules(600, 120);
    struct Case {
        const char* name;
        QRect main;
        QSize size;
        QRect expected;
    };
    const Case cases[] = {
        {"below", QRect(100, 50, 600, 500), rules, QRect(QPoint(100, 560), rules)},
        {"above", QRect(100, 700, 600, 250), rules, QRect(QPoint(100, 570), rules)},
        {"right", QRect(100, 50, 600, 940), rules, QRect(QPoint(710, 870), rules)},
        {"left", QRect(900, 50, 600, 940), rules, QRect(QPoint(290, 870), rules)},
        {"over the lower edge", QRect(0, 0, 1600, 1000), QSize(1600, 120), QRect(0, 880, 1600, 120)},
        {"kept on the screen", QRect(1300, 100, 600, 300), rules, QRect(QPoint(1000, 410), rules)},
        {"larger than the screen", QRect(0, 0, 800, 500), QSize(2000, 120), QRect(0, 510, 1600, 120)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = WindowPlacement::BesideWindow(c.main, c.size, screen, 10);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(screen.contains(placed));
    }
}

// On the window: with room only above, the rule window opens above; it is always inside the screen.
TEST(EditorScreen, RuleWindowOfTheMainWindowStaysOnTheScreen) {
    TestFolder dir;
    Window w(dir);
    Analysed(w, dir);
    const QRect area = Available();
    w.form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form.get()));
    Tfrm_RegExInfo* info = w->RegExInfo();
    // Near the bottom of the screen.
    w.form->setGeometry(area.left() + 40, area.bottom() - 260, 480, 200);
    w->RegEx2Click();
    ASSERT_TRUE(info->isVisible());
    EXPECT_TRUE(area.contains(info->frameGeometry())) << info->frameGeometry().top();
    EXPECT_LT(info->frameGeometry().bottom(), w.form->frameGeometry().top());
    EXPECT_EQ(info->frameGeometry().left(), w.form->frameGeometry().left());
    EXPECT_EQ(info->frameGeometry().width(), w.form->frameGeometry().width());
    // With room below, it docks below and follows the window.
    w.form->move(area.left() + 20, area.top() + 10);
    EXPECT_GT(info->frameGeometry().top(), w.form->frameGeometry().bottom());
    EXPECT_TRUE(area.contains(info->frameGeometry()));
}

// With no room outside the main window (maximised, or filling a small screen) the rule window is a pane
// inside it, above the status bar: the list, the sentence and the status bar stay uncovered. Once there
// is room again it is a window of its own beside the main window.
TEST(EditorScreen, RuleWindowWithoutRoomIsAPaneThatCoversNothing) {
    TestFolder dir;
    Window w(dir);
    Analysed(w, dir);
    Tfrm_RegExInfo* info = w->RegExInfo();
    const auto uncovered = [&](const char* how) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(info->isVisible());
        ASSERT_EQ(info->window(), w.form.get());
        const QRect rules(info->mapTo(w.form.get(), QPoint(0, 0)), info->size());
        EXPECT_GE(rules.height(), 40);
        // The pane takes its room inside the window: the window does not grow past the screen.
        EXPECT_LE(w.form->geometry().bottom(), Available().bottom());
        for (QWidget* part : std::initializer_list<QWidget*>{
                 w.Find<QWidget>("vst_Main"), w.Find<QWidget>("mem_EntryDetails"), w.form->statusBar()}) {
            SCOPED_TRACE(part->objectName().toStdString());
            ASSERT_TRUE(part->isVisible());
            const QRect r(part->mapTo(w.form.get(), QPoint(0, 0)), part->size());
            EXPECT_FALSE(r.intersects(rules)) << rules.top() << " " << r.bottom();
            EXPECT_GE(r.height(), 19);
        }
    };
    w.form->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form.get()));
    QTRY_VERIFY(w.form->isMaximized());
    w->RegEx2Click();
    QApplication::processEvents();
    uncovered("maximised");
    // The pane's close button (or hiding it) closes the rule window; R shows it again.
    info->hide();
    EXPECT_FALSE(w.form->findChild<QDockWidget*>(QStringLiteral("dock_RegEx"))->isVisible());
    w->RegEx2Click();
    QApplication::processEvents();
    uncovered("shown again");

    // A window that fills the screen without being maximised (a small screen) is no different.
    w.form->showNormal();
    w.form->setGeometry(Available().adjusted(0, 40, 0, 0));
    QApplication::processEvents();
    uncovered("filling the screen");

    // Room below: a window of its own again, still shown.
    w.form->setGeometry(Available().left() + 20, Available().top() + 40, 480, 200);
    QApplication::processEvents();
    ASSERT_TRUE(info->isVisible());
    EXPECT_TRUE(info->isWindow());
    EXPECT_GT(info->frameGeometry().top(), w.form->frameGeometry().bottom());
    EXPECT_EQ(info->frameGeometry().left(), w.form->frameGeometry().left());
}

// Contexts as a reader sees them: tags give the text they stand for, entities their characters, breaks
// and anchors visible marks; plain text keeps its "<" and "&".
TEST(EditorContexts, MarkupAndInvisibleCharactersAsReadersSeeThem) {
    const QString nb(QChar(0x00A0));
    struct Case {
        const char* name;
        QString text;
        bool markup;
        QString before; // as the text in front of the word
        QString after;  // as the text behind it
    };
    const Case cases[] = {
        {"inline tags", QStringLiteral("<emphasis>очень</emphasis> "), true, QStringLiteral("очень "),
         QStringLiteral("очень ")},
        {"entities", QStringLiteral("и&#160;&mdash;&#x2014;&amp;&lt;&unknown; "), true,
         QStringLiteral("и") + nb + QStringLiteral("——&<&unknown; "),
         QStringLiteral("и") + nb + QStringLiteral("——&<&unknown; ")},
        {"a break between paragraphs", QStringLiteral("Он.</p><p>Мы "), true, QStringLiteral("Он.¶Мы "),
         QStringLiteral("Он.¶Мы ")},
        {"a break next to the word", QStringLiteral("Он.</p>\n<p>"), true, QStringLiteral("Он.¶"),
         QStringLiteral("Он.")},
        {"a break after the word", QStringLiteral("</p><p>Мы"), true, QStringLiteral("Мы"),
         QStringLiteral("¶Мы")},
        {"an image is an anchor", QStringLiteral("<image l:href=\"#i\"/>Мы"), true, QStringLiteral("◊Мы"),
         QStringLiteral("◊Мы")},
        {"a tag cut by shortening", QStringLiteral("href=\"#n1\">[1]</a> все <a l:"), true,
         QStringLiteral("[1] все <a l:"), QStringLiteral("href=\"#n1\">[1] все ")},
        {"a title", QStringLiteral("<title><p>Глава</p></title><p>Мы"), true, QStringLiteral("Глава¶Мы"),
         QStringLiteral("¶Глава¶Мы")},
        {"plain text keeps its signs", QStringLiteral("a<b & c>d"), false, QStringLiteral("a<b & c>d"),
         QStringLiteral("a<b & c>d")},
        {"line breaks and anchors", QStringLiteral("раз\vдва\r\nтри\x01\uFFFC\tчетыре"), false,
         QStringLiteral("раз¶два¶три◊◊ четыре"), QStringLiteral("раз¶два¶три◊◊ четыре")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TDReadableText::Before(c.text, c.markup), c.before);
        EXPECT_EQ(TDReadableText::After(c.text, c.markup), c.after);
    }
}

// An FB2 book in the window: the list and the sentence pane show its text without tags, the word in
// red where it stands; a text file's signs stay as they are.
TEST(EditorContexts, AnFb2BookShowsItsTextInTheListAndThePane) {
    TestFolder dir;
    Window w(dir);
    const QString book = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\" "
        "xmlns:l=\"http://www.w3.org/1999/xlink\">\n"
        "<description><title-info><book-title>Мне все равно</book-title></title-info></description>\n"
        "<body><section><p>Он пришел&#160;&#8212; и&#160;<emphasis>все</emphasis>.<a l:href=\"#n1\" "
        "type=\"note\">[1]</a></p><p>Еще раз.</p>\n"
        "</section></body></FictionBook>\n");
    ASSERT_TRUE(w->FileOpen(dir.WriteUtf8(QStringLiteral("book.fb2"), book)));
    w->act_FindAllExecute();
    ASSERT_GT(w->Entries().Count(), 0);
    auto* view = w.Find<TDCandidateTreeView>("vst_Main");
    auto* pane = w.Find<QTextEdit>("mem_EntryDetails");
    QAbstractItemModel* model = view->model();
    bool sawTheNote = false;
    for (int i = 0; i < model->rowCount(); ++i) {
        for (int j = 0; j < model->rowCount(model->index(i, 0)); ++j) {
            const QModelIndex row = model->index(j, 0, model->index(i, 0));
            const TDContextEntry* e = TDCandidateListModel::EntryOf(row);
            const QString text = row.data(Qt::DisplayRole).toString();
            SCOPED_TRACE(text.toStdString());
            EXPECT_FALSE(text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('>')) ||
                         text.contains(QLatin1Char('&')));
            view->setCurrentIndex(row);
            const QString shown = pane->toPlainText();
            EXPECT_FALSE(shown.contains(QLatin1Char('<')) || shown.contains(QLatin1Char('&')))
                << shown.toStdString();
            // The red word is the occurrence's word.
            QTextCursor c = pane->textCursor();
            c.setPosition(c.position() + int(e->TextE().size()), QTextCursor::KeepAnchor);
            EXPECT_EQ(c.selectedText().toLower(), WordOfLevel(*e).toLower());
            EXPECT_EQ(c.charFormat().foreground().color(), QColor(0xFF, 0x00, 0x00));
            if (e->Line() == 3 && e->TextE() == QStringLiteral("все")) {
                sawTheNote = true;
                // (the pane's plain text reads a no-break space as a space)
                EXPECT_EQ(shown, QStringLiteral("Он пришел — и ") + WordOfLevel(*e) +
                                     QStringLiteral(".[1]¶Еще раз."));
            }
        }
    }
    EXPECT_TRUE(sawTheNote);

    // A text file: its "<" and "&" are text.
    ASSERT_TRUE(w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), QStringLiteral("a<b & все <p>"))));
    w->act_FindAllExecute();
    ASSERT_EQ(w->Entries().Count(), 1);
    const QModelIndex row = model->index(0, 0, model->index(0, 0));
    EXPECT_EQ(row.data(Qt::DisplayRole).toString(), QStringLiteral("a<b & ") +
                                                        EntryRowWord(TDCandidateListModel::EntryOf(row)) +
                                                        QStringLiteral(" <p>"));
}

// A saved size and place larger than the screen (a size saved at a smaller scale) is fitted to it;
// one that fits stays as saved.
TEST(EditorScreen, SavedGeometryIsFittedToTheScreen) {
    const QRect area = Available();
    struct Case {
        const char* name;
        QRect saved;
        bool kept;
    };
    const Case cases[] = {
        {"too large", QRect(300, 200, 1950, 1274), false},
        {"off the screen", QRect(area.right() + 100, area.bottom() + 50, 500, 400), false},
        {"fits", QRect(area.left() + 50, area.top() + 60, 500, 400), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder dir;
        TDSettings settings;
        settings.MainFormLeft = c.saved.left();
        settings.MainFormTop = c.saved.top();
        settings.MainFormWidth = c.saved.width();
        settings.MainFormHeight = c.saved.height();
        TDSettingsFile(dir.Path(QStringLiteral("tarv.ini"))).Write(settings, true);
        Window w(dir);
        w.form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form.get()));
        EXPECT_TRUE(area.contains(w.form->frameGeometry()))
            << w.form->frameGeometry().width() << "x" << w.form->frameGeometry().height();
        if (c.kept) {
            EXPECT_EQ(w.form->geometry(), c.saved);
        }
    }
    // The fitting itself, with a frame.
    const QRect screen(0, 0, 1066, 666);
    const QMargins frame(4, 30, 4, 4);
    EXPECT_EQ(WindowPlacement::FitToScreen(QRect(300, 200, 1300, 849), frame, screen),
              QRect(4, 30, 1058, 632));
    EXPECT_EQ(WindowPlacement::FitToScreen(QRect(100, 100, 400, 300), frame, screen),
              QRect(100, 100, 400, 300));
    EXPECT_EQ(WindowPlacement::FitToScreen(QRect(-50, -20, 400, 300), frame, screen), QRect(4, 30, 400, 300));
}

// A narrow row keeps its word in view: the after-context goes first, then the start of the before.
TEST(EditorScreen, NarrowRowsKeepTheWord) {
    const QFontMetrics fm(QApplication::font());
    const QString before = QStringLiteral("длинное начало предложения перед словом ");
    const QString word = QStringLiteral("всё");
    const QString after = QStringLiteral(" и длинный конец предложения после него");
    const int full = fm.horizontalAdvance(before + word + after);
    const int head = fm.horizontalAdvance(before + word);
    QString shownBefore;
    EXPECT_EQ(TDCandidateDelegate::FitRowText(fm, before, word, after, full, &shownBefore),
              before + word + after);
    const QString cutAfter =
        TDCandidateDelegate::FitRowText(fm, before, word, after, head + 30, &shownBefore);
    EXPECT_TRUE(cutAfter.startsWith(before + word)) << (cutAfter).toStdString();
    EXPECT_TRUE(cutAfter.endsWith(QChar(0x2026))) << (cutAfter).toStdString();
    EXPECT_EQ(shownBefore, before);
    const int narrow = fm.horizontalAdvance(word) + fm.horizontalAdvance(QStringLiteral("…перед словом "));
    const QString cutBefore = TDCandidateDelegate::FitRowText(fm, before, word, after, narrow, &shownBefore);
    EXPECT_TRUE(cutBefore.endsWith(word)) << (cutBefore).toStdString();
    EXPECT_TRUE(cutBefore.startsWith(QChar(0x2026))) << (cutBefore).toStdString();
    EXPECT_EQ(cutBefore, shownBefore + word);
    EXPECT_LE(fm.horizontalAdvance(cutBefore), narrow);

    // In the list: the painted word sits on the word of the cut row.
    TestFolder dir;
    Window w(dir);
    ASSERT_TRUE(w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"),
                                          QStringLiteral("Все то, что было с нами, уже прошло, и все."))));
    w->act_FindAllExecute();
    auto* view = w.Find<TDCandidateTreeView>("vst_Main");
    const QModelIndex row = view->model()->index(1, 0, view->model()->index(0, 0));
    ASSERT_TRUE(TDCandidateListModel::EntryOf(row));
    auto* delegate = qobject_cast<TDCandidateDelegate*>(view->itemDelegate());
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    option.font = view->font();
    option.rect = QRect(0, 0, 150, 19);
    const QString shown = delegate->ShownText(option, row);
    const QString painted = row.data(TDCandidateListModel::PaintedWordRole).toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("все"))) << (shown).toStdString();
    const QRect wordRect = delegate->PaintedWordRect(option, row);
    EXPECT_LE(wordRect.right(), option.rect.right()) << (shown).toStdString();
    EXPECT_FALSE(painted.isEmpty());
}

// Pictures are drawn for the screen's pixel ratio, and the switches carry sharp pictures for 2×.
TEST(EditorScreen, IconsForThePixelRatio) {
    const QPixmap info = InfoIcons::Info(0);
    EXPECT_EQ(info.devicePixelRatio(), qApp->devicePixelRatio());
    EXPECT_EQ(info.deviceIndependentSize().toSize(), QSize(16, 16));
    const QPixmap sharp = InfoIcons::RuleCount(true).pixmap(QSize(20, 20), 2.0);
    EXPECT_EQ(sharp.size(), QSize(40, 40));
    EXPECT_FALSE(InfoIcons::LevelMeaning(2).isEmpty());
    EXPECT_EQ(InfoIcons::Legend().count(QLatin1Char('\n')), 5);
}

// The rule window shows each rule's explanation from the rule file above its pattern.
TEST(EditorScreen, RuleWindowExplainsTheRule) {
    TestFolder dir;
    Window w(dir);
    GlobalDictionaries().ContextRegs.Clear();
    GlobalDictionaries().ContextRegs.AddLine(QStringLiteral("всё\t(?<![а-яё])все\\s+равно(?![а-яё])\t2"),
                                             QString(), 0, QStringLiteral("всё-равно — «всё равно»"));
    ASSERT_TRUE(w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), QStringLiteral("Мне все равно."))));
    w->act_FindAllExecute();
    auto* view = w.Find<TDCandidateTreeView>("vst_Main");
    view->setCurrentIndex(view->model()->index(0, 0, view->model()->index(0, 0)));
    Tfrm_RegExInfo* info = w->RegExInfo();
    EXPECT_EQ(info->edt_RegRule->toPlainText(), QStringLiteral("всё-равно — «всё равно»\nвсе\\s+равно"));
    EXPECT_EQ(info->edt_RegN->toPlainText(), QStringLiteral("\n1"));
    EXPECT_EQ(info->edt_RegReplaces->document()->blockCount(), 2);
    // The columns keep their lines side by side.
    const auto lineTop = [](QTextEdit* e, int block) {
        return e->document()
            ->documentLayout()
            ->blockBoundingRect(e->document()->findBlockByNumber(block))
            .top();
    };
    for (QTextEdit* column : {info->edt_RegN, info->edt_RegReplaces})
        EXPECT_EQ(lineTop(column, 1), lineTop(info->edt_RegRule, 1));
}

// No text stays from before: another document shows its own encoding (or none) and no "сохранено";
// a loaded list does not say a list was saved; the rule window empties with the list.
TEST(EditorStale, TextsOfThePreviousDocumentGo) {
    TestFolder dir;
    Window w(dir);
    ASSERT_TRUE(w->FileOpen(QStringLiteral(TARV_TEST_DATA "/documents/роман.fb2")));
    auto* encoding = w.Find<QLabel>("lbl_Encoding");
    auto* status = w.Find<QLabel>("lbl_StatusInfo");
    EXPECT_FALSE(encoding->text().isEmpty());
    w->act_FindAllExecute();
    const QString list = dir.Path(QStringLiteral("список.wtr"));
    w->ChooseFileHook = [&](const TMainForm::TDFileChoice&) {
        return list;
    };
    ASSERT_TRUE(w->act_FileSaveDataExecute());
    EXPECT_TRUE(status->text().contains(QStringLiteral("сохранён")));
    // The list back: nothing about saving.
    ASSERT_TRUE(w->WTRFileOpen(list));
    EXPECT_TRUE(status->text().isEmpty()) << (status->text()).toStdString();
    // The rule window shows a rule, then empties with the list.
    w.form->show();
    auto* view = w.Find<TDCandidateTreeView>("vst_Main");
    w->RegEx2Click();
    for (int i = 0; i < view->model()->rowCount(); ++i) {
        const QModelIndex e = view->model()->index(0, 0, view->model()->index(i, 0));
        if (TDCandidateListModel::EntryOf(e)->RuleN() != 999)
            view->setCurrentIndex(e);
    }
    w->act_ListClearExecute(false);
    EXPECT_TRUE(w->RegExInfo()->edt_RegN->toPlainText().isEmpty());
    EXPECT_TRUE(w->RegExInfo()->edt_RegRule->toPlainText().isEmpty());
    // An RTF document has no text encoding to show.
    w->SetMessageBoxAnswer(QMessageBox::Discard);
    ASSERT_TRUE(w->FileOpen(QStringLiteral(TARV_TEST_DATA "/documents/документ.rtf")));
    EXPECT_TRUE(encoding->text().isEmpty()) << (encoding->text()).toStdString();
    EXPECT_TRUE(status->text().isEmpty()) << (status->text()).toStdString();
}

// Going from one occurrence to the next, only the word is red: the sentence does not take the colour of
// the word shown before.
TEST(EditorStale, OnlyTheWordIsRed) {
    TestFolder dir;
    Window w(dir);
    ASSERT_TRUE(w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), QStringLiteral("Еще раз.\nИ еще."))));
    w->act_FindAllExecute();
    auto* view = w.Find<TDCandidateTreeView>("vst_Main");
    const QModelIndex word = view->model()->index(0, 0);
    ASSERT_EQ(view->model()->rowCount(word), 2);
    auto* details = w.Find<QTextEdit>("mem_EntryDetails");
    const auto colourAt = [&](int position) {
        QTextCursor c(details->document());
        c.setPosition(position);
        return c.charFormat().foreground().color();
    };
    view->setCurrentIndex(view->model()->index(0, 0, word));
    view->setCurrentIndex(view->model()->index(1, 0, word));
    ASSERT_EQ(details->toPlainText(), QStringLiteral("И ещё."));
    EXPECT_NE(colourAt(1), QColor(0xFF, 0, 0)); // «И»
    EXPECT_EQ(colourAt(3), QColor(0xFF, 0, 0)); // «е»
    EXPECT_NE(colourAt(6), QColor(0xFF, 0, 0)); // «.»
}

// On a dark palette the list's rows read: black follows the palette's text, grey and green get lighter;
// on the light palette they keep their own colours. The red word keeps its light box on a selected row.
TEST(EditorScreen, ListRowsReadOnADarkPalette) {
    TestFolder dir;
    Window w(dir);
    Analysed(w, dir);
    auto* view = w.Find<TDCandidateTreeView>("vst_Main");
    auto* delegate = qobject_cast<TDCandidateDelegate*>(view->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    QAbstractItemModel* model = view->model();
    w.form->show();
    view->expandAll();
    const auto colourOf = [&](const QModelIndex& index) {
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        option.state &= ~QStyle::State_Selected;
        return delegate->TextColor(option, index);
    };
    const auto contrast = [](const QColor& a, const QColor& b) {
        const auto lum = [](const QColor& c) {
            const auto ch = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
        };
        return (qMax(lum(a), lum(b)) + 0.05) / (qMin(lum(a), lum(b)) + 0.05);
    };
    QPalette light = view->palette();
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    view->setPalette(light);
    for (int i = 0; i < model->rowCount(); ++i) {
        const QModelIndex top = model->index(i, 0);
        EXPECT_EQ(colourOf(top), top.data(Qt::ForegroundRole).value<QBrush>().color());
        EXPECT_EQ(colourOf(model->index(0, 0, top)), QColor(Qt::black));
    }
    QPalette dark = view->palette();
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    view->setPalette(dark);
    for (int i = 0; i < model->rowCount(); ++i) {
        const QModelIndex top = model->index(i, 0);
        SCOPED_TRACE(top.data().toString().toStdString());
        EXPECT_GE(contrast(colourOf(top), dark.color(QPalette::Base)), 3.0);
        EXPECT_GE(contrast(colourOf(model->index(0, 0, top)), dark.color(QPalette::Base)), 4.5);
    }
    EXPECT_EQ(TDCandidateDelegate::ReadableOn(QColor(Qt::black), QColor(0x2A, 0x2A, 0x2A),
                                              QColor(0xEE, 0xEE, 0xEE)),
              QColor(0xEE, 0xEE, 0xEE));

    // A selected occurrence: the red word on its light box, not a pale red on the selection's blue.
    view->setPalette(light);
    QModelIndex occurrence;
    for (int i = 0; i < model->rowCount() && !occurrence.isValid(); ++i)
        for (int j = 0; j < model->rowCount(model->index(i, 0)); ++j)
            if (!model->index(j, 0, model->index(i, 0))
                     .data(TDCandidateListModel::PaintedWordRole)
                     .toString()
                     .isEmpty()) {
                occurrence = model->index(j, 0, model->index(i, 0));
                break;
            }
    ASSERT_TRUE(occurrence.isValid());
    view->setCurrentIndex(occurrence);
    view->selectionModel()->select(occurrence, QItemSelectionModel::ClearAndSelect);
    QApplication::processEvents();
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    option.font = view->font();
    option.rect = view->visualRect(occurrence);
    const QRect word = delegate->PaintedWordRect(option, occurrence);
    const QImage shot = view->viewport()->grab().toImage();
    int red = 0, box = 0;
    for (int x = word.left(); x <= word.right(); ++x)
        for (int y = word.top() + 2; y <= word.bottom() - 2; ++y) {
            const QColor c = shot.pixelColor(x * shot.devicePixelRatio(), y * shot.devicePixelRatio());
            red += c.red() > 200 && c.green() < 110 && c.blue() < 110;
            box += c == QColor(0xFC, 0xFC, 0xFC);
        }
    EXPECT_GT(red, 0);
    EXPECT_GT(box, red) << word.x() << "," << word.y() << " " << word.width() << "x" << word.height();
}

// The captions of the sort buttons (see-through until the mouse is over them), of "»", and the
// placeholder of the free-text filter read on a dark palette as on a light one.
TEST(EditorScreen, SortAndFilterTextsReadOnADarkPalette) {
    TestFolder dir;
    Window w(dir);
    Analysed(w, dir);
    w.form->show();
    const auto luminance = [](const QColor& c) {
        const auto ch = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    const auto contrast = [&](const QColor& a, const QColor& b) {
        return (qMax(luminance(a), luminance(b)) + 0.05) / (qMin(luminance(a), luminance(b)) + 0.05);
    };
    // The pixels of a button's caption (inside its frame, left of a drop-down mark) that stand out from
    // background by at least ratio.
    const auto readablePixels = [&](QWidget* button, const QColor& background, double ratio) {
        const QImage shot = button->grab().toImage();
        const QRect caption =
            QRect(QPoint(0, 0), button->size()).adjusted(4, 3, button->width() > 40 ? -12 : -4, -3);
        int n = 0;
        for (int x = caption.left(); x <= caption.right(); ++x)
            for (int y = caption.top(); y <= caption.bottom(); ++y)
                n += contrast(shot.pixelColor(x * shot.devicePixelRatio(), y * shot.devicePixelRatio()),
                              background) >= ratio;
        return n;
    };
    auto* edit = w.Find<QLineEdit>("edt_FilterCustom");
    edit->clear();
    const QPalette original = w.form->palette();
    QPalette dark = original;
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    for (const QPalette& palette : {dark, original}) {
        w.form->setPalette(palette);
        QApplication::processEvents();
        const QColor window = palette.color(QPalette::Window);
        for (const char* name : {"btn_SortLevel1", "btn_SortLevel2", "btn_FilterCustomApply"}) {
            SCOPED_TRACE(name);
            EXPECT_GT(readablePixels(w.Find<QWidget>(name), window, 4.5), 0);
        }
        EXPECT_GE(
            contrast(edit->palette().color(QPalette::PlaceholderText), edit->palette().color(QPalette::Base)),
            3.0);
    }
    // The light palette keeps its own placeholder colour.
    EXPECT_EQ(edit->palette().color(QPalette::PlaceholderText), original.color(QPalette::PlaceholderText));
}

// Hints where a user needs a meaning.
TEST(EditorStale, HintsSayWhatThingsMean) {
    TestFolder dir;
    Window w(dir);
    for (const char* name : {"chk_SearchOne", "chk_SearchTwo"})
        EXPECT_FALSE(w.Find<QCheckBox>(name)->toolTip().isEmpty()) << name;
    auto* rules = w.Find<QToolButton>("img_RuleCount");
    const QString one = rules->toolTip();
    const QString oneText = rules->text();
    rules->click();
    EXPECT_NE(rules->toolTip(), one); // it says which way it is set
    // ... and in words beside its picture, not only in its hint, without being cut.
    EXPECT_EQ(rules->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(oneText, QStringLiteral("«всё»: первое правило"));
    EXPECT_EQ(rules->text(), QStringLiteral("«всё»: все правила"));
    for (const char* name : {"lbl_WordsInList", "lbl_WordsNotChecked", "lbl_WordsTotal"})
        EXPECT_FALSE(w.Find<QLabel>(name)->toolTip().isEmpty()) << name;

    // A rating icon says what it means.
    ASSERT_TRUE(w->FileOpen(dir.WriteUtf8(QStringLiteral("t.txt"), QStringLiteral("Мне все равно."))));
    // Before the run, in the panel, whole.
    w.form->show();
    QApplication::processEvents();
    ASSERT_TRUE(rules->isVisible());
    EXPECT_GE(rules->width(), rules->sizeHint().width());
    EXPECT_TRUE(rules->parentWidget()->rect().contains(rules->geometry()));
    w->act_FindAllExecute();
    auto* view = w.Find<TDCandidateTreeView>("vst_Main");
    const QModelIndex row = view->model()->index(0, 0, view->model()->index(0, 0));
    const TDContextEntry* entry = TDCandidateListModel::EntryOf(row);
    ASSERT_TRUE(entry);
    auto* delegate = qobject_cast<TDCandidateDelegate*>(view->itemDelegate());
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    option.font = view->font();
    option.rect = view->visualRect(row);
    const QPoint icon = delegate->IconRect(option, row).center();
    QHelpEvent help(QEvent::ToolTip, icon, view->viewport()->mapToGlobal(icon));
    EXPECT_TRUE(delegate->helpEvent(&help, view, option, row));
    EXPECT_TRUE(QToolTip::text().contains(InfoIcons::LevelMeaning(entry->ReplaceLevel())))
        << QToolTip::text().toStdString();
}

// "Сайт программы" (F1) opens the manual beside the program, not a made-up address.
TEST(EditorStale, HelpOpensTheManual) {
    TUrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    {
        TestFolder dir;
        Window w(dir);
        w->act_SiteExecute();
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.Urls.size(), 1);
    EXPECT_EQ(catcher.Urls.first(),
              QUrl::fromLocalFile(
                  QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tarv.html"))));
    QFile manual(catcher.Urls.first().toLocalFile());
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(manual.readAll());
    for (const char* key : {"F9", "F5", "Esc", "Ctrl</kbd>+<kbd>S"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(key))) << key;
}

// F1 on a desktop without a browser to show the manual: the program shows it itself, with no error.
TEST(EditorStale, HelpWithoutABrowserShowsTheManualInside) {
    TestFolder dir;
    Window w(dir);
    w->SetMessageBoxAnswer(QMessageBox::Ok);
    // Nothing on the path opens addresses.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.Path(QStringLiteral("nothing")).toLocal8Bit());
    w->act_SiteExecute();
    qputenv("PATH", path);
    EXPECT_TRUE(w->LastMessage().isEmpty()) << w->LastMessage().toStdString();
    QPointer<QWidget> manual = w.form->findChild<QWidget*>(QStringLiteral("frm_Manual"));
    ASSERT_FALSE(manual.isNull());
    EXPECT_TRUE(manual->isVisible());
    EXPECT_TRUE(manual->isWindow());
    auto* text = manual->findChild<QTextBrowser*>(QStringLiteral("txt_Manual"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("F9")));
    // F1 again shows the same window, and Esc closes it.
    w->act_SiteExecute();
    EXPECT_EQ(w.form->findChildren<QWidget*>(QStringLiteral("frm_Manual")).size(), 1);
    QTest::keyClick(text, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(manual.isNull() || !manual->isVisible());
}

#include "editor_test.moc"
