#include "review/wordsource.h"

#include "core/dictionaryset.h"
#include "core/error.h"
#include "documents/filetypes.h"
#include "hosts/idml/storyfilehost.h"
#include "hosts/word/wordhost.h"
#include "hosts/word/wordmode.h"
#include "hosts/word/wordvarapplication.h"

#include <QFileInfo>

TDWordSource::TDWordSource() : fApp(std::make_unique<TDWordVarApplication>(WordConnectorFromEnvironment())) {}

TDWordSource::TDWordSource(std::unique_ptr<TDWordVarApplication> app) : fApp(std::move(app)) {}

TDWordSource::~TDWordSource() = default;

bool TDWordSource::Connected() const {
    return fApp->ServerIsRunning();
}

QString TDWordSource::Connect() {
    const TDWordConnection c = ConnectWord(*fApp, fApp->OnFindWordE());
    if (!c.Connected)
        return QString::fromUtf16(kWordConnectErrorMessage).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    fDocumentsCount = c.DocumentsCount;
    fFileNameOpened = c.FileNameOpened;
    return QString();
}

QString TDWordSource::HostName() const {
    return WordHostName();
}

int TDWordSource::PageCurrent() {
    try {
        return HasDocument() ? fApp->CurrentPage() : 0;
    } catch (const TDError&) {
        return 0;
    }
}

int TDWordSource::PagesTotal() {
    try {
        return HasDocument() ? fApp->NumberOfPages() : 0;
    } catch (const TDError&) {
        return 0;
    }
}

bool TDWordSource::HasDocument() const {
    return Connected() && fDocumentsCount > 0;
}

QString TDWordSource::Caption() const {
    if (!HasDocument() || fFileNameOpened.isEmpty())
        return QString::fromUtf16(kNoDocumentsCaption);
    return QFileInfo(fFileNameOpened).fileName();
}

QString TDWordSource::FileName() const {
    return HasDocument() ? fFileNameOpened : QString();
}

int TDWordSource::StepCount() const {
    if (!HasDocument())
        return 0;
    try {
        return fApp->NumberOfPages() * 4;
    } catch (const TDError&) {
        return 0;
    }
}

bool TDWordSource::CanOpen(const QString& fileName) const {
    return QFileInfo(fileName).isFile() && TDStoryFileHost::ServerOf(fileName) == osNone;
}

void TDWordSource::Open(const QString& fileName, const std::function<void(qint64, qint64)>&) {
    const TDWordOpened opened = OpenInWord(*fApp, fileName);
    if (!opened.Connected)
        throw TDError(QString::fromUtf16(kWordOpenErrorMessage));
    fDocumentsCount = opened.DocumentsCount;
    fFileNameOpened = opened.FileNameOpened;
}

void TDWordSource::Analyse(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries,
                           const TDRunOptions& options, const TDDictionarySet& dicts, TDRunControl& control) {
    Synchronise();
    if (!HasDocument())
        throw TDError(QString::fromUtf16(kNoDocumentsCaption));
    TDWordRunOptions run;
    run.SearchWordsWithYo = options.SearchWordsWithYo;
    run.SearchOneTwo = options.SearchOneTwo;
    run.AllRules = options.AllRules;
    run.SearchType = options.WordSearchType;
    fApp->SetDictionaries(&dicts);
    fApp->SetWordSearchType(options.WordSearchType);
    fApp->SetStopOperation(false);
    int pagesTotal = 0;
    // The adapter's progress, in the steps the progress bar counts; a stop asked of the run reaches the
    // adapter before its next search.
    fApp->SetOnFindWordE(
        [&](QObject* sender, int added, int, int page, int line, int column, TDSearchKind kind) {
            if (control.OnFindWord)
                control.OnFindWord(sender, added, WordProgressPosition(page, pagesTotal, kind), page, line,
                                   column, kind);
            if (control.StopRequested())
                fApp->SetStopOperation(true);
        });
    fApp->SetProcessEvents([&] {
        if (control.OnIdle)
            control.OnIdle();
        if (control.StopRequested())
            fApp->SetStopOperation(true);
    });
    const TDWordRunResult result =
        RunWordAnalysis(*fApp, words, &groups, entries, run, [&](const TDWordRunResult& counts) {
            pagesTotal = counts.PagesTotal;
            if (control.OnDocumentCounts)
                control.OnDocumentCounts(counts.WordsCount, counts.ParagraphsCount);
        });
    fApp->SetOnFindWordE({});
    fApp->SetProcessEvents({});
    fApp->SetDictionaries(nullptr);
    if (result.Failed)
        throw TDError(result.Error);
    if (result.Stopped)
        control.RequestStop();
}

void TDWordSource::ShowOccurrence(const TDContextEntry& entry) {
    try {
        ShowOccurrenceInWord(*fApp, entry);
    } catch (const TDError&) {
        // Word went away or the text moved: the list keeps its focus all the same.
    }
}

TDReplaceReport TDWordSource::Replace(TDContextEntries& entries,
                                      const std::function<void(int, int)>& progress) {
    const TDWordReplaceResult result = ReplaceInWord(*fApp, entries, progress);
    TDReplaceReport report;
    report.Changed = result.Changed;
    report.Misplaced = result.Skipped;
    report.WithoutPlace = result.WithoutPlace;
    return report;
}

bool TDWordSource::FindText(const QString& text) {
    return FindAgainInWord(*fApp, text);
}

void TDWordSource::Synchronise() {
    const TDWordDocumentState state = WordDocumentState(*fApp);
    if (!state.Connected)
        return;
    fDocumentsCount = state.DocumentsCount;
    fFileNameOpened = state.FileNameOpened;
}

QString TDWordSource::ListFileName() const {
    if (!HasDocument() || fFileNameOpened.isEmpty())
        return QString();
    return ChangeFileExt(fFileNameOpened, QStringLiteral(".wtr"));
}
