/*
 * Extends the Word source with what a Writer-backed adapter can do: open .docx, .doc and .odt
 * files without a window, connect with its own error text, take in notes, and save a copy. These
 * features are found at run time by casting the adapter's wa() object to TDWordFileOperations or
 * TDWordNotesOption, and only while its server runs. When a cast fails, the feature is off and the
 * plain Word behaviour stays. Both constructors take fWord from App().
 */
#include "review/writersource.h"

#include "core/error.h"
#include "hosts/word/wordfileoperations.h"
#include "hosts/word/wordmode.h"
#include "hosts/word/wordnotesoption.h"
#include "hosts/word/wordoperations.h"
#include "hosts/word/wordvarapplication.h"
#include "review/wordhost.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Returns null when no server runs or the object behind wa() has no file operations. CanSave and
// SaveAs read that null as "saving is off".
TDWordFileOperations* FileOperations(TDWordVarApplication& app) {
    if (!app.ServerIsRunning())
        return nullptr;
    return dynamic_cast<TDWordFileOperations*>(&app.wa());
}

TDWordNotesOption* NotesOption(TDWordVarApplication& app) {
    if (!app.ServerIsRunning())
        return nullptr;
    return dynamic_cast<TDWordNotesOption*>(&app.wa());
}

} // namespace

TDWriterSource::TDWriterSource() : fWord(&App()) {}

TDWriterSource::TDWriterSource(std::unique_ptr<TDWordVarApplication> app)
    : TDWordSource(std::move(app)), fWord(&App()) {}

TDWriterSource::~TDWriterSource() = default;

// Only the last suffix counts, in any letter case: "Report.DOCX" matches, "notes.docx.bak" does
// not.
bool TDWriterSource::OpensFileType(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    return ext == QLatin1String("docx") || ext == QLatin1String("doc") || ext == QLatin1String("odt");
}

std::unique_ptr<TDWriterSource> TDWriterSource::OpenDocument(const QString& fileName) {
    // The file is checked before any connection is made, so a wrong name costs no office start.
    if (!QFileInfo(fileName).isFile())
        throw TDError(QStringLiteral("Файл не найден: %1").arg(fileName));
    auto app = std::make_unique<TDWordVarApplication>(WordDocumentConnector());
    app->Connect(); // the reason, when there is no office
    auto source = std::make_unique<TDWriterSource>(std::move(app));
    source->Open(QFileInfo(fileName).absoluteFilePath(), {});
    return source;
}

QString TDWriterSource::Connect() {
    // Only a Writer host that is not yet connected is connected here. A failure is returned as
    // text, not thrown. The text joins the Word connection message (carriage returns turned into
    // line breaks), the Writer note, and the exception's message, using Message() when the
    // exception is a TDError.
    if (WordIsWriter() && !fWord->ServerIsRunning()) {
        try {
            fWord->Connect();
        } catch (const std::exception& e) {
            const auto* error = dynamic_cast<const TDError*>(&e);
            return QString::fromUtf16(kWordConnectErrorMessage)
                       .replace(QLatin1Char('\r'), QLatin1Char('\n')) +
                   QStringLiteral("\n\n") + QString::fromUtf16(kWriterConnectNote) + QStringLiteral("\n\n") +
                   (error ? error->Message() : QString::fromLocal8Bit(e.what()));
        }
    }
    return TDWordSource::Connect();
}

bool TDWriterSource::HasTablesAndNotes() const {
    return WordIsWriter() || NotesOption(*fWord) != nullptr;
}

void TDWriterSource::Analyse(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries,
                             const TDRunOptions& options, const TDDictionarySet& dicts,
                             TDRunControl& control) {
    // Notes are included exactly when options.SearchAllText is set, and this is set before the
    // base Analyse runs. Without a running server or notes support, nothing is set.
    if (TDWordNotesOption* notes = NotesOption(*fWord))
        notes->SetNotesIncluded(options.SearchAllText);
    TDWordSource::Analyse(words, groups, entries, options, dicts, control);
}

QString TDWriterSource::ConnectingText() const {
    if (!WordIsWriter() || fWord->ServerIsRunning())
        return QString();
    return QStringLiteral("Подключение к LibreOffice Writer…");
}

bool TDWriterSource::CanSave() const {
    return HasDocument() && FileOperations(*fWord) != nullptr;
}

QString TDWriterSource::DefaultSaveName() const {
    if (!HasDocument())
        return QString();
    const QFileInfo info(FileName());
    const QString suffix = info.suffix();
    // Example: "/d/report.docx" has suffix "docx", so 5 characters are chopped to give "report",
    // and the result is "/d/report (ё).docx". "a.tar.gz" keeps base "a.tar". A name with no suffix
    // gets no dot.
    const QString base = suffix.isEmpty() ? info.fileName() : info.fileName().chopped(suffix.size() + 1);
    return info.dir().filePath(base + QStringLiteral(" (ё)") + (suffix.isEmpty() ? QString() : "." + suffix));
}

QStringList TDWriterSource::SaveFilters() const {
    const QString ext = QFileInfo(FileName()).suffix().toLower();
    QStringList filters = {QStringLiteral("Документ Word (*.docx)"),
                           QStringLiteral("Документ Word 97–2003 (*.doc)"),
                           QStringLiteral("Документ ODF (*.odt)"), QStringLiteral("Документ RTF (*.rtf)")};
    // The document's own type first.
    for (qsizetype i = 0; i < filters.size(); ++i) {
        // Example: for "book.odt" the ODF filter moves to the front and the others keep their
        // order. An empty or unlisted suffix leaves the list unchanged.
        if (!ext.isEmpty() && filters[i].endsWith(QStringLiteral("(*.%1)").arg(ext))) {
            filters.move(i, 0);
            break;
        }
    }
    return filters;
}

void TDWriterSource::SaveAs(const TDSaveRequest& request) {
    const QString& fileName = request.FileName;
    TDWordFileOperations* files = FileOperations(*fWord);
    if (!files || !HasDocument())
        throw TDError(QString::fromUtf16(kNoDocumentsCaption));
    const QString opened = FileName();
    // Absolute paths are compared, so a relative name that points at the opened file is refused as
    // well.
    if (!opened.isEmpty() && QFileInfo(fileName).absoluteFilePath() == QFileInfo(opened).absoluteFilePath())
        throw TDError(QStringLiteral("Файл %1 — это открытый документ: он не перезаписывается")
                          .arg(QDir::toNativeSeparators(fileName)));
    files->SaveCopyAs(fileName);
}
