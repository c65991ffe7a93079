/*
 * Maps a document mode to the source that serves it, picks and opens a source for a named file,
 * and supplies the captions, names, hints and messages shown for each mode. For a file,
 * OpensInOffice is consulted first, then the story-file hosts, and what is left goes to the file
 * source, with "-" meaning standard input. CannotOpenMessage relies on SourceKindOfFile and
 * SourceKindName to tell the user which mode would read a refused file.
 */
#include "review/sourcefactory.h"

#include "hosts/idml/storyfilehost.h"
#include "review/filesource.h"
#include "review/storysource.h"
#include "review/wordhost.h"
#include "review/wordsource.h"
#include "review/writersource.h"

#include "core/error.h"
#include "core/filetypes.h"
#include "documents/document.h"
#include "documents/packagedocument.h"

#include <QDir>
#include <QFileInfo>

#include <new>

// The Word mode gets the Writer source, and both story modes get a story source that keeps its
// kind. osNone, like any value the switch does not name, falls through to the file source.
std::unique_ptr<TDDocumentSource> CreateDocumentSource(TDOleServer kind) {
    switch (kind) {
    case osWord:
        return std::make_unique<TDWriterSource>();
    case osInDesign:
    case osInCopy:
        return std::make_unique<TDStorySource>(kind);
    case osNone:
        break;
    }
    return std::make_unique<TDFileSource>();
}

bool OpensInOffice(const QString& name, bool throughOffice) {
    // A binary Word document (.doc) opens in LibreOffice Writer, which writes its letters itself; so do
    // .docx and .odt when the office is asked for. Otherwise they are read as packages, like .epub.
    const bool binaryWord = QFileInfo(name).suffix().toLower() == QLatin1String("doc");
    // "-" is standard input, so it never goes to the office. A .doc goes there whatever
    // throughOffice says; for example, "a.docx" with throughOffice false gives false and is then
    // read as a package.
    return name != QLatin1String("-") && TDWriterSource::OpensFileType(name) && (binaryWord || throughOffice);
}

// The checks run in a fixed order: office first, then the story host, then the plain file source.
std::unique_ptr<TDDocumentSource> OpenSourceOfFile(const QString& name, bool throughOffice,
                                                   const std::function<QByteArray()>& standardInput) {
    if (OpensInOffice(name, throughOffice))
        return TDWriterSource::OpenDocument(name);
    // Standard input has no name to look a host up by, so it skips the story hosts.
    const TDOleServer host = name == QLatin1String("-") ? osNone : TDStoryFileHost::ServerOf(name);
    if (host != osNone) {
        // Testing isFile first means a missing path or a directory gets this message before the
        // story source tries to open it.
        if (!QFileInfo(name).isFile())
            throw TDError(QStringLiteral("Файл не найден: %1").arg(name));
        auto source = std::make_unique<TDStorySource>(host);
        source->Open(name, {});
        return source;
    }
    auto source = std::make_unique<TDFileSource>();
    TDDocument& document = source->Document();
    const QString shown =
        name == QLatin1String("-") ? QStringLiteral("стандартный ввод") : QDir::toNativeSeparators(name);
    try {
        if (name == QLatin1String("-")) {
            // Standard input is read whole through the callback and always loaded as plain text,
            // named by the shown text.
            document.LoadBytes(standardInput(), ftTXT, shown);
        } else if (PackageKindOfName(name) != TDPackageKind::None) {
            // A package is opened without a forced type.
            document.FileOpen(name);
        } else {
            const TDFileType type = FileTypeOfName(name);
            // A name with no known file type is read as plain text.
            document.FileOpenAs(name, type == ftNone ? ftTXT : type);
        }
    } catch (const std::bad_alloc&) {
        throw TDError(
            QStringLiteral("Не хватает памяти, чтобы открыть «%1». Разделите текст на части.").arg(shown));
    }
    return source;
}

bool DocumentSourceAvailable(TDOleServer kind) {
    switch (kind) {
    case osNone:
        return true;
    case osWord:
        return WordHostReachable();
    case osInDesign:
    case osInCopy:
        // Their documents are IDML packages and ICML files that the program reads itself.
        return true;
    }
    // Reached only for a value the switch does not name.
    return false;
}

bool DocumentSourceRunning(TDOleServer kind) {
    // Only the Word mode has a host that can be running already.
    return kind == osWord && WordHostRunning();
}

// The '&' in each caption marks the accelerator letter of the start window's choice.
QString SourceChoiceCaption(TDOleServer kind) {
    switch (kind) {
    case osWord:
        // What answers for Word here: LibreOffice Writer, or the simulated Word.
        return WordIsWriter() ? QStringLiteral("LibreOffice &Writer (вместо MS Word)")
                              : WordHostName().replace(QStringLiteral("Word"), QStringLiteral("&Word"));
    case osInDesign:
        return QStringLiteral("Adobe &InDesign");
    case osInCopy:
        return QStringLiteral("Adobe In&Copy");
    case osNone:
        break;
    }
    // The file mode's caption is two lines, the second holding only an ellipsis.
    return QStringLiteral("*.fb2,  *.rtf,  *.txt\n...");
}

