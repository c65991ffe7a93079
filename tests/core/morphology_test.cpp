#include "core/agreement.h"
#include "core/dictionaryimage.h"
#include "core/dictionaryset.h"
#include "core/morphimage.h"
#include "core/yosearchrec.h"
#include "morphtesting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using F = TDMorphFeatures;

// A small dictionary with the words the cases below need, tagged as OpenCorpora tags them.
TinyMorphology Dictionary() {
    TinyMorphology m;
    const struct {
        const char16_t* Form;
        const char16_t* Tag;
    } words[] = {
        {u"все", u"ADJF,Subx,Apro plur,nomn"},
        {u"все", u"ADJF,Subx,Apro inan,plur,accs"},
        {u"всё", u"ADJF,Subx,Apro neut,sing,nomn"},
        {u"всё", u"ADJF,Subx,Apro neut,sing,accs"},
        {u"всё", u"ADVB"},
        {u"было", u"VERB,impf,intr neut,sing,past,indc"},
        {u"было", u"PRCL"},
        {u"пришли", u"VERB,perf,intr plur,past,indc"},
        {u"пришли", u"VERB,perf,tran sing,impr,excl"},
        {u"дети", u"NOUN,anim,GNdr,Pltm plur,nomn"},
        {u"время", u"NOUN,inan,neut sing,nomn"},
        {u"время", u"NOUN,inan,neut sing,accs"},
        {u"больше", u"COMP,Qual"},
        {u"сделал", u"VERB,perf,tran masc,sing,past,indc"},
        {u"забудь", u"VERB,perf,tran sing,impr,excl"},
        {u"знают", u"VERB,impf,tran plur,3per,pres,indc"},
        {u"знает", u"VERB,impf,tran sing,3per,pres,indc"},
        {u"подменю", u"VERB,perf,tran sing,1per,futr,indc"},
        {u"потерявших", u"PRTF,perf,tran,past,actv plur,gent"},
        {u"потерявших", u"PRTF,perf,tran,past,actv anim,plur,accs"},
        {u"потерявших", u"PRTF,perf,tran,past,actv plur,loct"},
        {u"своих", u"ADJF,Apro plur,gent"},
        {u"своих", u"ADJF,Apro anim,plur,accs"},
        {u"своих", u"ADJF,Apro plur,loct"},
        {u"совершенного", u"ADJF,Qual masc,sing,gent"},
        {u"совершённого", u"PRTF,perf,tran,past,pssv masc,sing,gent"},
        {u"совершенным", u"ADJF,Qual masc,sing,ablt"},
        {u"совершённым", u"PRTF,perf,tran,past,pssv masc,sing,ablt"},
        {u"доктором", u"NOUN,anim,masc sing,ablt"},
        {u"повторите", u"VERB,perf,tran plur,2per,futr,indc"},
        {u"повторите", u"VERB,perf,tran plur,impr,excl"},
        {u"образом", u"NOUN,inan,masc sing,ablt"},
        {u"мы", u"NPRO,1per plur,nomn"},
        {u"они", u"NPRO,3per plur,nomn"},
        {u"знаем", u"VERB,impf,tran plur,1per,pres,indc"},
        {u"слова", u"NOUN,inan,neut sing,gent"},
        {u"слова", u"NOUN,inan,neut plur,nomn"},
        {u"слова", u"NOUN,inan,neut plur,accs"},
        {u"ясно", u"ADJS,Qual neut,sing"},
        {u"ясно", u"ADVB"},
        {u"кончено", u"PRTS,perf,past,pssv neut,sing"},
        {u"три", u"NUMR nomn"},
        {u"черт", u"NOUN,inan,femn plur,gent"},
        {u"чёрт", u"NOUN,anim,masc sing,nomn"},
        {u"без", u"PREP"},
        {u"старый", u"ADJF,Qual masc,sing,nomn"},
        {u"этих", u"ADJF,Apro plur,gent"},
        {u"узнаем", u"VERB,perf,tran plur,1per,futr,indc"},
        {u"узнаём", u"VERB,impf,tran plur,1per,pres,indc"},
        {u"о", u"PREP"},
        {u"небе", u"NOUN,inan,neut sing,loct"},
        {u"нёбе", u"NOUN,inan,neut sing,loct"},
        {u"ещё", u"ADVB"},
        {u"и", u"CONJ"},
        {u"сестры", u"NOUN,anim,femn sing,gent"},
        {u"сёстры", u"NOUN,anim,femn plur,nomn"},
        {u"подруги", u"NOUN,anim,femn plur,nomn"},
        {u"в", u"PREP"},
        {u"в", u"NOUN,inan,masc,Fixd,Abbr plur,nomn"},
        {u"возрастающим", u"PRTF,impf,intr,pres,actv masc,sing,ablt"},
        {u"возрастающим", u"PRTF,impf,intr,pres,actv neut,sing,ablt"},
        {u"возрастающим", u"PRTF,impf,intr,pres,actv plur,datv"},
        {u"ровной", u"ADJF,Qual femn,sing,gent"},
        {u"ровной", u"ADJF,Qual femn,sing,ablt"},
        {u"были", u"VERB,impf,intr plur,past,indc"},
        {u"вы", u"NPRO,2per plur,nomn"},
        {u"сделали", u"VERB,perf,tran plur,past,indc"},
        {u"правильно", u"ADVB"},
        {u"правильно", u"ADJS,Qual neut,sing"},
        {u"мне", u"NPRO,1per sing,datv"},
        {u"мне", u"NPRO,1per sing,loct"},
        {u"объясни", u"VERB,perf,tran sing,impr,excl"},
        {u"идут", u"VERB,impf,intr plur,3per,pres,indc"},
        {u"сразу", u"ADVB"},
        {u"корневой", u"ADJF,Qual masc,sing,nomn"},
        {u"корневой", u"ADJF,Qual femn,sing,gent"},
        {u"корнёвой", u"NOUN,anim,femn,Sgtm,Surn sing,gent"},
        {u"корнёвой", u"NOUN,anim,femn,Sgtm,Surn sing,ablt"},
        {u"братья", u"NOUN,anim,masc plur,nomn"},
        {u"мужа", u"NOUN,anim,masc sing,gent"},
        {u"мужа", u"NOUN,anim,masc sing,accs"},
        {u"жены", u"NOUN,anim,femn sing,gent"},
        {u"жёны", u"NOUN,anim,femn plur,nomn"},
        {u"был", u"VERB,impf,intr masc,sing,past,indc"},
        {u"весел", u"ADJS,Qual masc,sing"},
        {u"вёсел", u"NOUN,inan,neut plur,gent"},
        {u"берегу", u"NOUN,inan,masc sing,datv"},
        {u"берегу", u"NOUN,inan,masc sing,loct"},
        {u"озера", u"NOUN,inan,neut sing,gent"},
        {u"озёра", u"NOUN,inan,neut plur,nomn"},
        {u"озёра", u"NOUN,inan,neut plur,accs"},
        {u"блестели", u"VERB,impf,intr plur,past,indc"},
        {u"оставались", u"VERB,impf,intr plur,past,indc"},
        {u"мои", u"ADJF,Apro plur,nomn"},
        {u"мои", u"ADJF,Apro inan,plur,accs"},
        {u"щеки", u"NOUN,inan,femn sing,gent"},
        {u"щёки", u"NOUN,inan,femn plur,nomn"},
        {u"щёки", u"NOUN,inan,femn plur,accs"},
        {u"моей", u"ADJF,Apro femn,sing,gent"},
        {u"около", u"PREP"},
        {u"около", u"ADVB"},
        {u"седла", u"NOUN,inan,neut sing,gent"},
        {u"сёдла", u"NOUN,inan,neut plur,nomn"},
        {u"тихо", u"ADVB"},
        {u"тихо", u"ADJS,Qual neut,sing"},
        {u"быстро", u"ADVB"},
        {u"быстро", u"ADJS,Qual neut,sing"},
        {u"призрачно", u"ADVB"},
        {u"призрачно", u"ADJS,Qual neut,sing"},
        {u"будь", u"VERB,impf,intr sing,impr,excl"},
        {u"стали", u"VERB,perf,intr plur,past,indc"},
        {u"ушли", u"VERB,perf,intr plur,past,indc"},
        {u"сам", u"ADJF,Apro masc,sing,nomn"},
        {u"умеешь", u"VERB,impf,tran sing,2per,pres,indc"},
        {u"не", u"PRCL"},
        {u"пчелы", u"NOUN,anim,femn sing,gent"},
        {u"пчёлы", u"NOUN,anim,femn plur,nomn"},
        {u"пропадут", u"VERB,perf,intr plur,3per,futr,indc"},
        {u"пропадёт", u"VERB,perf,intr sing,3per,futr,indc"},
        {u"это", u"NPRO,neut sing,nomn"},
        {u"красив", u"ADJS,Qual masc,sing"},
        {u"обычно", u"ADVB"},
        {u"всегда", u"ADVB"},
        {u"действительно", u"ADVB"},
        {u"действительно", u"ADJS,Qual neut,sing"},
        {u"равны", u"ADJS,Qual plur"},
        {u"до", u"PREP"},
        {u"прибытия", u"NOUN,inan,neut sing,gent"},
        {u"прибытия", u"NOUN,inan,neut plur,nomn"},
        {u"уже", u"ADVB"},
        {u"готово", u"ADJS,Qual neut,sing"},
        {u"что", u"NPRO,neut sing,nomn"},
        {u"что", u"CONJ"},
        {u"как", u"CONJ"},
        {u"как", u"ADVB"},
        {u"реки", u"NOUN,inan,femn sing,gent"},
        {u"реки", u"NOUN,inan,femn plur,nomn"},
        {u"реки", u"NOUN,inan,femn plur,accs"},
        {u"деревья", u"NOUN,inan,neut plur,nomn"},
        {u"деревья", u"NOUN,inan,neut plur,accs"},
        {u"он", u"NPRO,masc,3per,Anph sing,nomn"},
        {u"и", u"NOUN,anim,masc,Fixd sing,nomn"},
        {u"красив", u"GRND,perf,tran past"},
    };
    for (const auto& w : words)
        m.Add(QString::fromUtf16(w.Form), QString::fromUtf16(w.Tag));
    return m;
}

