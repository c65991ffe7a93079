/*
 * Wraps one TDStoryFileHost, owned for the source's whole life, and forwards opening, analysis,
 * replacement and saving to it. Whether a document is open is always the host's IsOpen, so the
 * caption, file name, save name, list name and all-stories caption fall back to a placeholder or
 * empty text when nothing is open. Analyse works in a fixed order: pick the chosen story, collect
 * the stories to get their totals, report those totals to the run control, then analyse through
 * hooks built from that control. The source's kind (InDesign or InCopy) decides which files
 * CanOpen accepts and which filter the dialogs show.
 */
#include "review/storysource.h"

#include "core/error.h"
#include "core/filetypes.h"
#include "hosts/idml/storyfilehost.h"
#include "hosts/story/hostmessages.h"

#include <QDir>
#include <QFileInfo>

TDStorySource::TDStorySource(TDOleServer kind) : fKind(kind), fHost(std::make_unique<TDStoryFileHost>()) {}

TDStorySource::~TDStorySource() = default;

bool TDStorySource::HasDocument() const {
    return fHost->IsOpen();
}

QString TDStorySource::Caption() const {
    return HasDocument() ? QDir::toNativeSeparators(FileName()) : QStringLiteral("нет открытых документов");
}

QString TDStorySource::FileName() const {
    return HasDocument() ? fHost->File()->SourceFileName() : QString();
}

// The real count reaches the window during Analyse, through control.OnStepCount, as the paragraph
// total of the collected stories.
int TDStorySource::StepCount() const {
    return 0; // known once the stories of the run are chosen
}

// Only a file that ServerOf assigns to this source's own kind is accepted, so an InDesign source
// turns down what the InCopy source takes, and the reverse.
bool TDStorySource::CanOpen(const QString& fileName) const {
    return TDStoryFileHost::ServerOf(fileName) == fKind;
}

void TDStorySource::Open(const QString& fileName, const std::function<void(qint64, qint64)>&) {
    // A relative name is resolved against the current directory before the host sees it. The
    // progress callback is not used.
    fHost->Open(QFileInfo(fileName).absoluteFilePath());
}

void TDStorySource::Analyse(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries,
                            const TDRunOptions& options, const TDDictionarySet&, TDRunControl& control) {
    try {
        // A story is picked only when the run asks for the current story and the window gave one.
        // A negative ActiveStory leaves the host's own selection in place.
        if (options.ActiveStoryOnly && options.ActiveStory >= 0)
            fHost->SelectStory(options.ActiveStory);
        const TDStoryFileHost::Totals totals =
            fHost->CollectStories(options.ActiveStoryOnly, options.SearchAllText);
        // The progress bar counts paragraphs here, not pages.
        if (control.OnStepCount)
            control.OnStepCount(totals.Paragraphs);
        if (control.OnDocumentCounts)
            control.OnDocumentCounts(totals.Words, totals.Paragraphs);
        TDHostRunHooks hooks;
        hooks.OnFindWordE = control.OnFindWord;
        hooks.ProcessEvents = control.OnIdle;
        // The control is asked again at each check, so a stop requested mid-run is seen at the
        // host's next check.
        hooks.StopRequested = [&control] {
            return control.StopRequested();
        };
        fHost->Analyse(words, groups, entries, options.SearchWordsWithYo, options.SearchOneTwo,
                       options.AllRules, hooks);
    } catch (const TDError& e) {
        // Only TDError is rewrapped: its text goes through RunErrorMessage, and carriage returns
        // become line breaks, so "a\rb" shows as two lines.
        throw TDError(RunErrorMessage(e.Message()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }
}

QStringList TDStorySource::StoryChoices() const {
    return fHost->StoryBeginnings();
}

TDReplaceReport TDStorySource::Replace(TDContextEntries& entries,
                                       const std::function<void(int, int)>& progress) {
    const TDStoryFileHost::ReplaceResult result = fHost->WriteLetters(entries, progress);
    TDReplaceReport report;
    report.Changed = result.Changed;
    // The host's skipped occurrences are the ones the report counts as misplaced.
    report.Misplaced = result.Skipped;
    report.WithoutPlace = result.WithoutPlace;
    report.LettersWritten = result.LettersWritten;
    return report;
}

void TDStorySource::ReadYoInDoc(const TDContextEntries& entries) {
    fHost->ReadYoInDoc(entries);
}

bool TDStorySource::CanSave() const {
    return HasDocument();
}

QString TDStorySource::DefaultSaveName() const {
    return HasDocument() ? fHost->DefaultSaveName() : QString();
}

QStringList TDStorySource::SaveFilters() const {
    // Any kind other than osInDesign gets the ICML filter; OpenFilters returns this same list.
    if (fKind == osInDesign)
        return {QStringLiteral("IDML файл (*.idml)")};
    return {QStringLiteral("ICML файл (*.icml)")};
}

void TDStorySource::SaveAs(const TDSaveRequest& request) {
    fHost->SaveAs(request.FileName);
}

QString TDStorySource::AllStoriesCaption() const {
    return HasDocument() ? fHost->Sync().AllStoriesCaption : QStringLiteral("все Stories");
}

QString TDStorySource::ListFileName() const {
    // The list sits beside the opened document and is named after it with ".wtr".
    return HasDocument() ? ChangeFileExt(FileName(), QStringLiteral(".wtr")) : QString();
}
