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
// form, a comparative, a singular verb of the third person or the past, or of the second person, whose
// object «всё» is («всё умеешь»). A verb of the first person («знаю», «подменю») is left out: foreign
// nouns that do not change look like one.
bool WantsSingularNeuter(F f) {
    if (Is(f, {F::Noun, F::Adjf, F::Prtf, F::Npro}))
        return f.GetNumber() == F::Sing && f.GetGender() == F::Neut && NominativeOrAccusative(f);
    if (Is(f, {F::Adjs, F::Prts}))
        return f.GetNumber() == F::Sing && f.GetGender() == F::Neut;
    if (Is(f, {F::Comp}))
        return true;
    if (Is(f, {F::Verb}))
        return f.GetNumber() == F::Sing &&
               (f.GetPerson() == F::Third || f.GetPerson() == F::Second || f.GetTense() == F::Past);
    return false;
}

// A word that may be the plural subject of a clause («мы», «люди», «они»).
bool MaySubjectPlural(F f) {
    return Is(f, {F::Noun, F::Npro, F::Adjf, F::Prtf}) && f.GetNumber() == F::Plur && f.GetCase() == F::Nomn;
}

// An adjective or participle that no «все» can agree with, but the adverb «всё» can stand before: an
// oblique case («всё возрастающим», «всё той же»).
bool Oblique(F f) {
    return Is(f, {F::Adjf, F::Prtf}) && (f.GetCase() == F::Gent || f.GetCase() == F::Datv ||
                                         f.GetCase() == F::Ablt || f.GetCase() == F::Loct);
}

// The same, or the animate accusative plural of an adjective or participle, which is the genitive's
// form («всё потерявших»): «все» would be «всех» there. A pronoun such as «своих» is left out: «все
// своих детей любят» has the subject «все» before its object.
bool ObliqueOrAnimateAccusative(F f) {
    return Oblique(f) || (Is(f, {F::Adjf, F::Prtf}) && !f.Pronominal() && f.GetCase() == F::Accs &&
                          f.GetNumber() == F::Plur && f.Animate());
}

bool VerbLike(F f) {
    return Is(f, {F::Verb, F::Infn, F::Grnd});
}

// A verb whose object «всё» is: transitive, in the singular, the imperative, the second person plural
// (whose subject «все» is not: «вы повторите всё»), the infinitive or a gerund.
bool TakesAllAsObject(F f) {
    return VerbLike(f) && f.GetTransitivity() == F::Tran &&
           (f.GetNumber() != F::Plur || f.Imperative() || f.GetPerson() == F::Second);
}

// A verb after which «все» is its subject («были все ровной длины», «пали все»): plural, intransitive,
// no imperative.
bool PluralIntransitive(F f) {
    return Is(f, {F::Verb}) && f.GetTransitivity() == F::Intr && f.GetNumber() == F::Plur && !f.Imperative();
}

bool EndsSentence(QChar c) {
    return QStringView(u".!?;…").contains(c);
}

// Whether a plural verb or short form stands in the sentence that goes on with after (up to its end,
// or a dozen words): a subject «все» would have one there («где все действительно равны»).
bool PluralPredicateAhead(const TDMorphImage& morph, QStringView after) {
    for (int words = 0; words < 12 && !after.isEmpty();) {
        if (EndsSentence(after.front()))
            return false;
        if (!IsLetter(after.front())) {
            after = after.mid(1);
            continue;
        }
        const Neighbour w = NextWord(after);
        if (Any(Parses(morph, w.Word, true), [](F f) {
                return Is(f, {F::Verb, F::Adjs, F::Prts}) && f.GetNumber() == F::Plur;
            }))
            return true;
        after = after.mid(w.Word.data() + w.Word.size() - after.data());
        ++words;
    }
    return false;
}

// A neuter short form that is an adverb as well («тихо», «относительно», «призрачно»).
bool NeuterShortForm(const TDMorphParses& parses) {
    return Any(parses,
               [](F f) {
                   return Is(f, {F::Advb, F::Pred});
               }) &&
           Any(parses, [](F f) {
               return Is(f, {F::Adjs, F::Prts}) && f.GetNumber() == F::Sing && f.GetGender() == F::Neut;
           });
}

