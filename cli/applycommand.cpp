#include "cli/clicommon.h"
#include "cli/cliparser.h"
#include "cli/commands.h"
#include "review/filesource.h"
#include "review/reviewsession.h"

#include "core/contextentries.h"
#include "core/decisions.h"
#include "core/error.h"
#include "core/words2replace.h"
#include "documents/document.h"
#include "documents/documentsaving.h"
#include "documents/filereplacer.h"
#include "documents/filetypes.h"
#include "plaintext/plaintextanalyser.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

const char* const kApplyHelp =
    "tarv-cli apply [параметры] ФАЙЛ — расставить «ё» и записать новый файл\n"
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
    "  --dictionaries ПАПКА  папка со словарями\n"
    "\n"
    "Код возврата: 0 — ничего не изменено, 1 — буквы заменены, 2 — ошибка.\n";

TDFileEncoding EncodingOfName(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("utf-8"))
        return feUTF8;
    if (n == QLatin1String("windows-1251"))
        return feWin1251;
    throw TDError(QStringLiteral("--encoding принимает utf-8 или windows-1251, а не «%1»").arg(name));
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
    if (!parser.Parse(args, QStringLiteral("Не указан файл")))
        return 0;
    const QString file = parser.File();
    const QString listFile = parser.Value(QStringLiteral("list"));
    const bool fromList = parser.IsSet(QStringLiteral("list"));
    if (fromList) {
        if (listFile.isEmpty())
            throw TDError(QStringLiteral("Не указано имя файла списка замен в --list"));
        // The list holds the decisions: what would change them has no place beside it.
        for (const char* option : {"min-level", "search", "yo-words", "threads", "dictionaries"}) {
            if (parser.IsSet(QString::fromLatin1(option)))
                throw TDError(
                    QStringLiteral("--%1 не задаётся вместе с --list: решения берутся из списка замен")
                        .arg(QString::fromLatin1(option)));
        }
        if (!QFileInfo(listFile).isFile())
            throw TDError(
                QStringLiteral("Список замен не найден: %1").arg(QDir::toNativeSeparators(listFile)));
    }
    QString output = parser.Value(QStringLiteral("o"));
    const QString dictFolder = parser.Value(QStringLiteral("dictionaries"));
    TDRunOptions options = parser.RunOptions();
    options.MinLevel = parser.IntValue(QStringLiteral("min-level"), 1, 2, 1);
    const bool encodingGiven = parser.IsSet(QStringLiteral("encoding"));
    TDFileEncoding saveEncoding =
        encodingGiven ? EncodingOfName(parser.Value(QStringLiteral("encoding"))) : feNone;

    const bool fromStdin = file == QLatin1String("-");
    const QString ext = fromStdin ? QStringLiteral(".txt") : ExtractFileExt(QFileInfo(file).fileName());
    if (output.isEmpty()) {
        const TDSaveName saveName = DefaultSaveName(QFileInfo(file).fileName());
        output = fromStdin ? QStringLiteral("-")
                           : QFileInfo(file).absoluteDir().filePath(saveName.Name + saveName.Ext);
    }
    const bool toStdout = output == QLatin1String("-");
    if (!fromStdin && !toStdout && QFileInfo(output).exists() &&
        QFileInfo(output).canonicalFilePath() == QFileInfo(file).canonicalFilePath())
        throw TDError(QStringLiteral("Файл результата %1 совпадает с исходным: документ не перезаписывается, "
                                     "укажите другое имя в -o")
                          .arg(QDir::toNativeSeparators(output)));
    if (fromStdin && !toStdout)
        RefuseOutputThatIsStdin(output);
    if (fromList)
        RefuseOutputOverInput(output, listFile);

    // A list needs no dictionaries: its occurrences are decided already.
    if (!fromList)
        LoadDictionariesFrom(dictFolder);
    std::unique_ptr<TDDocumentSource> owned = LoadSource(file, parser.IsSet(QStringLiteral("office")));
    TDDocumentSource& source = *owned;
    if (encodingGiven && source.Document() && source.Document()->PackageKind() != TDPackageKind::None)
        throw TDError(
            QStringLiteral("Документ %1 записывается в своих кодировках: --encoding к нему не относится")
                .arg(QDir::toNativeSeparators(file)));
    if (!source.Document() && (toStdout || encodingGiven))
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
    if (session.Entries().Count() > 0)
        report = session.Replace();

    if (TDDocument* document = source.Document()) {
        if (!encodingGiven)
            saveEncoding = document->FileEncoding();
        const TDSavePlan plan =
            NewStyleSavePlan(document->FileEncoding(), saveEncoding, SaveTypeIndexOfExt(ext));
        // Streamed: the encoded file is never held whole.
        if (toStdout)
            WriteDocumentBytes(*document, plan, [](QByteArrayView bytes) { WriteOut(bytes); });
        else
            SaveDocument(*document, output, plan);
    } else {
        // A host document keeps its own type; the letters are patched in its parts.
        source.SaveAs(output);
    }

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
    return report.LettersWritten > 0 || report.Changed > 0 ? 1 : 0;
}
