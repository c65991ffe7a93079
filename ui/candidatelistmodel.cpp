/*
 * Exposes a two-level tree over the candidate list: word form rows at the top, with their visible
 * occurrences as children. Rebuild copies both from the Visible flags into fRows. An index's
 * internal id encodes its level: 0 for a top row, the parent's row + 1 for a child. index, parent,
 * rowCount and data decode rows from that id alone. data turns each row into text, colours, check
 * states, icons and the extra roles the delegate paints from. setData writes check states of
 * occurrences back. Indexes refer to fRows by position, so it must be rebuilt through SetList or
 * Refresh whenever visibility or order changes.
 */
#include "ui/candidatelistmodel.h"

#include "core/decisions.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/word2replace.h"
#include "core/words2replace.h"
#include "ui/infoicons.h"
#include "ui/readabletext.h"

#include <QBrush>
#include <QColor>

namespace {
// An occurrence row's internal id is its parent's row + 1; a word form row's is 0.
constexpr quintptr kTopLevel = 0;
} // namespace

// Checked rows show TextYo, unchecked ones TextE; a grayed row falls through to its level.
QString EntryRowWord(const TDContextEntry* e) {
    switch (e->CheckedState()) {
    case cbChecked:
        return e->TextYo();
    case cbUnchecked:
        return e->TextE();
    case cbGrayed:
        break;
    }
    // Undecided: the word its rating shows, none for an unambiguous word.
    return e->ReplaceLevel() == kLevelUnambiguous ? QString() : WordOfLevel(*e);
}

QString EntryPaintedWord(const TDContextEntry* e) {
    return WordOfLevel(*e);
}

TDCandidateListModel::TDCandidateListModel(QObject* parent) : QAbstractItemModel(parent) {}

void TDCandidateListModel::SetList(TDWords2Replace* list, bool grouped) {
    // The reset brackets the swap so views drop every index into the old fRows.
    beginResetModel();
    fList = list;
    fGrouped = grouped;
    Rebuild();
    endResetModel();
}

void TDCandidateListModel::SetShowEntriesCount(bool show) {
    fShowEntriesCount = show;
    RepaintAll();
}

// Markup changes every text but not the rows, so a repaint is enough, not a reset.
void TDCandidateListModel::SetContextsHoldMarkup(bool markup) {
    if (fMarkup == markup)
        return;
    fMarkup = markup;
    RepaintAll();
}

void TDCandidateListModel::Refresh() {
    beginResetModel();
    Rebuild();
    endResetModel();
}

// A hidden word form is dropped with all its occurrences; a visible one with no visible
// occurrences stays as a row without children.
void TDCandidateListModel::Rebuild() {
    fRows.clear();
    if (!fList)
        return;
    fRows.reserve(fList->Count());
    for (TDWord2Replace* w : *fList) {
        if (!w->Visible())
            continue;
        Row row{w, {}};
        row.Entries.reserve(w->ContextEntries().Count());
        for (TDContextEntry* e : w->ContextEntries()) {
            if (e->Visible())
                row.Entries.append(e);
        }
        fRows.append(std::move(row));
    }
}

void TDCandidateListModel::RepaintAll() {
    if (fRows.isEmpty())
        return;
    // dataChanged covers the children of one parent at a time: the top rows go in one range, and
    // each word form's children in a range of their own.
    Q_EMIT dataChanged(index(0, 0), index(int(fRows.size()) - 1, 0));
    for (int i = 0; i < fRows.size(); ++i) {
        if (!fRows[i].Entries.isEmpty())
            Q_EMIT dataChanged(index(0, 0, index(i, 0)),
                               index(int(fRows[i].Entries.size()) - 1, 0, index(i, 0)));
    }
}

// Linear search by pointer; an invalid index when the word is not among the visible rows.
QModelIndex TDCandidateListModel::IndexOfWord(const TDWord2Replace* word) const {
    for (int i = 0; i < fRows.size(); ++i) {
        if (fRows[i].Word == word)
            return index(i, 0);
    }
    return QModelIndex();
}

QModelIndex TDCandidateListModel::IndexOfEntry(const TDContextEntry* entry) const {
    for (int i = 0; i < fRows.size(); ++i) {
        const int j = int(fRows[i].Entries.indexOf(const_cast<TDContextEntry*>(entry)));
        if (j >= 0)
            return index(j, 0, index(i, 0));
    }
    return QModelIndex();
}

// The pointers travel through data() as void*; on a child index WordOf gives its parent's word.
TDWord2Replace* TDCandidateListModel::WordOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<TDWord2Replace*>(index.data(WordRole).value<void*>()) : nullptr;
}

TDContextEntry* TDCandidateListModel::EntryOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<TDContextEntry*>(index.data(EntryRole).value<void*>()) : nullptr;
}

