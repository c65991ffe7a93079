/*
 * Assembles the application's main window: the actions, the control panel, the entries panel and
 * the status bar, a review session over a document source, and one helper object per group of
 * commands, all sharing that session, the status bar and the message boxes. The constructor's
 * order matters: settings are read before the session and helpers are made, commands and session
 * signals are wired before the mode layout, and geometry is fitted before the host is connected,
 * so the connecting dialog appears over the placed window. Commands arriving during an analysis
 * run are deferred with WhenIdle and retried afterwards. SyncWithSource pulls the caption, save
 * state, pages and story choices back from the source after commands and whenever the application
 * becomes active, and the destructor writes the settings back.
 */
#include "ui/mainform.h"

#include "core/contextentry.h"
#include "core/dictionaryset.h"
#include "core/error.h"
#include "core/word2replace.h"
#include "review/filedetails.h"
#include "review/sourcefactory.h"
#include "review/sourcefindagain.h"
#include "review/sourcehost.h"
#include "review/sourcelists.h"
#include "review/sourceopening.h"
#include "review/sourcepages.h"
#include "review/sourceshowinhost.h"
#include "review/sourcestories.h"
#include "settings/recentfiles.h"
#include "ui/analysiscommand.h"
#include "ui/candidatelistmodel.h"
#include "ui/candidatetreeview.h"
#include "ui/connectingdialog.h"
#include "ui/controlpanel.h"
#include "ui/detailspane.h"
#include "ui/entriespanel.h"
#include "ui/helpcommands.h"
#include "ui/listcommands.h"
#include "ui/listfilecommands.h"
#include "ui/mainactions.h"
#include "ui/mainstatusbar.h"
#include "ui/messageboxes.h"
#include "ui/optionsform.h"
#include "ui/regexinfoform.h"
#include "ui/replacecommand.h"
#include "ui/rulewindowdock.h"
#include "ui/savecommand.h"
#include "ui/unsavedworkguard.h"
#include "ui/windowkeys.h"
#include "ui/windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