std::shared_ptr<const TDMorphImage> Image() {
    static const QByteArray bytes = Dictionary().Build();
    TDMorphImage::Status status;
    return TDMorphImage::FromBytes(bytes, &status);
}

} // namespace

TEST(MorphFeatures, FromTag) {
    const F noun = F::FromTag(u"NOUN,anim,masc sing,gen2");
    EXPECT_EQ(noun.PartOfSpeech(), F::Noun);
    EXPECT_EQ(noun.GetNumber(), F::Sing);
    EXPECT_EQ(noun.GetGender(), F::Masc);
    EXPECT_EQ(noun.GetCase(), F::Gent);
    const F verb = F::FromTag(u"VERB,perf,tran plur,3per,futr,indc");
    EXPECT_EQ(verb.PartOfSpeech(), F::Verb);
    EXPECT_EQ(verb.GetPerson(), F::Third);
    EXPECT_EQ(verb.GetTense(), F::Futr);
    EXPECT_EQ(verb.GetTransitivity(), F::Tran);
    EXPECT_FALSE(verb.Imperative());
    EXPECT_TRUE(F::FromTag(u"VERB,perf,tran sing,impr,excl").Imperative());
    EXPECT_TRUE(F::FromTag(u"ADJF,Apro plur,gent").Pronominal());
    EXPECT_EQ(F::FromTag(u"ADJS,Qual neut,sing").PartOfSpeech(), F::Adjs);
    EXPECT_TRUE(F::FromTag(u"NOUN,inan,masc,Fixd,Abbr plur,nomn").Abbreviation());
    EXPECT_TRUE(F::FromTag(u"NOUN,anim,femn,Sgtm,Surn sing,gent").Proper());
    EXPECT_TRUE(F::FromTag(u"NOUN,inan,masc,Sgtm,Geox sing,nomn").Proper());
    EXPECT_FALSE(noun.Proper());
    EXPECT_EQ(F::FromTag(u"LATN").Bits(), 0u);
}

