#pragma once

#include "core/contextentries.h"
#include "core/runoptions.h"
#include "core/types.h"
#include "core/userdictionary.h"
#include "core/words2replace.h"
#include "review/filtercontroller.h"
#include "review/reviewsession.h"
#include "settings/settingsfile.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QLabel;
class QMenu;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTextEdit;
class QToolButton;
class QWidget;
class TDButton;
class TDControlPanel;
class TDDetailsPane;
class TDMainStatusBar;
class Tfrm_RegExInfo;
class TDCandidateDelegate;
class TDCandidateListModel;
class TDCandidateTreeView;
class TDContextEntry;
class TDWord2Replace;

// The main window: the document, the analysis run, the candidate list and its details.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // What the window needs from its surroundings; tests give their own.
    struct Environment {
        TDOleServer OleServer = osNone; // the document source, fixed for the run
        QString SettingsFileName;       // the INI file
        QString DictionaryFolder;       // the folder of the standard dictionaries
        QString UserName;               // the login name (developer items for "Developer")
        QString CommandLineFile;        // a document named on the command line
        int MessageBoxAnswer = -1;      // >= 0: every message box answers this at once (tests)
        // The document source of the run; empty: the one of OleServer (tests give their own).
        std::function<std::unique_ptr<TDDocumentSource>()> MakeSource;
    };

    explicit TMainForm(const Environment& env, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Opens a document in file mode; false (after telling the user) when it cannot be read.
    bool FileOpen(const QString& fileName);
    // "Анализ текста": runs the analysis of the document source.
    void act_FindAllExecute();
    // The stop request: the run in progress ends at its next step.
    void StopAnalysis();
    // "Очистить": with askUser, asks first.
    void act_ListClearExecute(bool askUser);

    // The run options.
    bool GetSearchWordsWithYo() const;
    void SetSearchWordsWithYo(bool value);
    int GetSearchOneTwo() const;
    bool GetAllRules() const;
    // The options of the next run, as the controls and the options dialog set them.
    TDRunOptions RunOptions() const;

    // The review the window shows.
    TDReviewSession& Session() { return *fSession; }
    // Shortcuts into the session.
    TDWords2Replace& Words2Replace() { return fSession->Words2Replace(); }
    TDContextEntries& Entries() { return fSession->Entries(); }
    // The lines of the file-mode document (empty in the host modes).
    const QStringList& CommonFile() const;
    // The review holds decisions no replacement list has saved.
    bool NeedToSave() const { return fSession->NeedToSave(); }
    // The text of the last statistics message.
    const QString& LastRunMessage() const { return fLastRunMessage; }

    // Shows a message box over the window (centred across, a quarter of the height difference from
    // the top), its buttons in Russian; captions replace the texts of some buttons; its title is the
    // window's caption unless another is given. In tests, SetMessageBoxAnswer makes every box answer at
    // once (-1: the boxes are shown).
    int ShowMessage(int icon, const QString& text, int buttons, const QMap<int, QString>& captions = {},
                    const QString& title = QString());
    void SetMessageBoxAnswer(int answer) { fMessageBoxAnswer = answer; }
    // The text and the buttons of the last message box shown.
    const QString& LastMessage() const { return fLastMessage; }
    const QString& LastMessageTitle() const { return fLastMessageTitle; }
    int LastMessageButtons() const { return fLastMessageButtons; }

    // The sort commands, by tag: word forms 1 "слову", 2 "числу слов"; occurrences 1 "правилу", 2
    // "контексту".
    void SortWords(int tag);
    void SortEntries(int tag);
    // Grouping by morphology.
    void SetGrouped(bool grouped);
    // Expands or collapses every word form.
    void ExpandAll(bool expand);
    // Shows the line before the occurrence in the details pane.
    void ToggleShowPrevious();
    // The rule window, docked below the main window; R or "RegEx информация" shows it.
    Tfrm_RegExInfo* RegExInfo() const { return fRegExInfo; }
    void RegEx2Click();
    // Decisions in bulk: the popup menu over the selected rows (tag 1 "Заменять", -1 "Не заменять",
    // 0 "Согласиться с предложенным"), and the list menu's "Согласиться с предложенным" for the
    // focused word form (it leaves undecided what has no suggestion).
    void act_ListChangeCheckStateExecute(int tag);
    void act_ListAgreeWithSuggestionExecute();
    // "Заменить ": writes the decided letters of the visible occurrences into the document.
    void act_ReplaceEExecute();
    // The host's active document may have changed (the program became active again): the caption and
    // the page labels follow it. Nothing in file mode.
    void SyncWithSource();
    // Refreshes the status bar counts.
    void UpdateStatusBar();

    // "Сохранить как...": writes the document to a new file in the type and encoding chosen.
    void act_FileSaveExecute();
    // The encoding of the last save (the document's own until a save chooses another).
    TDFileEncoding SaveEncoding() const { return fSaveEncoding; }
    // "Настройки": the options dialog; its values apply when it is left with "да".
    void act_OptionsExecute();
    // Whether the list shows the number of occurrences beside each word form.
    bool ShowEntriesCount() const { return fShowEntriesCount; }
    // The user dictionaries as the window holds them (loaded at start, written at exit).
    const TDUserDictionaries& UserDictionaries() const { return fUserDictionaries; }
    // "О программе".
    void act_AboutExecute();
    // "Сайт программы" (F1): the manual beside the program, in the browser.
    void act_SiteExecute();

    // A file to choose: what the window asks of a file dialog.
    struct TDFileChoice {
        bool Save = false;   // a name to write (else an existing file to read)
        QString Title;       // the dialog's title (empty: the system's)
        QString Folder;      // where the dialog starts
        QString FileName;    // the name offered first
        QStringList Filters; // "Name (*.ext)" entries, the first one selected
    };
    // Answers the window's file dialogs instead of the user when set (tests): the chosen name, or an
    // empty text for Cancel.
    std::function<QString(const TDFileChoice&)> ChooseFileHook;

    // The replacement lists: "Сохранить список замен" writes the review with each occurrence's place in
    // the document (true when it did); "Открыть список замен" asks for a list and reads it (WTRFileOpen);
    // WTRFileOpen reads a list into the review, replacing it, and returns whether it did.
    bool act_FileSaveDataExecute();
    void act_FileLoadDataExecute();
    bool WTRFileOpen(const QString& fileName);
    // "Сохранить неоднозначные" (developer): the ambiguous occurrences as a tab-separated text file.
    void act_ListExportDualsExecute();
    // "Найти снова" (F3): looks up the selected details text in Word's document; only in Word mode.
    void act_FindCustomTextAgainExecute();
    // The settings as the window holds them (written at exit).
    const TDSettings& Settings() const { return fSettings; }
    // The document holds replacements that no "Сохранить как..." has written yet.
    bool DocumentChanged() const { return fSession->DocumentChanged(); }

    // The filter: apply it to the shown list, show everything again ("Отмена"), the click on a filter
    // box (its tag is its bit), the free-text toggle.
    void act_FilterApplyExecute();
    void act_FilterClearExecute();
    void FilterBoxClicked(QCheckBox* box);
    void ToggleCustomFilter();
    const TDFilterController& Filter() const { return fSession->Filter(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString ChooseFile(const TDFileChoice& choice);
    // Runs work under the wait cursor; a TDError it throws is shown as a warning. True when it ran
    // through.
    bool RunReported(const std::function<void()>& work);
    // Asks before replacements that no document file holds, then decisions that no list holds, are
    // dropped (before: what would drop them, "закрытием программы"): save, drop or stay. True to go on:
    // nothing unsaved, dropped, or saved.
    bool ConfirmDropChanges(const QString& before);
    // The same for the decisions alone.
    bool ConfirmDropDecisions(const QString& before);
    QString ListNameOfDocument() const;
    // "Сохранить как..." for a host document: a new file of its own type.
    void SaveHostDocument();
    void CreateActions();
    void CreateMenus();
    QWidget* CreateEntriesPanel();
    void CreateStatusBar();
    void ApplyModeLayout();
    // Connects to the host once, when the window is made; a connection that can take a while runs with
    // the window shown and the connecting dialog over it. A failure is told in a box titled "Tarv".
    void ConnectSource();
    void ReadSettings();
    void WriteSettings();
    void LoadDictionaries();
    void FillRecentMenu();
    void AddRecent(const QString& fileName);
    void ShowList();
    void RefreshList(bool keepExpanded);
    void DoBeforeSearch(int steps);
    void DoAfterSearch(const TDRunResult& result);
    void DoSearchProgress(int step, int steps, int added, qint64 elapsedMs, int page);
    // Runs a command that changes the review now, or after the run in progress has stopped.
    void WhenIdle(const std::function<void()>& command);
    void ClearRunInfo();
    void OnListReset();
    void OnCurrentChanged(const QModelIndex& current);
    void OnIconClicked(const QModelIndex& index);
    void OnEntryChecked();
    void ShowDetails(const TDContextEntry* entry);

    Environment fEnv;
    TDSettings fSettings;
    TDUserDictionaries fUserDictionaries;
    TDReviewSession* fSession = nullptr;
    QString fLastFolderOpened;
    bool fShowEntriesCount = true; // the list shows the counts from the start
    int fWordSearchType = 2;       // the Word search type: 2 at every start
    TDFileEncoding fSaveEncoding = feNone;
    bool fDestroying = false;
    int fMessageBoxAnswer = -1;
    QString fLastRunMessage;
    QString fLastMessage;
    QString fLastMessageTitle;
    int fLastMessageButtons = 0;
    bool fConnecting = false; // the host's connection is being made on another thread
    Tfrm_RegExInfo* fRegExInfo = nullptr;
    void DockRegExInfo();
    void UpdateReplaceAction();

    // Commands.
    QAction* act_FileOpen = nullptr;
    QAction* act_FileSave = nullptr;
    QAction* act_ListOpen = nullptr;
    QAction* act_ListSave = nullptr;
    QAction* act_OpenTest = nullptr;
    QAction* act_Exit = nullptr;
    QAction* act_FindAll = nullptr;
    QAction* act_StopAnalyze = nullptr;
    QAction* act_ReplaceE = nullptr;
    QAction* act_Options = nullptr;
    QAction* act_ListSortWordsByName = nullptr;
    QAction* act_SortWordsByEntriesCount = nullptr;
    QAction* act_ListExpandAll = nullptr;
    QAction* act_ListCollapseAll = nullptr;
    QAction* act_ListAgreeWithSuggestion = nullptr;
    QAction* act_ListClear = nullptr;
    QAction* act_SaveDuals = nullptr;
    QAction* act_RegExInfo = nullptr;
    QAction* act_Site = nullptr;
    QAction* act_About = nullptr;
    QAction* act_FindCustomTextAgain = nullptr;
    QMenu* mni_File = nullptr;
    QMenu* mni_Recent = nullptr;

    // Controls.
    TDControlPanel* fPanel = nullptr;
    TDDetailsPane* fDetails = nullptr;
    TDMainStatusBar* fStatus = nullptr;
    QMenu* ppm_MainVST = nullptr;
    QAction* act_FilterRefresh = nullptr;
    QAction* act_FilterClear = nullptr;
    TDCandidateTreeView* vst_Main = nullptr;
    TDCandidateListModel* fListModel = nullptr;
    TDCandidateDelegate* fListDelegate = nullptr;
    QSplitter* split_Entries = nullptr;
};