// fMessages is built in the initializer list because ReadSettings, called later in the body,
// already reports failures through it.
TMainForm::TMainForm(const Environment& env, QWidget* parent)
    : QMainWindow(parent), fEnv(env),
      fMessages(std::make_unique<TDMessageBoxes>(this, env.MessageBoxAnswer)) {
    setWindowTitle(QStringLiteral("нет открытых документов"));
    setAcceptDrops(true);

    // The developer commands show only for the exact user name Developer.
    fActions = new TDMainActions(this, fEnv.UserName == QLatin1String("Developer"));
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fPanel = new TDControlPanel(fActions->FindAll, fActions->StopAnalyze, fActions->ReplaceE,
                                fActions->FilterClear, central);
    fEntries = new TDEntriesPanel(central);
    // vst_Main and fDetails point into fEntries; they are kept for the tab order below and for the
    // handlers.
    vst_Main = fEntries->View();
    fDetails = fEntries->Details();
    layout->addWidget(fPanel);
    layout->addWidget(fEntries, 1);
    setCentralWidget(central);
    fStatus = new TDMainStatusBar(this);
    setStatusBar(fStatus);
    // Tab goes down the control panel, then to the list and the sentence below it.
    QWidget::setTabOrder(fPanel->LastInTabOrder(), vst_Main);
    QWidget::setTabOrder(vst_Main, fDetails->mem_EntryDetails);
    QWidget::setTabOrder(fDetails->mem_EntryDetails, fDetails->img_ShowPrevious);
    fRegExInfo = new Tfrm_RegExInfo(this);
    fRuleDock = new TDRuleWindowDock(this, fEntries, fRegExInfo);

    // Settings, the review and what works on it, user dictionaries.
    ReadSettings();
    // A factory supplied in the environment takes precedence; otherwise the source is chosen from
    // fEnv.OleServer.
    fSession = new TDReviewSession(fEnv.MakeSource ? fEnv.MakeSource() : CreateDocumentSource(fEnv.OleServer),
                                   nullptr, this);
    // CreateCollaborators must come first, because the lambdas wired in ConnectCommands call
    // fList, fHelp and the other helpers it creates.
    CreateCollaborators();
    ConnectCommands();
    ConnectSession();
    ApplyModeLayout();

    LoadDictionaries();
    // Only sources that open files get a recent-documents list; for others the submenu is never
    // inserted.
    if (fSession->Source().Opening())
        FillRecentMenu();
    // Geometry, fitted to the screen it opens on (a size saved on a larger screen, or at a smaller
    // scale, would reach past its edges), then the search options.
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableSize()
                                                          : QSize(1024, 768);
    // Without a stored size the window is as high as the groups of a list need, so that the filter,
    // sorting and the replace button show without scrolling (the screen bounds it below).
    const int listHeight =
        menuBar()->sizeHint().height() + fPanel->ListGroupsHeight() + fStatus->sizeHint().height();
    // For the default size: 484 wide and at least 444 high. If the menu bar, list groups and
    // status bar together need 520, the default height becomes 520.
    const QRect saved = TDSettingsFile::MainFormGeometry(fSettings, screen, frameGeometry().size(),
                                                         QSize(484, qMax(444, listHeight)));
    setGeometry(WindowPlacement::FitToScreen(saved, WindowPlacement::FrameMargins(this),
                                             WindowPlacement::AvailableArea(saved)));
    SetSearchWordsWithYo(fSettings.SearchWordsWithYo);
    fPanel->SetSearchAllText(fSettings.SearchAllText);

    // A host is connected once, when the window is made and placed (the connecting dialog shows over
    // it); without it the program goes on.
    ConnectSource();
    // Returning to the application refreshes from the source, since the host's document may have
    // changed meanwhile.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            SyncWithSource();
    });

    UpdateStatusBar();
    fPanel->ClearRunInfo();
    SyncWithSource();

    // A file named on the command line opens last, once settings, dictionaries, geometry and the
    // connection are in place.
    if (!fEnv.CommandLineFile.isEmpty())
        FileOpen(fEnv.CommandLineFile);
}

TMainForm::~TMainForm() {
    // fDestroying is set first; the run and replace commands receive it from act_FindAllExecute
    // and act_ReplaceEExecute.
    fDestroying = true;
    fRuleDock->Detach();
    delete fKeys;
    fKeys = nullptr;
    // The view is given a null list before the settings are written.
    fEntries->SetList(nullptr, false);
    try {
        WriteSettings();
    } catch (const TDError& e) {
        // A failed write is reported in a box with no parent, since the window is being destroyed.
        QMessageBox::critical(nullptr, windowTitle(), e.Message());
    }
}

// ---------------------------------------------------------------------------------------------
// Wiring

