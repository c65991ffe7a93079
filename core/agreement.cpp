#include "core/agreement.h"

#include "core/morphimage.h"

#include <QList>
#include <functional>
#include <initializer_list>

namespace {

using F = TDMorphFeatures;

bool IsLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451;
}

bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == QChar(0x00A0);
}

bool EndsClause(QChar c) {
    return QStringView(u".,;:!?…—–)").contains(c);
}

// The word next to a word, and what stands between them.
struct Neighbour {
    QStringView Word;       // empty when something other than spaces comes first
    bool ClauseEnd = false; // the text ends there, or punctuation that ends a clause comes first
};

Neighbour NextWord(QStringView after) {
    qsizetype i = 0;
    while (i < after.size() && IsSpace(after[i]))
        ++i;
    if (i == after.size())
        return {QStringView(), true};
    if (!IsLetter(after[i]))
        return {QStringView(), EndsClause(after[i])};
    qsizetype end = i;
    while (end < after.size() && (IsLetter(after[end]) ||
                                  (after[end] == u'-' && end + 1 < after.size() && IsLetter(after[end + 1]))))
        ++end;
    return {after.mid(i, end - i), false};
}

Neighbour PreviousWord(QStringView before) {
    qsizetype i = before.size();
    while (i > 0 && IsSpace(before[i - 1]))
        --i;
    if (i == 0)
        return {QStringView(), true};
    if (!IsLetter(before[i - 1]))
        return {QStringView(), EndsClause(before[i - 1])};
    qsizetype start = i;
    while (start > 0 && (IsLetter(before[start - 1]) ||
                         (before[start - 1] == u'-' && start > 1 && IsLetter(before[start - 2]))))
        --start;
    return {before.mid(start, i - start), false};
}

// The readings of a word; abbreviations are left out, for a lower-case word in running text is no
// abbreviation («в» is no unit, «и» no name).
TDMorphParses Parses(const TDMorphImage& morph, QStringView word, bool yoVariants) {
    TDMorphParses all;
    if (!word.isEmpty())
        morph.Lookup(word, all, yoVariants);
    TDMorphParses out;
    for (const TDMorphParse& p : all) {
        if (!p.Features.Abbreviation())
            out.append(p);
    }
    return out;
}

template <typename Pred> bool Any(const TDMorphParses& parses, Pred pred) {
    for (const TDMorphParse& p : parses) {
        if (pred(p.Features))
            return true;
    }
    return false;
}

template <typename Pred> bool All(const TDMorphParses& parses, Pred pred) {
    return !parses.isEmpty() && !Any(parses, [&](F f) { return !pred(f); });
}

bool Is(F f, std::initializer_list<F::Pos> kinds) {
    for (F::Pos k : kinds) {
        if (f.PartOfSpeech() == k)
            return true;
    }
    return false;
}

bool NominativeOrAccusative(F f) {
    return f.GetCase() == F::Nomn || f.GetCase() == F::Accs;
}

// A reading that «все» agrees with: a plural in the nominative or accusative, a plural short form or
// verb, a cardinal numeral.
bool WantsPlural(F f) {
    if (Is(f, {F::Noun, F::Adjf, F::Prtf, F::Npro}))
        return f.GetNumber() == F::Plur &&
               (f.GetCase() == F::Nomn || (f.GetCase() == F::Accs && !f.Animate()));
    if (Is(f, {F::Adjs, F::Prts, F::Verb}))
        return f.GetNumber() == F::Plur;
    if (Is(f, {F::Numr}))
        return NominativeOrAccusative(f);
    return false;
}

// A reading that «всё» agrees with: a singular neuter in the nominative or accusative, a neuter short
// form, a comparative, a singular verb.
bool WantsSingularNeuter(F f) {
    if (Is(f, {F::Noun, F::Adjf, F::Prtf, F::Npro}))
        return f.GetNumber() == F::Sing && f.GetGender() == F::Neut && NominativeOrAccusative(f);
    if (Is(f, {F::Adjs, F::Prts}))
        return f.GetNumber() == F::Sing && f.GetGender() == F::Neut;
    if (Is(f, {F::Comp}))
        return true;
    if (Is(f, {F::Verb}))
        return f.GetNumber() == F::Sing;
    return false;
}

// A word that may be the plural subject of a clause («мы», «люди», «они»).
bool MaySubjectPlural(F f) {
    return Is(f, {F::Noun, F::Npro, F::Adjf, F::Prtf}) && f.GetNumber() == F::Plur && f.GetCase() == F::Nomn;
}

QString Note(QStringView first, QStringView second) {
    return QStringLiteral("согласование: %1 — %2")
        .arg(first.toString().toLower(), second.toString().toLower());
}

