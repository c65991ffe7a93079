/*
 * Tests for the replacement list file: splitting a line into columns, escaping context text,
 * writing a model and reading it back, reading shorter or longer forms of the file, rejecting
 * malformed files, and exporting ambiguous occurrences. The anonymous helpers build words and
 * occurrences by hand, and these are fed to ReplacementListBytes or SaveReplacementList. The
 * written bytes are then checked line by line and read back with WTRFileOpen or
 * ReadReplacementList. As the expected lines show, each word has a tab-separated header whose last
 * column is its occurrence count. Each occurrence then takes five lines: a "|"-separated record,
 * then the short context before, the short context after, the long context before and the long
 * context after.
 */
#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/error.h"
#include "core/occurrenceplace.h"
#include "core/textfile.h"
#include "core/word2replace.h"
#include "core/words2replace.h"
#include "documents/replacementlist.h"
#include "tests/core/testfiles.h"
#include "tests/documents/documenttesting.h"

#include <gtest/gtest.h>

namespace {

// Links the new occurrence to the word's own list, so that Entries() points back to it, and adds
// it to both that list and the shared list all. TextE is set to the same text as TextYo, so the
// written record starts with that text unchanged.
TDContextEntry* AddEntry(TDWord2Replace* word, TDContextEntries& all, const QString& textYo,
                         TDCheckState state, int level) {
    auto* e = new TDContextEntry;
    e->SetEntries(&word->ContextEntries());
    word->ContextEntries().Add(e);
    e->SetTextYo(textYo);
    e->SetTextE(textYo);
    e->SetCheckedState(state);
    e->SetReplaceLevel(level);
    all.Add(e);
    return e;
}

// Adds the word to words after pointing it at that list as its parent.
TDWord2Replace* AddWord(TDWords2Replace& words, const QString& wordYo, bool unique) {
    auto* w = new TDWord2Replace(true);
    w->SetParentList(&words);
    w->SetWordYo(wordYo);
    w->SetUniqueness(unique);
    words.Add(w);
    return w;
}

// Decodes windows-1251 and splits on CR LF. The empty piece after the final CR LF is dropped, so
// for example "a\r\nb\r\n" gives two lines, not three.
QStringList FileLines(const QByteArray& bytes) {
    QStringList lines = DecodeWindows1251(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Each case pairs a line with its expected columns. A trailing delimiter yields a trailing empty
// column, while an empty line yields no columns at all. A delimiter is kept inside a column only
// when that column starts with a quote; a quote in mid-column, as in "x\"a|b|c", does not protect
// anything.
TEST(ReplacementList, String2Columns) {
    const struct {
        const char* Line;
        char Delimiter;
        QStringList Columns;
    } cases[] = {
        {"всё\t2\t1", '\t', {"всё", "2", "1"}},
        {"a\t\tc", '\t', {"a", "", "c"}},
        {"a\t", '\t', {"a", ""}},
        {"\t", '\t', {"", ""}},
        {"", '\t', {}},
        {" a | b ", '|', {" a ", " b "}},
        {"\"a|b\"|c", '|', {"\"a|b\"", "c"}},
        {"x\"a|b|c", '|', {"x\"a|b|c"}},
    };
    // The line itself is streamed on failure to name the case.
    for (const auto& c : cases)
        EXPECT_EQ(String2Columns(QString::fromUtf8(c.Line), QLatin1Char(c.Delimiter)), c.Columns) << c.Line;
}

// Each case gives the text, its stored form and what it reads back as. CR LF, CR and lone LF all
// read back as a single CR, so only the CR form survives a round trip.
TEST(ReplacementList, ContextEscaping) {
    const struct {
        const char* Text;
        const char* Stored;
        const char* ReadBack;
    } cases[] = {
        {"конец.\r\nНачало", "конец.^pНачало", "конец.\rНачало"},
        {"a\rb", "a^pb", "a\rb"},
        // A lone LF is escaped too, so it cannot break the line structure of the file.
        {"a\nb", "a^pb", "a\rb"},
        {"a\r\n\r\nb", "a^p^pb", "a\r\rb"},
        {"plain", "plain", "plain"},
        // A caret of the text is doubled: "^p" of the text reads back as "^p", not as a line break.
        {"x^par", "x^^par", "x^par"},
        {"^^p^", "^^^^p^^", "^^p^"},
    };
    // Checks both directions: the stored form exactly, and then what unescaping the stored form
    // gives.
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeContext(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Stored)) << c.Stored;
        EXPECT_EQ(UnescapeContext(EscapeContext(QString::fromUtf8(c.Text))), QString::fromUtf8(c.ReadBack))
            << c.Stored;
    }
    // An upper-case ^P reads as a line break too.
    EXPECT_EQ(UnescapeContext(QStringLiteral("x^Py^pz")), QStringLiteral("x\ry\rz"));
    EXPECT_EQ(UnescapeContext(QStringLiteral("a^b^")), QStringLiteral("a^b^")); // a lone caret of older lists
}

// A model written and read back: word forms in lower case, decisions, flags, levels and contexts, and
// one OnChangeCheckState per occurrence read.
TEST(ReplacementList, WriteAndRead) {
    // Builds the model: «Всё» with two occurrences, «нёбо» with none, and «ёж» marked unique with
    // one occurrence at level 777.
    TDWords2Replace words;
    TDContextEntries all;
    TDWord2Replace* vse = AddWord(words, QStringLiteral("Всё"), false);
    // This occurrence carries every place field, so its record reaches the full twelve-field form
    // checked at lines[1].
    TDContextEntry* e1 = AddEntry(vse, all, QStringLiteral("всё"), cbChecked, 2);
    e1->SetBeforeShort(QStringLiteral("мне "));
    e1->SetAfterShort(QStringLiteral(" равно"));
    e1->SetBefore(QStringLiteral("конец.\r\nНачало, мне "));
    e1->SetAfter(QStringLiteral(" равно Ω"));
    e1->SetLine(3);
    e1->SetChID(7);
    e1->SetTextYoPure(QStringLiteral("всё"));
    e1->SetPage(2);
    e1->SetColumn(11);
    e1->SetStoryID(4);
    e1->SetIDID(5);
    // Left at its defaults apart from IsYoInDoc and Visible, so the place fields of its record are
    // written as zeros and an empty pure text.
    TDContextEntry* e2 = AddEntry(vse, all, QStringLiteral("Всё"), cbGrayed, 0);
    e2->SetIsYoInDoc(true);
    e2->SetVisible(false);
    AddWord(words, QStringLiteral("нёбо"), false);
    TDWord2Replace* yozh = AddWord(words, QStringLiteral("ёж"), true);
    AddEntry(yozh, all, QStringLiteral("ёж"), cbUnchecked, 777);

    const QByteArray bytes = ReplacementListBytes(words);
    const QStringList lines = FileLines(bytes);
    // One header line plus five lines per occurrence: «Всё» (1 + 2×5 = 11), «нёбо» (1), «ёж» (1 +
    // 5 = 6), which gives 18.
    ASSERT_EQ(lines.size(), 1 + 10 + 1 + 1 + 5);
    EXPECT_EQ(lines[0], QStringLiteral("Всё\t2\t2"));
    // The record fields in order are: text, check state (checked is 1, grayed 2, unchecked 0),
    // IsYoInDoc, Visible, level, line, ChID, pure text, page, column, StoryID and IDID.
    EXPECT_EQ(lines[1], QStringLiteral("всё|1|0|1|2|3|7|всё|2|11|4|5"));
    EXPECT_EQ(lines[4], QStringLiteral("конец.^pНачало, мне "));
    EXPECT_EQ(lines[5], QStringLiteral(" равно ?")); // windows-1251 has no Ω
    // Here IsYoInDoc is written as 1 and Visible as 0.
    EXPECT_EQ(lines[6], QStringLiteral("Всё|2|1|0|0|0|0||0|0|0|0"));
    EXPECT_EQ(lines[11], QStringLiteral("нёбо\t2\t0"));
    EXPECT_EQ(lines[12], QStringLiteral("ёж\t1\t1"));
    EXPECT_EQ(lines[13], QStringLiteral("ёж|0|0|1|777|0|0||0|0|0|0"));

    TestFolder dir;
    const QString file = dir.Path(QStringLiteral("список.wtr"));
    // The file saved to disk must equal the in-memory bytes exactly.
    SaveReplacementList(words, file);
    EXPECT_EQ(ReadBytes(file), bytes);

    TDWords2Replace read;
    TDWords2Replace groups;
    TDContextEntries entries;
    int events = 0;
    // Fires once per occurrence read, after the occurrence is linked to its word's list; the check
    // on Entries() ensures that ordering.
    read.SetOnChangeCheckState([&](TDWord2Replace* w, TDContextEntry* e, TDCheckState) {
        EXPECT_EQ(e->Entries(), &w->ContextEntries());
        ++events;
    });
    // Seeds groups with a word, so the check after reading shows that a successful read empties
    // it.
    AddWord(groups, QStringLiteral("старое"), false);
    ASSERT_TRUE(WTRFileOpen(file, read, groups, entries));
    EXPECT_EQ(events, 3);
    EXPECT_EQ(groups.Count(), 0);
    ASSERT_EQ(read.Count(), 3);
    ASSERT_EQ(entries.Count(), 3);
    const TDWord2Replace* w = read[0];
    // The word is read in lower case, «всё» from «Всё», and its е form is derived from it.
    EXPECT_EQ(w->WordYo(), QStringLiteral("всё"));
    EXPECT_EQ(w->WordE(), QStringLiteral("все"));
    EXPECT_FALSE(w->Uniqueness());
    EXPECT_EQ(w->VisibleCount(), 2);
    ASSERT_EQ(w->ContextEntries().Count(), 2);
    const TDContextEntry* r1 = w->ContextEntries()[0];
    EXPECT_EQ(r1->TextYo(), QStringLiteral("всё"));
    // TextE is not read from the file but derived from TextYo by turning ё into е.
    EXPECT_EQ(r1->TextE(), QStringLiteral("все"));
    EXPECT_EQ(r1->CheckedState(), cbChecked);
    EXPECT_EQ(r1->ReplaceLevel(), 2);
    EXPECT_EQ(r1->Before(), QStringLiteral("конец.\rНачало, мне "));
    // The ? written for Ω stays a ?, so a character outside windows-1251 is lost for good.
    EXPECT_EQ(r1->After(), QStringLiteral(" равно ?"));
    EXPECT_EQ(r1->BeforeShort(), QStringLiteral("мне "));
    EXPECT_EQ(r1->Line(), 3);
    EXPECT_EQ(r1->ChID(), 7);
    EXPECT_EQ(r1->TextYoPure(), QStringLiteral("всё"));
    EXPECT_EQ(r1->TextEPure(), QStringLiteral("все"));
    EXPECT_TRUE(HasDocumentPlace(*r1));
    EXPECT_EQ(r1->Page(), 2);
    EXPECT_EQ(r1->Column(), 11);
    EXPECT_EQ(r1->StoryID(), 4);
    EXPECT_EQ(r1->IDID(), 5);
    // Read in each mode: a line and position, a page, line and column, a story, paragraph and character.
    EXPECT_EQ(PlaceOf(*r1, osNone), TDOccurrencePlace(TDLinePlace{3, 7}));
    EXPECT_EQ(PlaceOf(*r1, osWord), TDOccurrencePlace(TDPagePlace{2, 3, 11}));
    EXPECT_EQ(PlaceOf(*r1, osInDesign), TDOccurrencePlace(TDStoryPlace{4, 5, 7}));
    const TDContextEntry* r2 = w->ContextEntries()[1];
    EXPECT_EQ(r2->TextE(), QStringLiteral("Все"));
    EXPECT_EQ(r2->CheckedState(), cbGrayed);
    EXPECT_TRUE(r2->IsYoInDoc());
    EXPECT_FALSE(r2->Visible());
    EXPECT_FALSE(HasDocumentPlace(*r2));
    EXPECT_EQ(read[1]->ContextEntries().Count(), 0);
    EXPECT_TRUE(read[2]->Uniqueness());
    // The shared entries list holds occurrences in file order, so index 2 is the one under «ёж».
    EXPECT_EQ(entries[2]->ReplaceLevel(), 777);
    EXPECT_EQ(entries[2]->Line(), 0);

    // A name that does not exist loads nothing and changes nothing.
    EXPECT_FALSE(WTRFileOpen(dir.Path(QStringLiteral("нет.wtr")), read, groups, entries));
    EXPECT_EQ(read.Count(), 3);
}

// A list whose first word starts with «яю», «юя» or «п»ї» begins with the bytes of a UTF-16 or UTF-8
// mark in windows-1251; it reads back as written.
TEST(ReplacementList, FirstWordLikeAByteOrderMark) {
    for (const char* first : {"яющий", "юяя", "п»їх", "п»ї1"}) {
        TDWords2Replace words;
        TDContextEntries all;
        AddEntry(AddWord(words, QString::fromUtf8(first), false), all, QStringLiteral("vse"), cbChecked, 2);
        const QByteArray bytes = ReplacementListBytes(words);
        TDWords2Replace read, groups;
        TDContextEntries entries;
        // Reads from bytes directly; the name is used only for messages.
        ReadReplacementList(bytes, QStringLiteral("список.wtr"), read, groups, entries);
        ASSERT_EQ(read.Count(), 1) << first;
        EXPECT_EQ(read[0]->WordYo(), QString::fromUtf8(first));
        ASSERT_EQ(entries.Count(), 1);
        EXPECT_EQ(entries[0]->TextYo(), QStringLiteral("vse"));
    }
}

// A file written by a later version, with more columns per line, and blank lines at its end.
TEST(ReplacementList, ExtraColumnsAndTrailingBlankLinesAreIgnored) {
    // The header has four columns and the record has nine fields; the ninth field "later" is not
    // taken as a page here. The blank lines come after the last record.
    const QString text = QStringLiteral("всё\t2\t1\textra\r\n"
                                        "всё|1|0|1|2|12|5|Всё|later\r\n"
                                        "bs\r\nas\r\nb\r\na\r\n\r\n\r\n");
    TDWords2Replace words;
    TDWords2Replace groups;
    TDContextEntries entries;
    // Reading succeeds: the extra header column, the ninth field and the trailing blank lines do
    // not cause an error.
    ReadReplacementList(To1251(text), QStringLiteral("new.wtr"), words, groups, entries);
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries[0]->ReplaceLevel(), 2);
    EXPECT_EQ(entries[0]->After(), QStringLiteral("a"));
    EXPECT_EQ(entries[0]->Line(), 12);
    EXPECT_EQ(entries[0]->ChID(), 5);
    EXPECT_EQ(entries[0]->TextYoPure(), QStringLiteral("Всё"));
    // The е form of the pure text is derived from the pure text in the file.
    EXPECT_EQ(entries[0]->TextEPure(), QStringLiteral("Все"));
}

