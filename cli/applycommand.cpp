/*
 * Implements `tarv-cli apply`. RunApply reads and checks the options into one ApplySettings and
 * loads dictionaries unless a replacement list supplies the decisions. It then runs ApplyFile
 * directly for a single file, or through RunFiles for several, after marking files named twice or
 * overwritten by another file's result. ApplyFile checks that the output will not overwrite its
 * input, then loads the source and hands it to a review session. The session either analyses and
 * agrees with the suggestions or loads the list, then replaces and saves. The function prints a
 * summary to standard error and returns 1 when anything changed.
 */
#include "cli/batchrun.h"
#include "cli/clicommon.h"
#include "cli/cliparser.h"
#include "cli/commands.h"
#include "review/filedetails.h"
#include "review/reviewsession.h"
#include "review/sourcefactory.h"

#include "core/contextentries.h"
#include "core/decisions.h"
#include "core/error.h"
#include "core/filetypes.h"
#include "core/words2replace.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cstdio>

namespace {

const char* const kApplyHelp =
    "tarv-cli apply [параметры] ФАЙЛ... — расставить «ё» и записать новый файл для каждого\n"
    "\n"
    "Несколько файлов обрабатываются параллельно, итоги печатаются в порядке файлов в команде;\n"
    "файл с ошибкой называется в сообщении, остальные записываются. -o, --list и «-» — только\n"
    "для одного файла.\n"
    "\n"
    "  -o ФАЙЛ               куда записать (по умолчанию «Имя (ё).расширение» рядом с исходным;\n"
    "                        «-» — стандартный вывод)\n"
    "  --list ФАЙЛ           выполнить список замен (*.wtr) вместо своих решений: список записан\n"
    "                        окном программы («Сохранить список замен») или check --save-list для\n"
    "                        этого документа. «ё» пишется только там, где слово из списка стоит на\n"
    "                        своём месте в прежнем окружении; остальные вхождения пропускаются,\n"
    "                        и итог говорит, сколько и почему. Параметры анализа (--min-level,\n"
    "                        --search, --yo-words, --threads, --dictionaries) с --list не задаются\n"
    "  --min-level 1|2       с какого уровня уверенности писать «ё» в неоднозначных словах\n"
    "                        (по умолчанию 1)\n"
    "  --search 1|2|3        1 — только однозначные слова, 2 — только неоднозначные, 3 — все\n"
    "  --yo-words            искать и слова, уже написанные с «ё» (где «ё» неуместна, станет «е»)\n"
    "  --all-text            и в сносках (Word, ODF), и в таблицах и сносках (InDesign, InCopy)\n"
    "  --threads N           сколько потоков анализируют текст (по умолчанию — до двух)\n"
    "  --encoding utf-8|windows-1251  кодировка результата (по умолчанию — как у исходного)\n"
    "  --office              документ .docx или .odt открыть в LibreOffice Writer, а не читать самой\n"
    "                        программой\n"
    "  --jobs N              сколько файлов обрабатывать одновременно (по умолчанию — по числу\n"
    "                        ядер процессора)\n"
    "  --dictionaries ПАПКА  папка со словарями\n"
    "\n"
    "Код возврата: 0 — ничего не изменено, 1 — буквы заменены, 2 — ошибка; с несколькими\n"
    "файлами — худший из них.\n";

// Names are compared after lowercasing, so "UTF-8" is accepted; any other spelling, such as
// "utf8", throws.
TDFileEncoding EncodingOfName(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("utf-8"))
        return feUTF8;
    if (n == QLatin1String("windows-1251"))
        return feWin1251;
    throw TDError(QStringLiteral("--encoding принимает utf-8 или windows-1251, а не «%1»").arg(name));
}

// What apply does with each file.
struct ApplySettings {
    // MinLevel in here is overwritten by RunApply from --min-level.
    TDRunOptions Options;
    bool ThroughOffice = false;
    bool FromList = false;
    QString ListFile;
    QString Output; // -o, empty for the default name
    bool EncodingGiven = false;
    // Only used when EncodingGiven is set.
    TDFileEncoding SaveEncoding = feNone;
};

// The file apply writes for file: -o, else «Имя (ё).расширение» beside it ("-" for standard input).
QString OutputOf(const QString& file, const QString& given) {
    // An explicit -o wins, even for standard input.
    if (!given.isEmpty())
        return given;
    if (file == QLatin1String("-"))
        return QStringLiteral("-");
    const TDSaveName saveName = DefaultSaveName(QFileInfo(file).fileName());
    // The default name goes in the input's own directory, resolved to an absolute path, so a
    // relative input gives an absolute output.
    return QFileInfo(file).absoluteDir().filePath(saveName.Name + saveName.Ext);
}