void TMainForm::CreateCollaborators() {
    // The key table holds callbacks rather than actions, so each key can test a condition first;
    // for example, the filter refresh fires only while the filter is shown.
    TDKeyCommands keys;
    keys.ShowPrevious = [this] {
        ToggleShowPrevious();
    };
    keys.RuleWindow = [this] {
        fActions->RegExInfo->trigger();
    };
    keys.Stop = [this] {
        StopAnalysis();
    };
    keys.FindAgain = [this] {
        TriggerIfEnabled(fActions->FindCustomTextAgain);
    };
    keys.FilterRefresh = [this] {
        if (fPanel->FilterShown())
            fActions->FilterRefresh->trigger();
    };
    // The window sees every key before the focused control does.
    fKeys = new TDWindowKeys(this, keys);
    // One chooser is shared by every helper, so ChooseFileHook, when set, replaces the file
    // dialogs throughout.
    auto choose = [this](const TDFileChoice& choice) {
        return ChooseFile(choice);
    };
    TDMessageBoxes* messages = fMessages.get();
    // The folder is supplied by a lambda, so the save command reads fLastFolderOpened at save
    // time, after any later opens have changed it.
    fSave = std::make_unique<TDSaveCommand>(
        TDSaveCommand::Context{this, fSession, choose, messages, fStatus, [this] {
                                   return fLastFolderOpened;
                               }});
    // The guard can save the document or the list before work is dropped. The list counts as
    // savable only when ListSave is both visible (file mode) and enabled (the list holds word
    // forms).
    TDUnsavedWorkGuard::Savers savers;
    savers.SaveDocument = [this] {
        act_FileSaveExecute();
    };
    savers.SaveList = [this] {
        return act_FileSaveDataExecute();
    };
    savers.CanSaveList = [this] {
        return fActions->ListSave->isVisible() && fActions->ListSave->isEnabled();
    };
    fGuard = std::make_unique<TDUnsavedWorkGuard>(*fSession, *messages, savers);
    fLists = std::make_unique<TDListFileCommands>(TDListFileCommands::Context{
        this, fSession, &fSettings, choose, messages, fGuard.get(), fStatus, [this] {
            fPanel->show();
        }});
    fReplace = std::make_unique<TDReplaceCommand>(
        TDReplaceCommand::Context{fSession, fPanel, fStatus, messages, [this] {
                                      AfterReplace();
                                  }});
    // The analysis command is a QObject child of the window and is given StopAnalyze along with
    // the shared objects.
    fAnalysis = new TDAnalysisCommand({fSession, fPanel, fStatus, messages, fActions->StopAnalyze}, this);
    fList = std::make_unique<TDListCommands>(
        TDListCommands::Context{fSession, fPanel, fEntries, fStatus, messages, [this] {
                                    UpdateStatusBar();
                                }});
    fHelp = std::make_unique<TDHelpCommands>(this, *messages);
}

