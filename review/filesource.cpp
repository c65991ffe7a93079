/*
 * File mode's source keeps a TDDocument in fDocument and works on it through its CommonFile lines.
 * The document is opened, analysed line by line, changed by a TDFileReplacer and written to a new
 * file. The same object answers the file-details, lists and opening interfaces by forwarding to
 * that document, so each answer reflects the last Open. Package documents (docx, odt, epub,
 * fb2.zip) differ in two ways: their occurrences are placed by part and paragraph, and they have
 * their own save name and filters.
 */
#include "review/filesource.h"

#include "documents/document.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/error.h"
#include "core/filetypes.h"
#include "documents/documentsaving.h"
#include "documents/filereplacer.h"
#include "plaintext/linereplacer.h"
#include "plaintext/plaintextanalyser.h"

#include <QDir>
#include <QFileInfo>

const qint64 TDFileSource::kMaxFileSize = TDDocument::kMaxFileSize;

// The document exists from construction, so the methods dereference fDocument without a null test.
TDFileSource::TDFileSource() : fDocument(std::make_unique<TDDocument>()) {}

TDFileSource::~TDFileSource() = default;

bool TDFileSource::HasDocument() const {
    return fDocument->CommonFile().Count() > 0;
}

QString TDFileSource::Caption() const {
    return fDocument->FileName().isEmpty() ? QString() : QDir::toNativeSeparators(fDocument->FileName());
}

QString TDFileSource::FileName() const {
    return fDocument->FileName();
}

int TDFileSource::StepCount() const {
    return int(fDocument->CommonFile().Count());
}

bool TDFileSource::CanOpen(const QString& fileName) const {
    return OpensFileType(fileName);
}

bool TDFileSource::OpensFileType(const QString& fileName) {
    // Either a known plain file type or a known package kind, both judged from the name, is
    // enough.
    return FileTypeOfName(fileName) != ftNone || PackageKindOfName(fileName) != TDPackageKind::None;
}

TDOccurrencePlace TDFileSource::PlaceOf(const TDContextEntry& entry) const {
    const TDPackageDocument* package = fDocument->Package();
    // Falls back to the generic place when the document is no package, when the entry has no
    // document place, or when its line lies outside the package's lines. As a result, PartOf and
    // ParagraphOf only ever see valid line indices.
    if (!package || !HasDocumentPlace(entry) || entry.Line() < 0 || entry.Line() >= package->Lines().size())
        return TDDocumentSource::PlaceOf(entry);
    return TDPartPlace{package->PartOf(entry.Line()), package->ParagraphOf(entry.Line()), entry.ChID()};
}

void TDFileSource::Open(const QString& fileName, const std::function<void(qint64, qint64)>& progress) {
    // The document is opened under the absolute path, independent of the current folder.
    fDocument->FileOpen(QFileInfo(fileName).absoluteFilePath(), progress);
}

void TDFileSource::Analyse(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries,
                           const TDRunOptions& options, const TDDictionarySet& dicts, TDRunControl& control) {
    FindAllWordsInText(fDocument->CommonFile().Lines(), words, groups, entries, options, dicts, &control);
}

QString TDFileSource::PreviousText(const TDContextEntry& entry) const {
    const QStringList& lines = fDocument->CommonFile().Lines();
    // A copy of the characters: the line itself is a view into the document's text, which a later
    // open replaces.
    if (entry.Line() >= 2 && entry.Line() - 1 < lines.size()) {
        const QString& line = lines[entry.Line() - 1];
        return QString(line.constData(), line.size());
    }
    // Any other line number, negative or past the end, gives an empty string instead of an
    // out-of-range index.
    return QString();
}

TDReplaceReport TDFileSource::Replace(TDContextEntries& entries,
                                      const std::function<void(int, int)>& progress) {
    // Counted before replacing: the visible occurrences that need a change but have no place in
    // the document. Misplaced is the replacer's skip count less these.
    int withoutPlace = 0;
    for (const TDContextEntry* e : entries) {
        if (e->Visible() && NeedsChange(*e) && !HasDocumentPlace(*e))
            ++withoutPlace;
    }
    TDFileReplacer replacer;
    replacer.OnProgress = progress;
    replacer.Replace(*fDocument, entries);
    TDReplaceReport report;
    report.Changed = replacer.Changed();
    report.LettersWritten = replacer.LettersWritten();
    report.WithoutPlace = withoutPlace;
    report.Misplaced = replacer.Skipped() - withoutPlace;
    return report;
}

