/*
 * Keeps rule sets by word: fItems owns them in order of creation, and fByWord finds them by exact
 * word. LoadFromFile passes each line, with its «;@» label, to AddLine, which splits the line and
 * adds a rule to that word's set. A warning goes to the thread's sink if one is set. Otherwise it
 * goes, under fWarningsMutex, to the handler or to the capped list.
 */
#include "core/contextregs.h"

#include "core/dualsdictionary.h"
#include "core/error.h"
#include "core/tdregex.h"
#include "core/textfile.h"

#include <QFileInfo>

TDContextRegs::~TDContextRegs() {
    Clear();
}

void TDContextRegs::Clear() {
    // fItems owns the sets. fByWord points at the same objects and must be emptied with it, or
    // Find would hand out deleted sets.
    qDeleteAll(fItems);
    fItems.clear();
    fByWord.clear();
}

TDContextReg* TDContextRegs::RegExByWord(const QString& AWord, bool ACreateIfNil) {
    TDContextReg* reg = fByWord.value(AWord, nullptr);
    if (reg || !ACreateIfNil)
        return reg;
    // The new set's index is its position in fItems: the third word created gets 2, which
    // operator[] then returns.
    reg = new TDContextReg(int(fItems.size()), AWord, this);
    fItems.append(reg);
    fByWord.insert(AWord, reg);
    return reg;
}

void TDContextRegs::AddLine(const QString& line, const QString& file, int lineNumber, const QString& note) {
    // Empty lines and comment lines, «;@» labels among them, add no rule.
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
        return;
    // The word, the pattern and the level are cut at the first two tabs. A line with fewer than two
    // tabs has an empty pattern and the whole line as its level, which then is no integer.
    QString word, pattern, levelText;
    const qsizetype t1 = line.indexOf(QLatin1Char('\t'));
    // For "ёж\tx\t2", t1 = 2 and t2 = 4, giving the word "ёж", the pattern "x" and the level "2".
    const qsizetype t2 = t1 < 0 ? -1 : line.indexOf(QLatin1Char('\t'), t1 + 1);
    if (t2 < 0) {
        word = t1 < 0 ? line : line.left(t1);
        levelText = line;
    } else {
        word = line.left(t1);
        pattern = line.mid(t1 + 1, t2 - t1 - 1);
        levelText = line.mid(t2 + 1);
    }
    bool ok = false;
    const int level = ParseLevel(levelText, &ok);
    if (!ok)
        throw TDError(QStringLiteral("«%1» не является целым числом").arg(levelText));
    // This is checked after the level, so a line with both faults reports the level.
    if (TDRegex::CanMatchEmpty(pattern))
        throw TDError(QStringLiteral("выражение «%1» может совпасть с пустой строкой, и совпадение "
                                     "оказалось бы внутри слова; правило не загружено")
                          .arg(pattern));
    RegExByWord(word, true)->AddNew(pattern, level, file, lineNumber, note);
}

QStringList TDContextRegs::TakeWarnings() const {
    const std::lock_guard<std::mutex> lock(fWarningsMutex);
    QStringList out;
    // Swapping under the lock empties fWarnings in the same step, so no warning is lost or handed
    // over twice.
    out.swap(fWarnings);
    return out;
}

namespace {
// Each thread has its own pointer, so setting a sink on one thread leaves the others unchanged.
thread_local QStringList* tWarningSink = nullptr;
} // namespace

void TDContextRegs::SetThreadWarningSink(QStringList* sink) {
    tWarningSink = sink;
}

void TDContextRegs::Warn(const QString& message) const {
    // The sink path takes no lock and bypasses both the handler and the kMaxWarnings cap.
    if (tWarningSink) {
        tWarningSink->append(message);
        return;
    }
    const std::lock_guard<std::mutex> lock(fWarningsMutex);
    if (fOnWarning)
        fOnWarning(message);
    else if (fWarnings.size() < kMaxWarnings)
        fWarnings.append(message);
}

void TDContextRegs::LoadFromFile(const QString& AFileName, bool Append) {
    if (!Append)
        Clear();
    if (!QFileInfo::exists(AFileName))
        return;
    const QStringList lines = ReadTextFileLines(AFileName);
    QString label; // the «;@» comment over the rule lines below it
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // A blank line ends the label. A «;@» line starts the note that the following rule lines
        // carry.
        if (line.trimmed().isEmpty())
            label.clear();
        else if (line.startsWith(QLatin1String(";@")))
            label = line.mid(2).trimmed();
        try {
            AddLine(line, AFileName, int(i + 1), label);
        } catch (const TDError& e) {
            // The error is rethrown with the file and the 1-based line, and loading stops. Rules
            // added from earlier lines stay.
            throw TDError(QStringLiteral("Ошибка в файле правил %1, строка %2: %3")
                              .arg(AFileName)
                              .arg(i + 1)
                              .arg(e.Message()));
        }
    }
}
