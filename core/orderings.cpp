/*
 * Less-than predicates on occurrence and word pointers, for sorting; each compares only the keys
 * it names, so elements equal on those keys keep no order between them.
 */
#include "core/orderings.h"

#include "core/contextentry.h"
#include "core/word2replace.h"

#include <algorithm>

// Compares page, then line, then column; when all three are equal it returns false, as a strict
// ordering needs.
bool CompareEntriesByPosition(const TDContextEntry* a, const TDContextEntry* b) {
    if (a->Page() != b->Page())
        return a->Page() < b->Page();
    if (a->Line() != b->Line())
        return a->Line() < b->Line();
    return a->Column() < b->Column();
}

bool CompareEntriesByTextYo(const TDContextEntry* a, const TDContextEntry* b) {
    return QStringView(a->TextYo()).compare(QStringView(b->TextYo()), Qt::CaseSensitive) < 0;
}

bool CompareEntriesByRule(const TDContextEntry* a, const TDContextEntry* b) {
    return a->RuleN() < b->RuleN();
}

bool CompareWordsByName(const TDWord2Replace* a, const TDWord2Replace* b) {
    // Only ASCII capitals fold, by 32 ('A' 0x41 to 'a' 0x61); Cyrillic letters compare by code
    // unit as written.
    auto fold = [](QChar c) -> char16_t {
        const char16_t u = c.unicode();
        return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
    };
    const QString& x = a->WordE();
    const QString& y = b->WordE();
    return std::lexicographical_compare(x.cbegin(), x.cend(), y.cbegin(), y.cend(),
                                        [&](QChar p, QChar q) { return fold(p) < fold(q); });
}

// Greater-than puts the words with more occurrences first.
bool CompareWordsByEntryCount(const TDWord2Replace* a, const TDWord2Replace* b) {
    return a->ContextEntries().Count() > b->ContextEntries().Count();
}
