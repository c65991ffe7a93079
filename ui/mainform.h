#pragma once

#include "core/contextentries.h"
#include "core/runoptions.h"
#include "core/types.h"
#include "core/userdictionary.h"
#include "core/words2replace.h"
#include "review/filtercontroller.h"
#include "review/reviewsession.h"
#include "settings/settingsfile.h"
#include "ui/analysiscommand.h"
#include "ui/controlpanel.h"
#include "ui/detailspane.h"
#include "ui/entriespanel.h"
#include "ui/filechoice.h"
#include "ui/helpcommands.h"
#include "ui/listcommands.h"
#include "ui/listfilecommands.h"
#include "ui/messageboxes.h"
#include "ui/savecommand.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class TDMainActions;
class TDMainStatusBar;
class TDReplaceCommand;
class TDRuleWindowDock;
class TDUnsavedWorkGuard;
class TDWindowKeys;
class Tfrm_RegExInfo;
class TDCandidateTreeView;
class TDContextEntry;
class TDWord2Replace;

// The main window: the document, the analysis run, the candidate list and its details.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // A file to choose: what the window asks of a file dialog.
    using TDFileChoice = ::TDFileChoice;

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
    void StopAnalysis() { fSession->RequestStop(); }
    // "Очистить": with askUser, asks first.
    void act_ListClearExecute(bool askUser) { fList->Clear(askUser); }

    // The run options.
    bool GetSearchWordsWithYo() const { return fPanel->SearchWordsWithYo(); }
    void SetSearchWordsWithYo(bool value) { fPanel->SetSearchWordsWithYo(value); }
    int GetSearchOneTwo() const { return fPanel->SearchOneTwo(); }
    bool GetAllRules() const { return fPanel->AllRules(); }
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
    const QString& LastRunMessage() const { return fAnalysis->LastRunMessage(); }

    // Shows a message box over the window (centred across, a quarter of the height difference from
    // the top), its buttons in Russian; captions replace the texts of some buttons; its title is the
    // window's caption unless another is given. In tests, SetMessageBoxAnswer makes every box answer at
    // once (-1: the boxes are shown).
    int ShowMessage(int icon, const QString& text, int buttons, const QMap<int, QString>& captions = {},
                    const QString& title = QString()) {
        return fMessages->Show(icon, text, buttons, captions, title);
    }
    void SetMessageBoxAnswer(int answer) { fMessages->SetAnswer(answer); }
    // The text and the buttons of the last message box shown.
    const QString& LastMessage() const { return fMessages->LastMessage(); }
    const QString& LastMessageTitle() const { return fMessages->LastTitle(); }
    int LastMessageButtons() const { return fMessages->LastButtons(); }

    // The sort commands, by tag: word forms 1 "слову", 2 "числу слов"; occurrences 1 "правилу", 2
    // "контексту".
    void SortWords(int tag) { fList->SortWords(tag); }
    void SortEntries(int tag) { fList->SortEntries(tag); }
    // Grouping by morphology.
    void SetGrouped(bool grouped) { fList->SetGrouped(grouped); }
    // Expands or collapses every word form.
    void ExpandAll(bool expand) { fEntries->ExpandAll(expand); }
    // Shows the line before the occurrence in the details pane.
    void ToggleShowPrevious() { fDetails->ToggleShowPrevious(); }
    // The rule window, beside the main window or, without room, a pane inside it; R or "RegEx информация"
    // shows it.
    Tfrm_RegExInfo* RegExInfo() const { return fRegExInfo; }
    void RegEx2Click();
    // Decisions in bulk: the popup menu over the selected rows (tag 1 "Заменять", -1 "Не заменять",
    // 0 "Согласиться с предложенным"), and the list menu's "Согласиться с предложенным" for the
    // focused word form (it leaves undecided what has no suggestion).
    void act_ListChangeCheckStateExecute(int tag) { fList->Decide(tag); }
    void act_ListAgreeWithSuggestionExecute() { fList->AgreeWithSuggestion(); }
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
    TDFileEncoding SaveEncoding() const { return fSave->Encoding(); }
    // "Настройки": the options dialog; its values apply when it is left with "да".
    void act_OptionsExecute();
    // Whether the list shows the number of occurrences beside each word form.
    bool ShowEntriesCount() const { return fShowEntriesCount; }
    // The user dictionaries as the window holds them (loaded at start, written at exit).
    const TDUserDictionaries& UserDictionaries() const { return fUserDictionaries; }
    // "О программе".
    void act_AboutExecute() { fHelp->About(); }
    // "Сайт программы" (F1): the manual beside the program, in the browser.
    void act_SiteExecute() { fHelp->OpenManual(); }

    // Answers the window's file dialogs instead of the user when set (tests): the chosen name, or an
    // empty text for Cancel.
    std::function<QString(const TDFileChoice&)> ChooseFileHook;

    // The replacement lists: "Сохранить список замен" writes the review with each occurrence's place in
    // the document (true when it did); "Открыть список замен" asks for a list and reads it (WTRFileOpen);
    // WTRFileOpen reads a list into the review, replacing it, and returns whether it did.
    bool act_FileSaveDataExecute() { return fLists->Save(); }
    void act_FileLoadDataExecute() { fLists->Load(); }
    bool WTRFileOpen(const QString& fileName) { return fLists->Open(fileName); }
    // "Сохранить неоднозначные" (developer): the ambiguous occurrences as a tab-separated text file.
    void act_ListExportDualsExecute() { fLists->ExportDuals(); }
    // "Найти снова" (F3): looks up the selected details text in Word's document; only in Word mode.
    void act_FindCustomTextAgainExecute();
    // The settings as the window holds them (written at exit).
    const TDSettings& Settings() const { return fSettings; }
    // The document holds replacements that no "Сохранить как..." has written yet.
    bool DocumentChanged() const { return fSession->DocumentChanged(); }

    // The filter: apply it to the shown list, show everything again ("Отмена"), the click on a filter
    // box (its tag is its bit), the free-text toggle.
    void act_FilterApplyExecute() { fList->ApplyFilter(); }
    void act_FilterClearExecute() { fList->ClearFilter(); }
    void FilterBoxClicked(QCheckBox* box) { fPanel->FilterBoxClicked(box); }
    void ToggleCustomFilter() { fPanel->ToggleCustomFilter(); }
    const TDFilterController& Filter() const { return fSession->Filter(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString ChooseFile(const TDFileChoice& choice);
    void CreateCollaborators();
    void ConnectCommands();
    // After a replacement: the list painted again, the source followed.
    void AfterReplace();
    static void TriggerIfEnabled(QAction* action);
    void ConnectSession();
    void ApplyModeLayout();
    // Connects to the host once, when the window is made; a connection that can take a while runs with
    // the window shown and the connecting dialog over it. A failure is told in a box titled "Tarv".
    void ConnectSource();
    void ReadSettings();
    void WriteSettings();
    void LoadDictionaries();
    void FillRecentMenu();
    void AddRecent(const QString& fileName);
    // Runs a command that changes the review now, or after the run in progress has stopped.
    void WhenIdle(const std::function<void()>& command) { fSession->WhenIdle(command); }
    // Asks before unsaved replacements, then decisions, are dropped; true to go on.
    bool ConfirmDropChanges(const QString& before);
    void OnListReset();
    void OnCurrentChanged(const QModelIndex& current);
    void ShowDetails(const TDContextEntry* entry);
    void UpdateReplaceAction();

    Environment fEnv;
    TDSettings fSettings;
    TDUserDictionaries fUserDictionaries;
    TDReviewSession* fSession = nullptr;
    QString fLastFolderOpened;
    bool fShowEntriesCount = true; // the list shows the counts from the start
    int fWordSearchType = 2;       // the Word search type: 2 at every start
    bool fDestroying = false;
    bool fConnecting = false; // the host's connection is being made on another thread

    // The collaborators: commands and menus, message boxes, the question before unsaved work is dropped,
    // the list and document commands, the window's keys.
    TDMainActions* fActions = nullptr;
    std::unique_ptr<TDMessageBoxes> fMessages;
    std::unique_ptr<TDUnsavedWorkGuard> fGuard;
    std::unique_ptr<TDListFileCommands> fLists;
    std::unique_ptr<TDListCommands> fList;
    std::unique_ptr<TDSaveCommand> fSave;
    std::unique_ptr<TDHelpCommands> fHelp;
    std::unique_ptr<TDReplaceCommand> fReplace;
    TDAnalysisCommand* fAnalysis = nullptr;
    TDRuleWindowDock* fRuleDock = nullptr;
    TDWindowKeys* fKeys = nullptr;

    // The parts of the window.
    TDControlPanel* fPanel = nullptr;
    TDEntriesPanel* fEntries = nullptr;
    TDCandidateTreeView* vst_Main = nullptr;
    TDDetailsPane* fDetails = nullptr;
    TDMainStatusBar* fStatus = nullptr;
    Tfrm_RegExInfo* fRegExInfo = nullptr;
};
