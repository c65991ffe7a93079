// Context rules: the input is a rule file, then (after a NUL byte) a text in UTF-8. The rules are
// loaded and compiled; every occurrence of a rule word in the text is decided with the match cache and
// without it: both must agree. Each pattern's scan with the literal-prefix shortcut must find the same
// matches as the plain scan.

#include "core/contextreg.h"
#include "core/contextregs.h"
#include "core/error.h"
#include "core/strutils.h"
#include "core/tdregex.h"
#include "core/textfile.h"
#include "fuzz/fuzzing.h"

#include <QList>
#include <QPair>

namespace {

using Matches = QList<QPair<qsizetype, qsizetype>>;

// Every match of regex over text, with or without the prefix shortcut; false when the search gave up.
bool AllMatches(const TDRegex& regex, const QString& text, bool shortcut, Matches& out) {
    const QString sanitized = TDRegex::Sanitized(text);
    const QStringView subject = sanitized.isNull() ? QStringView(text) : QStringView(sanitized);
    const QString folded = TDRegex::CaseFolded(subject);
    auto collect = [&](qsizetype start, qsizetype length) {
        out.append({start, length});
        return out.size() < 10000;
    };
    try {
        if (shortcut)
            regex.ScanFromFolded(subject, folded, 0, collect);
        else
            regex.ScanFrom(subject, 0, collect);
    } catch (const TDError&) {
        return false;
    }
    return true;
}

struct Outcome {
    QString Result;
    qsizetype Before = 0;
    qsizetype Length = 0;
    int Level = 0;
    int RuleN = 0;
    QList<int> RuleNs;
    bool operator==(const Outcome& o) const {
        return Result == o.Result && Before == o.Before && Length == o.Length && Level == o.Level &&
               RuleN == o.RuleN && RuleNs == o.RuleNs;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = InputBytes(data, size);
    const qsizetype nul = input.indexOf('\0');
    const QByteArray ruleBytes = nul < 0 ? input : input.left(nul);
    const QString text = nul < 0 ? QStringLiteral("Мне все равно, все мы тут. Все-таки ещё нет, и все.")
                                 : QString::fromUtf8(input.mid(nul + 1));
    TDContextRegs regs;
    try {
        regs.LoadFromFile(WriteScratch(QStringLiteral("rules.txt"), ruleBytes), false);
    } catch (const TDError&) {
        return 0;
    }
    for (int r = 0; r < regs.Count(); ++r) {
        const TDContextReg* reg = regs[r];
        for (int i = 0; i < reg->WordRegExes().size(); ++i) {
            const TDRegex* regex = nullptr;
            try {
                regex = &reg->Regex(i);
            } catch (const TDError&) {
                return 0; // a pattern that does not compile stops an analysis with its message
            }
            Matches plain, shortcut;
            if (AllMatches(*regex, text, false, plain) && AllMatches(*regex, text, true, shortcut))
                FUZZ_CHECK(plain == shortcut, "the prefix shortcut finds what the plain scan finds");
        }
    }

    const QStringList lines = SplitLines(text);
    for (const QString& line : lines) {
        const QString folded = YoToLowerE(line);
        TDRuleMatchCache cache;
        for (int r = 0; r < regs.Count(); ++r) {
            const TDContextReg* reg = regs[r];
            const QString wordE = YoToLowerE(reg->Word());
            if (wordE.isEmpty())
                continue;
            for (qsizetype at = folded.indexOf(wordE); at >= 0; at = folded.indexOf(wordE, at + 1)) {
                Outcome with, without;
                with.Before = without.Before = at;
                with.Length = without.Length = wordE.size();
                regs.TakeWarnings();
                with.Result = reg->AnalyzeIn(reg->Word(), line, with.Before, with.Length, with.Level,
                                             with.RuleN, with.RuleNs, true, &cache);
                const bool warnedWith = !regs.TakeWarnings().isEmpty();
                without.Result = reg->AnalyzeIn(reg->Word(), line, without.Before, without.Length,
                                                without.Level, without.RuleN, without.RuleNs, true, nullptr);
                const bool warnedWithout = !regs.TakeWarnings().isEmpty();
                if (!warnedWith && !warnedWithout)
                    FUZZ_CHECK(with == without, "the cached analysis agrees with the full one");
                // A rule never narrows the context to nothing.
                FUZZ_CHECK(with.RuleNs.isEmpty() || with.Length > 0, "a deciding match is not empty");
            }
        }
    }
    return 0;
}
