#include "core/filedtexts.h"

#include <QHashFunctions>

std::size_t TDFiledTexts::HashOf(const TDContextEntry::Texts& texts) {
    // The rule list is left out: the rules in front of it tell enough apart.
    return qHashMulti(0, texts.TextYo, texts.TextE, texts.TextYoPure, texts.TextEPure, texts.Agreement,
                      texts.RegExN, texts.RuleN);
}

TDContextEntry* TDFiledTexts::Find(const TDContextEntry::Texts& texts) const {
    const auto range = fByHash.equal_range(HashOf(texts));
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second->HasTexts(texts))
            return it->second;
    }
    return nullptr;
}

void TDFiledTexts::Add(const TDContextEntry::Texts& texts, TDContextEntry* entry) {
    fByHash.emplace(HashOf(texts), entry);
}