void TMainForm::ConnectCommands() {
    const TDMainActions& a = *fActions;
    connect(a.FileOpen, &QAction::triggered, this, [this] {
        TDFileChoice choice;
        choice.Title = QStringLiteral("Открыть");
        choice.Folder = fLastFolderOpened;
        const TDSourceOpening* opening = fSession->Source().Opening();
        // Sources without an opening part give no filters; FileOpen still checks whether the
        // source refuses the chosen file.
        choice.Filters = opening ? opening->OpenFilters() : QStringList();
        const QString name = ChooseFile(choice);
        // A cancelled dialog returns an empty name, and nothing opens.
        if (!name.isEmpty())
            FileOpen(name);
    });
    connect(a.FileSave, &QAction::triggered, this, &TMainForm::act_FileSaveExecute);
    connect(a.ListOpen, &QAction::triggered, this, &TMainForm::act_FileLoadDataExecute);
    connect(a.ListSave, &QAction::triggered, this, &TMainForm::act_FileSaveDataExecute);
    connect(a.OpenTest, &QAction::triggered, this, [this] {
        FileOpen(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("test.fb2")));
    });
    connect(a.Exit, &QAction::triggered, this, &QWidget::close);
    connect(a.FindAll, &QAction::triggered, this, &TMainForm::act_FindAllExecute);
    connect(a.StopAnalyze, &QAction::triggered, this, &TMainForm::StopAnalysis);
    connect(a.ReplaceE, &QAction::triggered, this, &TMainForm::act_ReplaceEExecute);
    connect(a.Options, &QAction::triggered, this, &TMainForm::act_OptionsExecute);
    // The number picks the sort key: 1 sorts by the word, 2 by the count of word forms.
    connect(a.SortWordsByName, &QAction::triggered, this, [this] { fList->SortWords(1, false); });
    connect(a.SortWordsByEntriesCount, &QAction::triggered, this, [this] { fList->SortWords(2, false); });
    connect(a.FilterRefresh, &QAction::triggered, this, &TMainForm::act_FilterApplyExecute);
    connect(a.FilterClear, &QAction::triggered, this, &TMainForm::act_FilterClearExecute);
    connect(a.ExpandAll, &QAction::triggered, this, [this] { ExpandAll(true); });
    connect(a.CollapseAll, &QAction::triggered, this, [this] { ExpandAll(false); });
    connect(a.AgreeWithSuggestion, &QAction::triggered, this, &TMainForm::act_ListAgreeWithSuggestionExecute);
    connect(a.ListClear, &QAction::triggered, this, [this] { act_ListClearExecute(true); });
    connect(a.SaveDuals, &QAction::triggered, this, &TMainForm::act_ListExportDualsExecute);
    connect(a.FindCustomTextAgain, &QAction::triggered, this, &TMainForm::act_FindCustomTextAgainExecute);
    connect(a.RegExInfo, &QAction::triggered, this, &TMainForm::RegEx2Click);
    connect(a.Site, &QAction::triggered, this, [this] { fHelp->OpenManual(); });
    connect(a.About, &QAction::triggered, this, [this] { fHelp->About(); });

    connect(fPanel, &TDControlPanel::FilterBitFlipped, this,
            [this](TDFilterBit bit) { fSession->Filter().Flip(bit); });
    connect(fPanel, &TDControlPanel::FilterApplyRequested, this, &TMainForm::act_FilterApplyExecute);
    connect(fPanel, &TDControlPanel::GroupingClicked, this, &TMainForm::SetGrouped);
    connect(fPanel, &TDControlPanel::SortWordsChosen, this, &TMainForm::SortWords);
    connect(fPanel, &TDControlPanel::SortEntriesChosen, this, &TMainForm::SortEntries);

    connect(fEntries, &TDEntriesPanel::CurrentChanged, this, &TMainForm::OnCurrentChanged);
    connect(fEntries, &TDEntriesPanel::IconClicked, this,
            [this](const QModelIndex& i) { fList->AcceptRating(i); });
    connect(fEntries, &TDEntriesPanel::DecisionChosen, this, &TMainForm::act_ListChangeCheckStateExecute);
    connect(fEntries, &TDEntriesPanel::EntryChecked, this, [this] { fList->ShowUndecided(); });
    // Toggling the previous-text view redraws the selected entry's details; with no selection
    // nothing is redrawn.
    connect(fEntries, &TDEntriesPanel::ShowPreviousToggled, this, [this] {
        if (TDContextEntry* e = fEntries->SelectedEntry())
            ShowDetails(e);
    });
}

void TMainForm::ConnectSession() {
    // The view drops its list before a reset, so it holds no pointers into containers the session
    // is about to empty or replace; OnListReset rebuilds the view afterwards.
    connect(fSession, &TDReviewSession::ListAboutToReset, this,
            [this] { fEntries->SetList(nullptr, fSession->Grouped()); });
    connect(fSession, &TDReviewSession::ListReset, this, &TMainForm::OnListReset);
    connect(fSession, &TDReviewSession::CommandDeferred, this, [this] {
        fStatus->SetInfo(QStringLiteral("анализ остановлен: команда выполняется после него"));
    });
}

// Each optional part of the source (stories, pages, host, file details, lists, find-again) is
// probed by a non-null pointer, and the matching controls and commands are shown or enabled to
// match.
void TMainForm::ApplyModeLayout() {
    TDDocumentSource& source = fSession->Source();
    const bool pages = source.Pages() != nullptr;
    TDSourceHost* host = source.Host();
    fPanel->ShowSourceOptions(source.Stories() != nullptr, host && host->HasTablesAndNotes(), host != nullptr,
                              pages);
    fStatus->SetPagesVisible(pages);
    fActions->ShowSourceCommands(source.Opening() != nullptr, source.CanSave(), source.FindAgain() != nullptr,
                                 host ? host->HostName() : QString(), source.Lists() != nullptr);
    fStatus->img_FB2->hide();
    fDetails->img_ShowPrevious->setVisible(source.FileDetails() != nullptr);
    // The controls show once there is a document to analyse.
    fPanel->setVisible(source.HasDocument());
}

