#include "ui/mainform.h"

#include "documents/recentfiles.h"
#include "ui/controlpanel.h"
#include "ui/detailspane.h"
#include "ui/mainstatusbar.h"

#include "review/sourcefactory.h"

#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/dictionaryset.h"
#include "core/error.h"
#include "core/word2replace.h"
#include "documents/documentsaving.h"
#include "documents/replacementlist.h"
#include "ui/aboutform.h"
#include "ui/candidatedelegate.h"
#include "ui/candidatelistmodel.h"
#include "ui/candidatetreeview.h"
#include "ui/connectingdialog.h"
#include "ui/filedialogview.h"
#include "ui/manual.h"
#include "ui/optionsform.h"
#include "ui/regexinfoform.h"
#include "ui/saveasdialog.h"
#include "ui/windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char* const kNoDocument = "нет открытых документов";

// The window's own keys by the physical key: the Latin letter, or the Russian letter on the same key.
bool IsKey(const QKeyEvent* key, Qt::Key latin, char16_t russianUpper) {
    const int k = key->key();
    return k == latin || k == russianUpper || k == QChar(russianUpper).toLower().unicode();
}

} // namespace

TMainForm::TMainForm(const Environment& env, QWidget* parent)
    : QMainWindow(parent), fEnv(env), fMessageBoxAnswer(env.MessageBoxAnswer) {
    setWindowTitle(QString::fromUtf8(kNoDocument));
    setAcceptDrops(true);

    CreateActions();
    CreateMenus();

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fPanel = new TDControlPanel(act_FindAll, act_StopAnalyze, act_ReplaceE, act_FilterClear, central);
    connect(fPanel, &TDControlPanel::FilterBitFlipped, this,
            [this](TDFilterBit bit) { fSession->Filter().Flip(bit); });
    connect(fPanel, &TDControlPanel::FilterApplyRequested, this, &TMainForm::act_FilterApplyExecute);
    connect(fPanel, &TDControlPanel::GroupingClicked, this, &TMainForm::SetGrouped);
    connect(fPanel, &TDControlPanel::SortWordsChosen, this, &TMainForm::SortWords);
    connect(fPanel, &TDControlPanel::SortEntriesChosen, this, &TMainForm::SortEntries);
    layout->addWidget(fPanel);
    layout->addWidget(CreateEntriesPanel(), 1);
    setCentralWidget(central);
    CreateStatusBar();
    // Tab goes down the control panel, then to the list and the sentence below it.
    QWidget::setTabOrder(fPanel->LastInTabOrder(), vst_Main);
    QWidget::setTabOrder(vst_Main, fDetails->mem_EntryDetails);
    QWidget::setTabOrder(fDetails->mem_EntryDetails, fDetails->img_ShowPrevious);

    fRegExInfo = new Tfrm_RegExInfo(this);

    // The window sees every key before the focused control does.
    qApp->installEventFilter(this);

    // Settings, the review, user dictionaries.
    ReadSettings();
    fSession = new TDReviewSession(fEnv.MakeSource ? fEnv.MakeSource() : CreateDocumentSource(fEnv.OleServer),
                                   nullptr, this);
    ApplyModeLayout();
    connect(fSession, &TDReviewSession::ListAboutToReset, this,
            [this] { fListModel->SetList(nullptr, fSession->Grouped()); });
    connect(fSession, &TDReviewSession::ListReset, this, &TMainForm::OnListReset);
    connect(fSession, &TDReviewSession::RunStarted, this, &TMainForm::DoBeforeSearch);
    connect(fSession, &TDReviewSession::RunProgress, this, &TMainForm::DoSearchProgress);
    connect(fSession, &TDReviewSession::RunStepCount, fPanel, &TDControlPanel::SetStepCount);
    connect(fSession, &TDReviewSession::RunDocumentCounts, fPanel, &TDControlPanel::ShowDocumentCounts);
    connect(fSession, &TDReviewSession::CommandDeferred, this, [this] {
        fStatus->SetInfo(QStringLiteral("анализ остановлен: команда выполняется после него"));
    });

    LoadDictionaries();
    if (fSession->Source().OpensFiles())
        FillRecentMenu();
    // Geometry, fitted to the screen it opens on (a size saved on a larger screen, or at a smaller
    // scale, would reach past its edges), then the search options.
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableSize()
                                                          : QSize(1024, 768);
    const QRect saved = TDSettingsFile::MainFormGeometry(fSettings, screen, frameGeometry().size());
    setGeometry(WindowPlacement::FitToScreen(saved, WindowPlacement::FrameMargins(this),
                                             WindowPlacement::AvailableArea(saved)));
    SetSearchWordsWithYo(fSettings.SearchWordsWithYo);
    fPanel->chk_SearchAllText->setChecked(fSettings.SearchAllText);

    // A host is connected once, when the window is made and placed (the connecting dialog shows over
    // it); without it the program goes on.
    ConnectSource();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            SyncWithSource();
    });

    UpdateStatusBar();
    ClearRunInfo();
    SyncWithSource();

    if (!fEnv.CommandLineFile.isEmpty())
        FileOpen(fEnv.CommandLineFile);
}

TMainForm::~TMainForm() {
    fDestroying = true;
    qApp->removeEventFilter(this);
    fListModel->SetList(nullptr, false);
    try {
        WriteSettings();
    } catch (const TDError& e) {
        QMessageBox::critical(nullptr, windowTitle(), e.Message());
    }
}

// ---------------------------------------------------------------------------------------------
// Commands and menus