void TDFileSource::ReadYoInDoc(const TDContextEntries& entries) {
    TDLineReplacer::ReadYoInDoc(fDocument->CommonFile().Lines(), entries);
}

bool TDFileSource::CanSave() const {
    // Saving needs a file name to derive the new one from, and at least one line.
    return !fDocument->FileName().isEmpty() && fDocument->CommonFile().Count() > 0;
}

QString TDFileSource::ListFileName() const {
    if (fDocument->FileName().isEmpty())
        return QString();
    return SaveFileName(fDocument->FileName(), QStringLiteral(".wtr"));
}

QString TDFileSource::DefaultSaveName() const {
    // Only packages get a suggested name, put in the document's own folder; a plain file is named
    // in file mode's save dialog.
    if (fDocument->PackageKind() == TDPackageKind::None || fDocument->FileName().isEmpty())
        return QString();
    const QFileInfo info(fDocument->FileName());
    const TDSaveName name = ::DefaultSaveName(info.fileName());
    return info.dir().filePath(name.Name + name.Ext);
}

QStringList TDFileSource::SaveFilters() const {
    // Each package kind offers the one filter of its own type; None falls through to an empty
    // list.
    switch (fDocument->PackageKind()) {
    case TDPackageKind::Docx:
        return {QStringLiteral("Документ Word (*.docx)")};
    case TDPackageKind::Odt:
        return {QStringLiteral("Документ ODF (*.odt)")};
    case TDPackageKind::Epub:
        return {QStringLiteral("Книга EPUB (*.epub)")};
    case TDPackageKind::Fb2Zip:
        return {QStringLiteral("FB2 в архиве ZIP (*.fb2.zip)")};
    case TDPackageKind::None:
        break;
    }
    return QStringList();
}

void TDFileSource::SaveAs(const TDSaveRequest& request) {
    const TDFileEncoding own = fDocument->FileEncoding();
    // With no encoding in the request the document keeps the encoding it was read in.
    const TDSavePlan plan = NewStyleSavePlan(own, request.Encoding.value_or(own), request.TypeIndex);
    // With an output device the bytes go there, and neither the target name nor the same-file
    // check applies.
    if (request.Output) {
        // Streamed: the encoded file is never held whole.
        WriteDocumentBytes(*fDocument, plan, request.Output);
        return;
    }
    // A package keeps the document's type, whatever the name typed ends in.
    const QString target =
        IsPackage() && !request.ExactName
            ? SaveFileName(request.FileName,
                           ::DefaultSaveName(QFileInfo(fDocument->FileName()).fileName()).Ext)
            : request.FileName;
    // The opened file stays as it was: the document is always written to a new file.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(fDocument->FileName()).absoluteFilePath())
        throw TDError(QStringLiteral("«%1» — это открытый документ; исправленный текст записывается в новый "
                                     "файл. Выберите другое имя.")
                          .arg(QDir::toNativeSeparators(target)));
    // target may differ from request.FileName: for a package without ExactName it carries the
    // extension of the document's default save name.
    SaveDocument(*fDocument, target, plan);
}

TDFileType TDFileSource::FileType() const {
    return fDocument->FileTypeOpened();
}

TDFileEncoding TDFileSource::FileEncoding() const {
    return fDocument->FileEncoding();
}

// SaveAs uses this test to keep a package's own extension.
bool TDFileSource::IsPackage() const {
    return fDocument->PackageKind() != TDPackageKind::None;
}

QString TDFileSource::LastFolderOpened() const {
    return fDocument->LastFolderOpened();
}

QString TDFileSource::Note() const {
    return fDocument->Note();
}

const QStringList& TDFileSource::Lines() const {
    // These are the lines Analyse and ReadYoInDoc work on, so an entry's line indexes into them.
    return fDocument->CommonFile().Lines();
}