TEST(MorphImage, LookupSpellsFormsAsTheDictionaryDoes) {
    const auto image = Image();
    ASSERT_TRUE(image);
    TDMorphParses parses;
    image->Lookup(u"Время", parses);
    ASSERT_EQ(parses.size(), 2);
    EXPECT_EQ(parses[0].Features.GetGender(), F::Neut);
    EXPECT_FALSE(parses[0].Yo);

    // «черт» is only the genitive plural; with «ё» tried for «е» it is also «чёрт».
    parses.clear();
    image->Lookup(u"черт", parses);
    ASSERT_EQ(parses.size(), 1);
    EXPECT_EQ(parses[0].Features.GetCase(), F::Gent);
    parses.clear();
    image->Lookup(u"черт", parses, true);
    ASSERT_EQ(parses.size(), 2);
    int yo = 0;
    for (const TDMorphParse& p : parses)
        yo += p.Yo ? 1 : 0;
    EXPECT_EQ(yo, 1);

    // Words it does not hold, or cannot spell, have no readings; neither has a prefix of a form.
    for (const char16_t* w : {u"стол", u"table", u"вре", u"время1", u""}) {
        parses.clear();
        image->Lookup(QStringView(w), parses, true);
        EXPECT_TRUE(parses.isEmpty()) << QString::fromUtf16(w).toStdString();
    }
}