// ---------------------------------------------------------------------------------------------
// Message boxes and file choices

QString TMainForm::ChooseFile(const TDFileChoice& choice) {
    // ChooseFileHook, when set, answers instead of the dialog.
    return ChooseFileHook ? ChooseFileHook(choice) : ChooseFileInDialog(this, choice);
}

// ---------------------------------------------------------------------------------------------
// Settings, dictionaries, documents

void TMainForm::ConnectSource() {
    // While a slow connection is made the window waits, and its status says for what.
    TDDocumentSource& source = fSession->Source();
    // The previous status text is restored after Connect, so the connecting message lasts only
    // while the connection is being made.
    const QString info = fStatus->lbl_StatusInfo->text();
    TDSourceHost* host = source.Host();
    // While fConnecting is true, SyncWithSource, UpdateStatusBar and closeEvent all hold back.
    fConnecting = host && !host->ConnectingText().isEmpty();
    if (fConnecting)
        fStatus->SetInfo(host->ConnectingText());
    const QString failure = TDConnectingDialog::Connect(source, this);
    if (fConnecting)
        fStatus->SetInfo(info);
    fConnecting = false;
    // The boxes of a failed connection carry the program's name, as the host's own messages do.
    if (!failure.isEmpty())
        ShowMessage(QMessageBox::Warning, failure, QMessageBox::Ok, {}, QStringLiteral("Tarv"));
}

void TMainForm::ReadSettings() {
    try {
        // A settings file that cannot be read is reported and replaced by defaults, so the window
        // still starts. The flag passed is true only when fEnv.OleServer is osNone.
        fSettings = TDSettingsFile(fEnv.SettingsFileName).Read(fEnv.OleServer == osNone);
    } catch (const TDError& e) {
        fMessages->Warn(e.Message());
        fSettings = TDSettings();
    }
    fUserDictionaries = fSettings.UserDictionaries;
}

void TMainForm::WriteSettings() {
    // Left and top come from geometry(), and the size from width() and height(); the constructor
    // passes the stored values to MainFormGeometry on the next start.
    fSettings.MainFormLeft = geometry().left();
    fSettings.MainFormTop = geometry().top();
    fSettings.MainFormWidth = width();
    fSettings.MainFormHeight = height();
    fSettings.SearchWordsWithYo = GetSearchWordsWithYo();
    fSettings.SearchAllText = fPanel->SearchAllText();
    fSettings.UserDictionaries = fUserDictionaries;
    TDSettingsFile(fEnv.SettingsFileName).Write(fSettings, fEnv.OleServer == osNone);
}

void TMainForm::LoadDictionaries() {
    TDDictionarySet& dicts = GlobalDictionaries();
    // A dictionary image that could not be used is no reason to stop: the status bar tells it.
    dicts.SetOnImageMessage([this](const QString& message) { fStatus->SetInfo(message); });
    dicts.SetOnMorphMessage([this](const QString& message) { fStatus->SetInfo(message); });
    try {
        dicts.LoadDictionaries(fEnv.DictionaryFolder, fUserDictionaries,
                               [this](const QString& message) { fMessages->Warn(message); });
    } catch (const TDError& e) {
        // A TDError stops the load with a critical box, but construction goes on.
        ShowMessage(QMessageBox::Critical, e.Message(), QMessageBox::Ok);
    }
    dicts.SetOnImageMessage(nullptr);
    dicts.SetOnMorphMessage(nullptr);
}

void TMainForm::FillRecentMenu() {
    fActions->FillRecent(fSettings.OpenedFiles, [this](const QString& name) { FileOpen(name); });
}

