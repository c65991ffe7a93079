#pragma once

#include <QFlags>

// The bits that describe an occurrence for the filter; the filter boxes carry the same numbers as
// their tags.
enum class TDFilterBit : int {
    Unambiguous = 1,   // the word form is always written with «ё»
    Ambiguous = 2,     // the word form is a word with «е» too
    YoInDoc = 4,       // the document already has «ё» here
    EInDoc = 8,        // the document has «е» here
    Level2 = 16,       // rated "да: почти наверняка"
    Level1 = 32,       // "да: скорее всего"
    LevelMinus1 = 64,  // "нет: скорее всего"
    LevelMinus2 = 128, // "нет: почти наверняка"
    Level0 = 256,      // "неизвестно"
    Checked = 512,     // decided «ё»
    Unchecked = 1024,  // decided «е»
    Undecided = 2048   // nobody has decided yet
};
Q_DECLARE_FLAGS(TDFilterBits, TDFilterBit)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDFilterBits)

// Every bit: a filter that shows everything.
constexpr TDFilterBits kFilterAll = TDFilterBits::fromInt(4095);
// The word-kind bits.
constexpr TDFilterBits kFilterWordKinds = TDFilterBits::fromInt(3);
