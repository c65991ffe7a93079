/*
 * Keeps the opened file's name and the document count, learned from Connect, Open or Synchronise,
 * plus a flag for a lost host. When a host call reports that its host went away, whether through
 * Guarded or through a run's result, Lose sets the flag and drops the connection. While the flag
 * is set, HasDocument trusts the file on disk, and Analyse and Replace call Recover first to
 * connect again and reopen that file. Analyse installs progress and idle callbacks on the adapter
 * for one run and clears them once the run returns. Page queries, step counting, ShowOccurrence
 * and ReadYoInDoc swallow host errors, while commands throw TDError with the text to show.
 */
#include "review/wordsource.h"

#include "core/contextentries.h"
#include "core/dictionaryset.h"
#include "core/error.h"
#include "core/filetypes.h"
#include "hosts/idml/storyfilehost.h"
#include "hosts/word/worderror.h"
#include "hosts/word/wordmode.h"
#include "hosts/word/wordvarapplication.h"
#include "review/wordhost.h"

#include <QFileInfo>

namespace {

// What to do after the host went away during a command.
QString LostNote(const QString& fileName, bool replacing) {
    // The note names only the file's base name, not its folder.
    const QString name = QFileInfo(fileName).fileName();
    if (!replacing)
        return QStringLiteral("Запустите анализ ещё раз: программа подключится заново и снова откроет «%1».")
            .arg(name);
    return QStringLiteral(
               "Документ не был сохранён, поэтому замены в нём пропали вместе с программой, в которой он был "
               "открыт; решения по вхождениям сохранены. Нажмите «Заменить » ещё раз: программа подключится "
               "заново, снова откроет «%1» и запишет все отмеченные замены.")
        .arg(name);
}

} // namespace

// Only the connector is chosen here; the connection itself happens later, in Connect or Recover.
TDWordSource::TDWordSource() : fApp(std::make_unique<TDWordVarApplication>(WordConnectorFromEnvironment())) {}

TDWordSource::TDWordSource(std::unique_ptr<TDWordVarApplication> app) : fApp(std::move(app)) {}

TDWordSource::~TDWordSource() = default;

bool TDWordSource::Connected() const {
    return fApp->ServerIsRunning();
}

// The file name and count are kept, so that HasDocument and Recover can reopen that same file.
void TDWordSource::Lose() {
    fLost = true;
    fApp->Disconnect();
}

// Only a TDWordError that reports a lost host is turned into a TDError, with the next-step text
// after a blank line. Any other TDWordError is rethrown unchanged, and the return type follows the
// call's.
template <class F> auto TDWordSource::Guarded(F&& call, const QString& next) {
    try {
        return call();
    } catch (const TDWordError& e) {
        if (!e.HostLost())
            throw;
        Lose();
        throw TDError(next.isEmpty() ? e.Message() : e.Message() + QStringLiteral("\n\n") + next);
    }
}

void TDWordSource::Recover(const TDContextEntries* entries) {
    // Does nothing unless the host was lost.
    if (!fLost)
        return;
    try {
        fApp->Connect();
        const TDWordOpened opened = OpenInWord(*fApp, fFileNameOpened);
        fDocumentsCount = opened.DocumentsCount;
        fFileNameOpened = opened.FileNameOpened;
        // Replace passes its occurrences so that the letters the reopened file holds at their
        // places are known before writing. Analyse passes null.
        if (entries)
            ReadYoInWord(*fApp, *entries);
    } catch (const TDError& e) {
        throw TDError(QStringLiteral("Не удаётся снова открыть документ «%1»: %2")
                          .arg(QFileInfo(fFileNameOpened).fileName(), e.Message()));
    }
    // The flag is cleared only after every step has succeeded, so a failure in connecting, opening
    // or reading leaves the host lost and the next command tries again.
    fLost = false;
}

QString TDWordSource::Connect() {
    const TDWordConnection c = ConnectWord(*fApp, fApp->OnFindWordE());
    // A failed connection is not thrown: the fixed message comes back with carriage returns turned
    // into line breaks, and the earlier name and count stay.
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
    // No document or a TDError gives 0, which the window reads as unknown.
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
    // A document lost with its host is there still when its file is: the next command opens it again.
    if (fLost)
        return fDocumentsCount > 0 && QFileInfo(fFileNameOpened).isFile();
    return Connected() && fDocumentsCount > 0;
}

QString TDWordSource::Caption() const {
    // An empty file name also gets the placeholder.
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
        // Four steps per page, so 10 pages give 40; a host error gives 0.
        return fApp->NumberOfPages() * 4;
    } catch (const TDError&) {
        return 0;
    }
}

bool TDWordSource::CanOpen(const QString& fileName) const {
    // Missing paths are refused, as are files that ServerOf assigns to InDesign or InCopy.
    return QFileInfo(fileName).isFile() && TDStoryFileHost::ServerOf(fileName) == osNone;
}

