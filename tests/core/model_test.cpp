/*
 * Tests the replacement model and its string helpers. It covers entries with check states,
 * visibility, filter bits and contexts, the entry lists owned by word forms, and the word-form
 * list with its lookups and orderings. The string helpers shorten, clean and switch between е and
 * ё. AddWord links list, word form and entries both ways, and later tests rely on those links for
 * change callbacks and for which list releases an entry.
 */
#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/orderings.h"
#include "core/strutils.h"
#include "core/word2replace.h"
#include "core/words2replace.h"

#include <gtest/gtest.h>

namespace {

// A word-form list with one word form holding the given number of entries.
TDWord2Replace* AddWord(TDWords2Replace& list, const QString& wordE, int entryCount = 0,
                        bool unique = false) {
    // True here, unlike the group built with false in the ownership test, makes this word form the
    // list that releases its entries.
    auto* w = new TDWord2Replace(true);
    // The parent link lets a state change on an entry reach the list's OnChangeCheckState
    // callback, which is the path EveryAssignmentReachesTheOwner checks.
    w->SetParentList(&list);
    w->SetWordE(wordE);
    w->SetUniqueness(unique);
    list.Add(w);
    for (int i = 0; i < entryCount; ++i) {
        auto* e = new TDContextEntry;
        // Each entry points back at its owning list; without this it behaves like the detached
        // entry in EveryAssignmentReachesTheOwner, whose changes tell no owner.
        e->SetEntries(&w->ContextEntries());
        w->ContextEntries().Add(e);
    }
    return w;
}

} // namespace

// A new entry starts unchecked and visible with RegExN -1 and RuleN 999; 999 is the largest rule
// number used in these tests, and CompareEntriesByRule puts it last.
TEST(ContextEntry, NewEntryDefaults) {
    TDContextEntry e;
    EXPECT_EQ(e.CheckedState(), cbUnchecked);
    EXPECT_TRUE(e.Visible());
    EXPECT_EQ(e.RegExN(), -1);
    EXPECT_EQ(e.RuleN(), 999);
    EXPECT_TRUE(e.RuleNs().isEmpty());
    EXPECT_EQ(e.Entries(), nullptr);
}

// Bit 1 or 2 marks unique or not, and 4 or 8 marks yo in the document or not. Levels 2, 1, -1, -2
// and 0 set 16, 32, 64, 128 and 256; levels 3, 777 and 999 set no level bit. Checked, unchecked
// and grayed set 512, 1024 and 2048. For example, not unique, no yo, level 2 and grayed gives
// 2+8+16+2048 = 2074.
TEST(ContextEntry, FilterValueBits) {
    struct Case {
        bool unique;
        bool yoInDoc;
        int level;
        TDCheckState state;
        int expected;
    };
    const Case cases[] = {
        {true, false, 777, cbChecked, 1 | 8 | 512},          {false, false, 999, cbGrayed, 2 | 8 | 2048},
        {false, true, 3, cbUnchecked, 2 | 4 | 1024},         {false, false, 2, cbGrayed, 2 | 8 | 16 | 2048},
        {false, false, 1, cbGrayed, 2 | 8 | 32 | 2048},      {false, false, -1, cbGrayed, 2 | 8 | 64 | 2048},
        {false, false, -2, cbUnchecked, 2 | 8 | 128 | 1024}, {false, false, 0, cbGrayed, 2 | 8 | 256 | 2048},
    };
    // A fresh list per case keeps each entry's word form, and so its uniqueness bit, apart from
    // the other cases.
    for (const Case& c : cases) {
        TDWords2Replace list;
        TDWord2Replace* w = AddWord(list, QStringLiteral("все"), 1, c.unique);
        TDContextEntry* e = w->ContextEntries()[0];
        e->SetIsYoInDoc(c.yoInDoc);
        e->SetReplaceLevel(c.level);
        e->SetCheckedState(c.state);
        EXPECT_EQ(e->GetFilterValue(), c.expected) << "level " << c.level;
        // A word form's own filter value carries only the uniqueness bit, 1 or 2.
        EXPECT_EQ(w->GetFilterValue(), c.unique ? 1 : 2);
    }
}