void TMainForm::CreateActions() {
    act_FileOpen = new QAction(QStringLiteral("&Открыть"), this);
    act_FileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    act_FileOpen->setStatusTip(QStringLiteral("открыть документ"));
    connect(act_FileOpen, &QAction::triggered, this, [this] {
        TDFileChoice choice;
        choice.Title = QStringLiteral("Открыть");
        choice.Folder = fLastFolderOpened;
        choice.Filters = fSession->Source().OpenFilters();
        const QString name = ChooseFile(choice);
        if (!name.isEmpty())
            FileOpen(name);
    });

    act_FileSave = new QAction(QStringLiteral("Сохранить &как..."), this);
    act_FileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    act_FileSave->setStatusTip(QStringLiteral("сохранить документ с «ё» в новый файл"));
    act_FileSave->setEnabled(false); // enabled while a document is open in file mode
    connect(act_FileSave, &QAction::triggered, this, &TMainForm::act_FileSaveExecute);

    // In file mode the lists keep each occurrence's place, so a review can be saved, and loaded again
    // over the same document; elsewhere the commands stay out of the menu.
    act_ListOpen = new QAction(QStringLiteral("Открыть &список замен"), this);
    act_ListOpen->setStatusTip(QStringLiteral("загрузить список замен"));
    connect(act_ListOpen, &QAction::triggered, this, &TMainForm::act_FileLoadDataExecute);
    act_ListSave = new QAction(QStringLiteral("Сохранить список &замен"), this);
    act_ListSave->setStatusTip(QStringLiteral("сохранить список замен"));
    act_ListSave->setEnabled(false); // enabled while the list holds word forms
    connect(act_ListSave, &QAction::triggered, this, &TMainForm::act_FileSaveDataExecute);
    act_OpenTest = new QAction(QStringLiteral("Открыть &test.fb2"), this);
    connect(act_OpenTest, &QAction::triggered, this, [this] {
        FileOpen(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("test.fb2")));
    });

    act_Exit = new QAction(QStringLiteral("В&ыход"), this);
    act_Exit->setStatusTip(QStringLiteral("Выход из программы"));
    connect(act_Exit, &QAction::triggered, this, &QWidget::close);

    act_FindAll = new QAction(QStringLiteral("Анализ текста"), this);
    act_FindAll->setShortcut(QKeySequence(Qt::Key_F9));
    act_FindAll->setShortcutContext(Qt::ApplicationShortcut);
    connect(act_FindAll, &QAction::triggered, this, &TMainForm::act_FindAllExecute);

    act_StopAnalyze = new QAction(QStringLiteral("стоп"), this);
    act_StopAnalyze->setVisible(false);
    connect(act_StopAnalyze, &QAction::triggered, this, &TMainForm::StopAnalysis);

    act_ReplaceE = new QAction(QStringLiteral("&Заменить "), this);
    act_ReplaceE->setStatusTip(QStringLiteral("Замена отмеченных вхождений"));
    act_ReplaceE->setEnabled(false); // enabled while the list holds word forms
    connect(act_ReplaceE, &QAction::triggered, this, &TMainForm::act_ReplaceEExecute);
    act_Options = new QAction(QStringLiteral("Н&астройки"), this);
    act_Options->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(act_Options, &QAction::triggered, this, &TMainForm::act_OptionsExecute);

    act_ListSortWordsByName = new QAction(QStringLiteral("по &слову"), this);
    connect(act_ListSortWordsByName, &QAction::triggered, this, [this] {
        WhenIdle([this] {
            fSession->SortWords(1);
            RefreshList(false);
        });
    });
    act_SortWordsByEntriesCount = new QAction(QStringLiteral("по &числу словоформ"), this);
    connect(act_SortWordsByEntriesCount, &QAction::triggered, this, [this] {
        WhenIdle([this] {
            fSession->SortWords(2);
            RefreshList(false);
        });
    });
    act_FilterRefresh = new QAction(QStringLiteral("Обновить"), this);
    act_FilterRefresh->setStatusTip(QStringLiteral("обновить фильтр"));
    connect(act_FilterRefresh, &QAction::triggered, this, &TMainForm::act_FilterApplyExecute);
    act_FilterClear = new QAction(QStringLiteral("Отмена"), this);
    act_FilterClear->setStatusTip(QStringLiteral("Отмена фильтрации"));
    connect(act_FilterClear, &QAction::triggered, this, &TMainForm::act_FilterClearExecute);
    act_ListExpandAll = new QAction(QStringLiteral("&Раскрыть все вхождения"), this);
    connect(act_ListExpandAll, &QAction::triggered, this, [this] { ExpandAll(true); });
    act_ListCollapseAll = new QAction(QStringLiteral("Св&ернуть все вхождения"), this);
    connect(act_ListCollapseAll, &QAction::triggered, this, [this] { ExpandAll(false); });
    act_ListAgreeWithSuggestion = new QAction(QStringLiteral("Со&гласиться с предложенным"), this);
    act_ListAgreeWithSuggestion->setStatusTip(QStringLiteral("Согласиться с предложенным вариантом замены"));
    connect(act_ListAgreeWithSuggestion, &QAction::triggered, this,
            &TMainForm::act_ListAgreeWithSuggestionExecute);
    act_ListClear = new QAction(QStringLiteral("&Очистить"), this);
    act_ListClear->setStatusTip(QStringLiteral("Очистить список"));
    connect(act_ListClear, &QAction::triggered, this, [this] { act_ListClearExecute(true); });
    act_SaveDuals = new QAction(QStringLiteral("Сохранить &неоднозначные"), this);
    connect(act_SaveDuals, &QAction::triggered, this, &TMainForm::act_ListExportDualsExecute);
    act_FindCustomTextAgain = new QAction(QStringLiteral("Найти снова"), this);
    act_FindCustomTextAgain->setStatusTip(QStringLiteral("найти выделенный текст в документе"));
    // It searches the host's document: enabled when the source can (see ApplyModeLayout).
    act_FindCustomTextAgain->setEnabled(false);
    connect(act_FindCustomTextAgain, &QAction::triggered, this, &TMainForm::act_FindCustomTextAgainExecute);

    act_RegExInfo = new QAction(QStringLiteral("RegEx &информация"), this);
    act_RegExInfo->setStatusTip(QStringLiteral("правила, по которым оценено выбранное вхождение (R)"));
    connect(act_RegExInfo, &QAction::triggered, this, &TMainForm::RegEx2Click);
    // The program has no web site of its own: its manual lies beside it.
    act_Site = new QAction(QStringLiteral("&Сайт программы"), this);
    act_Site->setShortcut(QKeySequence(Qt::Key_F1));
    act_Site->setStatusTip(QStringLiteral("руководство пользователя"));
    connect(act_Site, &QAction::triggered, this, &TMainForm::act_SiteExecute);
    act_About = new QAction(QStringLiteral("&О программе"), this);
    connect(act_About, &QAction::triggered, this, &TMainForm::act_AboutExecute);

    const bool developer = fEnv.UserName == QLatin1String("Developer");
    act_SaveDuals->setVisible(developer);
    act_OpenTest->setVisible(developer);
}

void TMainForm::CreateMenus() {
    mni_File = menuBar()->addMenu(QStringLiteral("&Файл"));
    mni_File->addAction(act_FileOpen);
    mni_File->addAction(act_FileSave);
    mni_File->addAction(act_ListOpen);
    mni_File->addAction(act_ListSave);
    mni_File->addAction(act_OpenTest);
    mni_File->addSeparator();
    mni_File->addAction(act_Exit);
    mni_Recent = new QMenu(QStringLiteral("&Недавние документы"), this);

    QMenu* text = menuBar()->addMenu(QStringLiteral("&Текст"));
    auto* find = new QAction(QStringLiteral("&Найти"), this);
    find->setShortcut(act_FindAll->shortcut());
    find->setShortcutContext(Qt::WidgetShortcut); // the shortcut itself belongs to act_FindAll
    connect(find, &QAction::triggered, this, &TMainForm::act_FindAllExecute);
    text->addAction(find);
    text->addAction(act_ReplaceE);
    text->addAction(act_Options);

    QMenu* list = menuBar()->addMenu(QStringLiteral("&Список"));
    QMenu* sort = list->addMenu(QStringLiteral("&Сортировать"));
    sort->addAction(act_ListSortWordsByName);
    sort->addAction(act_SortWordsByEntriesCount);
    list->addAction(act_ListExpandAll);
    list->addAction(act_ListCollapseAll);
    list->addSeparator();
    list->addAction(act_ListAgreeWithSuggestion);
    list->addAction(act_ListClear);
    list->addAction(act_SaveDuals);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Помощь"));
    help->addAction(act_RegExInfo);
    help->addAction(act_Site);
    help->addAction(act_About);
    addAction(act_FindAll);
    addAction(act_FindCustomTextAgain);
    addAction(act_Site);
}

