/*
 * Turns a tag into packed features by reading it token by token, split at each comma or space, and
 * setting the field that each known grammeme names. Unknown tokens change nothing, including the
 * empty one between two adjacent separators.
 */
#include "core/morphfeatures.h"

#include <QString>

TDMorphFeatures TDMorphFeatures::FromTag(QStringView tag) {
    TDMorphFeatures f;
    // Grammemes are separated by commas and one space.
    qsizetype start = 0;
    // Running while start <= size still reads the last token, which ends at the tag's end rather
    // than at a separator: in "NOUN,anim" the tokens span 0–4 and 5–9, then start becomes 10 and
    // the loop ends.
    while (start <= tag.size()) {
        qsizetype end = start;
        while (end < tag.size() && tag[end] != u',' && tag[end] != u' ')
            ++end;
        const QStringView g = tag.mid(start, end - start);
        // The names are distinct, so at most one entry matches a token; a later part-of-speech
        // token replaces an earlier one.
        static const struct {
            const char16_t* Name;
            Pos Value;
        } kPos[] = {{u"NOUN", Noun}, {u"ADJF", Adjf}, {u"ADJS", Adjs}, {u"COMP", Comp}, {u"VERB", Verb},
                    {u"INFN", Infn}, {u"PRTF", Prtf}, {u"PRTS", Prts}, {u"GRND", Grnd}, {u"NUMR", Numr},
                    {u"ADVB", Advb}, {u"NPRO", Npro}, {u"PRED", Pred}, {u"PREP", Prep}, {u"CONJ", Conj},
                    {u"PRCL", Prcl}, {u"INTJ", Intj}};
        for (const auto& p : kPos) {
            if (g == QStringView(p.Name))
                f.SetPartOfSpeech(p.Value);
        }
        // Each setter replaces its field, so the last of two values for one field wins. gen1/gen2,
        // acc2 and loc1/loc2 fold into their main case, and the six name marks all set Proper.
        if (g == u"sing")
            f.SetNumber(Sing);
        else if (g == u"plur")
            f.SetNumber(Plur);
        else if (g == u"masc")
            f.SetGender(Masc);
        else if (g == u"femn")
            f.SetGender(Femn);
        else if (g == u"neut")
            f.SetGender(Neut);
        else if (g == u"nomn")
            f.SetCase(Nomn);
        else if (g == u"gent" || g == u"gen1" || g == u"gen2")
            f.SetCase(Gent);
        else if (g == u"datv")
            f.SetCase(Datv);
        else if (g == u"accs" || g == u"acc2")
            f.SetCase(Accs);
        else if (g == u"ablt")
            f.SetCase(Ablt);
        else if (g == u"loct" || g == u"loc1" || g == u"loc2")
            f.SetCase(Loct);
        else if (g == u"voct")
            f.SetCase(Voct);
        else if (g == u"1per")
            f.SetPerson(First);
        else if (g == u"2per")
            f.SetPerson(Second);
        else if (g == u"3per")
            f.SetPerson(Third);
        else if (g == u"past")
            f.SetTense(Past);
        else if (g == u"pres")
            f.SetTense(Pres);
        else if (g == u"futr")
            f.SetTense(Futr);
        else if (g == u"tran")
            f.SetTransitivity(Tran);
        else if (g == u"intr")
            f.SetTransitivity(Intr);
        else if (g == u"Apro")
            f.SetPronominal(true);
        else if (g == u"impr")
            f.SetImperative(true);
        else if (g == u"Fixd")
            f.SetFixed(true);
        else if (g == u"Abbr")
            f.SetAbbreviation(true);
        else if (g == u"anim")
            f.SetAnimate(true);
        else if (g == u"Name" || g == u"Surn" || g == u"Patr" || g == u"Geox" || g == u"Orgn" || g == u"Trad")
            f.SetProper(true);
        start = end + 1;
    }
    return f;
}
