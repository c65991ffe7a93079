/*
 * Measures how well the analyser puts «ё» back. The truth file is read and every «ё» is turned
 * into «е» with YoToE. DecideLines then restores the lines, and the result is compared with the
 * truth character by character. Each position where both, only the truth or only the output has
 * the letter counts as restored, missed or wrong. These counts give precision, recall, F1 and the
 * most frequent missed and wrong words. With --details, the occurrences DecideLines reports are
 * indexed by line so that each wrong letter can be tied to what rated it.
 */
#include "cli/clicommon.h"
#include "cli/cliparser.h"
#include "cli/commands.h"
#include "core/dictionaryset.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/error.h"
#include "core/letters.h"
#include "core/strutils.h"
#include "core/textfile.h"
#include "core/words2replace.h"
#include "review/linesdecision.h"

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <tuple>

namespace {

// The Cyrillic word around position pos of line, in lower case with «ё» as the truth writes it.
QString WordAt(const QString& truthLine, qsizetype pos) {
    // The span always includes pos itself, even when it is no letter, and grows both ways over
    // Russian letters; with pos on «ё» of «пришёл», b stops at «п» and e just past «л».
    qsizetype b = pos;
    qsizetype e = pos + 1;
    while (b > 0 && IsRussianLetter(truthLine[b - 1]))
        --b;
    while (e < truthLine.size() && IsRussianLetter(truthLine[e]))
        ++e;
    return truthLine.mid(b, e - b).toLower();
}

// Counts runs of Russian letters, so «кто-то» counts as two and digits or Latin words count as
// none; the total is the base of the per-thousand rate in the report.
int CountWords(const QStringList& lines) {
    int n = 0;
    for (const QString& line : lines) {
        bool in = false;
        for (QChar c : line) {
            const bool letter = IsRussianLetter(c);
            if (letter && !in)
                ++n;
            in = letter;
        }
    }
    return n;
}

// Lists at most n entries, most frequent first and ties by word in ascending order, each count
// right-aligned in six places; with n of 0 or no entries it returns a single dash line.
QString Top(const QHash<QString, int>& counts, int n) {
    QList<QPair<QString, int>> items;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        items.append({it.key(), it.value()});
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    QString out;
    for (int i = 0; i < items.size() && i < n; ++i)
        out += QStringLiteral("  %1 %2\n").arg(items[i].second, 6).arg(items[i].first);
    return out.isEmpty() ? QStringLiteral("  —\n") : out;
}

// The occurrence of word (in its е-spelling) that covers position pos of line li, or none; a rule's
// stretch covers the words around its own, which are not its occurrences.
const TDLineOccurrence* OccurrenceAt(const QHash<int, QList<const TDLineOccurrence*>>& byLine, int li,
                                     qsizetype pos, const QString& word) {
    // byLine holds pointers into RunEval's occurrences list, which is not changed while they are
    // used; a match needs pos inside the occurrence's span and the same е-spelling, so a neighbour
    // inside a rule's stretch gives none.
    for (const TDLineOccurrence* o : byLine.value(li)) {
        if (pos >= o->Pos && pos < o->Pos + o->Length && YoToE(o->Word.toLower()) == word)
            return o;
    }
    return nullptr;
}

// Why a letter came out wrong: what rated its occurrence. A missed «ё» without an occurrence is a
// word the dictionaries lack; one with level 0 was left undecided.
QString Reason(const TDLineOccurrence* o) {
    // The checks go in order, so an unambiguous occurrence is reported as such even when it also
    // carries a rule number or an agreement.
    if (!o)
        return QStringLiteral("нет в словарях");
    if (o->Level == kLevelUnambiguous)
        return QStringLiteral("однозначное");
    if (o->RuleN != kRuleNone)
        return QStringLiteral("правило %1").arg(o->RuleN);
    if (!o->Agreement.isEmpty())
        return QStringLiteral("согласование");
    if (o->Level == 0)
        return QStringLiteral("не решено");
    return QStringLiteral("уровень по умолчанию");
}

// The reason without a rule's number, to group by.
QString ReasonKind(const QString& reason) {
    return reason.startsWith(QStringLiteral("правило")) ? QStringLiteral("правило") : reason;
}

// One wrong letter for the details: its place, word, reason and surroundings.
struct Miss {
    QString Kind;   // "пропущено" or "лишнее"
    QString Reason; // Reason()
    QString Word;   // as the truth writes it
    QString Line;
};

QString Context(const QString& line, qsizetype pos) {
    // Takes at most 30 characters on each side of pos, clamped to the line: pos 10 gives
    // characters 0 to 39; simplified() folds whitespace so the context stays on one line.
    const qsizetype from = std::max<qsizetype>(0, pos - 30);
    return line.mid(from, std::min<qsizetype>(line.size(), pos + 30) - from).simplified();
}

} // namespace