QModelIndex TDCandidateListModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row < fRows.size() ? createIndex(row, 0, kTopLevel) : QModelIndex();
    // Only a top-level parent has children: an occurrence has none.
    if (parent.internalId() != kTopLevel)
        return QModelIndex();
    const int p = parent.row();
    if (p >= fRows.size() || row >= fRows[p].Entries.size())
        return QModelIndex();
    // E.g. the third occurrence of top row 4 is row 2 with internal id 5.
    return createIndex(row, 0, quintptr(p + 1));
}

QModelIndex TDCandidateListModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kTopLevel)
        return QModelIndex();
    // Id 5 gives top row 4.
    return createIndex(int(child.internalId() - 1), 0, kTopLevel);
}

int TDCandidateListModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return int(fRows.size());
    if (parent.internalId() != kTopLevel || parent.row() >= fRows.size())
        return 0;
    return int(fRows[parent.row()].Entries.size());
}

int TDCandidateListModel::columnCount(const QModelIndex&) const {
    return 1;
}

// Occurrences read before + word + after, with markup turned into text when fMarkup is set;
// RowOption later splits this text by the before and after roles.
QString TDCandidateListModel::RowText(const QModelIndex& index) const {
    if (TDContextEntry* e = EntryOf(index))
        return TDReadableText::Before(e->BeforeShort(), fMarkup) + EntryRowWord(e) +
               TDReadableText::After(e->AfterShort(), fMarkup);
    TDWord2Replace* w = WordOf(index);
    if (!w)
        return QString();
    // While grouped, Morf is shown when present; otherwise a unique word shows WordYo and an
    // ambiguous one WordE.
    if (fGrouped && !w->Morf().isEmpty())
        return w->Morf();
    return w->Uniqueness() ? w->WordYo() : w->WordE();
}

QVariant TDCandidateListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    const bool top = index.internalId() == kTopLevel;
    // A top row is found by its row, a child by its id less one. e stays null on top rows, which
    // is what the roles below test to tell the levels apart.
    const Row& row = fRows[top ? index.row() : int(index.internalId() - 1)];
    TDWord2Replace* w = row.Word;
    TDContextEntry* e = top ? nullptr : row.Entries[index.row()];
    switch (role) {
    case Qt::DisplayRole: {
        const QString text = RowText(index);
        // An empty text becomes ". . ." so no row is blank; RowOption leaves this placeholder
        // unfitted.
        return text.isEmpty() ? QStringLiteral(". . .") : text;
    }
    case Qt::ForegroundRole:
        // Black here is swapped by the delegate for the palette's text on a dark Base.
        if (e)
            return QBrush(Qt::black);
        if (fGrouped && !w->Morf().isEmpty())
            return QBrush(QColor(0x1E, 0x78, 0x00));
        return QBrush(w->Uniqueness() ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black));
    case Qt::CheckStateRole:
        if (!e)
            return QVariant();
        switch (e->CheckedState()) {
        case cbChecked:
            return Qt::Checked;
        case cbUnchecked:
            return Qt::Unchecked;
        case cbGrayed:
            return Qt::PartiallyChecked;
        }
        return QVariant();
    case Qt::DecorationRole:
        if (!e)
            return QVariant();
        return InfoIcons::RowIcon(e->ReplaceLevel(), w->Uniqueness());
    case Qt::ToolTipRole:
        if (e)
            return TDReadableText::Line(e->FullString().left(500), fMarkup);
        return QVariant();
    case WordRole:
        return QVariant::fromValue<void*>(w);
    case EntryRole:
        return QVariant::fromValue<void*>(e);
    case StaticTextRole:
        // Shown only for ambiguous word forms while fShowEntriesCount is set.
        if (!e && !w->Uniqueness() && fShowEntriesCount)
            return QStringLiteral(" [%1]").arg(w->VisibleCount());
        return QString();
    case OpenCountRole:
        // The delegate paints this count as the red number after the row text.
        if (!e && !w->Uniqueness())
            return w->ContextEntries().CheckedCount(cbGrayed, 1);
        return QVariant();
    case PaintedWordRole:
        return e ? EntryPaintedWord(e) : QString();
    case BeforeShortRole:
        return e ? TDReadableText::Before(e->BeforeShort(), fMarkup) : QString();
    case AfterShortRole:
        return e ? TDReadableText::After(e->AfterShort(), fMarkup) : QString();
    default:
        return QVariant();
    }
}

bool TDCandidateListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TDContextEntry* e = EntryOf(index);
    if (!e || role != Qt::CheckStateRole)
        return false;
    const auto state = Qt::CheckState(value.toInt());
    // A decision can be set or flipped from the view, but never set back to undecided.
    if (state == Qt::PartiallyChecked)
        return false;
    e->SetCheckedState(state == Qt::Checked ? cbChecked : cbUnchecked);
    Q_EMIT dataChanged(index, index);
    const QModelIndex p = index.parent();
    // The parent is announced too, as its open count and count text may change.
    Q_EMIT dataChanged(p, p);
    Q_EMIT EntryChecked(e);
    return true;
}

Qt::ItemFlags TDCandidateListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Only occurrence rows get a check box; no row is editable.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.internalId() != kTopLevel)
        f |= Qt::ItemIsUserCheckable;
    return f;
}
