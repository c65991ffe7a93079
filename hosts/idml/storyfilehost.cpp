/*
 * Opens a story file into the in-memory host application as its only document and builds exactly
 * one adapter for it: TIDApplication for an IDML package, TICApplication otherwise. Adapter()
 * returns whichever exists, and it guards collecting, analysing, writing, reading back and
 * syncing. fCollected records whether stories were chosen since the last open. Analyse uses it to
 * collect all stories first when no run has chosen any. Close drops the adapters, the
 * application's documents and the file, in that order.
 */
#include "hosts/idml/storyfilehost.h"

#include "core/error.h"
#include "hosts/story/icapplication.h"
#include "hosts/story/idapplication.h"
#include "hosts/story/storyreplacer.h"

TDStoryFileHost::TDStoryFileHost(const TDDictionarySet& dicts) : fDicts(dicts) {}

TDStoryFileHost::~TDStoryFileHost() = default;

TDOleServer TDStoryFileHost::ServerOf(const QString& fileName) {
    TDStoryFile::Kind kind;
    if (!TDStoryFile::KindOfName(fileName, kind))
        return osNone;
    return kind == TDStoryFile::Kind::Idml ? osInDesign : osInCopy;
}

void TDStoryFileHost::Open(const QString& fileName, const TDStoryFile::Limits& limits) {
    // The file is read before Close, so a failed read throws while the previous document is still
    // open.
    std::shared_ptr<TDStoryFile> file = TDStoryFile::Open(fileName, limits);
    Close();
    fFile = file;
    fApp.AddDocument(fFile);
    // The adapter is built only after the document is in fApp, because both adapters are
    // constructed over fApp.
    if (fFile->FileKind() == TDStoryFile::Kind::Idml)
        fID = std::make_unique<TIDApplication>(fApp, fDicts);
    else
        fIC = std::make_unique<TICApplication>(fApp, fDicts);
}

TDHostAdapter* TDStoryFileHost::Adapter() const {
    if (fID)
        return fID.get();
    return fIC.get();
}

void TDStoryFileHost::Close() {
    // The adapters are released before the documents they were built over are closed.
    fID.reset();
    fIC.reset();
    // Cleared so that the next Analyse on a new document chooses its stories again.
    fCollected = false;
    // Closing index 0 repeatedly empties the list whatever its length.
    while (fApp.DocumentCount() > 0)
        fApp.CloseDocument(0);
    fFile.reset();
}

TDOleServer TDStoryFileHost::Server() const {
    if (!fFile)
        return osNone;
    return fFile->FileKind() == TDStoryFile::Kind::Idml ? osInDesign : osInCopy;
}

void TDStoryFileHost::SelectStory(int index) {
    if (!fFile)
        throw TDError(TDStoryApplication::NoDocumentText());
    fFile->Select(index, 0, 0);
}

QStringList TDStoryFileHost::StoryBeginnings() const {
    constexpr int kWords = 5;
    QStringList out;
    if (!fFile)
        return out;
    const QList<std::shared_ptr<TDStoryModel>>& stories = fFile->Stories();
    for (qsizetype i = 0; i < stories.size(); ++i) {
        const TDStoryModel& story = *stories[i];
        const QList<TDStoryModel::Word> words = story.Words();
        QStringList first;
        for (qsizetype w = 0; w < words.size() && w < kWords; ++w)
            first << story.Text().mid(words[w].Start, words[w].Length);
        // A story of seven words shows its first five words joined by spaces plus an ellipsis, for
        // example "3. …" for the third story. A story without words shows the placeholder.
        QString shown = first.isEmpty() ? QStringLiteral("(без текста)") : first.join(QLatin1Char(' '));
        if (words.size() > kWords)
            shown += QChar(0x2026);
        out << QStringLiteral("%1. %2").arg(i + 1).arg(shown);
    }
    return out;
}

TDStoryFileHost::Totals TDStoryFileHost::CollectStories(bool activeStoryOnly, bool allText) {
    if (!Adapter())
        throw TDError(TDStoryApplication::NoDocumentText());
    Totals totals;
    Adapter()->CollectStories(activeStoryOnly, allText, totals.Paragraphs, totals.Words);
    fCollected = true;
    return totals;
}

int TDStoryFileHost::Analyse(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries,
                             bool searchWithYo, int searchOneTwo, bool allRules,
                             const TDHostRunHooks& hooks) {
    if (!Adapter())
        throw TDError(TDStoryApplication::NoDocumentText());
    if (!fCollected)
        CollectStories(false);
    if (fID)
        return fID->FindAllWordsEx(words, groups, entries, searchWithYo, searchOneTwo, fID->Stories(),
                                   allRules, hooks);
    return fIC->FindAllWordsEx(words, entries, searchWithYo, searchOneTwo, fIC->Stories(), allRules, hooks);
}

TDStoryFileHost::ReplaceResult TDStoryFileHost::WriteLetters(const TDContextEntries& entries,
                                                             const std::function<void(int, int)>& progress) {
    if (!Adapter())
        throw TDError(TDStoryApplication::NoDocumentText());
    TDStoryReplacer replacer;
    replacer.OnProgress = progress;
    ReplaceResult result;
    // Replace returns the number of occurrences written. The other three counts are read from the
    // replacer after it has run.
    result.Changed = replacer.Replace(entries, TDHostAdapter::DocumentTexts(*fApp.pacd()));
    result.Skipped = replacer.Skipped();
    result.WithoutPlace = replacer.WithoutPlace();
    result.LettersWritten = replacer.LettersWritten();
    return result;
}

void TDStoryFileHost::ReadYoInDoc(const TDContextEntries& entries) {
    if (!Adapter())
        return;
    TDStoryReplacer::ReadYoInDoc(entries, TDHostAdapter::DocumentTexts(*fApp.pacd()));
}

bool TDStoryFileHost::Modified() const {
    return fFile && fFile->Modified();
}

QString TDStoryFileHost::DefaultSaveName() const {
    return fFile ? TDStoryFile::YoFileName(fFile->SourceFileName()) : QString();
}

void TDStoryFileHost::SaveAs(const QString& fileName) const {
    if (!fFile)
        throw TDError(TDStoryApplication::NoDocumentText());
    fFile->SaveAs(fileName);
}

TDHostSyncInfo TDStoryFileHost::Sync() const {
    if (!Adapter())
        return TDHostSyncInfo();
    return Adapter()->SyncWithApplication();
}