// The text after a word of view (a part of after).
QStringView After(QStringView after, QStringView word) {
    return after.mid(word.data() + word.size() - after.data());
}

QString Note(QStringView first, QStringView second) {
    return QStringLiteral("согласование: %1 — %2")
        .arg(first.toString().toLower(), second.toString().toLower());
}

TDAgreement::Decision DecideVseByNeighbours(const TDMorphImage& morph, QStringView wordE, QStringView wordYo,
                                            QStringView before, QStringView after) {
    TDAgreement::Decision d;
    Neighbour next = NextWord(after);
    // «всё сам умеешь»: a singular «сам» agrees with neither; the verb after it tells.
    if (next.Word.compare(u"сам", Qt::CaseInsensitive) == 0 ||
        next.Word.compare(u"сама", Qt::CaseInsensitive) == 0)
        next = NextWord(After(after, next.Word));
    const Neighbour prev = PreviousWord(before);
    const TDMorphParses prevParses = Parses(morph, prev.Word, true);
    // A subject «все» before a neuter short form would want the plural («все спокойны»): with no plural
    // verb or short form in the sentence, «всё» is the subject of that form, after it («всё тихо», «всё
    // относительно на свете») or, at the start of a clause, before it («призрачно всё в этом мире»).
    const auto predicateOf = [&](const Neighbour& form, QStringView rest) {
        if (form.Word.isEmpty() || !NeuterShortForm(Parses(morph, form.Word, true)) ||
            PluralPredicateAhead(morph, rest))
            return false;
        // A plural subject or verb before it makes «все» theirs; a transitive verb makes «всё» its
        // object, which the verb's own agreement tells below.
        return !Any(prevParses, [](F f) {
            return MaySubjectPlural(f) || (Is(f, {F::Verb}) && f.GetNumber() == F::Plur);
        }) && !All(prevParses, TakesAllAsObject);
    };
    if (!prev.Word.isEmpty() && PreviousWord(before.left(prev.Word.data() - before.data())).ClauseEnd &&
        predicateOf(prev, after) &&
        !Any(Parses(morph, next.Word, true), [](F f) { return WantsPlural(f) && !f.Fixed(); })) {
        d.Level = TDAgreement::kLevel;
        d.Note = Note(prev.Word, wordYo);
        return d;
    }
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
            return d;
        }
        if (singular && !plural) {
            d.Level = TDAgreement::kLevel;
            d.Note = Note(wordYo, next.Word);
            return d;
        }
        // «Были все ровной длины»: after a plural verb «все» is its subject, whatever follows.
        if (!plural && All(parses, ObliqueOrAnimateAccusative) && !Any(prevParses, PluralIntransitive)) {
            d.Level = TDAgreement::kLevel;
            d.Note = Note(wordYo, next.Word);
            return d;
        }
        if (!plural && !singular && predicateOf(next, After(after, next.Word))) {
            d.Level = TDAgreement::kLevel;
            d.Note = Note(wordYo, next.Word);
            return d;
        }
        if (plural || singular)
            return d;
    } else if (!next.ClauseEnd) {
        return d;
    }
    if (prev.Word.isEmpty())
        return d;
    // «Объясни мне всё»: a pronoun in the dative stands between the verb and its object.
    Neighbour verbWord = prev;
    TDMorphParses verbParses = prevParses;
    if (All(prevParses,
            [](F f) { return Is(f, {F::Npro}) && (f.GetCase() == F::Datv || f.GetCase() == F::Loct); })) {
        verbWord = PreviousWord(before.left(prev.Word.data() - before.data()));
        verbParses = Parses(morph, verbWord.Word, true);
    }
    const bool verb = Any(verbParses, VerbLike);
    // The object of a transitive verb in the singular or the imperative is «всё», at the end of a
    // clause or before a word that does not agree with either («сделал всё правильно»).
    if (verb && All(verbParses, TakesAllAsObject)) {
        d.Level = TDAgreement::kLevel;
        d.Note = Note(verbWord.Word, wordYo);
        return d;
    }
    // A plural transitive verb with its subject before it («люди исполнят всё», «вы сделали всё»):
    // «все» would be the subject a second time.
    if (verb && All(verbParses, [](F f) {
            return Is(f, {F::Verb}) && f.GetTransitivity() == F::Tran && f.GetNumber() == F::Plur &&
                   !f.Imperative();
        })) {
        const Neighbour subject = PreviousWord(before.left(verbWord.Word.data() - before.data()));
        const TDMorphParses subjectParses = Parses(morph, subject.Word, true);
        if (All(subjectParses,
                [](F f) {
                    return Is(f, {F::Noun, F::Npro}) && f.GetNumber() == F::Plur && f.GetCase() == F::Nomn;
                }) ||
            (Any(subjectParses, [](F f) { return Is(f, {F::Npro}) && f.GetNumber() == F::Plur; }) &&
             All(subjectParses, [](F f) { return Is(f, {F::Npro}) && f.GetCase() == F::Nomn; }))) {
            d.Level = TDAgreement::kLevel;
            d.Note = Note(verbWord.Word, wordYo);
        }
        return d;
    }
    // After an intransitive plural verb «все» is its subject; at the end of a clause also after a
    // plural pronoun («мы все»).
    if (verb && verbWord.Word.data() == prev.Word.data() && All(prevParses, PluralIntransitive)) {
        d.Level = -TDAgreement::kLevel;
        d.Note = Note(prev.Word, wordE);
    } else if (next.ClauseEnd && All(prevParses, [](F f) {
                   return Is(f, {F::Npro}) && f.GetNumber() == F::Plur && f.GetCase() == F::Nomn;
               })) {
        d.Level = -TDAgreement::kLevel;
        d.Note = Note(prev.Word, wordE);
    }
    return d;
}

