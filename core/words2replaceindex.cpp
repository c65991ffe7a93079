/*
 * Replaces the list's linear searches with hashes built once from it: fPosition maps each item to
 * its index, fByWordE holds every position per lower-cased WordE in ascending order, and fByMorf
 * holds only the first position per Morf. Add and SetWordE keep all three in step with the list,
 * and the File methods find or append items through them.
 */
#include "core/words2replaceindex.h"

#include "core/strutils.h"
#include "core/word2replace.h"
#include "core/words2replace.h"

#include <algorithm>

TDWords2ReplaceIndex::TDWords2ReplaceIndex(TDWords2Replace& list) : fList(list) {
    for (int i = 0; i < list.Count(); ++i) {
        TDWord2Replace* w = list[i];
        fPosition.insert(w, i);
        fByWordE[LowerCase(w->WordE())].append(i);
        if (!w->Morf().isEmpty()) {
            const QString m = LowerCase(w->Morf());
            // Only the first position is kept, matching the list's first-match search; a later
            // item with the same Morf never replaces it.
            if (!fByMorf.contains(m))
                fByMorf.insert(m, i);
        }
    }
}

TDWord2Replace* TDWords2ReplaceIndex::WordByWord(const QString& word) const {
    auto it = fByWordE.constFind(LowerCase(word));
    if (it == fByWordE.cend() || it->isEmpty())
        return nullptr;
    return fList[it->first()];
}

TDWord2Replace* TDWords2ReplaceIndex::MorfByWord(const QString& morf) const {
    if (morf.isEmpty())
        return nullptr;
    const int i = fByMorf.value(LowerCase(morf), -1);
    return i < 0 ? nullptr : fList[i];
}

void TDWords2ReplaceIndex::Insert(QHash<QString, QList<int>>& map, const QString& key, int pos) {
    QList<int>& positions = map[key];
    // lower_bound keeps the positions ascending, so first() stays the earliest item: inserting 3
    // into [1, 5] gives [1, 3, 5].
    positions.insert(std::lower_bound(positions.begin(), positions.end(), pos) - positions.begin(), pos);
}

void TDWords2ReplaceIndex::Add(TDWord2Replace* item) {
    // The position is the count before appending, the largest so far, so a plain append keeps each
    // position list ascending.
    const int pos = fList.Count();
    fList.Add(item);
    fPosition.insert(item, pos);
    fByWordE[LowerCase(item->WordE())].append(pos);
    if (!item->Morf().isEmpty()) {
        const QString m = LowerCase(item->Morf());
        if (!fByMorf.contains(m))
            fByMorf.insert(m, pos);
    }
}

void TDWords2ReplaceIndex::SetWordE(TDWord2Replace* item, const QString& wordE) {
    const QString oldKey = LowerCase(item->WordE());
    const QString newKey = LowerCase(wordE);
    item->SetWordE(wordE);
    // A change of letter case alone keeps the key, so the index needs no update.
    if (oldKey == newKey)
        return;
    const int pos = fPosition.value(item, -1);
    // An item the index never saw is renamed without touching the hashes.
    if (pos < 0)
        return;
    QList<int>& old = fByWordE[oldKey];
    old.removeOne(pos);
    Insert(fByWordE, newKey, pos);
}

TDWord2Replace* TDWords2ReplaceIndex::FileWordForm(const QString& formE, const QString& formYo, bool unique) {
    TDWord2Replace* word = WordByWord(formE);
    if (!word) {
        word = new TDWord2Replace(true);
        word->SetParentList(&fList);
        word->SetWordE(formE);
        Add(word);
    }
    word->SetWordYo(formYo);
    word->SetUniqueness(unique);
    return word;
}

TDWord2Replace* TDWords2ReplaceIndex::FileGroup(const QString& formE, const QString& formYo,
                                                const QString& base, bool unique) {
    TDWord2Replace* group = base.isEmpty() ? WordByWord(formE) : MorfByWord(base);
    if (!group) {
        group = new TDWord2Replace(false);
        group->SetParentList(&fList);
        group->SetWordE(formE);
        group->SetMorf(base);
        Add(group);
    }
    // For a group just created the key is unchanged and SetWordE returns early; for a found one,
    // fByWordE follows the new name.
    SetWordE(group, formE);
    group->SetWordYo(formYo);
    group->SetUniqueness(unique);
    return group;
}