// ---------------------------------------------------------------------------------------------
// Layout

QWidget* TMainForm::CreateEntriesPanel() {
    split_Entries = new QSplitter(Qt::Vertical, this);
    split_Entries->setObjectName(QStringLiteral("split_Entries"));
    split_Entries->setHandleWidth(7);
    split_Entries->setChildrenCollapsible(false);

    vst_Main = new TDCandidateTreeView(split_Entries);
    vst_Main->setObjectName(QStringLiteral("vst_Main"));
    QFont listFont = vst_Main->font();
    listFont.setPointSize(9);
    vst_Main->setFont(listFont);
    fListModel = new TDCandidateListModel(this);
    fListDelegate = new TDCandidateDelegate(this);
    vst_Main->setModel(fListModel);
    vst_Main->setItemDelegate(fListDelegate);
    vst_Main->setMinimumHeight(50);
    connect(vst_Main->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnCurrentChanged(current); });
    connect(fListDelegate, &TDCandidateDelegate::IconClicked, this, &TMainForm::OnIconClicked);
    // The popup menu of the list: decisions for the selected rows, with keys that work in the list.
    ppm_MainVST = new QMenu(vst_Main);
    struct Decision {
        const char* Name;
        QString Caption;
        int Tag;
        QList<QKeySequence> Keys;
    };
    const Decision decisions[] = {
        {"mni_Replace", QStringLiteral("&Заменять"), 1, {QKeySequence(Qt::Key_Insert)}},
        {"mni_NotReplace", QStringLiteral("&Не заменять"), -1, {QKeySequence(Qt::Key_Delete)}},
        {"mni_AgreeWithSugst",
         QStringLiteral("&Согласиться с предложенным"),
         0,
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}}};
    for (const Decision& d : decisions) {
        QAction* a = ppm_MainVST->addAction(d.Caption);
        a->setObjectName(QString::fromLatin1(d.Name));
        a->setData(d.Tag);
        a->setShortcuts(d.Keys);
        a->setShortcutContext(Qt::WidgetShortcut);
        a->setShortcutVisibleInContextMenu(true);
        vst_Main->addAction(a);
        connect(a, &QAction::triggered, this, [this, tag = d.Tag] { act_ListChangeCheckStateExecute(tag); });
    }
    connect(vst_Main, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ppm_MainVST->popup(vst_Main->viewport()->mapToGlobal(pos)); });
    connect(fListModel, &TDCandidateListModel::EntryChecked, this, &TMainForm::OnEntryChecked);

    fDetails = new TDDetailsPane(split_Entries);
    connect(fDetails, &TDDetailsPane::ShowPreviousToggled, this, [this] {
        const QModelIndexList selected = vst_Main->selectionModel()->selectedIndexes();
        const QModelIndex first = selected.isEmpty() ? vst_Main->currentIndex() : selected.first();
        if (TDContextEntry* e = TDCandidateListModel::EntryOf(first))
            ShowDetails(e);
    });
    split_Entries->addWidget(vst_Main);
    split_Entries->addWidget(fDetails);
    split_Entries->setStretchFactor(0, 1);
    split_Entries->setStretchFactor(1, 0);
    split_Entries->setSizes({400, 94});
    return split_Entries;
}

void TMainForm::CreateStatusBar() {
    fStatus = new TDMainStatusBar(this);
    setStatusBar(fStatus);
}

void TMainForm::ApplyModeLayout() {
    const TDDocumentSource& source = fSession->Source();
    fPanel->rdb_FindActiveStory->setVisible(source.HasStories());
    fPanel->rdb_FindAllStories->setVisible(source.HasStories());
    fPanel->chk_SearchAllText->setVisible(source.HasTablesAndNotes());
    fStatus->SetPagesVisible(source.HasPages());
    act_FileOpen->setEnabled(source.OpensFiles());
    act_FileSave->setEnabled(source.CanSave());
    act_FindCustomTextAgain->setEnabled(source.CanFindText());
    if (source.CanFindText())
        act_FindCustomTextAgain->setStatusTip(
            QStringLiteral("найти выделенный текст в документе %1").arg(source.HostName()).trimmed());
    act_ListOpen->setVisible(source.HasReplacementLists());
    act_ListSave->setVisible(source.HasReplacementLists());
    // The statistics rows of the information panel; the last two are the page rows.
    for (int i = 0; i < fPanel->fInfoStatistics.size(); ++i) {
        const bool pageRow = i >= fPanel->fInfoStatistics.size() - 2;
        fPanel->fInfoStatistics[i]->setVisible(pageRow ? source.HasPages() : source.ReportsStatistics());
    }
    fStatus->img_FB2->hide();
    fDetails->img_ShowPrevious->setVisible(source.HasPreviousText());
    // The controls show once there is a document to analyse.
    fPanel->setVisible(source.HasDocument());
}

// ---------------------------------------------------------------------------------------------
// Settings, dictionaries, documents

void TMainForm::ConnectSource() {
    TDDocumentSource& source = fSession->Source();
    const QString connecting = source.ConnectingText();
    QString failure;
    if (connecting.isEmpty()) {
        failure = source.Connect();
    } else {
        // Starting an office takes seconds: the window is there, says what it waits for and paints,
        // while the connection is made beside it.
        show();
        fConnecting = true;
        const QString info = fStatus->lbl_StatusInfo->text();
        fStatus->SetInfo(connecting);
        TDConnectingDialog dialog(connecting, this);
        dialog.Run([&] {
            try {
                failure = source.Connect();
            } catch (const std::exception& e) {
                const auto* error = dynamic_cast<const TDError*>(&e);
                failure = error ? error->Message() : QString::fromLocal8Bit(e.what());
            }
        });
        fConnecting = false;
        fStatus->SetInfo(info);
    }
    // The boxes of a failed connection carry the program's name, as the host's own messages do.
    if (!failure.isEmpty())
        ShowMessage(QMessageBox::Warning, failure, QMessageBox::Ok, {}, QStringLiteral("Tarv"));
}

