#pragma once

#include "review/documentsource.h"
#include "review/sourcehost.h"
#include "review/sourcelists.h"
#include "review/sourceopening.h"
#include "review/sourcestories.h"

#include <memory>

class TDStoryFileHost;

// InDesign and InCopy modes: the stories of an IDML package (InDesign) or an ICML file (InCopy),
// analysed by the host adapters over the document model, changed letter by letter through the stories'
// characters and saved as a new file.
class TDStorySource : public TDDocumentSource,
                      public TDSourceStories,
                      public TDSourceLists,
                      public TDSourceHost,
                      public TDSourceOpening {
public:
    // A source of the given mode (osInDesign or osInCopy).
    explicit TDStorySource(TDOleServer kind);
    ~TDStorySource() override;

    TDStoryFileHost& FileHost() { return *fHost; }

    TDOleServer Kind() const override { return fKind; }
    bool HasDocument() const override;
    QString Caption() const override;
    QString FileName() const override;
    int StepCount() const override;
    const TDSourceStories* Stories() const override { return this; }
    TDSourceHost* Host() override { return this; }
    bool HasTablesAndNotes() const override { return true; }
    // A document read from a file has no selection: the window chooses the current story.
    QStringList StoryChoices() const override;
    QString AllStoriesCaption() const override;
    TDSourceLists* Lists() override { return this; }
    TDSourceOpening* Opening() override { return this; }
    // .idml in InDesign mode, .icml in InCopy mode.
    QStringList OpenFilters() const override { return SaveFilters(); }
    bool CanOpen(const QString& fileName) const override;
    void Open(const QString& fileName, const std::function<void(qint64, qint64)>& progress) override;
    // The current story (the one chosen in options.ActiveStory, else the host's selection) or all
    // stories, with the text of their tables and footnotes when options.SearchAllText says so. A host
    // error (nothing selected) is thrown with the text the window shows.
    void Analyse(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries,
                 const TDRunOptions& options, const TDDictionarySet& dicts, TDRunControl& control) override;
    TDReplaceReport Replace(TDContextEntries& entries,
                            const std::function<void(int, int)>& progress) override;
    void ReadYoInDoc(const TDContextEntries& entries) override;
    bool CanSave() const override;
    QString DefaultSaveName() const override;
    QStringList SaveFilters() const override;
    void SaveAs(const TDSaveRequest& request) override;
    QString ListFileName() const override;

private:
    TDOleServer fKind;
    std::unique_ptr<TDStoryFileHost> fHost;
};
