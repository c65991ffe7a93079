#pragma once

#include <QStringView>
#include <QtGlobal>

// The grammatical features of one reading of a word form, packed in 32 bits: part of speech, number,
// gender, case, person, tense, transitivity, aspect and a few marks. Zero in a field means that the
// dictionary does not give it.
class TDMorphFeatures {
public:
    enum Pos : quint32 {
        NoPos,
        Noun, // существительное
        Adjf, // полное прилагательное
        Adjs, // краткое прилагательное
        Comp, // сравнительная степень
        Verb, // личная форма глагола
        Infn, // инфинитив
        Prtf, // полное причастие
        Prts, // краткое причастие
        Grnd, // деепричастие
        Numr, // числительное
        Advb, // наречие
        Npro, // местоимение-существительное
        Pred, // предикатив
        Prep, // предлог
        Conj, // союз
        Prcl, // частица
        Intj, // междометие
    };
    enum Number : quint32 { NoNumber, Sing, Plur };
    enum Gender : quint32 { NoGender, Masc, Femn, Neut };
    enum Case : quint32 { NoCase, Nomn, Gent, Datv, Accs, Ablt, Loct, Voct };
    enum Person : quint32 { NoPerson, First, Second, Third };
    enum Tense : quint32 { NoTense, Past, Pres, Futr };
    enum Transitivity : quint32 { NoTransitivity, Tran, Intr };

    TDMorphFeatures() = default;
    explicit TDMorphFeatures(quint32 bits) : fBits(bits) {}

    // The features of an OpenCorpora tag such as "NOUN,anim,masc sing,nomn"; grammemes it does not
    // know are left out. The second genitive, accusative and locative count as their main cases.
    static TDMorphFeatures FromTag(QStringView tag);

    quint32 Bits() const { return fBits; }
    Pos PartOfSpeech() const { return Pos(Get(0, 5)); }
    Number GetNumber() const { return Number(Get(5, 2)); }
    Gender GetGender() const { return Gender(Get(7, 2)); }
    Case GetCase() const { return Case(Get(9, 3)); }
    Person GetPerson() const { return Person(Get(12, 2)); }
    Tense GetTense() const { return Tense(Get(14, 2)); }
    Transitivity GetTransitivity() const { return Transitivity(Get(16, 2)); }
    // A pronoun that inflects as an adjective (этот, весь, мой).
    bool Pronominal() const { return Get(18, 1) != 0; }
    // The imperative mood.
    bool Imperative() const { return Get(19, 1) != 0; }
    // A word form that does not change (кафе, пальто).
    bool Fixed() const { return Get(20, 1) != 0; }
    // An abbreviation (the letters «в», «к» read as units).
    bool Abbreviation() const { return Get(21, 1) != 0; }
    // Animate: a being, or the accusative of a word that agrees with one («всех людей»).
    bool Animate() const { return Get(22, 1) != 0; }
    // A proper name: a first name, surname, patronymic, place or organisation (Пётр, Корнёва, Орёл).
    bool Proper() const { return Get(23, 1) != 0; }

    void SetPartOfSpeech(Pos v) { Set(0, 5, v); }
    void SetNumber(Number v) { Set(5, 2, v); }
    void SetGender(Gender v) { Set(7, 2, v); }
    void SetCase(Case v) { Set(9, 3, v); }
    void SetPerson(Person v) { Set(12, 2, v); }
    void SetTense(Tense v) { Set(14, 2, v); }
    void SetTransitivity(Transitivity v) { Set(16, 2, v); }
    void SetPronominal(bool v) { Set(18, 1, v ? 1 : 0); }
    void SetImperative(bool v) { Set(19, 1, v ? 1 : 0); }
    void SetFixed(bool v) { Set(20, 1, v ? 1 : 0); }
    void SetAbbreviation(bool v) { Set(21, 1, v ? 1 : 0); }
    void SetAnimate(bool v) { Set(22, 1, v ? 1 : 0); }
    void SetProper(bool v) { Set(23, 1, v ? 1 : 0); }

    bool operator==(const TDMorphFeatures& other) const { return fBits == other.fBits; }

private:
    quint32 Get(int shift, int width) const { return (fBits >> shift) & ((1u << width) - 1); }
    void Set(int shift, int width, quint32 v) {
        const quint32 mask = ((1u << width) - 1) << shift;
        fBits = (fBits & ~mask) | ((v << shift) & mask);
    }

    quint32 fBits = 0;
};