// The callback fires on every assignment, even one that repeats the current state, so two
// identical assignments count 2.
TEST(ContextEntry, EveryAssignmentReachesTheOwner) {
    TDWords2Replace list;
    int calls = 0;
    TDCheckState last = cbUnchecked;
    list.SetOnChangeCheckState([&](TDWord2Replace*, TDContextEntry*, TDCheckState s) {
        ++calls;
        last = s;
    });
    TDWord2Replace* w = AddWord(list, QStringLiteral("еще"), 1);
    TDContextEntry* e = w->ContextEntries()[0];
    e->SetCheckedState(cbChecked);
    e->SetCheckedState(cbChecked);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(last, cbChecked);

    TDContextEntry detached; // not attached: no owner to tell, no crash
    detached.SetCheckedState(cbGrayed);
    EXPECT_EQ(detached.CheckedState(), cbGrayed);
}

// FullString joins Before, the word and After, and takes TextYo in place of TextE only once
// IsYoInDoc is set.
TEST(ContextEntry, FullStringUsesTheSuggestionWhenTheDocumentHasYo) {
    TDContextEntry e;
    e.SetBefore(TDTextSlice(QStringLiteral("Мне ")));
    e.SetAfter(TDTextSlice(QStringLiteral(".")));
    e.SetTextE(QStringLiteral("все"));
    e.SetTextYo(QStringLiteral("всё"));
    EXPECT_EQ(e.FullString(), QStringLiteral("Мне все."));
    e.SetIsYoInDoc(true);
    EXPECT_EQ(e.FullString(), QStringLiteral("Мне всё."));
}

// Grayed entries are 0, 1 and 3; only entry 0 is visible, so a second argument of 0 counts 3, 1
// counts the visible one, -1 counts the 2 hidden ones, and 2 counts none here.
TEST(ContextEntries, CheckedCountByVisibility) {
    TDWords2Replace list;
    TDWord2Replace* w = AddWord(list, QStringLiteral("все"), 4);
    TDContextEntries& es = w->ContextEntries();
    es[0]->SetCheckedState(cbGrayed);
    es[1]->SetCheckedState(cbGrayed);
    es[1]->SetVisible(false);
    es[2]->SetCheckedState(cbChecked);
    es[3]->SetCheckedState(cbGrayed);
    es[3]->SetVisible(false);
    EXPECT_EQ(es.CheckedCount(cbGrayed, 0), 3);
    EXPECT_EQ(es.CheckedCount(cbGrayed, 1), 1);
    EXPECT_EQ(es.CheckedCount(cbGrayed, -1), 2);
    EXPECT_EQ(es.CheckedCount(cbGrayed, 2), 0);
    EXPECT_EQ(es.CheckedCount(cbChecked, 0), 1);
    EXPECT_EQ(es.VisibleCount(true), 2);
    EXPECT_EQ(es.VisibleCount(false), 2);
}

// WordByWord matches WordE regardless of case, MorfByWord matches the group base regardless of
// case, and an empty query finds nothing.
TEST(Words2Replace, LookupsIgnoreCase) {
    TDWords2Replace list;
    AddWord(list, QStringLiteral("ежик"));
    TDWord2Replace* eshche = AddWord(list, QStringLiteral("еще"));
    TDWord2Replace* group = AddWord(list, QStringLiteral("елки"));
    group->SetMorf(QStringLiteral("ёлк"));
    TDWord2Replace* noBase = AddWord(list, QStringLiteral("все"));
    noBase->SetMorf(QString());

    EXPECT_EQ(list.WordByWord(QStringLiteral("ЕЩЕ")), eshche);
    EXPECT_EQ(list.WordByWord(QStringLiteral("нет")), nullptr);
    EXPECT_EQ(list.MorfByWord(QStringLiteral("ЁЛК")), group);
    EXPECT_EQ(list.MorfByWord(QString()), nullptr); // even though groups with an empty base exist
}

TEST(Words2Replace, OrderingsOfWordForms) {
    TDWords2Replace list;
    AddWord(list, QStringLiteral("b"), 2);
    AddWord(list, QStringLiteral("A"), 5);
    AddWord(list, QStringLiteral("ё"), 3);
    AddWord(list, QStringLiteral("а"), 3);
    // By entry count the largest comes first: A with 5 leads and b with 2 ends, while the tie
    // between а and ё is left unchecked.
    list.Sort(CompareWordsByEntryCount);
    EXPECT_EQ(list[0]->WordE(), QStringLiteral("A"));
    EXPECT_EQ(list[3]->WordE(), QStringLiteral("b"));
    list.Sort(CompareWordsByName);
    // Latin letters fold to lower case; Cyrillic compares by code unit ("а" U+0430 < "ё" U+0451).
    const QStringList expected = {QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("а"),
                                  QStringLiteral("ё")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list[i]->WordE(), expected[i]);
}

