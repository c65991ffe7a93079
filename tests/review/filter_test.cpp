/*
 * Tests the review filter. The fixture analyses three fixed lines with a small dictionary set,
 * which gives five occurrences in the word forms. Each test resets the filter controller, flips
 * boxes or sets a free text, and applies the filter to the word forms. It then compares the sorted
 * е-spellings of the occurrences that are visible inside visible word forms.
 */
#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/dictionaryset.h"
#include "core/word2replace.h"
#include "core/words2replace.h"
#include "plaintext/plaintextanalyser.h"
#include "review/filtercontroller.h"

#include <gtest/gtest.h>

namespace {

class Filter : public ::testing::Test {
protected:
    void SetUp() override {
        dicts.Dictionary.Add(QStringLiteral("ещё"));
        dicts.Duals.AddLine(QStringLiteral("всё\t0"));
        dicts.Duals.AddLine(QStringLiteral("нёбо\t-1"));
        dicts.ContextRegs.AddLine(QStringLiteral("всё\tвсе\\s+равно\t2"));
        // The expected lists below hold the five occurrences «Все равно», «все», «Небо» and two
        // «еще»; «всех» never shows as an occurrence of its own.
        FindAllWordsInText({QStringLiteral("Все равно."), QStringLiteral("и все здесь, еще."),
                            QStringLiteral("Небо и еще, и всех нет.")},
                           words, groups, entries, false, 3, false, dicts);
    }
    // Only occurrences that are visible inside a visible word form count, so a hidden word hides
    // all of its occurrences. Sorting keeps the check free of the order of filing.
    QStringList Visible() const {
        QStringList out;
        for (const TDWord2Replace* w : words) {
            if (!w->Visible())
                continue;
            for (const TDContextEntry* e : w->ContextEntries()) {
                if (e->Visible())
                    out << e->TextE();
            }
        }
        out.sort();
        return out;
    }
    TDWord2Replace* Word(const QString& e) const { return words.WordByWord(e); }

    TDDictionarySet dicts;
    TDWords2Replace words, groups;
    TDContextEntries entries;
    TDFilterController filter;
};

} // namespace

TEST_F(Filter, BoxesHideByKindRatingAndDecision) {
    struct Case {
        QList<int> flipped;
        QStringList visible;
    };
    // Ints are cast to TDFilterBit and flipped on top of the default state. For example, flipping
    // 2 leaves only the two «еще», which come from the plain dictionary.
    const Case cases[] = {
        {{}, {"Все равно", "Небо", "все", "еще", "еще"}},
        {{1}, {"Все равно", "Небо", "все"}},          // "1 (е)" cleared: unambiguous gone
        {{2}, {"еще", "еще"}},                        // "2 (е|ё)" cleared
        {{16, 32, 64, 128, 256}, {"еще", "еще"}},     // every rating cleared: level 777 still passes
        {{256}, {"Все равно", "Небо", "еще", "еще"}}, // "неизвестно" cleared
        {{2048}, {"еще", "еще"}}, // "не обработанные" cleared: undecided gone
    };
    for (const Case& c : cases) {
        // Without this reset, flips from the previous case would stack, and the same bit flipped
        // twice would cancel itself.
        filter.Reset();
        for (int bit : c.flipped)
            filter.Flip(TDFilterBit(bit));
        filter.Apply(words);
        EXPECT_EQ(Visible(), c.visible) << c.flipped.size();
    }
    // A word form all of whose occurrences are hidden disappears; counts follow.
    filter.Reset();
    filter.Flip(TDFilterBit::Undecided);
    filter.Apply(words);
    EXPECT_FALSE(Word(QStringLiteral("все"))->Visible());
    EXPECT_EQ(Word(QStringLiteral("все"))->VisibleCount(), 0);
    EXPECT_EQ(Word(QStringLiteral("еще"))->VisibleCount(), 2);
}

TEST_F(Filter, FreeTextIsCaseSensitiveInTheESpelling) {
    struct Case {
        QString text;
        QStringList visible;
    };
    // The text is sought in the whole line of the occurrence, in its е-spelling.
    const Case cases[] = {
        {QStringLiteral("все"), {"Небо", "все", "еще", "еще"}}, // «все» also inside «всех»; not in «Все»
        {QStringLiteral("Все"), {"Все равно"}},
        {QStringLiteral("всё"), {}},
        {QStringLiteral("о и еще"), {"Небо", "еще"}}, // across the word's boundaries
    };
    for (const Case& c : cases) {
        filter.Reset();
        // Turns the free-text filter on with this text, on top of the reset boxes.
        filter.SetCustom(true, c.text);
        filter.Apply(words);
        EXPECT_EQ(Visible(), c.visible) << c.text.toStdString();
    }
}

TEST_F(Filter, ShowAllUndoesEverything) {
    filter.Flip(TDFilterBit::Unambiguous);
    filter.Flip(TDFilterBit::Undecided);
    filter.Apply(words);
    // ShowAll works on the word forms, not on the controller, so the controller is reset
    // separately before its defaults are checked below.
    TDFilterController::ShowAll(words);
    filter.Reset();
    EXPECT_EQ(Visible().size(), 5);
    EXPECT_EQ(Word(QStringLiteral("все"))->VisibleCount(), 2);
    EXPECT_EQ(filter.EntryFilter(), kFilterAll);
    EXPECT_EQ(filter.WordFilter(), kFilterWordKinds);
    EXPECT_FALSE(filter.CustomOn());
}
