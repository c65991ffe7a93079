#include "review/filesource.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "documents/documentsaving.h"
#include "documents/filereplacer.h"
#include "documents/filetypes.h"
#include "plaintext/linereplacer.h"
#include "plaintext/plaintextanalyser.h"

#include <QDir>
#include <QFileInfo>

bool TDFileSource::HasDocument() const {
    return fDocument.CommonFile().Count() > 0;
}

QString TDFileSource::Caption() const {
    return fDocument.FileName().isEmpty() ? QString() : QDir::toNativeSeparators(fDocument.FileName());
}

QString TDFileSource::FileName() const {
    return fDocument.FileName();
}

int TDFileSource::StepCount() const {
    return int(fDocument.CommonFile().Count());
}

bool TDFileSource::CanOpen(const QString& fileName) const {
    return OpensFileType(fileName);
}

bool TDFileSource::OpensFileType(const QString& fileName) {
    return FileTypeOfName(fileName) != ftNone;
}

void TDFileSource::Open(const QString& fileName, const std::function<void(qint64, qint64)>& progress) {
    fDocument.FileOpen(QFileInfo(fileName).absoluteFilePath(), progress);
}

void TDFileSource::Analyse(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries,
                           const TDRunOptions& options, const TDDictionarySet& dicts, TDRunControl& control) {
    FindAllWordsInText(fDocument.CommonFile().Lines(), words, groups, entries, options, dicts, &control);
}

QString TDFileSource::PreviousText(const TDContextEntry& entry) const {
    const QStringList& lines = fDocument.CommonFile().Lines();
    // A copy of the characters: the line itself is a view into the document's text, which a later
    // open replaces.
    if (entry.Line() >= 2 && entry.Line() - 1 < lines.size()) {
        const QString& line = lines[entry.Line() - 1];
        return QString(line.constData(), line.size());
    }
    return QString();
}

TDReplaceReport TDFileSource::Replace(TDContextEntries& entries,
                                      const std::function<void(int, int)>& progress) {
    int withoutPlace = 0;
    for (const TDContextEntry* e : entries) {
        if (e->Visible() && NeedsChange(*e) && !HasDocumentPlace(*e))
            ++withoutPlace;
    }
    TDFileReplacer replacer;
    replacer.OnProgress = progress;
    replacer.Replace(fDocument, entries);
    TDReplaceReport report;
    report.Changed = replacer.Changed();
    report.LettersWritten = replacer.LettersWritten();
    report.WithoutPlace = withoutPlace;
    report.Misplaced = replacer.Skipped() - withoutPlace;
    return report;
}

void TDFileSource::ReadYoInDoc(const TDContextEntries& entries) {
    TDLineReplacer::ReadYoInDoc(fDocument.CommonFile().Lines(), entries);
}

bool TDFileSource::CanSave() const {
    return !fDocument.FileName().isEmpty() && fDocument.CommonFile().Count() > 0;
}

QString TDFileSource::ListFileName() const {
    if (fDocument.FileName().isEmpty())
        return QString();
    return SaveFileName(fDocument.FileName(), QStringLiteral(".wtr"));
}
