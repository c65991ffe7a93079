/*
 * Holds one story's characters and keeps derived data in step with them. The sorted paragraph
 * starts are rebuilt by FindParagraphs after construction, after SetText and after any ReplaceText
 * that could move a break. ReplaceText also shifts or drops the footnote and table anchors through
 * MovedAnchors. Words and WordCount both scan with IsWordChar, so they agree on what a word is.
 */
#include "hosts/story/storymodel.h"

#include "core/letters.h"
#include "hosts/story/scripterror.h"

#include <algorithm>

namespace {

// After len characters at pos became text: what stands at a marker behind the change moves with it;
// what stood at a marker that was written over goes, unless the same marker stands there again.
template <class Anchored>
QList<Anchored> MovedAnchors(const QList<Anchored>& list, qsizetype pos, qsizetype len, const QString& text,
                             char16_t marker) {
    const qsizetype delta = text.size() - len;
    QList<Anchored> kept;
    for (const Anchored& a : list) {
        // Example: pos 5, len 2 and text "xyz" give delta 1; an anchor at 7 moves to 8, one at 4
        // stays, and one at 5 stays only if "x" is the marker.
        if (a.Anchor >= pos + len)
            kept.append({a.Anchor + delta, a.Text});
        else if (a.Anchor < pos || (a.Anchor - pos < text.size() && text[a.Anchor - pos] == marker))
            kept.append(a);
    }
    return kept;
}

} // namespace

TDStoryModel::TDStoryModel(const QString& text) : fText(text) {
    FindParagraphs();
}

void TDStoryModel::SetText(const QString& text) {
    fText = text;
    FindParagraphs();
}

void TDStoryModel::FindParagraphs() {
    fParagraphStarts.clear();
    qsizetype start = 0;
    // For "ab\rcd\r" the starts are 0 and 3; the final break sets start to 6, which ends the loop,
    // so no empty last paragraph is recorded.
    while (start < fText.size()) {
        fParagraphStarts.append(start);
        const qsizetype brk = fText.indexOf(QChar(kParagraphBreak), start);
        if (brk < 0)
            break;
        start = brk + 1;
    }
}

qsizetype TDStoryModel::ParagraphLength(int i) const {
    const qsizetype start = fParagraphStarts[i];
    const qsizetype end = i + 1 < fParagraphStarts.size() ? fParagraphStarts[i + 1] - 1 : fText.size();
    // The last paragraph may end with a break of its own.
    if (i + 1 == fParagraphStarts.size() && end > start && fText[end - 1] == QChar(kParagraphBreak))
        return end - 1 - start;
    return end - start;
}

int TDStoryModel::ParagraphAt(qsizetype pos) const {
    if (pos < 0 || pos >= fText.size())
        return -1;
    // upper_bound finds the first start past pos, and the one before it holds pos, so a break
    // belongs to the paragraph it ends (pos 2 in "ab\rcd" gives 0).
    const auto it = std::upper_bound(fParagraphStarts.cbegin(), fParagraphStarts.cend(), pos);
    return int(it - fParagraphStarts.cbegin()) - 1;
}

QList<TDStoryModel::Word> TDStoryModel::Words() const {
    QList<Word> words;
    qsizetype i = 0;
    const qsizetype n = fText.size();
    while (i < n) {
        while (i < n && !IsWordChar(fText[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && IsWordChar(fText[i]))
            ++i;
        if (i > start)
            words.append({start, i - start});
    }
    return words;
}

int TDStoryModel::WordCount() const {
    int count = 0;
    bool inWord = false;
    for (const QChar c : fText) {
        const bool w = IsWordChar(c);
        if (w && !inWord)
            ++count;
        inWord = w;
    }
    return count;
}

void TDStoryModel::AddFootnote(qsizetype anchor, std::shared_ptr<TDStoryModel> text) {
    fFootnotes.append({anchor, std::move(text)});
}

void TDStoryModel::AddTableCell(qsizetype anchor, std::shared_ptr<TDStoryModel> text) {
    fTableCells.append({anchor, std::move(text)});
}

void TDStoryModel::ReplaceText(qsizetype pos, qsizetype len, const QString& text) {
    if (pos < 0 || len < 0 || pos + len > fText.size())
        throw TDScriptError(NoSuchMemberText());
    const bool breaksChange = text.contains(QChar(kParagraphBreak)) ||
                              QStringView(fText).mid(pos, len).contains(QChar(kParagraphBreak));
    fText.replace(pos, len, text);
    const qsizetype delta = text.size() - len;
    // Skipped only when nothing is removed and nothing is inserted; then every anchor keeps its
    // place.
    if (len > 0 || delta != 0) {
        // A footnote or table whose marker was written over goes with it; those behind move.
        fFootnotes = MovedAnchors(fFootnotes, pos, len, text, kFootnoteMarker);
        fTableCells = MovedAnchors(fTableCells, pos, len, text, kTableMarker);
    }
    // A same-length change without breaks leaves every paragraph start where it was, so the rescan
    // is spared.
    if (breaksChange || delta != 0)
        FindParagraphs();
}
