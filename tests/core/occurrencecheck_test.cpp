#include "core/contextentry.h"
#include "core/occurrencecheck.h"

#include <gtest/gtest.h>

// Whether a text still holds an occurrence where it was found: the word with the letters the change
// expects, and its context around it, so that a list read over another or a changed document writes
// nothing elsewhere.
TEST(OccurrenceCheck, WordAndContextMustStillStand) {
    const QString before = QStringLiteral("Мне ");
    const QString after = QStringLiteral(", он пришел.");
    const QString far = QString(80, QLatin1Char('x'));
    struct Case {
        const char* What;
        QString Before, TextE, After; // the occurrence as found (TextE: a rule's stretch or the word)
        QString Text;                 // the document's text now
        qsizetype WordStart;
        bool ToYo;
        bool Holds;
    };
    const Case cases[] = {
        {"as found", before, "все равно", after, "Мне все равно, он пришел.", 4, true, true},
        {"е wanted but ё there", before, "все", " равно" + after, "Мне все равно, он пришел.", 4, false,
         false},
        {"ё there to be undone", before, "все", " равно" + after, "Мне всё равно, он пришел.", 4, false,
         true},
        {"one character off", before, "все", " равно" + after, " Мне все равно, он пришел.", 4, true, false},
        {"a neighbour got its ё", before, "все", " равно" + after, "Мне все равно, он пришёл.", 4, true,
         true},
        {"another word there", before, "все", " равно" + after, "Мне вес равно, он пришел.", 4, true, false},
        {"the context changed", before, "все", " равно" + after, "Мне все равно, он ушел.", 4, true, false},
        {"a change far beyond the context checked", before, "все", " равно" + after + far,
         "Мне все равно, он пришел." + far.left(70) + "y", 4, true, true},
        {"the document ends earlier", before, "все", " равно" + after, "Мне все равно", 4, true, false},
        {"a stretch that begins inside the word", "Мне в", "се равно", after, "Мне все равно, он пришел.", 4,
         true, true},
        {"\"?\" of a list for a character windows-1251 lacks", before, "все", " равно Ω?" + after,
         "Мне все равно Ω😀, он пришел.", 4, true, true},
        {"\"?\" for one character, not two", before, "все", " равно ?" + after,
         "Мне все равно Ωω, он пришел.", 4, true, false},
        {"out of the text", before, "все", QString(), "Мне", 4, true, false},
        {"the second of two words in a rule's stretch", "И вот, ", "все более и все более", ", стал я.",
         "И вот, все более и все более, стал я.", 19, true, true},
    };
    for (const Case& c : cases) {
        TDContextEntry e;
        e.SetBefore(c.Before);
        e.SetTextE(c.TextE);
        e.SetAfter(c.After);
        e.SetTextYoPure(QStringLiteral("всё"));
        EXPECT_EQ(HoldsOccurrenceAt(c.Text, c.WordStart, e, c.ToYo), c.Holds) << c.What;
    }
}
