#include "hosts/idml/storyfilehost.h"

#include "core/error.h"
#include "hosts/icapplication.h"
#include "hosts/idapplication.h"
#include "hosts/storyreplacer.h"

TDStoryFileHost::TDStoryFileHost(const TDDictionarySet& dicts) : fDicts(dicts) {}

TDStoryFileHost::~TDStoryFileHost() = default;

TDOleServer TDStoryFileHost::ServerOf(const QString& fileName) {
    TDStoryFile::Kind kind;
    if (!TDStoryFile::KindOfName(fileName, kind))
        return osNone;
    return kind == TDStoryFile::Kind::Idml ? osInDesign : osInCopy;
}

void TDStoryFileHost::Open(const QString& fileName, const TDStoryFile::Limits& limits) {
    std::shared_ptr<TDStoryFile> file = TDStoryFile::Open(fileName, limits);
    Close();
    fFile = file;
    fApp.AddDocument(fFile);
    if (fFile->FileKind() == TDStoryFile::Kind::Idml)
        fAdapter = std::make_unique<TIDApplication>(fApp, fDicts);
    else
        fAdapter = std::make_unique<TICApplication>(fApp, fDicts);
}

void TDStoryFileHost::Close() {
    fAdapter.reset();
    fCollected = false;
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

TDStoryFileHost::Totals TDStoryFileHost::CollectStories(bool activeStoryOnly) {
    if (!fAdapter)
        throw TDError(TDStoryApplication::NoDocumentText());
    Totals totals;
    fAdapter->CollectStories(activeStoryOnly, totals.Paragraphs, totals.Words);
    fCollected = true;
    return totals;
}

int TDStoryFileHost::Analyse(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries,
                             bool searchWithYo, int searchOneTwo, bool allRules,
                             const TDHostRunHooks& hooks) {
    if (!fAdapter)
        throw TDError(TDStoryApplication::NoDocumentText());
    if (!fCollected)
        CollectStories(false);
    if (auto* id = dynamic_cast<TIDApplication*>(fAdapter.get()))
        return id->FindAllWordsEx(words, groups, entries, searchWithYo, searchOneTwo, id->Stories(), allRules,
                                  hooks);
    auto* ic = static_cast<TICApplication*>(fAdapter.get());
    return ic->FindAllWordsEx(words, entries, searchWithYo, searchOneTwo, ic->Stories(), allRules, hooks);
}

TDStoryFileHost::ReplaceResult TDStoryFileHost::WriteLetters(const TDContextEntries& entries,
                                                             const std::function<void(int, int)>& progress) {
    if (!fAdapter)
        throw TDError(TDStoryApplication::NoDocumentText());
    TDStoryReplacer replacer;
    replacer.OnProgress = progress;
    ReplaceResult result;
    result.Changed = replacer.Replace(entries, fAdapter->Stories());
    result.Skipped = replacer.Skipped();
    return result;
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
    if (!fAdapter)
        return TDHostSyncInfo();
    return fAdapter->SyncWithApplication();
}