TEST(MorphImage, DamagedImagesAreRefused) {
    const QByteArray good = Dictionary().Build();
    TDMorphImage::Status status;
    QString detail;
    EXPECT_TRUE(TDMorphImage::FromBytes(good, &status, &detail));

    QByteArray flipped = good;
    flipped[flipped.size() - 3] = char(flipped[flipped.size() - 3] ^ 0x40);
    EXPECT_FALSE(TDMorphImage::FromBytes(flipped, &status, &detail));
    EXPECT_EQ(status, TDMorphImage::Status::Corrupt);

    EXPECT_FALSE(TDMorphImage::FromBytes(good.left(good.size() - 8), &status, &detail));
    EXPECT_EQ(status, TDMorphImage::Status::Corrupt);
    EXPECT_FALSE(TDMorphImage::FromBytes(good.left(20), &status, &detail));
    EXPECT_EQ(status, TDMorphImage::Status::Corrupt);

    QByteArray version = good;
    version[8] = char(version[8] + 1);
    EXPECT_FALSE(TDMorphImage::FromBytes(version, &status, &detail));
    EXPECT_EQ(status, TDMorphImage::Status::WrongVersion);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.img"));
    EXPECT_FALSE(TDMorphImage::Open(path, &status, &detail));
    EXPECT_EQ(status, TDMorphImage::Status::Missing);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(flipped);
    f.close();
    EXPECT_FALSE(TDMorphImage::Open(path, &status, &detail));
    EXPECT_EQ(status, TDMorphImage::Status::Corrupt);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(good);
    f.close();
    EXPECT_TRUE(TDMorphImage::Open(path, &status, &detail));
}