TDAgreement::Decision DecideVse(const TDMorphImage& morph, QStringView wordE, QStringView wordYo,
                                QStringView before, QStringView after) {
    TDAgreement::Decision d;
    const Neighbour next = NextWord(after);
    const Neighbour prev = PreviousWord(before);
    const TDMorphParses prevParses = Parses(morph, prev.Word, true);
    if (!next.Word.isEmpty()) {
        const TDMorphParses parses = Parses(morph, next.Word, true);
        // A word that does not change (подменю) may be either number; a short form that is also an
        // adverb («быстро», «ясно») may be no short form at all.
        if (Any(parses, [](F f) { return f.Fixed(); }))
            return d;
        const bool adverb = Any(parses, [](F f) { return Is(f, {F::Advb, F::Pred}); });
        const bool plural = Any(parses, WantsPlural);
        const bool singular = Any(parses, [adverb](F f) {
            return WantsSingularNeuter(f) && !(adverb && Is(f, {F::Adjs, F::Prts}));
        });
        if (plural && !singular) {
            // «Мы все знаем» is «we all know» or «we know everything»: with a subject before it, a
            // plural verb does not tell.
            const bool byVerbOnly = !Any(parses, [](F f) { return WantsPlural(f) && !Is(f, {F::Verb}); });
            if (byVerbOnly && Any(prevParses, MaySubjectPlural))
                return d;
            d.Level = -TDAgreement::kLevel;
            d.Note = Note(wordE, next.Word);
        } else if (singular && !plural) {
            d.Level = TDAgreement::kLevel;
            d.Note = Note(wordYo, next.Word);
        }
        return d;
    }
    if (!next.ClauseEnd || prev.Word.isEmpty())
        return d;
    // «Объясни мне всё»: a pronoun in the dative stands between the verb and its object.
    Neighbour verbWord = prev;
    TDMorphParses verbParses = prevParses;
    if (All(prevParses, [](F f) { return Is(f, {F::Npro}) && f.GetCase() == F::Datv; })) {
        verbWord = PreviousWord(before.left(prev.Word.data() - before.data()));
        verbParses = Parses(morph, verbWord.Word, true);
    }
    // At the end of a clause: the object of a transitive verb in the singular or the imperative is
    // «всё»; after an intransitive plural verb or a plural pronoun «все» is the subject.
    const bool verb = Any(verbParses, [](F f) { return Is(f, {F::Verb, F::Infn, F::Grnd}); });
    if (verb && All(verbParses, [](F f) {
            return Is(f, {F::Verb, F::Infn, F::Grnd}) && f.GetTransitivity() == F::Tran &&
                   (f.GetNumber() != F::Plur || f.Imperative());
        })) {
        d.Level = TDAgreement::kLevel;
        d.Note = Note(verbWord.Word, wordYo);
    } else if (verb && verbWord.Word.data() == prev.Word.data() && All(prevParses, [](F f) {
                   return Is(f, {F::Verb}) && f.GetTransitivity() == F::Intr && f.GetNumber() == F::Plur &&
                          !f.Imperative();
               })) {
        d.Level = -TDAgreement::kLevel;
        d.Note = Note(prev.Word, wordE);
    } else if (All(prevParses, [](F f) {
                   return Is(f, {F::Npro}) && f.GetNumber() == F::Plur && f.GetCase() == F::Nomn;
               })) {
        d.Level = -TDAgreement::kLevel;
        d.Note = Note(prev.Word, wordE);
    }
    return d;
}

// The cases a preposition governs; none for a word that is no preposition this knows.
QList<F::Case> CasesAfter(QStringView preposition) {
    const QString p = preposition.toString().toLower();
    static const struct {
        const char16_t* Words;
        std::initializer_list<F::Case> Cases;
    } kTable[] = {
        {u" без безо для до из изо от ото у около после против среди кроме вокруг возле из-за из-под вместо "
         u"мимо ради вдоль близ ",
         {F::Gent}},
        {u" к ко благодаря согласно навстречу ", {F::Datv}},
        {u" через сквозь про ", {F::Accs}},
        {u" над надо перед передо между ", {F::Ablt}},
        {u" при о об обо ", {F::Loct}},
        {u" в во на ", {F::Accs, F::Loct}},
        {u" за под подо ", {F::Accs, F::Ablt}},
        {u" с со ", {F::Gent, F::Ablt, F::Accs}},
        {u" по ", {F::Datv, F::Loct, F::Accs}},
    };
    const QString key = QLatin1Char(' ') + p + QLatin1Char(' ');
    for (const auto& row : kTable) {
        if (QStringView(row.Words).contains(key))
            return QList<F::Case>(row.Cases);
    }
    return {};
}

bool Declined(F f) {
    return Is(f, {F::Noun, F::Adjf, F::Prtf, F::Npro, F::Numr});
}

// Whether an adjective reading a and a noun reading n agree in case, number and (in the singular) gender.
bool AdjectiveAgrees(F a, F n) {
    if (a.GetCase() != n.GetCase() || a.GetNumber() != n.GetNumber())
        return false;
    if (a.GetNumber() == F::Sing && a.GetGender() != F::NoGender && n.GetGender() != F::NoGender)
        return a.GetGender() == n.GetGender();
    return true;
}

