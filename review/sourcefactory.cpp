#include "review/sourcefactory.h"

#include "hosts/idml/storyfilehost.h"
#include "review/filesource.h"
#include "review/storysource.h"
#include "review/wordhost.h"
#include "review/wordsource.h"
#include "review/writersource.h"

#include <QFileInfo>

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
    return false;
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
    if (!reader || *reader == kind)
        return QStringLiteral("Неизвестный тип файла");
    const QString name = QFileInfo(fileName).fileName();
    if (*reader == osWord && !DocumentSourceAvailable(osWord))
        return QStringLiteral("Файл «%1» — %2. Такие документы открывает режим «MS Word» через LibreOffice "
                              "Writer, а он здесь не установлен (пакет libreoffice-writer-nogui).")
            .arg(name, FileKindText(*reader));
    return QStringLiteral("Файл «%1» — %2; в режиме «%3» он не открывается.\n\n"
                          "Его открывает режим «%4». Режим выбирается при запуске программы и действует "
                          "до выхода из неё: запустите программу снова и выберите «%4» в начальном окне "
                          "(если назвать файл при запуске, этот режим будет выбран сам).")
        .arg(name, FileKindText(*reader), SourceKindName(kind), SourceKindName(*reader));
}

QString NoDocumentMessage(TDOleServer kind) {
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