// A name that tells two paths of one file apart from two files.
QString SameFileKey(const QString& name) {
    const QFileInfo info(name);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist yet, such as a result not yet
    // written, so the cleaned absolute path stands in; "./a.txt" and "a.txt" give the same key
    // either way.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Decides and replaces in one file and writes the result; the summary goes to standard error. Returns
// 1 when letters were written, else 0; throws TDError.
int ApplyFile(const QString& file, const ApplySettings& settings) {
    const TDRunOptions& options = settings.Options;
    const bool fromList = settings.FromList;
    const QString& listFile = settings.ListFile;
    const bool encodingGiven = settings.EncodingGiven;
    TDFileEncoding saveEncoding = settings.SaveEncoding;
    const bool fromStdin = file == QLatin1String("-");
    // Standard input is treated as plain text when choosing the save type.
    const QString ext = fromStdin ? QStringLiteral(".txt") : ExtractFileExt(QFileInfo(file).fileName());
    const QString output = OutputOf(file, settings.Output);
    const bool toStdout = output == QLatin1String("-");
    // The check only applies when the output already exists, because only then does it have a
    // canonical path to compare.
    if (!fromStdin && !toStdout && QFileInfo(output).exists() &&
        QFileInfo(output).canonicalFilePath() == QFileInfo(file).canonicalFilePath())
        throw TDError(QStringLiteral("Файл результата %1 совпадает с исходным: документ не перезаписывается, "
                                     "укажите другое имя в -o")
                          .arg(QDir::toNativeSeparators(output)));
    if (fromStdin && !toStdout)
        RefuseOutputThatIsStdin(output);
    if (fromList)
        RefuseOutputOverInput(output, listFile);

    std::unique_ptr<TDDocumentSource> owned = LoadSource(file, settings.ThroughOffice);
    // The reference stays valid after the move at the session's construction, since only the
    // owning pointer moves and the session keeps the object alive for the rest of the function.
    TDDocumentSource& source = *owned;
    // A null result marks a host document, which is saved in its own type; the two checks below
    // refuse what cannot apply to either kind.
    const TDFileDetails* document = source.FileDetails();
    if (encodingGiven && document && document->IsPackage())
        throw TDError(
            QStringLiteral("Документ %1 записывается в своих кодировках: --encoding к нему не относится")
                .arg(QDir::toNativeSeparators(file)));
    if (!document && (toStdout || encodingGiven))
        throw TDError(
            QStringLiteral("Документ %1 записывается только в файл своего типа: -o - и --encoding к нему "
                           "не относятся")
                .arg(QDir::toNativeSeparators(file)));
    TDReviewSession session(std::move(owned));
    if (fromList) {
        if (!session.LoadList(listFile))
            throw TDError(
                QStringLiteral("Список замен не найден: %1").arg(QDir::toNativeSeparators(listFile)));
    } else {
        const TDRunResult result = session.Analyse(options, false);
        if (result.Failed)
            throw TDError(result.Error);
        // What "Согласиться с предложенным" does, for every occurrence of the list.
        session.AgreeWithSuggestions(options.MinLevel);
    }
    TDReplaceReport report;
    // With no entries, Replace is not called and the report keeps its default values.
    if (session.Entries().Count() > 0)
        report = session.Replace();

    TDSaveRequest save;
    save.FileName = output;
    // Name, type, encoding and output target are set only for documents with file details; a host
    // document receives just the file name.
    if (document) {
        // The file is written under the name given; a plain file in the encoding asked for, with the
        // XML declaration of the input's type. Standard output takes the bytes as they are encoded.
        save.ExactName = true;
        // The type comes from the input's extension, not from the name given in -o.
        save.TypeIndex = SaveTypeIndexOfExt(ext);
        // Without --encoding the request's encoding is left untouched, which the help describes as
        // the input's own.
        if (encodingGiven)
            save.Encoding = saveEncoding;
        if (toStdout)
            save.Output = [](QByteArrayView bytes) {
                WriteOut(bytes);
            };
    }
    // A host document keeps its own type; the letters are patched in its parts.
    source.SaveAs(save);

    // Summaries go to standard error so that standard output carries only the result bytes when -o
    // - is used.
    if (report.Misplaced > 0)
        PrintErr(
            QStringLiteral("tarv-cli: пропущено вхождений: %1 — в документе на их месте уже другой текст")
                .arg(report.Misplaced));
    if (report.WithoutPlace > 0)
        PrintErr(QStringLiteral("tarv-cli: пропущено вхождений: %1 — в списке замен нет их положения в "
                                "документе")
                     .arg(report.WithoutPlace));
    PrintErr(QStringLiteral("%1: %2; изменено: %3; записано букв: %4; файл: %5")
                 .arg(fromList ? QStringLiteral("Вхождений в списке") : QStringLiteral("Найдено вхождений"))
                 .arg(session.Entries().Count())
                 .arg(report.Changed)
                 .arg(report.LettersWritten)
                 .arg(toStdout ? QStringLiteral("стандартный вывод") : QDir::toNativeSeparators(output)));
    // Either count being positive counts as a change.
    return report.LettersWritten > 0 || report.Changed > 0 ? 1 : 0;
}

} // namespace

