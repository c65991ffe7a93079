#pragma once

#include "core/contextentry.h"

#include <cstddef>
#include <unordered_map>

// The texts of the occurrences filed in one run, so that every later occurrence with the same texts
// shares one record instead of a copy of its own: a long document repeats the same few thousand
// suggestions a hundred thousand times. It names entries and lives no longer than they do.
class TDFiledTexts {
public:
    // An occurrence filed with texts, or null.
    TDContextEntry* Find(const TDContextEntry::Texts& texts) const;
    // Remembers entry, which holds texts.
    void Add(const TDContextEntry::Texts& texts, TDContextEntry* entry);

private:
    static std::size_t HashOf(const TDContextEntry::Texts& texts);

    std::unordered_multimap<std::size_t, TDContextEntry*> fByHash;
};