TEST(Agreement, DecidesByTheNeighboursGrammar) {
    const auto image = Image();
    ASSERT_TRUE(image);
    struct Case {
        const char16_t* Before;
        const char16_t* WordE;
        const char16_t* WordYo;
        const char16_t* After;
        int Level;
        const char16_t* Note;
    };
    const Case cases[] = {
        // «все»/«всё» by the word behind it.
        {u"", u"Все", u"Всё", u" знают это.", -1, u"согласование: все — знают"},
        {u"", u"Все", u"Всё", u" дети", -1, u"согласование: все — дети"},
        {u"", u"все", u"всё", u" слова", -1, u"согласование: все — слова"},
        {u"", u"все", u"всё", u" три", -1, u"согласование: все — три"},
        {u"И ", u"все", u"всё", u" было тихо.", 1, u"согласование: всё — было"},
        {u"", u"все", u"всё", u" время", 1, u"согласование: всё — время"},
        {u"Он ", u"все", u"всё", u" больше", 1, u"согласование: всё — больше"},
        {u"Теперь ", u"все", u"всё", u" кончено.", 1, u"согласование: всё — кончено"},
        {u"Он ", u"все", u"всё", u" знает", 1, u"согласование: всё — знает"},
        // At the end of a clause, by the verb before it.
        {u"Он сделал ", u"все", u"всё", u".", 1, u"согласование: сделал — всё"},
        {u"Забудь ", u"все", u"всё", u", что было.", 1, u"согласование: забудь — всё"},
        {u"Мы ", u"все", u"всё", u".", -1, u"согласование: мы — все"},
        {u"Повторите ", u"все", u"всё", u".", 1, u"согласование: повторите — всё"}, // no subject «все»
        // Where the grammar does not tell, nothing is decided.
        {u"Мы ", u"все", u"всё", u" знаем", 0, u""},   // we all know, or we know everything
        {u"Это знают ", u"все", u"всё", u".", 0, u""}, // a plural transitive verb
        {u"", u"все", u"всё", u" ещё", 0, u""},        // no number in an adverb
        {u"", u"все", u"всё", u" неведомое", 0, u""},  // a word the dictionary lacks
        {u"", u"все", u"всё", u" — и", 0, u""},        // nothing before it
        {u"Пришли ", u"все", u"всё", u".", 0, u""},    // a plural verb or an imperative
        {u"и ", u"все", u"всё", u" подменю", 0, u""},  // a first person, or a noun the dictionary lacks
        // The adverb «всё» before an oblique case that «все» cannot agree with...
        {u"со ", u"все", u"всё", u" возрастающим", 1, u"согласование: всё — возрастающим"},
        // ... also the animate accusative plural, which «все» would make «всех»; not a pronoun's.
        {u"люди, ", u"все", u"всё", u" потерявших", 1, u"согласование: всё — потерявших"},
        {u"А ", u"все", u"всё", u" своих", 0, u""},
        // ... unless a plural verb before makes «все» its subject.
        {u"Были ", u"все", u"всё", u" ровной длины.", -1, u"согласование: были — все"},
        {u"Знаки идут ", u"все", u"всё", u" сразу", -1, u"согласование: идут — все"},
        // The object of the verb before it, mid-clause too, or with its subject before the verb.
        {u"Он сделал ", u"все", u"всё", u" правильно", 1, u"согласование: сделал — всё"},
        {u"Вы сделали ", u"все", u"всё", u" правильно", 1, u"согласование: сделали — всё"},
        {u"Объясни мне ", u"все", u"всё", u" сразу", 1, u"согласование: объясни — всё"},
        {u"Сделали ", u"все", u"всё", u" правильно", 0, u""}, // «all did it right» as well
        // Other words by a preposition, an adjective or a pronoun before them.
        {u"лицо без ", u"черт", u"чёрт", u"", -1, u"согласование: без — черт"},
        {u"этих ", u"черт", u"чёрт", u" лица", -1, u"согласование: этих — черт"},
        {u"старый ", u"черт", u"чёрт", u"!", 1, u"согласование: старый — чёрт"},
        {u"Мы ", u"узнаем", u"узнаём", u" это", 0, u""}, // both are verbs of the first person plural
        {u"о ", u"небе", u"нёбе", u"", 0, u""},          // both in the locative
        {u"", u"черт", u"чёрт", u"", 0, u""},
        // A noun joined by «и» shares its case; a short form follows «быть»; a noun takes the genitive.
        {u"братья и ", u"сестры", u"сёстры", u"", 1, u"согласование: братья — сёстры"},
        {u"мужа и ", u"жены", u"жёны", u"", -1, u"согласование: мужа — жены"},
        {u"есть реки, и ", u"озера", u"озёра", u", и деревья", 1, u"согласование: деревья — озёра"},
        {u"есть реки и ", u"озера", u"озёра", u".", 0, u""}, // «реки» has both cases
        {u"был ", u"весел", u"вёсел", u"", -1, u"согласование: был — весел"},
        {u"на берегу ", u"озера", u"озёра", u"", -1, u"согласование: берегу — озера"},
        {u"у берегу ", u"озера", u"озёра", u" блестели", 0, u""}, // maybe the subject of the verb
        {u"Идя около ", u"седла", u"сёдла", u"", -1, u"согласование: около — седла"},
        // The subject behind a plural verb that takes no object; a possessive after the noun.
        {u"и оставались ", u"сестры", u"сёстры", u", которые", 1, u"согласование: оставались — сёстры"},
        {u"как ", u"щеки", u"щёки", u" мои", 1, u"согласование: щёки — мои"},
        {u"у ", u"щеки", u"щёки", u" моей", -1, u"согласование: щеки — моей"},
        // A passive participle before the instrumental of the one who did it, unless it agrees with it.
        {u"опыта, ", u"совершенного", u"совершённого", u" доктором", 1,
         u"согласование: совершённого — доктором"},
        {u"", u"совершенным", u"совершённым", u" образом", 0, u""},
        // A word in lower case is no surname.
        {u"в ", u"корневой", u"корнёвой", u" каталог", -1, u"согласование: корнёвой — имя собственное"},
        {u"", u"Корневой", u"Корнёвой", u"", 0, u""},
        // ... or as the subject of the verb behind them.
        {u"", u"Сестры", u"Сёстры", u" пришли.", 1, u"согласование: сёстры — пришли"},
        {u"Подруги ", u"сестры", u"сёстры", u" пришли.", 0, u""}, // the noun before may own it
        // ... also with «не» before the verb, or a short form as the verb; or as what a definition
        // defines, in the nominative.
        {u"", u"Пчелы", u"Пчёлы", u" не пропадут.", 1, u"согласование: пчёлы — пропадут"},
        {u"", u"Пчелы", u"Пчёлы", u" не пропадёт.", 0, u""},
        {u"", u"Сестры", u"Сёстры", u" тихо пришли.", 1, u"согласование: сёстры — пришли"},
        {u"", u"Черт", u"Чёрт", u" красив.", 1, u"согласование: чёрт — красив"},
        {u"И ", u"черт", u"чёрт", u" красив, когда молод.", 1,
         u"согласование: чёрт — красив"}, // «и» a letter too
        {u"", u"Черт", u"Чёрт", u" — это ангел.", 1, u"согласование: чёрт — это"},
        {u"", u"Черт", u"Чёрт", u" — ангел.", 0, u""},
        // An adverb of habit goes with the present, not with the perfective future.
        {u"Мы обычно ", u"узнаем", u"узнаём", u" это", 1, u"согласование: обычно — узнаём"},
        {u"Мы всегда ", u"узнаем", u"узнаём", u" это", 0, u""}, // «всегда узнаем» is a promise
        // «всё» as the subject of a neuter short form, with no plural verb in the sentence; «сам» is
        // skipped on the way to the verb.
        {u"Будь ", u"все", u"всё", u" тихо.", 1, u"согласование: всё — тихо"},
        {u"Призрачно ", u"все", u"всё", u" в мире.", 1, u"согласование: призрачно — всё"},
        {u"и ", u"все", u"всё", u" быстро, как всегда, стали", 0, u""},
        {u"где ", u"все", u"всё", u" действительно равны", 0, u""},
        {u"Быстро ", u"все", u"всё", u" ушли.", -1, u"согласование: все — ушли"},
        {u"Мы ", u"все", u"всё", u" тихо.", 0, u""},
        {u"Ты ", u"все", u"всё", u" сам умеешь", 1, u"согласование: всё — умеешь"},
        // «всё» as the subject of the singular verb that comes first in the sentence, past
        // parenthetical words, unless another subject comes first or the verb is plural.
        {u"то ", u"все", u"всё", u", ещё до прибытия, уже было готово.", 1, u"согласование: всё — было"},
        {u"", u"Все", u"Всё", u", что было, ушло.", 0, u""},
        {u"", u"Все", u"Всё", u", как всегда, пришли.", 0, u""},
        {u"то ", u"все", u"всё", u", ещё до прибытия, знает.", 1, u"согласование: всё — знает"},
        {u"то ", u"все", u"всё", u", ещё до прибытия, он знает.", 0, u""},
        {u"", u"Все", u"Всё", u" – знает, что", 0, u""}, // a label and what it does
    };
    for (const Case& c : cases) {
        const TDAgreement::Decision d = TDAgreement::Decide(
            *image, QStringView(c.WordE), QStringView(c.WordYo), QStringView(c.Before), QStringView(c.After));
        const std::string where =
            (QString::fromUtf16(c.Before) + QLatin1Char('[') + QString::fromUtf16(c.WordE) +
             QLatin1Char(']') + QString::fromUtf16(c.After))
                .toStdString();
        EXPECT_EQ(d.Level, c.Level) << where;
        EXPECT_EQ(d.Note, QString::fromUtf16(c.Note)) << where;
    }
}