QString SourceKindName(TDOleServer kind) {
    switch (kind) {
    case osWord:
        return WordIsWriter() ? QStringLiteral("LibreOffice Writer (вместо MS Word)") : WordHostName();
    case osInDesign:
        return QStringLiteral("Adobe InDesign");
    case osInCopy:
        return QStringLiteral("Adobe InCopy");
    case osNone:
        break;
    }
    return QStringLiteral("*.fb2,  *.rtf,  *.txt ...");
}

QString SourceKindHint(TDOleServer kind) {
    switch (kind) {
    case osWord:
        // The hint says which Word host answers: Writer, the reachable simulator, or neither.
        if (WordIsWriter())
            return QStringLiteral(
                "документы .docx, .doc, .odt, .rtf: их открывает и правит LibreOffice Writer");
        if (WordHostReachable())
            return QStringLiteral("имитация MS Word с документами из TARV_WORD_SIMULATOR");
        return QStringLiteral("недоступно: нужен LibreOffice Writer (пакет libreoffice-writer-nogui)");
    case osInDesign:
        return QStringLiteral("вёрстка InDesign, файлы IDML (*.idml): программа читает их сама");
    case osInCopy:
        return QStringLiteral("материалы InCopy, файлы ICML (*.icml): программа читает их сама");
    case osNone:
        break;
    }
    return QStringLiteral("FB2, HTML, XML, TXT, RTF, DOCX, ODT, EPUB, FB2.ZIP: программа читает их сама");
}

// A name that several sources accept is given to file mode first, then to a story host, then to
// Word; nullopt means no mode reads it.
std::optional<TDOleServer> SourceKindOfFile(const QString& fileName) {
    if (TDFileSource::OpensFileType(fileName))
        return osNone;
    if (const TDOleServer story = TDStoryFileHost::ServerOf(fileName); story != osNone)
        return story;
    if (TDWriterSource::OpensFileType(fileName))
        return osWord;
    return std::nullopt;
}

namespace {

// What a file of a mode is, for the messages.
QString FileKindText(TDOleServer kind) {
    switch (kind) {
    case osWord:
        return QStringLiteral("документ Word или OpenDocument");
    case osInDesign:
        return QStringLiteral("вёрстка InDesign (IDML)");
    case osInCopy:
        return QStringLiteral("материал InCopy (ICML)");
    case osNone:
        break;
    }
    return QStringLiteral("текстовый документ");
}

} // namespace

QString CannotOpenMessage(TDOleServer kind, const QString& fileName) {
    const std::optional<TDOleServer> reader = SourceKindOfFile(fileName);
    // Returning the generic text when the reader is the current mode keeps the message from
    // telling the user to switch to the mode they are already in.
    if (!reader || *reader == kind)
        return QStringLiteral("Неизвестный тип файла");
    const QString name = QFileInfo(fileName).fileName();
    // A Word or OpenDocument file refused while Writer is absent gets a message naming the missing
    // package instead of advice to restart in the Word mode.
    if (*reader == osWord && !DocumentSourceAvailable(osWord))
        return QStringLiteral("Файл «%1» — %2. Такие документы открывает режим «MS Word» через LibreOffice "
                              "Writer, а он здесь не установлен (пакет libreoffice-writer-nogui).")
            .arg(name, FileKindText(*reader));
    // For example, "x.idml" refused in file mode names the file, its kind as an InDesign layout,
    // the current mode and the InDesign mode that would open it.
    return QStringLiteral("Файл «%1» — %2; в режиме «%3» он не открывается.\n\n"
                          "Его открывает режим «%4». Режим выбирается при запуске программы и действует "
                          "до выхода из неё: запустите программу снова и выберите «%4» в начальном окне "
                          "(если назвать файл при запуске, этот режим будет выбран сам).")
        .arg(name, FileKindText(*reader), SourceKindName(kind), SourceKindName(*reader));
}

QString NoDocumentMessage(TDOleServer kind) {
    // The same closing sentence, naming the open command and drag-and-drop, ends each mode's
    // message.
    const QString how = QStringLiteral("командой «Файл → Открыть» (Ctrl+O) или перетащите файл в окно.");
    switch (kind) {
    case osWord:
        return QStringLiteral("В %1 нет открытого документа. Откройте документ (.docx, .doc, .odt, .rtf) ")
                   .arg(WordHostName()) +
               how;
    case osInDesign:
        return QStringLiteral("Нет открытого документа. Откройте вёрстку InDesign (*.idml) ") + how;
    case osInCopy:
        return QStringLiteral("Нет открытого документа. Откройте материал InCopy (*.icml) ") + how;
    case osNone:
        break;
    }
    return QStringLiteral("Нет открытого документа. Откройте файл FB2, HTML, XML, TXT или RTF ") + how;
}
