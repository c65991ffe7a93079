/*
 * Adapts the shared replace loop to a document held as lines: LinesLoop accepts an occurrence only
 * when its line index is in range and HoldsOccurrenceAt finds its word at the 0-based position
 * ChID - 1, and the Replace overloads add the letter writer, progress and the per-letter callback.
 */
#include "plaintext/linereplacer.h"

#include "core/contextentry.h"
#include "core/occurrencecheck.h"
#include "core/replaceloop.h"

#include <utility>

namespace {

// The loop over lines: every occurrence names its line and character (one that does not fails Holds).
TDReplaceLoop LinesLoop(const QStringList& lines) {
    TDReplaceLoop loop;
    // The lambda keeps a reference to lines, so the loop must not outlive the list it was built
    // over.
    loop.Holds = [&lines](const TDContextEntry& e, bool toYo) {
        return e.Line() >= 0 && e.Line() < lines.size() &&
               HoldsOccurrenceAt(lines.at(e.Line()), qsizetype(e.ChID()) - 1, e, toYo);
    };
    return loop;
}

} // namespace

int TDLineReplacer::ReadYoInDoc(const QStringList& lines, const TDContextEntries& entries) {
    return LinesLoop(lines).ReadYoInDoc(entries);
}

int TDLineReplacer::Replace(QStringList& lines, const TDContextEntries& entries) {
    // std::as_const selects the writer overload; the writer edits the same list the loop checks,
    // so each written letter is seen before the next occurrence.
    return Replace(std::as_const(lines), entries,
                   [&lines](int line, qsizetype pos, QChar letter) { lines[line][pos] = letter; });
}

int TDLineReplacer::Replace(const QStringList& lines, const TDContextEntries& entries,
                            const TDLetterWriter& write) {
    TDReplaceLoop loop = LinesLoop(lines);
    loop.OnProgress = OnProgress;
    loop.Write = [&](const TDContextEntry& e, qsizetype offset, QChar letter) {
        // ChID is 1-based: ChID 5 with offset 2 writes position 6.
        const qsizetype pos = qsizetype(e.ChID()) - 1 + offset;
        write(e.Line(), pos, letter);
        if (OnLetter)
            OnLetter(e, e.Line(), pos, letter);
    };
    const int changed = loop.Replace(entries);
    fSkipped = loop.Skipped();
    return changed;
}
