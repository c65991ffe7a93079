#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;

// The main window's commands and its menu bar. The actions are the window's children; the window
// connects them to what they do.
class TDMainActions : public QObject {
    Q_OBJECT
public:
    // Makes the actions and the menus of window; developer shows the developer's commands.
    TDMainActions(QMainWindow* window, bool developer);

    // Which commands the document source offers: opening files, saving, finding text again in the host
    // (hostName in its hint), replacement lists.
    void ShowSourceCommands(bool opensFiles, bool canSave, bool canFindText, const QString& hostName,
                            bool lists);
    // "Недавние документы": the files, newest first; open is called with the one chosen. Hidden while
    // there are none.
    void FillRecent(const QStringList& files, const std::function<void(const QString&)>& open);

    // "Файл".
    QAction* FileOpen = nullptr;
    QAction* FileSave = nullptr;
    QAction* ListOpen = nullptr;
    QAction* ListSave = nullptr;
    QAction* OpenTest = nullptr;
    QAction* Exit = nullptr;
    // "Текст": the run (F9), its stop (the panel's button), the replacement, the options.
    QAction* FindAll = nullptr;
    QAction* StopAnalyze = nullptr;
    QAction* ReplaceE = nullptr;
    QAction* Options = nullptr;
    // "Список".
    QAction* SortWordsByName = nullptr;
    QAction* SortWordsByEntriesCount = nullptr;
    QAction* ExpandAll = nullptr;
    QAction* CollapseAll = nullptr;
    QAction* AgreeWithSuggestion = nullptr;
    QAction* ListClear = nullptr;
    QAction* SaveDuals = nullptr;
    // The filter: apply (F5) and "Отмена".
    QAction* FilterRefresh = nullptr;
    QAction* FilterClear = nullptr;
    // F3 in a host.
    QAction* FindCustomTextAgain = nullptr;
    // "Помощь".
    QAction* RegExInfo = nullptr;
    QAction* Site = nullptr;
    QAction* About = nullptr;

private:
    void CreateActions(QMainWindow* window, bool developer);
    void CreateMenus(QMainWindow* window);

    QMenu* fFileMenu = nullptr;
    QMenu* fRecentMenu = nullptr;
};