TEST(Agreement, DecidesOnlyWhatNoRuleDecided) {
    TDDictionarySet dicts;
    dicts.Duals.AddLine(QStringLiteral("всё\t0"));
    dicts.Duals.AddLine(QStringLiteral("чёрт\t-1"));
    dicts.ContextRegs.AddLine(QStringLiteral("всё\tвсе\\s+было\\s+кончено\t-2"));
    dicts.Morph = Image();
    struct Case {
        const char16_t* Word;
        const char16_t* After;
        int Level;
        bool Agreement;
    };
    const Case cases[] = {
        {u"все", u" было тихо", 1, true},      // no rule: the grammar decides
        {u"все", u" было кончено", -2, false}, // a rule decided
        {u"все", u" ещё", 0, false},           // the grammar does not tell
        {u"черт", u"", -1, false},             // the default level is no undecided occurrence
    };
    for (const Case& c : cases) {
        TDYoSearchRec rec;
        const QString word = QString::fromUtf16(c.Word);
        rec.Prepare(word, word, dicts);
        TDClassification out;
        ASSERT_TRUE(ClassifyWord(rec, dicts, TDClassifySettings(), TDTextSlice(QStringLiteral("старый ")),
                                 TDTextSlice(QString::fromUtf16(c.After)), out));
        EXPECT_EQ(out.ReplaceLevel, c.Level) << word.toStdString();
        EXPECT_EQ(!out.Agreement.isEmpty(), c.Agreement) << word.toStdString();
    }
    // Without the image nothing changes.
    dicts.Morph.reset();
    TDYoSearchRec rec;
    rec.Prepare(QStringLiteral("все"), QStringLiteral("все"), dicts);
    TDClassification out;
    ASSERT_TRUE(ClassifyWord(rec, dicts, TDClassifySettings(), TDTextSlice(QString()),
                             TDTextSlice(QStringLiteral(" было тихо")), out));
    EXPECT_EQ(out.ReplaceLevel, 0);
    EXPECT_TRUE(out.Agreement.isEmpty());
}