// Whether a noun reading n can be the subject of a verb reading v: the nominative, the verb's number
// and, in the singular past, its gender.
bool SubjectAgrees(F n, F v) {
    if (n.GetCase() != F::Nomn || n.GetNumber() != v.GetNumber())
        return false;
    if (v.GetTense() == F::Past && v.GetNumber() == F::Sing && n.GetGender() != F::NoGender)
        return n.GetGender() == v.GetGender();
    return v.GetTense() == F::Past || v.GetPerson() == F::Third;
}

// The reading of a noun that is the subject of the verb behind it («сёстры пришли»), where nothing
// before the word makes it an attribute («подруги сестры пришли»).
TDAgreement::Decision DecideBySubject(const TDMorphImage& morph, QStringView wordE, QStringView wordYo,
                                      const TDMorphParses& eParses, const TDMorphParses& yoParses,
                                      QStringView before, QStringView after) {
    TDAgreement::Decision d;
    const Neighbour prev = PreviousWord(before);
    if (!prev.Word.isEmpty()) {
        const TDMorphParses prevParses = Parses(morph, prev.Word, true);
        if (prevParses.isEmpty() || Any(prevParses, [](F f) {
                return Is(f, {F::Noun, F::Npro, F::Adjf, F::Prtf, F::Numr, F::Prep, F::Verb, F::Infn});
            }))
            return d;
    }
    const Neighbour next = NextWord(after);
    if (next.Word.isEmpty())
        return d;
    const TDMorphParses nextParses = Parses(morph, next.Word, true);
    if (!All(nextParses, [](F f) { return Is(f, {F::Verb}); }))
        return d;
    auto fits = [&nextParses](F f) {
        return Is(f, {F::Noun}) && Any(nextParses, [f](F v) { return SubjectAgrees(f, v); });
    };
    const bool eFits = Any(eParses, fits);
    const bool yoFits = Any(yoParses, fits);
    if (eFits == yoFits)
        return d;
    d.Level = yoFits ? TDAgreement::kLevel : -TDAgreement::kLevel;
    d.Note = Note(yoFits ? wordYo : wordE, next.Word);
    return d;
}

TDAgreement::Decision DecideOther(const TDMorphImage& morph, QStringView wordE, QStringView wordYo,
                                  QStringView before, QStringView after) {
    TDAgreement::Decision d;
    const TDMorphParses eParses = Parses(morph, wordE, false);
    const TDMorphParses yoParses = Parses(morph, wordYo, false);
    if (eParses.isEmpty() || yoParses.isEmpty())
        return d;
    const Neighbour prev = PreviousWord(before);
    if (prev.Word.isEmpty())
        return DecideBySubject(morph, wordE, wordYo, eParses, yoParses, before, after);
    const TDMorphParses prevParses = Parses(morph, prev.Word, true);
    if (prevParses.isEmpty())
        return d;

    // Which reading fits the word before: a preposition's case, an adjective's agreement, a personal
    // pronoun's person and number.
    std::function<bool(F)> fits;
    const QList<F::Case> cases = CasesAfter(prev.Word);
    if (!cases.isEmpty() && All(prevParses, [](F f) { return Is(f, {F::Prep}); })) {
        fits = [cases](F f) {
            return Declined(f) && cases.contains(f.GetCase());
        };
    } else if (All(prevParses, [](F f) { return Is(f, {F::Adjf, F::Prtf}) && f.GetCase() != F::NoCase; })) {
        // The noun, or the next adjective of a chain («Христовых крестных мук»).
        fits = [&prevParses](F f) {
            return Is(f, {F::Noun, F::Adjf, F::Prtf}) &&
                   Any(prevParses, [f](F a) { return AdjectiveAgrees(a, f); });
        };
    } else if (All(prevParses, [](F f) {
                   return Is(f, {F::Npro}) && f.GetPerson() != F::NoPerson && f.GetCase() == F::Nomn;
               })) {
        fits = [&prevParses](F f) {
            return Is(f, {F::Verb}) && f.GetTense() != F::Past && Any(prevParses, [f](F p) {
                       return p.GetPerson() == f.GetPerson() && p.GetNumber() == f.GetNumber();
                   });
        };
    } else {
        return DecideBySubject(morph, wordE, wordYo, eParses, yoParses, before, after);
    }
    const bool eFits = Any(eParses, fits);
    const bool yoFits = Any(yoParses, fits);
    if (eFits == yoFits)
        return d;
    d.Level = yoFits ? TDAgreement::kLevel : -TDAgreement::kLevel;
    d.Note = Note(prev.Word, yoFits ? wordYo : wordE);
    return d;
}

} // namespace

TDAgreement::Decision TDAgreement::Decide(const TDMorphImage& morph, QStringView wordE, QStringView wordYo,
                                          QStringView before, QStringView after) {
    if (wordE.compare(u"все", Qt::CaseInsensitive) == 0)
        return DecideVse(morph, wordE, wordYo, before, after);
    return DecideOther(morph, wordE, wordYo, before, after);
}
