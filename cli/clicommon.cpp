#include "cli/clicommon.h"

#include "cli/fileoutput.h"
#include "core/letters.h"

#include "review/filedetails.h"
#include "review/filesource.h"
#include "review/sourcefactory.h"

#include "core/dictionaryset.h"
#include "core/error.h"
#include "core/fileerror.h"
#include "core/textencoding.h"
#include "core/yosearchrec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include <sys/stat.h>

void PrintErr(const QString& s) {
    const QByteArray b = s.toUtf8();
    if (TDFileOutput* output = TDFileOutput::Current()) {
        output->Err += b + '\n';
        return;
    }
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
    std::fputc('\n', stderr);
}

QString DecodePlainText(const QByteArray& bytes, const QString& name) {
    return DecodeText(bytes, name == QLatin1String("-") ? QStringLiteral("стандартный ввод") : name);
}

QByteArray ReadInput(const QString& name) {
    const bool fromStdin = name == QLatin1String("-");
    const QString shown = fromStdin ? QStringLiteral("стандартный ввод") : QDir::toNativeSeparators(name);
    const QString tooLarge =
        QStringLiteral("«%1» слишком велик: больше %2 МБ. Разделите текст на части.").arg(shown);
    QFile f;
    if (fromStdin) {
        if (!f.open(stdin, QIODevice::ReadOnly))
            throw TDError(QStringLiteral("Не удаётся прочитать стандартный ввод"));
    } else {
        const QFileInfo info(name);
        if (info.isDir())
            throw TDError(QStringLiteral("«%1» — это папка, а не файл.").arg(shown));
        if (!info.exists())
            throw TDError(QStringLiteral("Файл не найден: %1").arg(shown));
        if (info.size() > TDFileSource::kMaxFileSize)
            throw TDError(tooLarge.arg(TDFileSource::kMaxFileSize >> 20));
        f.setFileName(name);
        if (!f.open(QIODevice::ReadOnly))
            throw TDError(QStringLiteral("Не удаётся прочитать файл %1: %2").arg(shown, f.errorString()));
    }
    // Read in pieces, so that a stream without end stops at the limit instead of exhausting memory.
    QByteArray bytes;
    for (;;) {
        errno = 0;
        const QByteArray chunk = f.read(qint64(8) << 20);
        if (chunk.isEmpty())
            break;
        bytes.append(chunk);
        if (bytes.size() > TDFileSource::kMaxFileSize)
            throw TDError(tooLarge.arg(TDFileSource::kMaxFileSize >> 20));
    }
    if (f.error() != QFileDevice::NoError)
        throw TDError(QStringLiteral("Не удаётся прочитать %1: %2").arg(shown, FileErrorText(f, errno)));
    return bytes;
}

void WriteOut(QByteArrayView bytes) {
    if (bytes.isEmpty()) // an empty view may have no data at all, which fwrite must not be given
        return;
    if (TDFileOutput* output = TDFileOutput::Current()) {
        output->Out += bytes;
        return;
    }
    errno = 0;
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    if (std::ferror(stdout)) {
        const int error = errno;
        throw TDError(
            QStringLiteral("Не удаётся записать стандартный вывод: %1")
                .arg(error ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("ошибка записи")));
    }
}

void RefuseOutputThatIsStdin(const QString& output) {
    struct stat in;
    struct stat out;
    if (fstat(0, &in) != 0 || !S_ISREG(in.st_mode))
        return;
    if (stat(QFile::encodeName(output).constData(), &out) != 0)
        return;
    if (in.st_dev == out.st_dev && in.st_ino == out.st_ino)
        throw TDError(QStringLiteral("Файл результата %1 — тот же файл, что стандартный ввод: документ не "
                                     "перезаписывается, укажите другое имя в -o")
                          .arg(QDir::toNativeSeparators(output)));
}

void RefuseOutputOverInput(const QString& output, const QString& input) {
    if (output == QLatin1String("-") || input == QLatin1String("-"))
        return;
    const QFileInfo out(output);
    const QFileInfo in(input);
    const bool same = QDir::cleanPath(out.absoluteFilePath()) == QDir::cleanPath(in.absoluteFilePath()) ||
                      (out.exists() && in.exists() && out.canonicalFilePath() == in.canonicalFilePath());
    if (same)
        throw TDError(QStringLiteral("Файл %1 — это файл, который команда читает: он не перезаписывается, "
                                     "укажите другое имя")
                          .arg(QDir::toNativeSeparators(output)));
}

void PrintOut(const QString& s) {
    const QByteArray b = s.toUtf8();
    if (TDFileOutput* output = TDFileOutput::Current()) {
        output->Out += b;
        return;
    }
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
}