// Lists of the eight-field form (written before pages and stories were kept) load with their line and
// position; a story occurrence of such a list does not know its story.
TEST(ReplacementList, EightFieldListKeepsItsLinePlaceButNoStory) {
    // The record stops at the pure text, so page, column, story and paragraph are absent.
    const QString text = QStringLiteral("всё\t2\t1\r\nвсё|1|0|1|2|3|5|всё\r\nbs\r\nas\r\nb\r\na\r\n");
    TDWords2Replace words;
    TDWords2Replace groups;
    TDContextEntries entries;
    ReadReplacementList(To1251(text), QStringLiteral("eight.wtr"), words, groups, entries);
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(PlaceOf(*entries[0], osNone), TDOccurrencePlace(TDLinePlace{3, 5}));
    EXPECT_EQ(entries[0]->Page(), 0);
    // A missing story reads as -1 and a missing page as 0.
    EXPECT_EQ(entries[0]->StoryID(), -1);
    // With no story, both the story-based mode and the page-based mode give an empty place.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(PlaceOf(*entries[0], osInCopy)));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(PlaceOf(*entries[0], osWord)));
}

// A list of the five-field form (written by older versions) loads without places in the document.
TEST(ReplacementList, FiveFieldListHasNoDocumentPlaces) {
    // The record stops at the level, so it has no line, ChID or pure text.
    const QString text = QStringLiteral("всё\t2\t1\r\nвсё|1|0|1|2\r\nbs\r\nas\r\nb\r\na\r\n");
    TDWords2Replace words;
    TDWords2Replace groups;
    TDContextEntries entries;
    ReadReplacementList(To1251(text), QStringLiteral("old.wtr"), words, groups, entries);
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries[0]->ChID(), 0);
    EXPECT_TRUE(entries[0]->TextYoPure().isEmpty());
    EXPECT_FALSE(HasDocumentPlace(*entries[0]));
}