void TDWordSource::Open(const QString& fileName, const std::function<void(qint64, qint64)>&) {
    // Another document replaces the one lost with its host: a new connection, without opening that again.
    fLost = false;
    const TDWordOpened opened = OpenInWord(*fApp, fileName);
    // Not connecting is reported with a fixed text, not the host's own.
    if (!opened.Connected)
        throw TDError(QString::fromUtf16(kWordOpenErrorMessage));
    fDocumentsCount = opened.DocumentsCount;
    fFileNameOpened = opened.FileNameOpened;
}

void TDWordSource::Analyse(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries,
                           const TDRunOptions& options, const TDDictionarySet& dicts, TDRunControl& control) {
    // Reconnecting comes before Synchronise, so the state is read from a live host, and the active
    // document may have changed in the host since the last command.
    Recover(nullptr);
    Synchronise();
    if (!HasDocument())
        throw TDError(QString::fromUtf16(kNoDocumentsCaption));
    fApp->SetDictionaries(&dicts);
    fApp->SetWordSearchType(options.WordSearchType);
    fApp->SetStopOperation(false);
    // This is filled by the counts callback during the run; until then, positions are computed
    // with 0 pages.
    int pagesTotal = 0;
    // The adapter's progress, in the steps the progress bar counts; a stop asked of the run reaches the
    // adapter before its next search.
    fApp->SetOnFindWordE(
        [&](QObject* sender, int added, int, int page, int line, int column, TDSearchKind kind) {
            if (control.OnFindWord)
                control.OnFindWord(sender, added, WordProgressPosition(page, pagesTotal, kind), page, line,
                                   column, kind);
            // A stop is passed on through the adapter's stop flag, which is checked after each
            // find and at each idle call.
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
        RunWordAnalysis(*fApp, words, &groups, entries, options, [&](const TDWordRunResult& counts) {
            pagesTotal = counts.PagesTotal;
            if (control.OnDocumentCounts)
                control.OnDocumentCounts(counts.WordsCount, counts.ParagraphsCount);
        });
    fApp->SetOnFindWordE({});
    fApp->SetProcessEvents({});
    fApp->SetDictionaries(nullptr);
    // A lost host gets the analysis note, any other failure throws the host's text alone, and a
    // stop the adapter acted on is passed back to the run control.
    if (result.Failed && result.HostLost) {
        Lose();
        throw TDError(result.Error + QStringLiteral("\n\n") + LostNote(fFileNameOpened, false));
    }
    if (result.Failed)
        throw TDError(result.Error);
    if (result.Stopped)
        control.RequestStop();
}

void TDWordSource::ShowOccurrence(const TDContextEntry& entry) {
    // While lost, showing an occurrence does nothing, so moving through the list never reconnects.
    if (fLost)
        return;
    try {
        ShowOccurrenceInWord(*fApp, entry);
    } catch (const TDWordError& e) {
        // Word went away or the text moved: the list keeps its focus all the same.
        if (e.HostLost())
            Lose();
    } catch (const TDError&) {
    }
}

void TDWordSource::ReadYoInDoc(const TDContextEntries& entries) {
    // A list saved after its replacements marks them written: the letters at each occurrence's page, line
    // and column decide. With Word gone the next replacement reconnects and reads them then.
    if (fLost || !HasDocument())
        return;
    try {
        ReadYoInWord(*fApp, entries);
    } catch (const TDWordError& e) {
        if (e.HostLost())
            Lose();
    } catch (const TDError&) {
    }
}

TDReplaceReport TDWordSource::Replace(TDContextEntries& entries,
                                      const std::function<void(int, int)>& progress) {
    // Reconnects first, reading the letters the reopened file holds at the occurrences' places.
    Recover(&entries);
    // The progress of the occurrence in hand is also what lets events through while its place is searched.
    int done = 0;
    // Before the first progress report, the idle callback reports (0, entries.Count()).
    int total = entries.Count();
    const TDWordReplaceResult result = Guarded(
        [&] {
            return ReplaceInWord(
                *fApp, entries,
                [&](int d, int t) {
                    done = d;
                    total = t;
                    if (progress)
                        progress(d, t);
                },
                [&] {
                    if (progress)
                        progress(done, total);
                });
        },
        LostNote(fFileNameOpened, true));
    TDReplaceReport report;
    report.Changed = result.Changed;
    report.LettersWritten = result.LettersWritten;
    report.Misplaced = result.Skipped;
    report.WithoutPlace = result.WithoutPlace;
    return report;
}

bool TDWordSource::FindText(const QString& text) {
    // Not guarded: a host error, lost host or not, reaches the caller as thrown.
    return FindAgainInWord(*fApp, text);
}

void TDWordSource::Synchronise() {
    if (fLost)
        return;
    // With no next-step text, a lost host throws only the host's message. A reply without a
    // connection keeps the earlier name and count.
    const TDWordDocumentState state = Guarded([&] { return WordDocumentState(*fApp); }, QString());
    if (!state.Connected)
        return;
    fDocumentsCount = state.DocumentsCount;
    fFileNameOpened = state.FileNameOpened;
}

QString TDWordSource::ListFileName() const {
    if (!HasDocument() || fFileNameOpened.isEmpty())
        return QString();
    // Beside the document: "report.docx" gives a list named "report.wtr".
    return ChangeFileExt(fFileNameOpened, QStringLiteral(".wtr"));
}