// A word that cannot be what «все» agrees with and leaves the subject's verb to come: a preposition,
// an adverb, a particle, a conjunction, a noun or pronoun in an oblique case («мне», «кругом»).
bool Between(F f) {
    return Is(f, {F::Prep, F::Advb, F::Prcl, F::Conj, F::Pred}) ||
           (Is(f, {F::Npro, F::Noun}) && f.GetCase() != F::Nomn && f.GetCase() != F::Accs &&
            f.GetCase() != F::NoCase);
}

// A word that opens a clause of its own: a relative pronoun or a subordinating conjunction.
bool OpensClause(QStringView word) {
    static const char16_t* const kWords[] = {
        u"что",      u"чего",    u"чему",     u"чем",     u"чём",     u"кто",      u"кого",    u"кому",
        u"ком",      u"который", u"которая",  u"которое", u"которые", u"которого", u"которой", u"которых",
        u"которому", u"которым", u"которыми", u"котором", u"которую", u"где",      u"куда",    u"откуда",
        u"когда",    u"если",    u"чтобы",    u"пока",    u"хотя",    u"ибо",      u"потому",  u"поскольку",
        u"словно",   u"будто",   u"как",      u"чей",     u"чья",     u"чьё",      u"чьи"};
    for (const char16_t* w : kWords) {
        if (word.compare(QStringView(w), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// «то всё, ещё до нашего прибытия, уже было готово», «ведь всё, и хорошее, и дурное, заключается в
// ощущении»: the first verb of the sentence after the word, past the words between, is singular (of the
// third person or the past), which a plural «все» cannot be the subject of; unless a noun or pronoun on
// the way may be its subject («все, по-моему, он знал»), or a word opens a clause of its own («все, что
// было») or a dash a part of its own («Все – применяет…»).
bool SubjectAgrees(F n, F v);

TDAgreement::Decision DecideVseByVerbAhead(const TDMorphImage& morph, QStringView wordYo, QStringView after) {
    TDAgreement::Decision d;
    const Neighbour next = NextWord(after);
    if (!next.Word.isEmpty() && !All(Parses(morph, next.Word, true), Between))
        return d;
    TDMorphParses subjects; // the nominatives met on the way, which the verb may belong to
    for (int words = 0; words < 10 && !after.isEmpty();) {
        if (EndsSentence(after.front()) || QStringView(u":–—").contains(after.front()))
            return d;
        if (!IsLetter(after.front())) {
            after = after.mid(1);
            continue;
        }
        const Neighbour w = NextWord(after);
        const TDMorphParses parses = Parses(morph, w.Word, true);
        const auto verbal = [](F f) {
            return Is(f, {F::Verb, F::Adjs, F::Prts, F::Infn});
        };
        if (Any(parses, verbal)) {
            // «было» is a particle as well, «казалось» a conjunction: the verb's readings tell.
            if (!Any(parses,
                     [&verbal](F f) {
                         return verbal(f) && !(Is(f, {F::Verb}) && f.GetNumber() == F::Sing &&
                                               (f.GetTense() == F::Past || f.GetPerson() == F::Third));
                     }) &&
                !Any(parses,
                     [&subjects](F v) { return Any(subjects, [v](F n) { return SubjectAgrees(n, v); }); })) {
                d.Level = TDAgreement::kLevel;
                d.Note = Note(wordYo, w.Word);
            }
            return d;
        }
        // A clause of its own ends the search; a noun or pronoun may be the verb's subject itself.
        if (parses.isEmpty() || OpensClause(w.Word))
            return d;
        for (const TDMorphParse& p : parses) {
            if (Is(p.Features, {F::Noun, F::Npro}) && p.Features.GetCase() == F::Nomn && !p.Features.Fixed())
                subjects.append(p);
        }
        after = After(after, w.Word);
        ++words;
    }
    return d;
}

TDAgreement::Decision DecideVse(const TDMorphImage& morph, QStringView wordE, QStringView wordYo,
                                QStringView before, QStringView after) {
    const TDAgreement::Decision d = DecideVseByNeighbours(morph, wordE, wordYo, before, after);
    return d.Level != 0 ? d : DecideVseByVerbAhead(morph, wordYo, after);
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

// Whether a noun reading n can be the subject of a short form a: the nominative, its number and, in
// the singular, its gender.
bool ShortFormAgrees(F n, F a) {
    if (n.GetCase() != F::Nomn || n.GetNumber() != a.GetNumber())
        return false;
    return a.GetNumber() == F::Plur || n.GetGender() == F::NoGender || n.GetGender() == a.GetGender();
}

// Whether after opens with a dash and «это»: the word before is what a definition defines, in the
// nominative («чёрт — это ангел…»).
bool DefinedByDash(QStringView after) {
    qsizetype i = 0;
    while (i < after.size() && IsSpace(after[i]))
        ++i;
    if (i == after.size() || !QStringView(u"-–—").contains(after[i]))
        return false;
    return NextWord(after.mid(i + 1)).Word.compare(u"это", Qt::CaseInsensitive) == 0;
}

// The reading of a noun that is the subject of the verb or short form behind it («сёстры пришли»,
// «сёстры не пришли», «чёрт красив») or that a definition defines («чёрт — это…»), where nothing
// before the word makes it an attribute («подруги сестры пришли»).
TDAgreement::Decision DecideBySubject(const TDMorphImage& morph, QStringView wordE, QStringView wordYo,
                                      const TDMorphParses& eParses, const TDMorphParses& yoParses,
                                      QStringView before, QStringView after) {
    TDAgreement::Decision d;
    const Neighbour prev = PreviousWord(before);
    if (!prev.Word.isEmpty()) {
        const TDMorphParses prevParses = Parses(morph, prev.Word, true);
        // A letter's name («и», «а») that does not change is no attribute's owner.
        if (prevParses.isEmpty() || Any(prevParses, [](F f) {
                return Is(f, {F::Noun, F::Npro, F::Adjf, F::Prtf, F::Numr, F::Prep, F::Verb, F::Infn}) &&
                       !(Is(f, {F::Noun}) && f.Fixed());
            }))
            return d;
    }
    if (DefinedByDash(after)) {
        const auto nominative = [](F f) {
            return Is(f, {F::Noun}) && f.GetCase() == F::Nomn;
        };
        const bool eFits = Any(eParses, nominative);
        const bool yoFits = Any(yoParses, nominative);
        if (eFits != yoFits) {
            d.Level = yoFits ? TDAgreement::kLevel : -TDAgreement::kLevel;
            d.Note = Note(yoFits ? wordYo : wordE, u"это");
        }
        return d;
    }
    // «Пчёлы не пропадут», «бёдра высоко подняты»: the negation and an adverb or two stand between
    // the subject and its verb.
    Neighbour next = NextWord(after);
    TDMorphParses nextParses = Parses(morph, next.Word, true);
    for (int skipped = 0; skipped < 3 && !next.Word.isEmpty(); ++skipped) {
        const bool negation = next.Word.compare(u"не", Qt::CaseInsensitive) == 0;
        const bool adverb =
            Any(nextParses, [](F f) { return Is(f, {F::Advb}); }) && !Any(nextParses, [](F f) {
                return Is(f, {F::Noun, F::Npro, F::Adjf, F::Prtf, F::Verb, F::Infn, F::Prep});
            });
        if (!negation && !adverb)
            break;
        next = NextWord(After(after, next.Word));
        nextParses = Parses(morph, next.Word, true);
    }
    if (next.Word.isEmpty())
        return d;
    // A form that is an old gerund as well («красив») is still a short form.
    if (!All(nextParses,
             [](F f) {
                 return Is(f, {F::Verb, F::Adjs, F::Prts, F::Grnd});
             }) ||
        !Any(nextParses, [](F f) {
            return Is(f, {F::Verb, F::Adjs, F::Prts});
        }))
        return d;
    auto fits = [&nextParses](F f) {
        return Is(f, {F::Noun}) && Any(nextParses, [f](F v) {
                   return Is(v, {F::Verb}) ? SubjectAgrees(f, v)
                                           : Is(v, {F::Adjs, F::Prts}) && ShortFormAgrees(f, v);
               });
    };
    const bool eFits = Any(eParses, fits);
    const bool yoFits = Any(yoParses, fits);
    if (eFits == yoFits)
        return d;
    d.Level = yoFits ? TDAgreement::kLevel : -TDAgreement::kLevel;
    d.Note = Note(yoFits ? wordYo : wordE, next.Word);
    return d;
}

// A word written in lower case is no proper name: where every reading of one spelling is a name
// («Корнёвой», «Орёл») and the other spelling is a common word, the common word is meant.
TDAgreement::Decision DecideByName(QStringView wordE, QStringView wordYo, const TDMorphParses& eParses,
                                   const TDMorphParses& yoParses) {
    TDAgreement::Decision d;
    if (!wordE.front().isLower())
        return d;
    const auto proper = [](F f) {
        return f.Proper();
    };
    const bool eName = All(eParses, proper);
    const bool yoName = All(yoParses, proper);
    if (eName == yoName)
        return d;
    d.Level = eName ? TDAgreement::kLevel : -TDAgreement::kLevel;
    d.Note = QStringLiteral("согласование: %1 — имя собственное").arg((eName ? wordE : wordYo).toString());
    return d;
}

// The noun before a conjunction that joins the word to it («братья и сёстры», «мужа и жены»), with its
// readings; none when the word before is no such conjunction.
struct Coordinated {
    QStringView Word;
    TDMorphParses Parses;
};

bool IsConjunction(QStringView word) {
    return word.compare(u"и", Qt::CaseInsensitive) == 0 || word.compare(u"или", Qt::CaseInsensitive) == 0;
}

// The noun that a conjunction after the word joins to it («озёра, и деревья»), with its readings.
Coordinated CoordinatedNounAfter(const TDMorphImage& morph, QStringView after) {
    while (!after.isEmpty() && (IsSpace(after.front()) || after.front() == u','))
        after = after.mid(1);
    const Neighbour conjunction = NextWord(after);
    if (!IsConjunction(conjunction.Word))
        return {};
    const Neighbour noun = NextWord(After(after, conjunction.Word));
    TDMorphParses parses = Parses(morph, noun.Word, true);
    if (!All(parses, [](F f) { return Is(f, {F::Noun}) && f.GetCase() != F::NoCase && !f.Fixed(); }))
        return {};
    return {noun.Word, parses};
}

Coordinated CoordinatedNoun(const TDMorphImage& morph, QStringView before, const Neighbour& conjunction) {
    if (!IsConjunction(conjunction.Word))
        return {};
    QStringView rest = before.left(conjunction.Word.data() - before.data());
    while (!rest.isEmpty() && (IsSpace(rest.back()) || rest.back() == u','))
        rest.chop(1);
    const Neighbour noun = PreviousWord(rest);
    TDMorphParses parses = Parses(morph, noun.Word, true);
    if (!All(parses, [](F f) { return Is(f, {F::Noun}) && f.GetCase() != F::NoCase && !f.Fixed(); }))
        return {};
    return {noun.Word, parses};
}

// A form of «быть» that links a subject to a short form («был весел», «будет загружен»).
bool Copula(QStringView word) {
    static const char16_t* const kForms[] = {u"был",  u"была",   u"было",  u"были",   u"будет", u"будут",
                                             u"буду", u"будешь", u"будем", u"будете", u"быть"};
    for (const char16_t* f : kForms) {
        if (word.compare(QStringView(f), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An adverb of how often something is done («обычно», «часто»), which goes with an imperfective verb.
bool Habitual(QStringView word) {
    static const char16_t* const kWords[] = {u"обычно",  u"часто",  u"иногда",    u"редко",
                                             u"нередко", u"охотно", u"постоянно", u"ежедневно"};
    for (const char16_t* w : kWords) {
        if (word.compare(QStringView(w), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

TDAgreement::Decision DecideOther(const TDMorphImage& morph, QStringView wordE, QStringView wordYo,
                                  QStringView before, QStringView after) {
    TDAgreement::Decision d;
    const TDMorphParses eParses = Parses(morph, wordE, false);
    const TDMorphParses yoParses = Parses(morph, wordYo, false);
    if (eParses.isEmpty() || yoParses.isEmpty())
        return d;
    d = DecideByName(wordE, wordYo, eParses, yoParses);
    if (d.Level != 0)
        return d;
    // «щёки мои»: a possessive pronoun after the noun agrees with it as one before it would.
    const Neighbour next = NextWord(after);
    const TDMorphParses nextParses = Parses(morph, next.Word, true);
    if (All(nextParses, [](F f) { return Is(f, {F::Adjf}) && f.Pronominal() && f.GetCase() != F::NoCase; })) {
        const auto fits = [&nextParses](F f) {
            return Is(f, {F::Noun}) && Any(nextParses, [f](F a) { return AdjectiveAgrees(a, f); });
        };
        const bool eFits = Any(eParses, fits);
        const bool yoFits = Any(yoParses, fits);
        if (eFits != yoFits) {
            d.Level = yoFits ? TDAgreement::kLevel : -TDAgreement::kLevel;
            d.Note = Note(yoFits ? wordYo : wordE, next.Word);
            return d;
        }
    }
    // «опыт, совершённый доктором»: a passive participle before the one who did it, in the
    // instrumental, which an adjective of the same spelling does not take; unless the adjective agrees
    // with that word («совершенным образом»).
    if (All(nextParses, [](F f) { return Is(f, {F::Noun, F::Npro}) && f.GetCase() == F::Ablt; })) {
        const auto participle = [](F f) {
            return Is(f, {F::Prtf, F::Prts});
        };
        const bool eParticiple = Any(eParses, participle);
        const bool yoParticiple = Any(yoParses, participle);
        const auto attribute = [&nextParses](F a) {
            return Is(a, {F::Adjf, F::Prtf}) && Any(nextParses, [a](F n) { return AdjectiveAgrees(a, n); });
        };
        if (eParticiple != yoParticiple && !Any(eParses, attribute) && !Any(yoParses, attribute)) {
            d.Level = yoParticiple ? TDAgreement::kLevel : -TDAgreement::kLevel;
            d.Note = Note(yoParticiple ? wordYo : wordE, next.Word);
            return d;
        }
    }
    const Neighbour prev = PreviousWord(before);
    if (prev.Word.isEmpty())
        return DecideBySubject(morph, wordE, wordYo, eParses, yoParses, before, after);
    const TDMorphParses prevParses = Parses(morph, prev.Word, true);
    if (prevParses.isEmpty())
        return d;

    // Which reading fits the word before: a preposition's case, an adjective's agreement, a personal
    // pronoun's person and number, the case of a noun joined by «и», a short form after «быть», the
    // genitive after a noun.
    std::function<bool(F)> fits;
    const QList<F::Case> cases = CasesAfter(prev.Word);
    const Coordinated coordinated = CoordinatedNoun(morph, before, prev);
    QStringView agreedWith = prev.Word;
    // A preposition that is also an adverb («около», «после») still governs the noun after it.
    if (!cases.isEmpty() && Any(prevParses, [](F f) { return Is(f, {F::Prep}); })) {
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
    } else if (!coordinated.Parses.isEmpty()) {
        agreedWith = coordinated.Word;
        fits = [&coordinated](F f) {
            return Is(f, {F::Noun}) &&
                   Any(coordinated.Parses, [f](F n) { return n.GetCase() == f.GetCase(); });
        };
    } else if (All(prevParses, PluralIntransitive)) {
        // «оставались сёстры»: a plural verb that takes no object, its subject behind it.
        fits = [](F f) {
            return Is(f, {F::Noun}) && f.GetCase() == F::Nomn && f.GetNumber() == F::Plur;
        };
    } else if (Habitual(prev.Word)) {
        // «обычно узнаём»: an adverb of habit goes with the present, not with the perfective future.
        fits = [](F f) {
            return Is(f, {F::Verb}) && f.GetTense() == F::Pres;
        };
    } else if (Copula(prev.Word)) {
        fits = [](F f) {
            return Is(f, {F::Adjs, F::Prts});
        };
    } else if (All(prevParses, [](F f) { return Is(f, {F::Noun}) && !f.Fixed(); })) {
        // «на берегу озера», «слава сестры»: unless the word is the subject of a verb behind it.
        if (Any(nextParses, VerbLike))
            return d;
        fits = [](F f) {
            return Is(f, {F::Noun}) && f.GetCase() == F::Gent;
        };
    } else {
        return DecideBySubject(morph, wordE, wordYo, eParses, yoParses, before, after);
    }
    bool eFits = Any(eParses, fits);
    bool yoFits = Any(yoParses, fits);
    if (eFits == yoFits && !coordinated.Parses.isEmpty()) {
        // «есть реки, и озёра, и деревья»: where the noun before has both cases, the noun after tells.
        const Coordinated following = CoordinatedNounAfter(morph, after);
        const auto sharesCase = [&following](F f) {
            return Is(f, {F::Noun}) && Any(following.Parses, [f](F n) { return n.GetCase() == f.GetCase(); });
        };
        eFits = eFits && Any(eParses, sharesCase);
        yoFits = yoFits && Any(yoParses, sharesCase);
        agreedWith = following.Word;
    }
    if (eFits == yoFits)
        return d;
    d.Level = yoFits ? TDAgreement::kLevel : -TDAgreement::kLevel;
    d.Note = Note(agreedWith, yoFits ? wordYo : wordE);
    return d;
}

} // namespace

TDAgreement::Decision TDAgreement::Decide(const TDMorphImage& morph, QStringView wordE, QStringView wordYo,
                                          QStringView before, QStringView after) {
    if (wordE.compare(u"все", Qt::CaseInsensitive) == 0)
        return DecideVse(morph, wordE, wordYo, before, after);
    return DecideOther(morph, wordE, wordYo, before, after);
}
