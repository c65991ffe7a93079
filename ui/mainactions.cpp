/*
 * Builds the main window's actions and the menu bar that shows them, then lets the window change
 * which commands are enabled or visible as the document source and the recent-files list change.
 * The constructor calls CreateActions before CreateMenus, because the menus add the action
 * pointers that the first step fills in. ShowSourceCommands and FillRecent may run any number of
 * times afterwards, and FillRecent relies on fFileMenu and fRecentMenu from CreateMenus. The
 * actions carry only captions, hints, shortcuts and state; the window connects them to what they
 * do.
 */
#include "ui/mainactions.h"

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

// Parenting to window ties this object's lifetime to the window. The order of the two calls
// matters, because CreateMenus reads the pointers that CreateActions sets.
TDMainActions::TDMainActions(QMainWindow* window, bool developer) : QObject(window) {
    CreateActions(window, developer);
    CreateMenus(window);
}

void TDMainActions::CreateActions(QMainWindow* window, bool developer) {
    // Every action gets window as its parent. A status tip is set only for a non-empty hint, so
    // OpenTest and About get none.
    auto make = [window](const QString& caption, const QString& hint = QString()) {
        auto* a = new QAction(caption, window);
        if (!hint.isEmpty())
            a->setStatusTip(hint);
        return a;
    };
    FileOpen = make(QStringLiteral("&Открыть"), QStringLiteral("открыть документ"));
    FileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    FileSave =
        make(QStringLiteral("Сохранить &как..."), QStringLiteral("сохранить документ с «ё» в новый файл"));
    FileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    FileSave->setEnabled(false); // enabled while a document is open in file mode
    // In file mode the lists keep each occurrence's place, so a review can be saved, and loaded again
    // over the same document; elsewhere the commands stay out of the menu.
    ListOpen = make(QStringLiteral("Открыть &список замен"), QStringLiteral("загрузить список замен"));
    ListSave = make(QStringLiteral("Сохранить список &замен"), QStringLiteral("сохранить список замен"));
    ListSave->setEnabled(false); // enabled while the list holds word forms
    OpenTest = make(QStringLiteral("Открыть &test.fb2"));
    Exit = make(QStringLiteral("В&ыход"), QStringLiteral("Выход из программы"));

    FindAll = make(QStringLiteral("Анализ текста"));
    FindAll->setShortcut(QKeySequence(Qt::Key_F9));
    // ApplicationShortcut lets F9 start a run from any window of the application, not only while
    // the main window has focus.
    FindAll->setShortcutContext(Qt::ApplicationShortcut);
    StopAnalyze = make(QStringLiteral("стоп"));
    // Hidden at start; it is handed to the control panel as its stop button, and the window also
    // gives it to the analysis command.
    StopAnalyze->setVisible(false);
    ReplaceE = make(QStringLiteral("&Заменить "), QStringLiteral("Замена отмеченных вхождений"));
    ReplaceE->setEnabled(false); // enabled while the list holds word forms
    Options = make(QStringLiteral("Н&астройки"));
    Options->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));

    SortWordsByName = make(QStringLiteral("по &слову"));
    SortWordsByEntriesCount = make(QStringLiteral("по &числу словоформ"));
    FilterRefresh = make(QStringLiteral("Обновить"), QStringLiteral("обновить фильтр"));
    FilterClear = make(QStringLiteral("Отмена"), QStringLiteral("Отмена фильтрации"));
    ExpandAll = make(QStringLiteral("&Раскрыть все вхождения"));
    CollapseAll = make(QStringLiteral("Св&ернуть все вхождения"));
    AgreeWithSuggestion = make(QStringLiteral("Со&гласиться с предложенным"),
                               QStringLiteral("Согласиться с предложенным вариантом замены"));
    ListClear = make(QStringLiteral("&Очистить"), QStringLiteral("Очистить список"));
    SaveDuals = make(QStringLiteral("Сохранить &неоднозначные"));
    FindCustomTextAgain =
        make(QStringLiteral("Найти снова"), QStringLiteral("найти выделенный текст в документе"));
    // It searches the host's document: enabled when the source can (see ShowSourceCommands).
    FindCustomTextAgain->setEnabled(false);

    RegExInfo = make(QStringLiteral("RegEx &информация"),
                     QStringLiteral("правила, по которым оценено выбранное вхождение (R)"));
    // The program has no web site of its own: its manual lies beside it.
    Site = make(QStringLiteral("&Сайт программы"), QStringLiteral("руководство пользователя"));
    Site->setShortcut(QKeySequence(Qt::Key_F1));
    About = make(QStringLiteral("&О программе"));

    // The developer commands stay in their menus but are hidden unless developer is true.
    SaveDuals->setVisible(developer);
    OpenTest->setVisible(developer);
}