void TMainForm::ReadSettings() {
    try {
        fSettings = TDSettingsFile(fEnv.SettingsFileName).Read(fEnv.OleServer == osNone);
    } catch (const TDError& e) {
        ShowMessage(QMessageBox::Warning, e.Message(), QMessageBox::Ok);
        fSettings = TDSettings();
    }
    fUserDictionaries = fSettings.UserDictionaries;
}

void TMainForm::WriteSettings() {
    fSettings.MainFormLeft = geometry().left();
    fSettings.MainFormTop = geometry().top();
    fSettings.MainFormWidth = width();
    fSettings.MainFormHeight = height();
    fSettings.SearchWordsWithYo = GetSearchWordsWithYo();
    fSettings.SearchAllText = fPanel->chk_SearchAllText->isChecked();
    fSettings.UserDictionaries = fUserDictionaries;
    TDSettingsFile(fEnv.SettingsFileName).Write(fSettings, fEnv.OleServer == osNone);
}

void TMainForm::LoadDictionaries() {
    TDDictionarySet& dicts = GlobalDictionaries();
    // A dictionary image that could not be used is no reason to stop: the status bar tells it.
    dicts.SetOnImageMessage([this](const QString& message) { fStatus->SetInfo(message); });
    dicts.SetOnMorphMessage([this](const QString& message) { fStatus->SetInfo(message); });
    try {
        dicts.LoadDictionaries(fEnv.DictionaryFolder, fUserDictionaries, [this](const QString& message) {
            ShowMessage(QMessageBox::Warning, message, QMessageBox::Ok);
        });
    } catch (const TDError& e) {
        ShowMessage(QMessageBox::Critical, e.Message(), QMessageBox::Ok);
    }
    dicts.SetOnImageMessage(nullptr);
    dicts.SetOnMorphMessage(nullptr);
}

void TMainForm::FillRecentMenu() {
    mni_Recent->clear();
    for (const QString& name : fSettings.OpenedFiles) {
        QAction* a = mni_Recent->addAction(QDir::toNativeSeparators(name));
        connect(a, &QAction::triggered, this, [this, name] { FileOpen(name); });
    }
    mni_Recent->menuAction()->setVisible(!fSettings.OpenedFiles.isEmpty());
    if (!mni_File->actions().contains(mni_Recent->menuAction()))
        mni_File->insertMenu(act_Exit, mni_Recent);
}

void TMainForm::AddRecent(const QString& fileName) {
    TDRecentFiles recent(10, TDRecentFiles::rpKeepPlace);
    recent.SetItems(fSettings.OpenedFiles);
    recent.Add(fileName);
    fSettings.OpenedFiles = recent.Items();
    FillRecentMenu();
}