// A malformed list names its line, and the model that was there stays whole.
TEST(ReplacementList, MalformedListLeavesTheModelAlone) {
    // The four context lines that complete one occurrence record.
    const QString record = QStringLiteral("bs\r\nas\r\nb\r\na\r\n");
    const struct {
        const char* What;
        QString Text;
        int Line;
    } cases[] = {
        {"two header columns", QStringLiteral("всё\t2\r\n"), 1},
        {"count not a number", QStringLiteral("всё\t2\tмного\r\n"), 1},
        {"negative count", QStringLiteral("всё\t2\t-1\r\n"), 1},
        {"four occurrence fields", QStringLiteral("всё\t2\t1\r\nвсё|1|0|1\r\n") + record, 2},
        {"check state 7", QStringLiteral("всё\t2\t1\r\nвсё|7|0|1|2\r\n") + record, 2},
        {"level not a number", QStringLiteral("всё\t2\t1\r\nвсё|1|0|1|два\r\n") + record, 2},
        {"line not a number", QStringLiteral("всё\t2\t1\r\nвсё|1|0|1|2|x|5|всё\r\n") + record, 2},
        {"negative position", QStringLiteral("всё\t2\t1\r\nвсё|1|0|1|2|3|-5|всё\r\n") + record, 2},
        {"place without a word", QStringLiteral("всё\t2\t1\r\nвсё|1|0|1|2|3|5|\r\n") + record, 2},
        {"page not a number", QStringLiteral("всё\t2\t1\r\nвсё|1|0|1|2|3|5|всё|x|1|0|1\r\n") + record, 2},
        {"negative paragraph", QStringLiteral("всё\t2\t1\r\nвсё|1|0|1|2|3|5|всё|0|0|0|-1\r\n") + record, 2},
        {"file ends inside a record", QStringLiteral("всё\t2\t1\r\nвсё|1|0|1|2\r\nbs\r\nas\r\n"), 5},
        {"count larger than the records", QStringLiteral("всё\t2\t2\r\nвсё|1|0|1|2\r\n") + record, 7},
        {"blank line in place of a header",
         QStringLiteral("всё\t2\t1\r\nвсё|1|0|1|2\r\n") + record + QStringLiteral("\r\nёж\t1\t0\r\n"), 7},
    };
    // Each case starts with a model already holding one word, one occurrence and one group. A
    // failed read must leave all three as they were.
    for (const auto& c : cases) {
        TDWords2Replace words;
        TDWords2Replace groups;
        TDContextEntries entries;
        TDWord2Replace* old = AddWord(words, QStringLiteral("ещё"), true);
        AddEntry(old, entries, QStringLiteral("ещё"), cbChecked, 777);
        AddWord(groups, QStringLiteral("ещё"), true);
        QString message;
        // If no TDError is thrown, message stays empty and both contains checks fail, so each case
        // also requires a throw.
        try {
            ReadReplacementList(To1251(c.Text), QStringLiteral("bad.wtr"), words, groups, entries);
        } catch (const TDError& e) {
            message = e.Message();
        }
        EXPECT_TRUE(message.contains(QStringLiteral("bad.wtr"))) << c.What << ": " << message.toStdString();
        // The message must cite the file name and "строка N" with the expected line number.
        EXPECT_TRUE(message.contains(QStringLiteral("строка %1").arg(c.Line)))
            << c.What << ": " << message.toStdString();
        ASSERT_EQ(words.Count(), 1) << c.What;
        // The same object must remain, not a copy or a replacement, so the read cannot have
        // rebuilt the list even partly.
        EXPECT_EQ(words[0], old) << c.What;
        EXPECT_EQ(entries.Count(), 1) << c.What;
        EXPECT_EQ(groups.Count(), 1) << c.What;
    }
}