void TDMainActions::CreateMenus(QMainWindow* window) {
    QMenuBar* bar = window->menuBar();
    fFileMenu = bar->addMenu(QStringLiteral("&Файл"));
    fFileMenu->addAction(FileOpen);
    fFileMenu->addAction(FileSave);
    fFileMenu->addAction(ListOpen);
    fFileMenu->addAction(ListSave);
    fFileMenu->addAction(OpenTest);
    fFileMenu->addSeparator();
    fFileMenu->addAction(Exit);
    // The recent menu is made here but not inserted; FillRecent puts it into the File menu on its
    // first call.
    fRecentMenu = new QMenu(QStringLiteral("&Недавние документы"), window);

    QMenu* text = bar->addMenu(QStringLiteral("&Текст"));
    // A separate menu entry shows F9 as its shortcut text and forwards to FindAll. This avoids
    // registering one key for two actions in the same context, which Qt treats as ambiguous.
    auto* find = new QAction(QStringLiteral("&Найти"), window);
    find->setShortcut(FindAll->shortcut());
    find->setShortcutContext(Qt::WidgetShortcut); // the shortcut itself belongs to FindAll
    connect(find, &QAction::triggered, FindAll, &QAction::trigger);
    text->addAction(find);
    text->addAction(ReplaceE);
    text->addAction(Options);

    QMenu* list = bar->addMenu(QStringLiteral("&Список"));
    QMenu* sort = list->addMenu(QStringLiteral("&Сортировать"));
    sort->addAction(SortWordsByName);
    sort->addAction(SortWordsByEntriesCount);
    list->addAction(ExpandAll);
    list->addAction(CollapseAll);
    list->addSeparator();
    list->addAction(AgreeWithSuggestion);
    list->addAction(ListClear);
    list->addAction(SaveDuals);

    QMenu* help = bar->addMenu(QStringLiteral("&Помощь"));
    help->addAction(RegExInfo);
    help->addAction(Site);
    help->addAction(About);
    // Actions on the window keep their shortcuts live while it is active, including
    // FindCustomTextAgain, which is in no menu.
    window->addAction(FindAll);
    window->addAction(FindCustomTextAgain);
    window->addAction(Site);
}

void TDMainActions::ShowSourceCommands(bool opensFiles, bool canSave, bool canFindText,
                                       const QString& hostName, bool lists) {
    // The source's capabilities decide these; FileSave, disabled at creation, follows canSave from
    // here on.
    FileOpen->setEnabled(opensFiles);
    FileSave->setEnabled(canSave);
    FindCustomTextAgain->setEnabled(canFindText);
    // The hint is rewritten only when the command is usable. With an empty hostName, %1 leaves a
    // trailing space, which trimmed removes.
    if (canFindText)
        FindCustomTextAgain->setStatusTip(
            QStringLiteral("найти выделенный текст в документе %1").arg(hostName).trimmed());
    // Outside file mode the list commands are hidden rather than disabled; the window keeps their
    // enabled state separately.
    ListOpen->setVisible(lists);
    ListSave->setVisible(lists);
}

void TDMainActions::FillRecent(const QStringList& files, const std::function<void(const QString&)>& open) {
    // The menu is rebuilt on each call. clear deletes the menu-owned actions from the last fill,
    // and their connections go with them.
    fRecentMenu->clear();
    for (const QString& name : files) {
        QAction* a = fRecentMenu->addAction(QDir::toNativeSeparators(name));
        // open and name are captured by value, so each entry opens its own file even after the
        // settings list changes.
        connect(a, &QAction::triggered, this, [open, name] { open(name); });
    }
    // With an empty list the submenu's entry is hidden, not removed, so the insertion below still
    // finds it on later calls.
    fRecentMenu->menuAction()->setVisible(!files.isEmpty());
    // The submenu is inserted once, before Exit. Later calls find its menuAction already there and
    // only refill it.
    if (!fFileMenu->actions().contains(fRecentMenu->menuAction()))
        fFileMenu->insertMenu(Exit, fRecentMenu);
}