bool TMainForm::FileOpen(const QString& fileName) {
    if (fSession->Running()) {
        // The run ends first; the document opens after it.
        WhenIdle([this, fileName] { FileOpen(fileName); });
        return false;
    }
    // A missing file, or one that another mode reads (which the message names): nothing changes.
    if (const QString refusal = fSession->OpenRefusal(fileName); !refusal.isEmpty()) {
        ShowMessage(QMessageBox::Warning, refusal, QMessageBox::Ok);
        return false;
    }
    const QString absolute = QFileInfo(fileName).absoluteFilePath();
    if (!ConfirmDropChanges(QStringLiteral("открытием другого документа")))
        return false;
    if (!RunReported([&] {
            fSession->OpenDocument(absolute, [](qint64, qint64) { QCoreApplication::processEvents(); });
        }))
        return false;
    TDDocument* document = fSession->Source().Document();
    fLastFolderOpened = document ? document->LastFolderOpened() : QFileInfo(absolute).absolutePath();
    setWindowTitle(fSession->Source().Caption());
    const TDFileType type = document ? document->FileTypeOpened() : ftNone;
    fStatus->ShowDocumentType(type, document ? document->FileEncoding() : feNone);
    fStatus->SetInfo(QString());
    SyncWithSource();
    AddRecent(absolute);
    act_FileSave->setEnabled(fSession->Source().CanSave());
    if (document && !document->Note().isEmpty())
        ShowMessage(QMessageBox::Information, document->Note(), QMessageBox::Ok);
    if (fSession->Source().HasDocument()) {
        fPanel->show();
        if (fSettings.DoSearchAfterOpen && !isVisible()) {
            show();
            QCoreApplication::processEvents();
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The analysis run

bool TMainForm::GetSearchWordsWithYo() const {
    return fPanel->chk_SearchWordsWithYo->isChecked();
}

void TMainForm::SetSearchWordsWithYo(bool value) {
    fPanel->chk_SearchWordsWithYo->setChecked(value);
}

bool TMainForm::GetAllRules() const {
    return fPanel->AllRules();
}

int TMainForm::GetSearchOneTwo() const {
    return fPanel->SearchOneTwo();
}

void TMainForm::StopAnalysis() {
    fSession->RequestStop();
}

TDRunOptions TMainForm::RunOptions() const {
    TDRunOptions options;
    options.SearchWordsWithYo = GetSearchWordsWithYo();
    options.SearchOneTwo = GetSearchOneTwo();
    options.AllRules = GetAllRules();
    options.WordSearchType = fWordSearchType;
    options.ActiveStoryOnly = fPanel->rdb_FindActiveStory->isChecked();
    options.ActiveStory = fPanel->ChosenStory();
    options.SearchAllText = fPanel->chk_SearchAllText->isChecked();
    return options;
}

const QStringList& TMainForm::CommonFile() const {
    static const QStringList none;
    const TDDocument* document = fSession->Source().Document();
    return document ? document->CommonFile().Lines() : none;
}

void TMainForm::WhenIdle(const std::function<void()>& command) {
    fSession->WhenIdle(command);
}

void TMainForm::act_FindAllExecute() {
    if (fSession->Running())
        return;
    if (!fSession->Source().HasDocument()) {
        ShowMessage(QMessageBox::Information, NoDocumentMessage(fSession->Source().Kind()), QMessageBox::Ok);
        return;
    }
    const TDRunResult result = fSession->Analyse(RunOptions());
    if (fDestroying)
        return;
    if (result.Failed) {
        // A failed run leaves nothing half-done: the list is emptied and the search controls return.
        QApplication::restoreOverrideCursor();
        act_StopAnalyze->setVisible(false);
        fPanel->pnl_Info->hide();
        fPanel->grp_Search->show();
        fStatus->SetInfo(QString());
        ShowMessage(QMessageBox::Warning, result.Error, QMessageBox::Ok);
    } else {
        DoAfterSearch(result);
        ShowList();
    }
    UpdateStatusBar();
    SyncWithSource();
    UpdateReplaceAction();
}

void TMainForm::DoBeforeSearch(int steps) {
    act_StopAnalyze->setVisible(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fStatus->SetInfo(QStringLiteral("нажмите Esc для отмены"));
    fPanel->ShowRunStart(steps);
    QCoreApplication::processEvents();
}

void TMainForm::DoSearchProgress(int step, int steps, int added, qint64 elapsedMs, int page) {
    Q_UNUSED(steps);
    fPanel->ShowRunProgress(step, added, fSession->Entries().Count(), elapsedMs, page);
}

void TMainForm::DoAfterSearch(const TDRunResult& result) {
    act_StopAnalyze->setVisible(false);
    QApplication::restoreOverrideCursor();
    fStatus->SetInfo(QString());
    const double seconds = double(result.ElapsedMs) / 1000.0;
    QString speed;
    if (seconds > 0)
        speed = QStringLiteral("\rСкорость %1 слов в секунду.")
                    .arg(QLocale()
                             .toString(double(fSession->Entries().Count()) / seconds, 'f', 2)
                             .rightJustified(5));
    fLastRunMessage =
        QStringLiteral("Затрачено ") + QLocale().toString(seconds, 'g', 15) + QStringLiteral(" сек.") + speed;
    fLastRunMessage.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    fPanel->ShowRunEnd();
    ShowMessage(QMessageBox::Information, fLastRunMessage, QMessageBox::Ok);
    fStatus->lbl_WordsTotal->setText(QString::number(fSession->Entries().Count()));
}

void TMainForm::ClearRunInfo() {
    fPanel->ClearRunInfo();
}

void TMainForm::act_ListClearExecute(bool askUser) {
    WhenIdle([this, askUser] {
        if (askUser && ShowMessage(QMessageBox::Question,
                                   QStringLiteral("Вы действительно хотите очистить список замен?"),
                                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        fSession->Clear();
    });
}

void TMainForm::OnListReset() {
    // The session emptied or replaced its containers.
    fPanel->chk_Morfology->setChecked(fSession->Grouped());
    fDetails->Clear();
    fRegExInfo->Clear();
    const bool any = fSession->Words2Replace().Count() > 0;
    fPanel->grp_Search->show();
    fPanel->ShowListGroups(any);
    if (!any)
        ClearRunInfo();
    RefreshList(false);
    UpdateReplaceAction();
}

// ---------------------------------------------------------------------------------------------
// The candidate list

void TMainForm::ShowList() {
    fListModel->SetList(&fSession->ShownList(), fSession->Grouped());
}

void TMainForm::RefreshList(bool keepExpanded) {
    QSet<const TDWord2Replace*> expanded;
    if (keepExpanded) {
        for (int i = 0; i < fListModel->rowCount(); ++i) {
            const QModelIndex idx = fListModel->index(i, 0);
            if (vst_Main->isExpanded(idx))
                expanded.insert(TDCandidateListModel::WordOf(idx));
        }
    }
    fListModel->SetList(&fSession->ShownList(), fSession->Grouped());
    if (!expanded.isEmpty()) {
        vst_Main->setUpdatesEnabled(false);
        for (int i = 0; i < fListModel->rowCount(); ++i) {
            const QModelIndex idx = fListModel->index(i, 0);
            if (expanded.contains(TDCandidateListModel::WordOf(idx)))
                vst_Main->setExpanded(idx, true);
        }
        vst_Main->setUpdatesEnabled(true);
    }
    UpdateStatusBar();
}

void TMainForm::SortWords(int tag) {
    WhenIdle([this, tag] {
        fSession->SortWords(tag);
        RefreshList(true);
    });
}

void TMainForm::SortEntries(int tag) {
    WhenIdle([this, tag] {
        fSession->SortEntries(tag);
        RefreshList(true);
    });
}

void TMainForm::SetGrouped(bool grouped) {
    fPanel->chk_Morfology->setChecked(grouped);
    WhenIdle([this, grouped] {
        fSession->SetGrouped(grouped);
        ShowList();
        UpdateStatusBar();
    });
}

void TMainForm::ExpandAll(bool expand) {
    if (expand)
        vst_Main->expandAll();
    else
        vst_Main->collapseAll();
}

void TMainForm::OnCurrentChanged(const QModelIndex& current) {
    TDContextEntry* e = TDCandidateListModel::EntryOf(current);
    if (!e) {
        fDetails->Clear();
        fRegExInfo->Clear();
        return;
    }
    ShowDetails(e);
    fRegExInfo->ShowEntry(e, GlobalDictionaries().ContextRegs);
    // A run works on the host's selection: the host is shown the occurrence only between runs.
    if (!fSession->Running())
        fSession->Source().ShowOccurrence(*e);
    vst_Main->setFocus();
}

void TMainForm::ShowDetails(const TDContextEntry* e) {
    fDetails->ShowEntry(*e, fSession->Source().PreviousText(*e));
}

void TMainForm::ToggleShowPrevious() {
    fDetails->ToggleShowPrevious();
}

void TMainForm::OnIconClicked(const QModelIndex& index) {
    if (index != vst_Main->currentIndex())
        return;
    TDContextEntry* e = TDCandidateListModel::EntryOf(index);
    if (!e || !fSession->AcceptRating(*e))
        return;
    fListModel->RepaintAll();
    OnEntryChecked();
}

void TMainForm::OnEntryChecked() {
    fStatus->ShowUndecided(fSession->Entries());
}

void TMainForm::SyncWithSource() {
    TDDocumentSource& source = fSession->Source();
    if (source.Kind() == osNone || fSession->Running() || fConnecting)
        return;
    try {
        source.Synchronise();
    } catch (const TDError&) {
        // The host went away: the window keeps what it showed.
        return;
    }
    setWindowTitle(source.Caption());
    act_FileSave->setEnabled(source.CanSave());
    fStatus->ShowPages(source.PageCurrent(), source.PagesTotal());
    if (source.HasDocument())
        fPanel->show();
    if (source.HasStories()) {
        fPanel->rdb_FindAllStories->setText(source.AllStoriesCaption());
        fPanel->SetStoryChoices(source.StoryChoices());
    }
}

void TMainForm::UpdateStatusBar() {
    fStatus->ShowCounts(fSession->Entries());
    // The page labels of a document laid out in pages go on showing the selection's page and the total.
    TDDocumentSource& source = fSession->Source();
    if (source.HasPages() && !fSession->Running() && !fConnecting)
        fStatus->ShowPages(source.PageCurrent(), source.PagesTotal());
}

// ---------------------------------------------------------------------------------------------
// Window events

bool TMainForm::RunReported(const std::function<void()>& work) {
    // The wait cursor goes when the work ends, however it ends.
    struct WaitCursor {
        WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    };
    QString failure;
    try {
        WaitCursor wait;
        work();
    } catch (const TDError& e) {
        failure = e.Message();
    }
    if (failure.isEmpty())
        return true;
    ShowMessage(QMessageBox::Warning, failure, QMessageBox::Ok);
    return false;
}

int TMainForm::ShowMessage(int icon, const QString& text, int buttons, const QMap<int, QString>& captions,
                           const QString& title) {
    fLastMessage = text;
    fLastMessageTitle = title.isEmpty() ? windowTitle() : title;
    fLastMessageButtons = buttons;
    if (fMessageBoxAnswer >= 0)
        return fMessageBoxAnswer;
    QMessageBox box(QMessageBox::Icon(icon), fLastMessageTitle, text, QMessageBox::StandardButtons(buttons),
                    this);
    // The buttons speak Russian whether or not Qt's translations are installed.
    static const QMap<int, QString> russian = {{QMessageBox::Ok, QStringLiteral("ОК")},
                                               {QMessageBox::Cancel, QStringLiteral("Отмена")},
                                               {QMessageBox::Yes, QStringLiteral("Да")},
                                               {QMessageBox::No, QStringLiteral("Нет")},
                                               {QMessageBox::Save, QStringLiteral("Сохранить")},
                                               {QMessageBox::Discard, QStringLiteral("Не сохранять")}};
    for (QAbstractButton* button : box.buttons()) {
        const int which = box.standardButton(button);
        if (captions.contains(which))
            button->setText(captions.value(which));
        else if (russian.contains(which))
            button->setText(russian.value(which));
    }
    if (buttons & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    if (isVisible()) {
        // Centred across, a quarter of the height difference down, kept on the screen: placed before it
        // shows, and again once it has its final size.
        auto place = [this, &box](const QSize& size) {
            const QRect main = frameGeometry();
            box.move(WindowPlacement::OverWindow(main, size, WindowPlacement::AvailableArea(main)));
        };
        box.adjustSize();
        place(box.sizeHint());
        QTimer::singleShot(0, &box, [&box, place] { place(box.frameGeometry().size()); });
    }
    return box.exec();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    auto* target = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyRelease && target && target->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        QWidget* focus = QApplication::focusWidget();
        // Plain letters typed into an edit box belong to it.
        const bool editing = qobject_cast<QLineEdit*>(focus) != nullptr;
        // A key event travels up the parents; act once, where it starts.
        const bool first = focus ? target == focus : target == this;
        if (!key->isAutoRepeat() && first) {
            // P and R are the physical keys: in the Russian layout they give З and К.
            if (IsKey(key, Qt::Key_P, u'З')) {
                if (!editing)
                    ToggleShowPrevious();
                return false;
            }
            if (IsKey(key, Qt::Key_R, u'К')) {
                if (!editing)
                    act_RegExInfo->trigger();
                return false;
            }
            switch (key->key()) {
            case Qt::Key_Escape:
                StopAnalysis();
                return false;
            case Qt::Key_F3:
                if (act_FindCustomTextAgain->isEnabled())
                    act_FindCustomTextAgain->trigger();
                return false;
            case Qt::Key_F5:
                if (fPanel->grp_Filter->isVisible())
                    act_FilterRefresh->trigger();
                return false;
            default:
                break;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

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
    if (!ConfirmDropChanges(QStringLiteral("закрытием программы"))) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

namespace {

// What the user chose in a question before unsaved work would be dropped. A box closed with Esc or
// its close box answers Cancel: stay.
enum class TDKeepWork { Save, Drop, Stay };

TDKeepWork KeepWorkAnswer(int button) {
    switch (button) {
    case QMessageBox::Save:
        return TDKeepWork::Save;
    case QMessageBox::Cancel:
    case QMessageBox::No:
    case QMessageBox::Abort:
        return TDKeepWork::Stay;
    default:
        return TDKeepWork::Drop;
    }
}

} // namespace

bool TMainForm::ConfirmDropChanges(const QString& before) {
    // Replacements that no "Сохранить как..." has written.
    if (fSession->DocumentChanged()) {
        const bool canSave = fSession->Source().CanSave();
        act_FileSave->setEnabled(canSave);
        const int answer = ShowMessage(
            QMessageBox::Question,
            QStringLiteral(
                "В документе «%1» сделаны замены, но он не сохранён (команда «Сохранить как...»). ")
                    .arg(QFileInfo(fSession->Source().FileName()).fileName()) +
                (canSave ? QStringLiteral("Сохранить его перед %1?").arg(before)
                         : QStringLiteral("Продолжить без сохранения?")),
            (canSave ? QMessageBox::Save : QMessageBox::NoButton) | QMessageBox::Discard |
                QMessageBox::Cancel,
            {{QMessageBox::Save, QStringLiteral("Сохранить как...")},
             {QMessageBox::Discard, QStringLiteral("Не сохранять")},
             {QMessageBox::Cancel, QStringLiteral("Отмена")}});
        switch (KeepWorkAnswer(answer)) {
        case TDKeepWork::Stay:
            return false;
        case TDKeepWork::Save:
            act_FileSaveExecute();
            if (fSession->DocumentChanged())
                return false; // not saved: nothing is dropped
            break;
        case TDKeepWork::Drop:
            break;
        }
    }
    return ConfirmDropDecisions(before);
}

bool TMainForm::ConfirmDropDecisions(const QString& before) {
    // Decisions that no replacement list holds.
    if (!fSession->NeedToSave() || fSession->Words2Replace().Count() == 0)
        return true;
    const bool canSave = act_ListSave->isVisible() && act_ListSave->isEnabled();
    const int answer = ShowMessage(
        QMessageBox::Question,
        QStringLiteral("Решения по списку замен не сохранены. ") +
            (canSave ? QStringLiteral("Сохранить список замен перед %1?").arg(before)
                     : QStringLiteral("Продолжить без сохранения?")),
        (canSave ? QMessageBox::Save : QMessageBox::NoButton) | QMessageBox::Discard | QMessageBox::Cancel,
        {{QMessageBox::Save, QStringLiteral("Сохранить список замен...")},
         {QMessageBox::Discard, QStringLiteral("Не сохранять")},
         {QMessageBox::Cancel, QStringLiteral("Отмена")}});
    switch (KeepWorkAnswer(answer)) {
    case TDKeepWork::Stay:
        return false;
    case TDKeepWork::Save:
        return act_FileSaveDataExecute(); // goes on only when the list was written
    case TDKeepWork::Drop:
        break;
    }
    return true;
}

void TMainForm::RegEx2Click() {
    DockRegExInfo();
    fRegExInfo->show();
    // Once shown its frame is known: place it again with it.
    DockRegExInfo();
}

void TMainForm::DockRegExInfo() {
    // The rule window follows the main window: as wide as it, below it when there is room, else above
    // or beside it, always on the screen.
    if (fDestroying || !fRegExInfo)
        return;
    const QRect frame = frameGeometry();
    const QMargins margins = WindowPlacement::FrameMargins(fRegExInfo, this);
    const QSize size(frame.width(), fRegExInfo->height() + margins.top() + margins.bottom());
    const QRect placed =
        WindowPlacement::BesideWindow(frame, size, WindowPlacement::AvailableArea(frame), 10);
    fRegExInfo->setGeometry(placed.marginsRemoved(margins));
}

void TMainForm::act_SiteExecute() {
    const QString manual = ManualFileName(QCoreApplication::applicationDirPath());
    if (manual.isEmpty()) {
        ShowMessage(
            QMessageBox::Warning,
            QStringLiteral("Руководство не найдено: файл «tarv.html» должен лежать рядом с программой."),
            QMessageBox::Ok);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Не удалось открыть руководство «%1» в браузере.")
                        .arg(QDir::toNativeSeparators(manual)),
                    QMessageBox::Ok);
}

void TMainForm::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    DockRegExInfo();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    DockRegExInfo();
    if (fRegExInfo && fRegExInfo->isVisible()) {
        fRegExInfo->raise();
        activateWindow();
    }
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    // Every mode that opens files takes one dropped file (and says so when it is another mode's).
    if (fSession->Source().OpensFiles() && event->mimeData()->urls().size() == 1 &&
        event->mimeData()->urls()[0].isLocalFile())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls[0].isLocalFile())
        return;
    event->acceptProposedAction();
    const QString name = urls[0].toLocalFile();
    QTimer::singleShot(0, this, [this, name] { FileOpen(name); });
}

// ---------------------------------------------------------------------------------------------
// The filter

void TMainForm::FilterBoxClicked(QCheckBox* box) {
    fPanel->FilterBoxClicked(box);
}

void TMainForm::act_FilterApplyExecute() {
    WhenIdle([this] {
        fSession->Filter().SetCustom(fPanel->CustomFilterOn(), fPanel->CustomFilterText());
        fSession->ApplyFilter();
        RefreshList(true);
    });
}

void TMainForm::act_FilterClearExecute() {
    fPanel->ResetFilterBoxes();
    WhenIdle([this] {
        fSession->ClearFilter();
        RefreshList(true);
    });
}

void TMainForm::ToggleCustomFilter() {
    fPanel->ToggleCustomFilter();
}

// ---------------------------------------------------------------------------------------------
// Decisions in bulk

void TMainForm::act_ListChangeCheckStateExecute(int tag) {
    // The occurrences of the selected rows: an occurrence row itself, a word form row all its
    // visible occurrences.
    QList<TDContextEntry*> targets;
    for (const QModelIndex& index : vst_Main->selectionModel()->selectedRows()) {
        if (TDContextEntry* e = TDCandidateListModel::EntryOf(index)) {
            targets << e;
        } else if (TDWord2Replace* w = TDCandidateListModel::WordOf(index)) {
            for (TDContextEntry* entry : w->ContextEntries()) {
                if (entry->Visible())
                    targets << entry;
            }
        }
    }
    fSession->ApplyBulkDecision(targets, TDBulkDecision(tag));
    fListModel->RepaintAll();
    OnEntryChecked();
}

void TMainForm::act_ListAgreeWithSuggestionExecute() {
    const QModelIndex focused = vst_Main->currentIndex();
    TDWord2Replace* w = focused.isValid() ? TDCandidateListModel::WordOf(focused) : nullptr;
    if (!w)
        return;
    fSession->AgreeWithSuggestion(*w);
    fListModel->RepaintAll();
    OnEntryChecked();
}

// ---------------------------------------------------------------------------------------------
// Replacement

void TMainForm::UpdateReplaceAction() {
    const bool any = fSession->Words2Replace().Count() > 0;
    act_ReplaceE->setEnabled(any);
    act_ListSave->setEnabled(any);
}

void TMainForm::act_ReplaceEExecute() {
    if (fSession->Words2Replace().Count() == 0)
        return;
    if (fSession->Running()) {
        // After an analysis run; a replacement in progress is not started again.
        if (act_StopAnalyze->isVisible())
            WhenIdle([this] { act_ReplaceEExecute(); });
        return;
    }
    if (fPanel->chk_Morfology->isChecked())
        fSession->SetGrouped(true);
    fPanel->ShowReplaceStart(fSession->Entries().Count());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fStatus->SetInfo(QStringLiteral("замена: нажмите Esc, чтобы остановить"));
    QElapsedTimer timer;
    timer.start();
    auto progress = [&](int done, int total) {
        fPanel->ShowReplaceProgress(done, total, timer.elapsed());
    };
    TDReplaceReport report;
    QString failure;
    try {
        report = fSession->Replace(progress);
    } catch (const TDError& e) {
        failure = e.Message();
    }
    QApplication::restoreOverrideCursor();
    if (fDestroying)
        return;
    fPanel->ShowReplaceEnd();
    fStatus->SetInfo(QString());
    fListModel->RepaintAll();
    // The host shows the result (its page labels follow), and "Сохранить как..." follows the source.
    SyncWithSource();
    act_FileSave->setEnabled(fSession->Source().CanSave());
    if (!failure.isEmpty()) {
        ShowMessage(QMessageBox::Warning, failure, QMessageBox::Ok);
        return;
    }
    fStatus->SetInfo((report.Stopped ? QStringLiteral("замена остановлена; заменено вхождений: %1")
                                     : QStringLiteral("заменено вхождений: %1"))
                         .arg(report.Changed));
    QStringList problems;
    if (report.Misplaced > 0)
        problems << QStringLiteral("%1 — в документе на их месте уже другой текст").arg(report.Misplaced);
    if (report.WithoutPlace > 0)
        problems
            << QStringLiteral("%1 — в списке замен нет их положения в документе").arg(report.WithoutPlace);
    if (!problems.isEmpty())
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Не заменено вхождений: ") + problems.join(QStringLiteral("; ")) +
                        QLatin1Char('.'),
                    QMessageBox::Ok);
}

// ---------------------------------------------------------------------------------------------
// Saving the document

void TMainForm::act_FileSaveExecute() {
    if (fSession->Running()) {
        WhenIdle([this] { act_FileSaveExecute(); });
        return;
    }
    if (!fSession->Source().CanSave())
        return;
    TDDocument* document = fSession->Source().Document();
    // A host document, and a package (docx, odt, epub, fb2.zip) that keeps its own type and encodings.
    if (!document || document->PackageKind() != TDPackageKind::None) {
        SaveHostDocument();
        return;
    }
    fSaveEncoding = document->FileEncoding();
    const TDSaveChoice choice = TDSaveAsDialog::Choose(document->FileName(), document->FileTypeOpened(),
                                                       document->FileEncoding(), fLastFolderOpened, this);
    if (!choice.Accepted)
        return;
    fSaveEncoding = choice.Encoding;
    const QString target = choice.TargetFileName;
    // The opened file stays as it was: the document is always written to a new file.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(document->FileName()).absoluteFilePath()) {
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("«%1» — это открытый документ; исправленный текст записывается в новый "
                                   "файл. Выберите другое имя.")
                        .arg(QDir::toNativeSeparators(target)),
                    QMessageBox::Ok);
        return;
    }
    const TDSavePlan plan = NewStyleSavePlan(document->FileEncoding(), fSaveEncoding, choice.TypeIndex);
    if (!RunReported([&] { SaveDocument(*document, target, plan); }))
        return;
    fSession->SetDocumentChanged(false);
    fStatus->SetInfo(QStringLiteral("сохранено: %1").arg(QDir::toNativeSeparators(target)));
}

void TMainForm::SaveHostDocument() {
    TDDocumentSource& source = fSession->Source();
    TDFileChoice choice;
    choice.Save = true;
    choice.Title = QStringLiteral("Сохранить как...");
    choice.FileName = source.DefaultSaveName();
    choice.Folder = QFileInfo(choice.FileName).absolutePath();
    choice.Filters = source.SaveFilters();
    const QString target = ChooseFile(choice);
    if (target.isEmpty())
        return;
    // The office may take a while over a big document: the busy cursor and the status say it works.
    fStatus->SetInfo(QStringLiteral("сохранение: %1...").arg(QDir::toNativeSeparators(target)));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool saved = RunReported([&] { source.SaveAs(target); });
    QApplication::restoreOverrideCursor();
    fStatus->SetInfo(QString());
    if (!saved)
        return;
    fSession->SetDocumentChanged(false);
    fStatus->SetInfo(QStringLiteral("сохранено: %1").arg(QDir::toNativeSeparators(target)));
}

// ---------------------------------------------------------------------------------------------
// Options and the About window

void TMainForm::act_OptionsExecute() {
    TOptionsForm form(fEnv.OleServer, this);
    form.SetUserDictionaries(fUserDictionaries);
    form.SetShowEntriesCount(fShowEntriesCount);
    form.SetDoSearchAfterOpen(fSettings.DoSearchAfterOpen);
    form.SetSearchType(fWordSearchType);
    if (form.exec() != QDialog::Accepted)
        return;
    fUserDictionaries = form.UserDictionaries();
    fShowEntriesCount = form.ShowEntriesCount();
    fListModel->SetShowEntriesCount(fShowEntriesCount);
    fSettings.DoSearchAfterOpen = form.DoSearchAfterOpen();
    fWordSearchType = form.SearchType();
    vst_Main->viewport()->update();
}

void TMainForm::act_AboutExecute() {
    TAboutForm about(ManualFileName(QCoreApplication::applicationDirPath()), this);
    about.exec();
}

// ---------------------------------------------------------------------------------------------
// Replacement lists

QString TMainForm::ChooseFile(const TDFileChoice& choice) {
    if (ChooseFileHook)
        return ChooseFileHook(choice);
    QFileDialog dialog(this, choice.Title, choice.Folder, choice.Filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(choice.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(choice.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!choice.FileName.isEmpty())
        dialog.selectFile(choice.FileName);
    FitFileDialogColumns(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString TMainForm::ListNameOfDocument() const {
    return fSession->Source().ListFileName();
}

namespace {

QString ExistingFolder(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString DocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

const QStringList& ListFilters() {
    static const QStringList filters = {QStringLiteral("Список замен (*.wtr)"),
                                        QStringLiteral("Текстовый файл (*.txt)"),
                                        QStringLiteral("Все файлы (*.*)")};
    return filters;
}

} // namespace

bool TMainForm::act_FileSaveDataExecute() {
    if (fSession->Words2Replace().Count() == 0)
        return false;
    TDFileChoice choice;
    choice.Save = true;
    choice.Title = QStringLiteral("Список замен: сохранение.");
    choice.Filters = ListFilters();
    const QString candidate = ListNameOfDocument();
    choice.FileName = candidate;
    choice.Folder = ExistingFolder(QFileInfo(candidate).absolutePath());
    if (candidate.isEmpty() || choice.Folder.isEmpty())
        choice.Folder = DocumentsFolder();
    const QString chosen = ChooseFile(choice);
    if (chosen.isEmpty())
        return false;
    const QString fileName = SaveFileName(chosen, QStringLiteral(".wtr"));
    fSettings.LastOpenedWTRFolder = QFileInfo(fileName).absolutePath();
    repaint();
    if (!RunReported([&] { fSession->SaveList(fileName); }))
        return false;
    fStatus->SetInfo(QStringLiteral("список замен сохранён: %1").arg(QFileInfo(fileName).fileName()));
    return true;
}

void TMainForm::act_FileLoadDataExecute() {
    TDFileChoice choice;
    choice.Title = QStringLiteral("Список замен: загрузка.");
    choice.Filters = ListFilters();
    const QString candidate = ListNameOfDocument();
    choice.Folder = ExistingFolder(QFileInfo(candidate).absolutePath());
    if (candidate.isEmpty() || choice.Folder.isEmpty())
        choice.Folder = ExistingFolder(fSettings.LastOpenedWTRFolder);
    if (choice.Folder.isEmpty())
        choice.Folder = DocumentsFolder();
    const QString chosen = ChooseFile(choice);
    if (chosen.isEmpty())
        return;
    const QString absolute = QFileInfo(chosen).absoluteFilePath();
    TDRecentFiles lists(4, TDRecentFiles::rpMoveToFront);
    lists.SetItems(fSettings.OpenedWTRFiles);
    lists.Add(absolute);
    fSettings.OpenedWTRFiles = lists.Items();
    fSettings.LastOpenedWTRFolder = QFileInfo(absolute).absolutePath();
    WTRFileOpen(absolute);
}

bool TMainForm::WTRFileOpen(const QString& fileName) {
    if (fSession->Running()) {
        WhenIdle([this, fileName] { WTRFileOpen(fileName); });
        return false;
    }
    if (!ConfirmDropDecisions(QStringLiteral("загрузкой другого списка")))
        return false;
    repaint();
    QCoreApplication::processEvents();
    bool loaded = false;
    RunReported([&] { loaded = fSession->LoadList(fileName); });
    if (loaded) {
        fPanel->show();
        fStatus->SetInfo(QString());
    }
    return loaded;
}

void TMainForm::act_ListExportDualsExecute() {
    TDFileChoice choice;
    choice.Save = true;
    const QString chosen = ChooseFile(choice);
    if (chosen.isEmpty())
        return;
    const QString fileName = SaveFileName(chosen, QStringLiteral(".txt"));
    if (RunReported([&] { fSession->ExportDuals(fileName); }))
        ShowMessage(QMessageBox::Information, QStringLiteral("Готово."), QMessageBox::Ok);
}

void TMainForm::act_FindCustomTextAgainExecute() {
    if (!fSession->Source().CanFindText() || fSession->Running())
        return;
    const QString text = fDetails->SelectedText();
    if (!text.isEmpty())
        fSession->Source().FindText(text);
}