void TMainForm::AddRecent(const QString& fileName) {
    // The list is merged through TDRecentFiles and written back to the settings, and the menu is
    // rebuilt from the result each time.
    TDRecentFiles recent(10, TDRecentFiles::rpKeepPlace);
    recent.SetItems(fSettings.OpenedFiles);
    recent.Add(fileName);
    fSettings.OpenedFiles = recent.Items();
    FillRecentMenu();
}

// Returns true only when a document opened. A deferred open, a refusal, a declined confirmation or
// a reported failure all return false.
bool TMainForm::FileOpen(const QString& fileName) {
    if (fSession->Running()) {
        // The run ends first; the document opens after it.
        WhenIdle([this, fileName] { FileOpen(fileName); });
        return false;
    }
    // A missing file, or one that another mode reads (which the message names): nothing changes.
    if (const QString refusal = fSession->OpenRefusal(fileName); !refusal.isEmpty()) {
        fMessages->Warn(refusal);
        return false;
    }
    const QString absolute = QFileInfo(fileName).absoluteFilePath();
    if (!ConfirmDropChanges(QStringLiteral("открытием другого документа")))
        return false;
    if (!fMessages->RunReported([&] {
            // RunReported shows any error and returns false. The progress callback ignores the two
            // counts and only processes events, so the window stays responsive during a long load.
            fSession->OpenDocument(absolute, [](qint64, qint64) { QCoreApplication::processEvents(); });
        }))
        return false;
    const TDFileDetails* document = fSession->Source().FileDetails();
    // The next dialog's folder comes from the file details when the source has them; otherwise it
    // is the file's own folder, such as /books for /books/a.fb2.
    fLastFolderOpened = document ? document->LastFolderOpened() : QFileInfo(absolute).absolutePath();
    setWindowTitle(fSession->Source().Caption());
    const TDFileType type = document ? document->FileType() : ftNone;
    fStatus->ShowDocumentType(type, document ? document->FileEncoding() : feNone);
    // Only FB2, HTML and XML contexts are marked as holding markup.
    fEntries->SetContextsHoldMarkup(type == ftFB2 || type == ftHtml || type == ftXML);
    fStatus->SetInfo(QString());
    SyncWithSource();
    AddRecent(absolute);
    fActions->FileSave->setEnabled(fSession->Source().CanSave());
    if (document && !document->Note().isEmpty())
        ShowMessage(QMessageBox::Information, document->Note(), QMessageBox::Ok);
    if (fSession->Source().HasDocument()) {
        fPanel->show();
        // With search-after-open set, a window not yet shown is shown now and pending events are
        // processed; this applies, for example, to a command-line file opened from the
        // constructor.
        if (fSettings.DoSearchAfterOpen && !isVisible()) {
            show();
            QCoreApplication::processEvents();
        }
    }
    return true;
}

const QStringList& TMainForm::CommonFile() const {
    // The function-local static empty list gives a reference that stays valid when the source has
    // no file details.
    static const QStringList none;
    const TDFileDetails* document = fSession->Source().FileDetails();
    return document ? document->Lines() : none;
}

void TMainForm::SyncWithSource() {
    TDDocumentSource& source = fSession->Source();
    // Skipped when there is no source kind, during a run, or while connecting. Synchronise runs
    // before the reads below, so they see the host's current state.
    if (source.Kind() == osNone || fSession->Running() || fConnecting)
        return;
    try {
        if (TDSourceHost* host = source.Host())
            host->Synchronise();
    } catch (const TDError&) {
        // The host went away: the window keeps what it showed.
        return;
    }
    setWindowTitle(source.Caption());
    fActions->FileSave->setEnabled(source.CanSave());
    TDSourcePages* pages = source.Pages();
    // Without pages the status shows 0 of 0.
    fStatus->ShowPages(pages ? pages->PageCurrent() : 0, pages ? pages->PagesTotal() : 0);
    if (source.HasDocument())
        fPanel->show();
    if (const TDSourceStories* stories = source.Stories()) {
        fPanel->SetAllStoriesCaption(stories->AllStoriesCaption());
        fPanel->SetStoryChoices(stories->StoryChoices());
    }
}

