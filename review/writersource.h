#pragma once

#include "review/wordsource.h"

#include <memory>

// Word mode where LibreOffice Writer stands in for Word: the Word source, and what Writer adds to it.
// "Сохранить как..." writes a copy of the active document through the office («Name (ё).ext», in the
// document's own format, never over the opened file), since an office without a window gives the user
// no other way to keep the result; a failed connection says that LibreOffice Writer is what the program
// connects to. With the simulated Word it is the plain Word source.
class TDWriterSource : public TDWordSource {
public:
    // A source over the Word that the environment offers (the window).
    TDWriterSource();
    // A source over an adapter made elsewhere.
    explicit TDWriterSource(std::unique_ptr<TDWordVarApplication> app);
    ~TDWriterSource() override;

    // The file types the command line opens through Writer: .docx, .doc and .odt.
    static bool OpensFileType(const QString& fileName);
    // Opens fileName in a Writer without windows (the program's office on its pipe, the user's running
    // office, or one started for this source and stopped with it); the document is closed, unsaved, when
    // the source goes. Throws TDError with the reason.
    static std::unique_ptr<TDWriterSource> OpenDocument(const QString& fileName);

    QString Connect() override;
    // Writer keeps footnotes and endnotes apart from the main text; tables are part of it.
    bool HasTablesAndNotes() const override;
    // The Word run, with Writer's footnotes and endnotes taken in when options.SearchAllText says so.
    void Analyse(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries,
                 const TDRunOptions& options, const TDDictionarySet& dicts, TDRunControl& control) override;
    // "Подключение к LibreOffice Writer…" while no office answers yet (starting one takes seconds).
    QString ConnectingText() const override;
    bool CanSave() const override;
    QString DefaultSaveName() const override;
    QStringList SaveFilters() const override;
    void SaveAs(const TDSaveRequest& request) override;

private:
    TDWordVarApplication* fWord = nullptr;
};