// Each case sets the pure е text and the level of a grayed occurrence, and the table records
// whether IsExportedDual accepts it. Only «все» at level 2 and «Щеки» at level 0 pass.
TEST(ReplacementList, ExportOfAmbiguousOccurrences) {
    TDWords2Replace words;
    TDContextEntries all;
    TDWord2Replace* w = AddWord(words, QStringLiteral("всё"), false);
    const struct {
        const char* Pure;
        int Level;
        bool Exported;
    } cases[] = {
        {"все", 2, true},  {"еще", 777, false},  {"щеки", 0, false},
        {"Щеки", 0, true}, {"перед", 1, false},  {"нем", -1, false},
        {"чем", 0, false}, {"далеко", 0, false}, {"щеку", 0, false},
    };
    // Every occurrence gets the same context, and its TextE is the pure text plus " равно".
    for (const auto& c : cases) {
        TDContextEntry* e = AddEntry(w, all, QString::fromUtf8(c.Pure), cbGrayed, c.Level);
        e->SetTextEPure(QString::fromUtf8(c.Pure));
        e->SetTextE(QString::fromUtf8(c.Pure) + QStringLiteral(" равно"));
        e->SetBeforeShort(QStringLiteral("мне\t"));
        e->SetAfterShort(QStringLiteral(", и"));
        EXPECT_EQ(IsExportedDual(*e), c.Exported) << c.Pure;
    }
    // The columns are pure text, short context before, TextE, short context after and level,
    // joined by tabs. The tab inside "мне\t" is written as it is, which produces the double tab.
    EXPECT_EQ(ExportDualsLine(*all[0]), QStringLiteral("все\tмне\t\tвсе равно\t, и\t2"));
    // ExportDualsBytes writes only the accepted occurrences, in list order, as windows-1251 lines
    // ended by CR LF.
    EXPECT_EQ(ExportDualsBytes(all), To1251(QStringLiteral("все\tмне\t\tвсе равно\t, и\t2\r\n"
                                                           "Щеки\tмне\t\tЩеки равно\t, и\t0\r\n")));
}