void LoadDictionariesFrom(QString folder) {
    if (!folder.isEmpty()) {
        // A folder named on the command line must hold the dictionaries: without the main one almost
        // nothing would be found, and a copy with next to nothing changed would look like success.
        const QString main = QDir(folder).filePath(QString::fromUtf8(kUnambiguousFileName));
        if (!QFileInfo(folder).isDir())
            throw TDError(
                QStringLiteral("Папка словарей %1 не найдена").arg(QDir::toNativeSeparators(folder)));
        if (!QFileInfo(main).isFile())
            throw TDError(
                QStringLiteral("В папке словарей %1 нет основного словаря %2")
                    .arg(QDir::toNativeSeparators(folder), QString::fromUtf8(kUnambiguousFileName)));
    } else {
        folder = DictionaryFolder(QCoreApplication::applicationDirPath());
    }
    TDDictionarySet& dicts = GlobalDictionaries();
    // A rule skipped for one occurrence (its search gave up) is reported and the run goes on.
    dicts.ContextRegs.SetOnWarning(
        [](const QString& message) { PrintErr(QStringLiteral("tarv-cli: ") + message); });
    // A dictionary image that could not be used (stale or damaged) is said once; the run goes on.
    dicts.SetOnImageMessage([](const QString& message) { PrintErr(QStringLiteral("tarv-cli: ") + message); });
    // So is a missing morphological image: the words are decided without grammatical agreement.
    dicts.SetOnMorphMessage([](const QString& message) { PrintErr(QStringLiteral("tarv-cli: ") + message); });
    dicts.LoadDictionaries(folder, {}, [](const QString& message) { PrintErr(message); });
}

qsizetype MaxOccurrences() {
    bool ok = false;
    const qsizetype fromEnvironment = qEnvironmentVariable("TARV_CLI_MAX_OCCURRENCES").toLongLong(&ok);
    return ok && fromEnvironment > 0 ? fromEnvironment : kMaxOccurrences;
}

namespace {

// The letters «е» and «ё» of lines, both cases: no fewer than the candidate words, which hold one
// each at least; a bound that needs no dictionary.
qsizetype CountELetters(const QStringList& lines) {
    qsizetype count = 0;
    for (const QString& line : lines) {
        const char16_t* p = reinterpret_cast<const char16_t*>(line.utf16());
        const qsizetype n = line.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = p[i];
            count += u == 0x0435 || u == 0x0415 || u == 0x0451 || u == 0x0401;
        }
    }
    return count;
}

} // namespace

qsizetype CountCandidates(const QStringList& lines, qsizetype stopAfter) {
    const TDDictionarySet& dicts = GlobalDictionaries();
    auto hasE = [](QStringView w) {
        for (const QChar c : w) {
            const char16_t u = c.unicode();
            if (u == 0x0435 || u == 0x0415 || u == 0x0451 || u == 0x0401)
                return true;
        }
        return false;
    };
    TDYoSearchRec rec;
    qsizetype count = 0;
    for (const QString& line : lines) {
        for (qsizetype i = 0; i < line.size();) {
            if (!IsRussianLetter(line[i])) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < line.size() && IsRussianLetter(line[end]))
                ++end;
            const QStringView word = QStringView(line).mid(i, end - i);
            if (hasE(word)) {
                rec.Prepare(word, word, dicts);
                if ((rec.IsFound() || rec.IsSpecial()) && ++count > stopAfter)
                    return count;
            }
            i = end;
        }
    }
    return count;
}

std::unique_ptr<TDDocumentSource> LoadSource(const QString& name, bool throughOffice) {
    std::unique_ptr<TDDocumentSource> source =
        OpenSourceOfFile(name, throughOffice, [&name] { return ReadInput(name); });
    const TDFileDetails* document = source->FileDetails();
    if (!document)
        return source;
    const QString shown =
        name == QLatin1String("-") ? QStringLiteral("стандартный ввод") : QDir::toNativeSeparators(name);
    // Every occurrence costs memory: a text dense with candidates is refused before the analysis.
    const qsizetype limit = MaxOccurrences();
    // Most texts hold fewer letters «е» and «ё» than the limit: their words need not be looked up.
    if (CountELetters(document->Lines()) > limit && CountCandidates(document->Lines(), limit) > limit)
        throw TDError(QStringLiteral("В «%1» слишком много слов, которым может понадобиться «ё»: больше %2. "
                                     "Столько вхождений не уместится в памяти; разделите текст на части.")
                          .arg(shown)
                          .arg(limit));
    if (!document->Note().isEmpty())
        PrintErr(QStringLiteral("tarv-cli: ") + document->Note());
    return source;
}