int RunApply(const QStringList& args) {
    TDCliParser parser(QStringLiteral("apply"), kApplyHelp);
    parser.AddRunOptions(false);
    parser.AddValue({QStringLiteral("o")}, QStringLiteral("ФАЙЛ"));
    parser.AddValue({QStringLiteral("min-level")}, QStringLiteral("1|2"));
    parser.AddValue({QStringLiteral("encoding")}, QStringLiteral("utf-8|windows-1251"));
    parser.AddValue({QStringLiteral("list")}, QStringLiteral("ФАЙЛ"));
    parser.AddFlag({QStringLiteral("office")});
    // When Parse returns false the command ends with code 0 and no file is processed.
    if (!parser.Parse(args, QStringLiteral("Не указан файл"), true))
        return 0;
    const QStringList& files = parser.Files();
    // -o, --list and "-" each name one output or input, so they are refused when several files are
    // given.
    if (parser.IsSet(QStringLiteral("o")))
        parser.RefuseWithSeveralFiles(QStringLiteral("-o"));
    if (parser.IsSet(QStringLiteral("list")))
        parser.RefuseWithSeveralFiles(QStringLiteral("--list"));
    if (files.contains(QStringLiteral("-")))
        parser.RefuseWithSeveralFiles(QStringLiteral("Стандартный ввод «-»"));
    ApplySettings settings;
    settings.ListFile = parser.Value(QStringLiteral("list"));
    settings.FromList = parser.IsSet(QStringLiteral("list"));
    if (settings.FromList) {
        if (settings.ListFile.isEmpty())
            throw TDError(QStringLiteral("Не указано имя файла списка замен в --list"));
        // The list holds the decisions: what would change them has no place beside it.
        for (const char* option : {"min-level", "search", "yo-words", "threads", "dictionaries"}) {
            if (parser.IsSet(QString::fromLatin1(option)))
                throw TDError(
                    QStringLiteral("--%1 не задаётся вместе с --list: решения берутся из списка замен")
                        .arg(QString::fromLatin1(option)));
        }
        // isFile is false for a directory as well as for a missing path.
        if (!QFileInfo(settings.ListFile).isFile())
            throw TDError(QStringLiteral("Список замен не найден: %1")
                              .arg(QDir::toNativeSeparators(settings.ListFile)));
    }
    settings.Output = parser.Value(QStringLiteral("o"));
    settings.ThroughOffice = parser.IsSet(QStringLiteral("office"));
    settings.Options = parser.RunOptions();
    // The level is limited to 1 or 2 and defaults to 1.
    settings.Options.MinLevel = parser.IntValue(QStringLiteral("min-level"), 1, 2, 1);
    settings.EncodingGiven = parser.IsSet(QStringLiteral("encoding"));
    if (settings.EncodingGiven)
        settings.SaveEncoding = EncodingOfName(parser.Value(QStringLiteral("encoding")));
    const int jobs = parser.Jobs();

    // A list needs no dictionaries: its occurrences are decided already.
    if (!settings.FromList)
        LoadDictionariesFrom(parser.Value(QStringLiteral("dictionaries")));
    // A single file runs directly, without the duplicate and overwrite checks, and its errors
    // propagate to the caller.
    if (files.size() == 1)
        return ApplyFile(files.first(), settings);

    // Files are read and written side by side: a file named twice, or one that another file's result
    // would be written over, is refused instead of being read while it is written.
    QHash<QString, qsizetype> inputs;
    // Walking backwards lets each insert overwrite the later names, so the first index wins: for
    // "a", "b", "./a" the key of a ends at 0, and index 2 is then refused as a repeat.
    for (qsizetype i = files.size() - 1; i >= 0; --i)
        inputs.insert(SameFileKey(files[i]), i); // the first of the names of one file
    QHash<qsizetype, QString> refusals;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString key = SameFileKey(files[i]);
        if (inputs.value(key) != i) {
            refusals.insert(i, QStringLiteral("файл указан в команде ещё раз"));
            continue;
        }
        // The default name is used because -o is already refused with several files; a file whose
        // result would land on another input is refused, not the other file.
        const auto other = inputs.constFind(SameFileKey(OutputOf(files[i], QString())));
        if (other != inputs.constEnd() && other.value() != i) {
            refusals.insert(
                i, QStringLiteral("результат записался бы поверх файла %1, который команда тоже читает")
                       .arg(QDir::toNativeSeparators(files[other.value()])));
        }
    }
    return RunFiles(
        files, jobs, [&settings](const QString& file) { return OpensInOffice(file, settings.ThroughOffice); },
        [&settings, &files, &refusals](qsizetype i) {
            const auto refusal = refusals.constFind(i);
            if (refusal != refusals.constEnd())
                throw TDError(refusal.value());
            return ApplyFile(files[i], settings);
        },
        false);
}