// Sorting by TextYo is case-sensitive and puts capitals first, as code units do: Е U+0415 and Щ
// U+0429 come before е U+0435 and щ U+0449.
TEST(ContextEntries, OrderingsOfEntries) {
    TDWords2Replace list;
    TDWord2Replace* w = AddWord(list, QStringLiteral("еще"), 3);
    TDContextEntries& es = w->ContextEntries();
    es[0]->SetTextYo(QStringLiteral("ещё"));
    es[0]->SetLine(70000); // beyond 16 bits
    es[0]->SetRuleN(999);
    es[1]->SetTextYo(QStringLiteral("Ещё"));
    es[1]->SetLine(2);
    es[1]->SetColumn(5);
    es[1]->SetRuleN(1);
    es[2]->SetTextYo(QStringLiteral("ЕЩЁ"));
    es[2]->SetLine(2);
    es[2]->SetColumn(1);
    es[2]->SetRuleN(3);
    es.Sort(CompareEntriesByTextYo);
    EXPECT_EQ(es[0]->TextYo(), QStringLiteral("ЕЩЁ"));
    EXPECT_EQ(es[1]->TextYo(), QStringLiteral("Ещё"));
    EXPECT_EQ(es[2]->TextYo(), QStringLiteral("ещё"));
    es.Sort(CompareEntriesByPosition);
    EXPECT_EQ(es[0]->Column(), 1);
    EXPECT_EQ(es[2]->Line(), 70000);
    es.Sort(CompareEntriesByRule);
    EXPECT_EQ(es[0]->RuleN(), 1);
    EXPECT_EQ(es[2]->RuleN(), 999);
}

// The group and the flat list hold the same pointers as the word form but only refer to them, so
// clearing both must neither release nor damage the entries.
TEST(Ownership, GroupsAndFlatListOnlyRefer) {
    TDWords2Replace words;
    TDWords2Replace groups;
    TDContextEntries flat;
    TDWord2Replace* w = AddWord(words, QStringLiteral("еще"), 2);
    auto* g = new TDWord2Replace(false);
    groups.Add(g);
    for (TDContextEntry* e : w->ContextEntries()) {
        g->ContextEntries().Add(e);
        flat.Add(e);
    }
    groups.Clear();
    flat.Clear();
    EXPECT_EQ(w->ContextEntries().Count(), 2); // still there; released once, with the word form
    EXPECT_EQ(w->ContextEntries()[1]->CheckedState(), cbUnchecked);
}

// ShortenBefore keeps the tail and ShortenAfter the head, and a cut that falls inside a word moves
// out to the word's edge. On the six words, the last 20 characters start mid "три", giving 21
// characters; the first 20 end mid "пять", giving 23. Text with no space comes back whole, even at
// 30 characters.
TEST(ShortForms, CutAtSpaces) {
    struct Case {
        QString text;
        QString before;
        QString after;
    };
    const QString six = QStringLiteral("раз два три четыре пять шесть");
    const Case cases[] = {
        {QString(25, QChar(0x0430)), QString(25, QChar(0x0430)), QString(25, QChar(0x0430))},
        {six, QStringLiteral("три четыре пять шесть"), QStringLiteral("раз два три четыре пять")},
        {QString(20, QLatin1Char('x')), QString(20, QLatin1Char('x')), QString(20, QLatin1Char('x'))},
        {QString(30, QLatin1Char('x')), QString(30, QLatin1Char('x')), QString(30, QLatin1Char('x'))},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortenBefore(c.text, 20), c.before) << c.text.toStdString();
        EXPECT_EQ(ShortenAfter(c.text, 20), c.after) << c.text.toStdString();
    }
}

TEST(ShortForms, CleanForOneLine) {
    // A tab becomes a space and CR LF is dropped. The slice case shows that only the slice's own
    // range, offset 2 and length 3, is read.
    EXPECT_EQ(CleanShort(TDTextSlice(QStringLiteral("a\tb\r\nc"))).ToString(), QStringLiteral("a bc"));
    const QString line = QStringLiteral("0123456789");
    const TDTextSlice slice(line, 2, 3);
    EXPECT_EQ(CleanShort(slice).ToString(), QStringLiteral("234"));
}

