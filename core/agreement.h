#pragma once

#include <QString>
#include <QStringView>

class TDMorphImage;

// Decides an ambiguous word that the context rules left open by the grammar of its neighbours: the
// reading of the word (е-spelling or ё-spelling) that agrees with the next or previous word in
// number, gender, case and person, when exactly one does. «все»/«всё» by the word that follows (a
// plural against a singular neuter, a verb's number, a comparative, an oblique case that only the
// adverb «всё» stands before) or by the verb before it (its object, or its subject after a plural
// verb that takes no object); the other words by a preposition's case, an adjective's agreement
// (before the noun, or a possessive after it), a personal pronoun's person, the case of a noun joined
// by «и», a short form after «быть», the genitive after a noun or the subject of a verb; and a word
// in lower case against a spelling that is only a proper name.
class TDAgreement {
public:
    // The level such a decision gives: leaning to «ё» or to «е», one step from undecided.
    static constexpr int kLevel = 1;

    // A decision: Level is kLevel (ё) or -kLevel (е), 0 when the grammar does not decide; Note says
    // why, as the rule window shows it ("согласование: всё — было").
    struct Decision {
        int Level = 0;
        QString Note;
    };

    // Decides the word whose е-spelling is wordE and ё-spelling wordYo (as found, any letter case),
    // standing between before and after in its text.
    static Decision Decide(const TDMorphImage& morph, QStringView wordE, QStringView wordYo,
                           QStringView before, QStringView after);
};
