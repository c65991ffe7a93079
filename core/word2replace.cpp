/*
 * Sets up a word form or group with its occurrence list.
 */
#include "core/word2replace.h"

// The entry list is pointed back at its owner as soon as it is built.
TDWord2Replace::TDWord2Replace(bool ownsEntries) : fContextEntries(ownsEntries) {
    fContextEntries.SetWord2Replace(this);
}
