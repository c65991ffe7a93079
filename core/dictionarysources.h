#pragma once

#include <QString>

// The standard word files of a dictionary folder (unambiguous, ambiguous and morphology) as a
// dictionary image records them: a checksum of their presence, sizes and bytes. The rule file is not
// part of it: the image holds no rules.
struct TDDictionarySources {
    quint64 Hash = 0;                // the checksum; equal files give an equal checksum
    bool UnambiguousPresent = false; // the unambiguous dictionary is there
    bool AnyPresent = false;         // at least one of the three files is there
    bool Readable = true;            // every file that is there could be read

    // Reads the three files of folder (a file that cannot be read counts as changed, not as absent).
    static TDDictionarySources Read(const QString& folder);
};