// ApplyYoPattern puts ё where the pattern has it and keeps the word's case at each position; a
// word shorter than the pattern comes back unchanged.
TEST(StrUtils, YoPatternKeepsLetterCase) {
    struct Case {
        const char16_t* word;
        const char16_t* pattern;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"ВСЕ", u"всё", u"ВСЁ"},          {u"Все", u"всё", u"Всё"}, {u"елочка", u"ёлочка", u"ёлочка"},
        {u"Елочка", u"ёлочка", u"Ёлочка"}, {u"ещ", u"ещё", u"ещ"}, // pattern longer than the word
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyYoPattern(QString::fromUtf16(c.word), QString::fromUtf16(c.pattern)),
                  QString::fromUtf16(c.expected));
    // YoToLowerE turns only Ё into a lower е and leaves other capitals alone; YoToE maps Ё to Е
    // and ё to е and keeps the case.
    EXPECT_EQ(YoToLowerE(QStringLiteral("ЁжиК")), QStringLiteral("ежиК"));
    EXPECT_EQ(YoToE(QStringLiteral("ЁЖИК ёж")), QStringLiteral("ЕЖИК еж"));
}

// An occurrence keeps its four contexts as ranges of its line where it can and apart where it cannot
// (a short form of its own, a short form that is not the end of Before or the start of After, a context
// from another text); every way, each context reads back as it was given, also after another one is
// changed.
TEST(ContextEntry, ContextsReadBackAsGiven) {
    const QString line = QStringLiteral("Начало строки, и все они пришли сюда\tвечером, как всегда.");
    const qsizetype at = line.indexOf(QStringLiteral("все"));
    const TDTextSlice before(line, 0, at);
    // The After range starts right after the three letters of "все" and runs to the end of the
    // line, so it includes the tab.
    const TDTextSlice after(line, at + 3, line.size() - at - 3);
    struct Case {
        const char* name;
        TDTextSlice before, beforeShort, after, afterShort;
    };
    const Case cases[] = {
        {"one line", before, TDTextSlice(line, 7, at - 7), after, TDTextSlice(line, at + 3, 10)},
        {"shorts as the analyser makes them", before, CleanShort(ShortenBefore(before, 10)), after,
         CleanShort(ShortenAfter(after, 10))},
        {"short of its own", before, TDTextSlice(QStringLiteral("и ")), after, TDTextSlice()},
        {"short not at the end", before, TDTextSlice(line, 0, 6), after, TDTextSlice(line, at + 4, 3)},
        {"nothing before", TDTextSlice(), TDTextSlice(), after, TDTextSlice(line, at + 3, 4)},
        {"before from another text", TDTextSlice(QStringLiteral("другой ")), TDTextSlice(), after,
         TDTextSlice()},
        {"nothing at all", TDTextSlice(), TDTextSlice(), TDTextSlice(), TDTextSlice()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting short forms before or after the full contexts must read back the same, since one
        // order may find its range missing when the other has not been set yet.
        for (const bool shortsFirst : {false, true}) {
            TDContextEntry e;
            if (shortsFirst) {
                e.SetBeforeShort(c.beforeShort);
                e.SetAfterShort(c.afterShort);
            }
            e.SetBefore(c.before);
            e.SetAfter(c.after);
            if (!shortsFirst) {
                e.SetBeforeShort(c.beforeShort);
                e.SetAfterShort(c.afterShort);
            }
            e.SetTextE(QStringLiteral("все"));
            EXPECT_EQ(e.Before(), c.before.ToString());
            EXPECT_EQ(e.BeforeSlice().View(), c.before.View());
            EXPECT_EQ(e.BeforeShort(), c.beforeShort.ToString());
            EXPECT_EQ(e.After(), c.after.ToString());
            EXPECT_EQ(e.AfterSlice().View(), c.after.View());
            EXPECT_EQ(e.AfterShort(), c.afterShort.ToString());
            EXPECT_EQ(e.FullString(), c.before.ToString() + QStringLiteral("все") + c.after.ToString());
            // A shorter Before leaves its old short form standing as it was.
            e.SetBefore(TDTextSlice(line, 0, 3));
            EXPECT_EQ(e.Before(), QStringLiteral("Нач"));
            EXPECT_EQ(e.BeforeShort(), c.beforeShort.ToString());
            EXPECT_EQ(e.After(), c.after.ToString());
        }
    }
}

// Occurrences of a word form share their texts; changing them on one leaves the other as it was.
TEST(ContextEntry, SharedTextsChangeOnlyWhereChanged) {
    // A Texts bundle sets the yo and e spellings and the rule numbers in one call; ShareTextsOf
    // makes b start from a's bundle.
    TDContextEntry::Texts texts;
    texts.TextYo = QStringLiteral("всё");
    texts.TextE = QStringLiteral("все");
    texts.RegExN = 0;
    texts.RuleN = 3;
    texts.RuleNs = {1, 3};
    TDContextEntry a;
    a.SetTexts(texts);
    TDContextEntry b;
    b.ShareTextsOf(a);
    EXPECT_TRUE(b.HasTexts(texts));
    // Each change on b touches b alone; a still matches the bundle, and b keeps the fields it did
    // not change, such as TextE and RuleN.
    b.SetTextYo(QStringLiteral("Всё"));
    b.SetRuleNs({2});
    b.SetAgreement(QStringLiteral("согласование: всё — было"));
    EXPECT_TRUE(a.HasTexts(texts));
    EXPECT_EQ(a.TextYo(), QStringLiteral("всё"));
    EXPECT_EQ(a.RuleNs(), QList<int>({1, 3}));
    EXPECT_TRUE(a.Agreement().isEmpty());
    EXPECT_EQ(b.TextYo(), QStringLiteral("Всё"));
    EXPECT_EQ(b.TextE(), QStringLiteral("все"));
    EXPECT_EQ(b.RuleN(), 3);
    EXPECT_EQ(b.RuleNs(), QList<int>({2}));
}

// A word form's list releases the entries it made and those it was given, in any mix, and can be
// filled again after Clear; the places kept apart (story, page, column) read back.
TEST(ContextEntries, MadeAndGivenEntriesLiveAndDieWithTheList) {
    // Every seventh entry is made outside and handed over, and the rest come from NewEntry, mixing
    // both kinds in one list. The second round checks that the list fills again after Clear.
    TDContextEntries own(true);
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= 3000; ++i) {
            TDContextEntry* e = nullptr;
            if (i % 7 == 0) {
                e = new TDContextEntry;
                own.Add(e);
            } else {
                e = own.NewEntry();
            }
            e->SetID(i);
            e->SetPage(i % 5);
            // i % 3 - 1 gives -1, 0 or 1, so negative story IDs must read back too.
            e->SetStoryID(i % 3 - 1);
            e->SetColumn(i % 11);
        }
        ASSERT_EQ(own.Count(), 3000);
        for (int i = 1; i <= 3000; ++i) {
            const TDContextEntry* e = own[i - 1];
            ASSERT_EQ(e->ID(), i);
            EXPECT_EQ(e->Page(), i % 5);
            EXPECT_EQ(e->StoryID(), i % 3 - 1);
            EXPECT_EQ(e->Column(), i % 11);
        }
        own.Clear();
        EXPECT_EQ(own.Count(), 0);
    }
    // One entry is left in the list so that destroying the list is what releases it.
    own.NewEntry()->SetID(1); // released with the list
}

