#include "cli/clicommon.h"

#include "hosts/idml/storyfilehost.h"
#include "review/filesource.h"
#include "review/storysource.h"
#include "review/writersource.h"

#include "core/dictionaryset.h"
#include "core/error.h"
#include "core/textfile.h"
#include "documents/document.h"
#include "documents/filetypes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>

#include <cstdio>

void PrintErr(const QString& s) {
    const QByteArray b = s.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
    std::fputc('\n', stderr);
}

QString DecodePlainText(const QByteArray& bytes) {
    return DecodeUtf8OrWindows1251(bytes);
}

QByteArray ReadInput(const QString& name) {
    QFile f;
    if (name == QLatin1String("-")) {
        if (!f.open(stdin, QIODevice::ReadOnly))
            throw TDError(QStringLiteral("Не удаётся прочитать стандартный ввод"));
    } else {
        f.setFileName(name);
        if (!QFileInfo(name).isFile())
            throw TDError(QStringLiteral("Файл не найден: %1").arg(name));
        if (!f.open(QIODevice::ReadOnly))
            throw TDError(QStringLiteral("Не удаётся прочитать файл %1: %2").arg(name, f.errorString()));
    }
    return f.readAll();
}

void PrintOut(const QString& s) {
    const QByteArray b = s.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
}

void LoadDictionariesFrom(QString folder) {
    if (folder.isEmpty())
        folder = DictionaryFolder(QCoreApplication::applicationDirPath());
    GlobalDictionaries().LoadDictionaries(folder, {}, [](const QString& message) { PrintErr(message); });
}

void LoadDocument(const QString& name, TDDocument& document) {
    if (name == QLatin1String("-")) {
        document.LoadBytes(ReadInput(name), ftTXT, QStringLiteral("стандартный ввод"));
    } else {
        const TDFileType type = FileTypeOfName(name);
        document.FileOpenAs(name, type == ftNone ? ftTXT : type);
    }
    if (!document.Note().isEmpty())
        PrintErr(QStringLiteral("tarv-cli: ") + document.Note());
}

std::unique_ptr<TDDocumentSource> LoadSource(const QString& name) {
    // Word and ODF documents open in LibreOffice Writer, which writes their letters itself.
    if (name != QLatin1String("-") && TDWriterSource::OpensFileType(name))
        return TDWriterSource::OpenDocument(name);
    const TDOleServer host = name == QLatin1String("-") ? osNone : TDStoryFileHost::ServerOf(name);
    if (host != osNone) {
        if (!QFileInfo(name).isFile())
            throw TDError(QStringLiteral("Файл не найден: %1").arg(name));
        auto source = std::make_unique<TDStorySource>(host);
        source->Open(name, {});
        return source;
    }
    auto source = std::make_unique<TDFileSource>();
    LoadDocument(name, *source->Document());
    return source;
}