int RunEval(const QStringList& args) {
    TDCliParser parser(QStringLiteral("eval"), kCliHelp);
    parser.AddValue({QStringLiteral("search")}, QStringLiteral("1|2|3"));
    parser.AddValue({QStringLiteral("min-level")}, QStringLiteral("1|2"));
    parser.AddValue({QStringLiteral("top")}, QStringLiteral("N"));
    parser.AddValue({QStringLiteral("dictionaries")}, QStringLiteral("ПАПКА"));
    parser.AddFlag({QStringLiteral("details")});
    // Only these five options are registered, so check's options such as --threads make Parse
    // throw; false means help was printed, and eval ends with 0.
    if (!parser.Parse(args, QStringLiteral("Не указан файл с правильно расставленными «ё»")))
        return 0;
    const QString file = parser.File();
    const QString dictFolder = parser.Value(QStringLiteral("dictionaries"));
    TDRunOptions options;
    // Defaults when not given: search 3, min-level 1, top 20.
    options.SearchOneTwo = parser.IntValue(QStringLiteral("search"), 1, 3, 3);
    options.MinLevel = parser.IntValue(QStringLiteral("min-level"), 1, 2, 1);
    const int top = parser.IntValue(QStringLiteral("top"), 0, 10000, 20);

    // The time covers loading dictionaries, deciding and building the report; it goes to standard
    // error so standard output carries the report alone.
    QElapsedTimer timer;
    timer.start();
    LoadDictionariesFrom(dictFolder);
    const QStringList truth = SplitLines(DecodePlainText(ReadInput(file), file));
    QStringList lines;
    lines.reserve(truth.size());
    for (const QString& t : truth)
        lines.append(YoToE(t));

    const bool details = parser.IsSet(QStringLiteral("details"));
    QList<TDLineOccurrence> occurrences;
    // Occurrences are collected only for --details; the count of undecided occurrences is returned
    // and reported either way.
    const int undecided = DecideLines(lines, options, GlobalDictionaries(), details ? &occurrences : nullptr);
    QHash<int, QList<const TDLineOccurrence*>> byLine;
    for (const TDLineOccurrence& oc : occurrences)
        byLine[oc.Line].append(&oc);
    QList<Miss> misses;
    QHash<QString, int> byReason;

    qint64 restored = 0, missed = 0, wrong = 0;
    QHash<QString, int> missedWords;
    QHash<QString, int> wrongWords;
    for (qsizetype li = 0; li < truth.size(); ++li) {
        const QString& t = truth[li];
        const QString& o = lines[li];
        for (qsizetype i = 0; i < t.size(); ++i) {
            const bool truthYo = t[i] == QChar(0x0451) || t[i] == QChar(0x0401);
            const bool outYo = o[i] == QChar(0x0451) || o[i] == QChar(0x0401);
            // Each position falls in at most one bucket: in both is restored, only in the truth is
            // missed (the truth's word counted), only in the output is wrong (the output's word
            // counted).
            if (truthYo && outYo) {
                ++restored;
            } else if (truthYo) {
                ++missed;
                missedWords[WordAt(t, i)]++;
            } else if (outYo) {
                ++wrong;
                wrongWords[WordAt(o, i)]++;
            }
            // Each mismatch is tied to the occurrence covering it; the byReason key joins kind,
            // reason without its number, and word, so all rules count together for one word.
            if (details && truthYo != outYo) {
                const QString word = WordAt(t, i);
                const QString reason = Reason(OccurrenceAt(byLine, int(li), i, YoToE(word)));
                const QString kind = truthYo ? QStringLiteral("пропущено") : QStringLiteral("лишнее");
                misses.append({kind, reason, word,
                               QStringLiteral("%1:%2  %3  %4  %5  …%6…")
                                   .arg(li + 1)
                                   .arg(i + 1)
                                   .arg(kind, word, reason, Context(t, i))});
                byReason[kind + QStringLiteral(", ") + ReasonKind(reason) + QStringLiteral(": ") + word]++;
            }
        }
    }
    // With nothing produced precision is 1, and with nothing in the truth recall is 1; 90
    // restored, 10 wrong and 30 missed give precision 0.9, recall 0.75 and F1 2·0.675/1.65 ≈
    // 0.8182.
    const double precision = restored + wrong > 0 ? double(restored) / double(restored + wrong) : 1.0;
    const double recall = restored + missed > 0 ? double(restored) / double(restored + missed) : 1.0;
    const double f1 = precision + recall > 0 ? 2 * precision * recall / (precision + recall) : 0.0;
    const int wordCount = CountWords(truth);

    QString report;
    report += QStringLiteral("ё в эталоне:        %1\n").arg(restored + missed);
    report += QStringLiteral("восстановлено:      %1\n").arg(restored);
    report += QStringLiteral("пропущено:          %1\n").arg(missed);
    report += QStringLiteral("лишних:             %1\n").arg(wrong);
    report += QStringLiteral("точность:           %1\n").arg(precision, 0, 'f', 4);
    report += QStringLiteral("полнота:            %1\n").arg(recall, 0, 'f', 4);
    report += QStringLiteral("F1:                 %1\n").arg(f1, 0, 'f', 4);
    report += QStringLiteral("слов в тексте:      %1\n").arg(wordCount);
    report += QStringLiteral("нерешённых вхождений: %1 (%2 на 1000 слов)\n")
                  .arg(undecided)
                  .arg(wordCount > 0 ? 1000.0 * undecided / wordCount : 0.0, 0, 'f', 2);
    report += QStringLiteral("\nЧаще всего пропущены:\n") + Top(missedWords, top);
    report += QStringLiteral("\nЧаще всего лишние:\n") + Top(wrongWords, top);
    if (details) {
        // By kind and reason, then one line each: where, what, why and the text around it.
        QHash<QString, int> kinds;
        for (const Miss& m : misses)
            kinds[m.Kind + QStringLiteral(", ") + ReasonKind(m.Reason)]++;
        report += QStringLiteral("\nПо причинам:\n") + Top(kinds, int(kinds.size()));
        report += QStringLiteral("\nПо причинам и словам:\n") + Top(byReason, int(byReason.size()));
        // misses were appended in line and position order, so the stable sort keeps that order
        // within each kind, reason and word; reasons compare as strings, so «правило 10» sorts
        // before «правило 2».
        std::stable_sort(misses.begin(), misses.end(), [](const Miss& a, const Miss& b) {
            return std::tie(a.Kind, a.Reason, a.Word) < std::tie(b.Kind, b.Reason, b.Word);
        });
        report += QStringLiteral("\nВхождения:\n");
        for (const Miss& m : misses)
            report += m.Line + QLatin1Char('\n');
    }
    PrintOut(report);
    PrintErr(QStringLiteral("Оценка заняла %1 сек.").arg(double(timer.elapsed()) / 1000.0, 0, 'f', 2));
    // eval returns 0 whatever it measured; failures reach main as TDError and give 2 there.
    return 0;
}