// ---------------------------------------------------------------------------------------------
// The analysis run

TDRunOptions TMainForm::RunOptions() const {
    // The options are gathered anew for every run, so changes in the panel or the options dialog
    // take effect on the next run.
    TDRunOptions options;
    options.SearchWordsWithYo = GetSearchWordsWithYo();
    options.SearchOneTwo = GetSearchOneTwo();
    options.AllRules = GetAllRules();
    options.WordSearchType = fWordSearchType;
    options.ActiveStoryOnly = fPanel->ActiveStoryOnly();
    options.ActiveStory = fPanel->ChosenStory();
    options.SearchAllText = fPanel->SearchAllText();
    return options;
}

void TMainForm::act_FindAllExecute() {
    const TDAnalysisCommand::Outcome outcome = fAnalysis->Run(RunOptions(), fDestroying);
    // NotRun leaves everything as it was. Only an Ended run shows the list; any other outcome
    // still refreshes the status, the source and the replace state.
    if (outcome == TDAnalysisCommand::Outcome::NotRun)
        return;
    if (outcome == TDAnalysisCommand::Outcome::Ended)
        fList->Show();
    UpdateStatusBar();
    SyncWithSource();
    UpdateReplaceAction();
}

void TMainForm::OnListReset() {
    // The session emptied or replaced its containers.
    fPanel->SetGrouped(fSession->Grouped());
    fDetails->Clear();
    fRegExInfo->Clear();
    // With no words to replace, the list groups are hidden and the run info and the partial mark
    // are reset.
    const bool any = fSession->Words2Replace().Count() > 0;
    fPanel->ShowListGroups(any);
    if (!any) {
        fPanel->ClearRunInfo();
        fStatus->SetPartial(false);
    }
    fList->Refresh(false);
    UpdateReplaceAction();
}

// ---------------------------------------------------------------------------------------------
// The candidate list

void TMainForm::OnCurrentChanged(const QModelIndex& current) {
    TDContextEntry* e = TDCandidateListModel::EntryOf(current);
    // An invalid index, or a row without an entry, clears the details and the rule window.
    if (!e) {
        fDetails->Clear();
        fRegExInfo->Clear();
        return;
    }
    ShowDetails(e);
    fRegExInfo->ShowEntry(e, GlobalDictionaries().ContextRegs);
    // A run works on the host's selection: the host is shown the occurrence only between runs.
    if (TDSourceShowInHost* host = fSession->Source().ShowInHost(); host && !fSession->Running())
        host->ShowOccurrence(*e);
    vst_Main->setFocus();
}

void TMainForm::ShowDetails(const TDContextEntry* e) {
    const TDFileDetails* file = fSession->Source().FileDetails();
    // Only sources with file details supply the previous text; for others it is empty.
    fDetails->ShowEntry(*e, file ? file->PreviousText(*e) : QString());
}

void TMainForm::UpdateStatusBar() {
    // The counts always refresh; the page labels are left alone during a run or a connection.
    fStatus->ShowCounts(fSession->Entries());
    // The page labels of a document laid out in pages go on showing the selection's page and the total.
    TDSourcePages* pages = fSession->Source().Pages();
    if (pages && !fSession->Running() && !fConnecting)
        fStatus->ShowPages(pages->PageCurrent(), pages->PagesTotal());
}

// ---------------------------------------------------------------------------------------------
// The filter and decisions in bulk

// ---------------------------------------------------------------------------------------------
// Replacement and saving

void TMainForm::UpdateReplaceAction() {
    // Replacing and saving the list share one condition: the replacement list is not empty.
    const bool any = fSession->Words2Replace().Count() > 0;
    fActions->ReplaceE->setEnabled(any);
    fActions->ListSave->setEnabled(any);
}