// LowerCase lowers as QString::toLower does: every code unit of the basic plane alone and inside a
// Russian word, and words of mixed scripts and cases.
TEST(StrUtils, LowerCaseIsToLower) {
    // Each BMP code unit is checked alone, lone surrogates included, and again between Russian
    // letters. The loop stops at the first mismatch instead of reporting up to 65536 failures.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const QString one{QChar(char16_t(u))};
        const QString word = QStringLiteral("Ёж") + one + QStringLiteral("ИК");
        if (LowerCase(one) != one.toLower() || LowerCase(word) != word.toLower()) {
            ADD_FAILURE() << "U+" << std::hex << unsigned(u);
            return;
        }
    }
    for (const QString& text :
         {QString(), QStringLiteral(""), QStringLiteral("ещё"), QStringLiteral("ЕЩЁ Всё"),
          QStringLiteral("ЀЁЂЏ"), QStringLiteral("Straße İstanbul"),
          QStringLiteral("ΑΒΓ") + QString::fromUcs4(U"\U00010400"), QStringLiteral("Abc-Где1")}) {
        EXPECT_EQ(LowerCase(text), text.toLower()) << text.toStdString();
        // Null must stay null and empty stay empty, as toLower keeps the difference between
        // QString() and "".
        EXPECT_EQ(LowerCase(text).isNull(), text.toLower().isNull()) << text.toStdString();
    }
}