TEST(Agreement, AFolderWithoutImageIsReportedOnce) {
    QTemporaryDir dir;
    TDDictionarySet dicts;
    QStringList messages;
    dicts.SetOnMorphMessage([&](const QString& m) { messages.append(m); });
    dicts.LoadDictionaries(dir.path(), {}, nullptr);
    EXPECT_FALSE(dicts.Morph);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("без согласования"))) << messages[0].toStdString();

    // A sound image beside the dictionaries is mapped.
    TDDictionaryImage::WriteFile(QDir(dir.path()).filePath(QString::fromUtf8(kMorphImageFileName)),
                                 Dictionary().Build());
    TDDictionarySet again;
    messages.clear();
    again.SetOnMorphMessage([&](const QString& m) { messages.append(m); });
    again.LoadDictionaries(dir.path(), {}, nullptr);
    EXPECT_TRUE(again.Morph);
    for (const QString& m : messages)
        EXPECT_FALSE(m.contains(QStringLiteral("морфологии"))) << m.toStdString();
}

// The image the build makes from OpenCorpora's dictionary, where the build had the package.
TEST(MorphImage, TheBuildsImageKnowsTheLanguage) {
    const QString path = QDir(QStringLiteral(TARV_DICT_DIR)).filePath(QString::fromUtf8(kMorphImageFileName));
    TDMorphImage::Status status;
    QString detail;
    const auto image = TDMorphImage::Open(path, &status, &detail);
    if (status == TDMorphImage::Status::Missing)
        GTEST_SKIP() << "the build had no dictionary package";
    ASSERT_TRUE(image) << detail.toStdString();
    TDMorphParses parses;
    image->Lookup(u"черт", parses, true);
    bool genitivePlural = false;
    bool yoNominative = false;
    for (const TDMorphParse& p : parses) {
        genitivePlural |= !p.Yo && p.Features.GetCase() == F::Gent && p.Features.GetNumber() == F::Plur;
        yoNominative |= p.Yo && p.Features.GetCase() == F::Nomn && p.Features.GetGender() == F::Masc;
    }
    EXPECT_TRUE(genitivePlural);
    EXPECT_TRUE(yoNominative);
    const struct {
        const char16_t* Before;
        const char16_t* After;
        int Level;
    } cases[] = {
        {u"", u" было тихо.", 1},      {u"", u" дети пришли.", -1}, {u"Он сделал ", u".", 1},
        {u"", u" больше и больше", 1}, {u"Мы ", u" знаем", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            TDAgreement::Decide(*image, u"все", u"всё", QStringView(c.Before), QStringView(c.After)).Level,
            c.Level)
            << QString::fromUtf16(c.After).toStdString();
    }
}