void TMainForm::AfterReplace() {
    fEntries->RepaintAll();
    // The host shows the result (its page labels follow), and "Сохранить как..." follows the source.
    SyncWithSource();
    fActions->FileSave->setEnabled(fSession->Source().CanSave());
}

void TMainForm::act_ReplaceEExecute() {
    // After an analysis run; a replacement in progress is not started again.
    if (fSession->Running() && fSession->Words2Replace().Count() > 0 && fActions->StopAnalyze->isVisible()) {
        WhenIdle([this] { act_ReplaceEExecute(); });
        return;
    }
    fReplace->Run(fDestroying);
}

void TMainForm::act_FileSaveExecute() {
    // A save requested during a run is retried after the run through WhenIdle.
    if (fSession->Running()) {
        WhenIdle([this] { act_FileSaveExecute(); });
        return;
    }
    fSave->Run();
}

bool TMainForm::ConfirmDropChanges(const QString& before) {
    // When the document has changed, FileSave's enabled state is refreshed from the source before
    // the guard asks.
    if (fSession->DocumentChanged())
        fActions->FileSave->setEnabled(fSession->Source().CanSave());
    return fGuard->ConfirmDropChanges(before);
}

// ---------------------------------------------------------------------------------------------
// Replacement lists

void TMainForm::TriggerIfEnabled(QAction* action) {
    // Keys can reach commands that are disabled in the menus; this check keeps a disabled action
    // from running.
    if (action->isEnabled())
        action->trigger();
}

void TMainForm::act_FindCustomTextAgainExecute() {
    TDSourceFindAgain* find = fSession->Source().FindAgain();
    // Nothing happens without find-again support, during a run, or when no text is selected in the
    // details.
    if (!find || fSession->Running())
        return;
    const QString text = fDetails->SelectedText();
    if (!text.isEmpty())
        find->FindText(text);
}

// ---------------------------------------------------------------------------------------------
// Options, help, the rule window

void TMainForm::act_OptionsExecute() {
    TOptionsForm form(fEnv.OleServer, this);
    form.SetUserDictionaries(fUserDictionaries);
    form.SetShowEntriesCount(fShowEntriesCount);
    form.SetDoSearchAfterOpen(fSettings.DoSearchAfterOpen);
    form.SetSearchType(fWordSearchType);
    // Values change only when the dialog is accepted; the new user dictionaries are kept for the
    // settings file.
    if (form.exec() != QDialog::Accepted)
        return;
    fUserDictionaries = form.UserDictionaries();
    fShowEntriesCount = form.ShowEntriesCount();
    fEntries->SetShowEntriesCount(fShowEntriesCount);
    fSettings.DoSearchAfterOpen = form.DoSearchAfterOpen();
    fWordSearchType = form.SearchType();
}

void TMainForm::RegEx2Click() {
    fRuleDock->Show();
}

// ---------------------------------------------------------------------------------------------
// Window events

void TMainForm::closeEvent(QCloseEvent* event) {
    if (fConnecting) {
        // The connection is made on another thread: the window waits for it.
        event->ignore();
        return;
    }
    if (fSession->Running()) {
        // The window cannot go while the run is on the stack: the run stops, then the window closes.
        event->ignore();
        WhenIdle([this] { close(); });
        return;
    }
    // If the user declines the confirmation, the window stays open.
    if (!ConfirmDropChanges(QStringLiteral("закрытием программы"))) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    // Every mode that opens files takes one dropped file (and says so when it is another mode's).
    if (fSession->Source().Opening() && event->mimeData()->urls().size() == 1 &&
        event->mimeData()->urls()[0].isLocalFile())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // The check repeats the one in dragEnterEvent on the data actually delivered.
    if (urls.size() != 1 || !urls[0].isLocalFile())
        return;
    event->acceptProposedAction();
    const QString name = urls[0].toLocalFile();
    // A zero-delay timer queues the open, so the drop finishes before dialogs or a long load
    // start.
    QTimer::singleShot(0, this, [this, name] { FileOpen(name); });
}
