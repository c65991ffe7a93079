#pragma once

#include "review/documentsource.h"
#include "review/sourcefindagain.h"
#include "review/sourcehost.h"
#include "review/sourcelists.h"
#include "review/sourceopening.h"
#include "review/sourcepages.h"
#include "review/sourceshowinhost.h"

#include <memory>

class TDWordVarApplication;

// Word mode: the active document of Word, analysed and changed through the Word adapter. Word does not
// run on this platform; the connector decides what stands in for it (see review/wordhost.h).
class TDWordSource : public TDDocumentSource,
                     public TDSourcePages,
                     public TDSourceFindAgain,
                     public TDSourceShowInHost,
                     public TDSourceLists,
                     public TDSourceHost,
                     public TDSourceOpening {
public:
    // A source over the Word that the environment offers.
    TDWordSource();
    // A source over an adapter made elsewhere (tests).
    explicit TDWordSource(std::unique_ptr<TDWordVarApplication> app);
    ~TDWordSource() override;

    TDWordVarApplication& App() { return *fApp; }

    TDOleServer Kind() const override { return osWord; }
    QString Connect() override;
    // What answers for Word here (LibreOffice Writer, the simulated Word).
    QString HostName() const override;
    TDSourcePages* Pages() override { return this; }
    TDSourceFindAgain* FindAgain() override { return this; }
    TDSourceShowInHost* ShowInHost() override { return this; }
    int PageCurrent() override;
    int PagesTotal() override;
    bool HasDocument() const override;
    // The active document's file name, or "нет открытых документов".
    QString Caption() const override;
    QString FileName() const override;
    // Four passes over every page.
    int StepCount() const override;
    TDSourceLists* Lists() override { return this; }
    TDSourceHost* Host() override { return this; }
    bool ReplacesWithoutPlace() const override { return true; }
    TDSourceOpening* Opening() override { return this; }
    // Any existing file but the InDesign and InCopy files: Word decides whether it can open it.
    QStringList OpenFilters() const override {
        return {QStringLiteral("Документы (*.docx *.doc *.odt *.rtf *.txt)"),
                QStringLiteral("все файлы (*)")};
    }
    bool CanOpen(const QString& fileName) const override;
    void Open(const QString& fileName, const std::function<void(qint64, qint64)>& progress) override;
    void Analyse(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries,
                 const TDRunOptions& options, const TDDictionarySet& dicts, TDRunControl& control) override;
    // Word's selection goes to the occurrence and its window scrolls.
    void ShowOccurrence(const TDContextEntry& entry) override;
    void ReadYoInDoc(const TDContextEntries& entries) override;
    TDReplaceReport Replace(TDContextEntries& entries,
                            const std::function<void(int, int)>& progress) override;
    bool FindText(const QString& text) override;
    void Synchronise() override;
    // Beside the active document, under its name with ".wtr".
    QString ListFileName() const override;

private:
    bool Connected() const;
    // The host went away (closed or crashed): the connection is dropped, and the next command that needs
    // the document connects anew and opens it again (Recover).
    void Lose();
    // After a lost host: connects again, opens the document again from its file and, given the review's
    // occurrences, reads from it what it holds at their places (what was written in the lost host is
    // gone with it). Throws TDError, and then the host counts as lost still.
    void Recover(const TDContextEntries* entries);
    // Runs a call into the host; a lost host is noted (Lose) and its error gets what to do next.
    template <class F> auto Guarded(F&& call, const QString& next);

    std::unique_ptr<TDWordVarApplication> fApp;
    QString fFileNameOpened;
    int fDocumentsCount = 0;
    bool fLost = false;
};
