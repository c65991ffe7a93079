#include "core/occurrencecheck.h"

#include "core/contextentry.h"

#include <QString>
#include <QVarLengthArray>

namespace {
constexpr char16_t kYo = 0x0451, kYoCap = 0x0401, kE = 0x0435, kECap = 0x0415;

char16_t FoldYo(char16_t c) {
    return c == kYo ? kE : c == kYoCap ? kECap : c;
}

// Compares the stored context with the document's text, one character after another from the word
// outwards: backward when step is -1, forward when it is +1. A stored "?" takes one character of the
// document, a surrogate pair counting as one. False when the document ends first or a character differs.
bool SideMatches(QStringView stored, qsizetype storedFrom, QStringView text, qsizetype textFrom, int step,
                 qsizetype count) {
    // Mostly the document still holds the very characters stored: then they match, "?" against "?"
    // included, with no need to look at each.
    const qsizetype storedFirst = step > 0 ? storedFrom : storedFrom - count + 1;
    const qsizetype textFirst = step > 0 ? textFrom : textFrom - count + 1;
    if (textFirst >= 0 && textFirst + count <= text.size() &&
        stored.sliced(storedFirst, count) == text.sliced(textFirst, count))
        return true;
    qsizetype s = storedFrom;
    qsizetype t = textFrom;
    for (qsizetype n = 0; n < count; ++n, s += step, t += step) {
        if (t < 0 || t >= text.size())
            return false;
        const char16_t want = stored[s].unicode();
        const char16_t have = text[t].unicode();
        if (want == u'?') {
            // One character of the document, whole.
            const qsizetype other = t + step;
            const bool pair = other >= 0 && other < text.size() &&
                              (step > 0 ? QChar::isHighSurrogate(have) && text[other].isLowSurrogate()
                                        : QChar::isLowSurrogate(have) && text[other].isHighSurrogate());
            if (pair)
                t = other;
            continue;
        }
        if (FoldYo(want) != FoldYo(have))
            return false;
    }
    return true;
}

} // namespace

bool HoldsOccurrenceAt(QStringView text, qsizetype wordStart, const TDContextEntry& entry, bool toYo) {
    const QString& pure = entry.TextYoPure();
    const qsizetype length = pure.size();
    if (length == 0 || wordStart < 0 || wordStart + length > text.size())
        return false;
    // The word: its ё-places as the direction of the change wants them, its other letters as found.
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t want = pure[i].unicode();
        const char16_t have = text[wordStart + i].unicode();
        if (want == kYo || want == kYoCap) {
            const char16_t expected = want == kYo ? (toYo ? kE : kYo) : (toYo ? kECap : kYoCap);
            if (have != expected)
                return false;
        } else if (want != have) {
            return false;
        }
    }

    // The occurrence's own text near the word: the end of Before, TextE (the word, or the stretch a rule
    // matched, which may begin inside the word) and the start of After.
    const QStringView before = entry.BeforeSlice().View();
    const QStringView after = entry.AfterSlice().View();
    const QString& textE = entry.TextE();
    const qsizetype keep = kCheckedContext + length;
    const QStringView beforeTail = before.right(qMin(keep, before.size()));
    const QStringView afterHead = after.left(qMin(keep, after.size()));
    QVarLengthArray<QChar, 512> nearText; // on the stack for all but a rule's very long stretch
    nearText.append(beforeTail.data(), beforeTail.size());
    nearText.append(textE.constData(), textE.size());
    nearText.append(afterHead.data(), afterHead.size());
    const QStringView near(nearText.constData(), nearText.size());
    // Where the word stands in it: at a place that overlaps TextE (right after Before when a stored
    // occurrence has no TextE). A rule's stretch may hold the word twice («все более и все более»), so
    // each such place is tried.
    const qsizetype textEStart = beforeTail.size();
    const qsizetype first = qMax<qsizetype>(0, textEStart - length + 1);
    const qsizetype last = textE.isEmpty() ? textEStart : textEStart + textE.size() - 1;
    for (qsizetype at = first; at <= last && at + length <= near.size(); ++at) {
        bool same = true;
        for (qsizetype i = 0; i < length && same; ++i)
            same = FoldYo(near[at + i].unicode()) == FoldYo(pure[i].unicode());
        if (!same)
            continue;
        const qsizetype beforeCount = qMin(kCheckedContext, at);
        const qsizetype afterCount = qMin(kCheckedContext, near.size() - at - length);
        if (SideMatches(near, at - 1, text, wordStart - 1, -1, beforeCount) &&
            SideMatches(near, at + length, text, wordStart + length, +1, afterCount))
            return true;
    }
    return false;
}
