#pragma once

#include "review/documentsource.h"
#include "review/filedetails.h"
#include "review/sourcelists.h"
#include "review/sourceopening.h"

#include <memory>

class TDDocument;

// File mode: a document that the program reads, changes in memory and writes to a new file itself
// (FB2, HTML, XML, TXT, RTF; office documents and e-books: .docx, .odt, .epub, .fb2.zip).
class TDFileSource : public TDDocumentSource,
                     public TDFileDetails,
                     public TDSourceLists,
                     public TDSourceOpening {
public:
    // The largest file that file mode reads.
    static const qint64 kMaxFileSize;

    TDFileSource();
    ~TDFileSource() override;

    TDOleServer Kind() const override { return osNone; }
    bool HasDocument() const override;
    QString Caption() const override;
    QString FileName() const override;
    int StepCount() const override;
    TDSourceLists* Lists() override { return this; }
    TDSourceOpening* Opening() override { return this; }
    // Files of the known types.
    QStringList OpenFilters() const override {
        return {
            QStringLiteral("Все поддерживаемые (*.fb2 *.htm *.html *.xml *.txt *.rtf *.docx *.docm *.dotx "
                           "*.dotm *.odt *.epub *.fb2.zip)"),
            QStringLiteral("fb2 файл (*.fb2)"),
            QStringLiteral("html файл (*.htm *.html)"),
            QStringLiteral("XML файл (*.xml)"),
            QStringLiteral("TXT файл (*.txt)"),
            QStringLiteral("RTF файл (*.rtf)"),
            QStringLiteral("Документ Word (*.docx *.docm *.dotx *.dotm)"),
            QStringLiteral("Документ ODF (*.odt)"),
            QStringLiteral("Книга EPUB (*.epub)"),
            QStringLiteral("FB2 в архиве ZIP (*.fb2.zip)"),
            QStringLiteral("все файлы (*)")};
    }
    bool CanOpen(const QString& fileName) const override;
    // Whether file mode reads files of this name (by their extension).
    static bool OpensFileType(const QString& fileName);
    void Open(const QString& fileName, const std::function<void(qint64, qint64)>& progress) override;
    void Analyse(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries,
                 const TDRunOptions& options, const TDDictionarySet& dicts, TDRunControl& control) override;
    // A paragraph of a package is placed by its part and its number there.
    TDOccurrencePlace PlaceOf(const TDContextEntry& entry) const override;
    // The line before the occurrence's line.
    QString PreviousText(const TDContextEntry& entry) const override;
    TDReplaceReport Replace(TDContextEntries& entries,
                            const std::function<void(int, int)>& progress) override;
    void ReadYoInDoc(const TDContextEntries& entries) override;
    bool CanSave() const override;
    // A package (docx, odt, epub, fb2.zip) is saved as a package of its own type, «Name (ё).ext» beside
    // it; the other files through the save dialog of file mode, in the encoding and with the XML
    // declaration the request asks for.
    QString DefaultSaveName() const override;
    QStringList SaveFilters() const override;
    void SaveAs(const TDSaveRequest& request) override;
    const TDFileDetails* FileDetails() const override { return this; }
    // The document itself (loading it in other ways, tests).
    TDDocument& Document() { return *fDocument; }

    TDFileType FileType() const override;
    TDFileEncoding FileEncoding() const override;
    bool IsPackage() const override;
    QString LastFolderOpened() const override;
    QString Note() const override;
    const QStringList& Lines() const override;
    // Beside the document, under its name with ".wtr".
    QString ListFileName() const override;

private:
    std::unique_ptr<TDDocument> fDocument;
};
