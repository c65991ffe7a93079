// The same text analysed as a file (the plain-text analyser over its lines) and in Word mode (the
// adapter over the simulated Word) gives the same word forms, levels and decisions.
#include "core/decisions.h"
#include "core/word2replace.h"
#include "hosts/word/sim/wordsimulator.h"
#include "hosts/word/wordmode.h"
#include "plaintext/linereplacer.h"
#include "plaintext/plaintextanalyser.h"
#include "tests/hosts/word/wordtesting.h"

#include <QFile>

#include <algorithm>
#include <iterator>

namespace {

// One occurrence as both modes must agree on it.
QString Key(const TDContextEntry& e) {
    // Seven fields joined by "|": the form's е-spelling (empty when the entry has no word form),
    // the pure, е and ё texts, the replace level, the checked state and the ё-in-document flag;
    // the first arg call fills %1 to %4, the later three fill %5 to %7.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(e.Entries()->Word2Replace() ? e.Entries()->Word2Replace()->WordE() : QString(), e.TextEPure(),
             e.TextE(), e.TextYo())
        .arg(e.ReplaceLevel())
        .arg(int(e.CheckedState()))
        .arg(e.IsYoInDoc() ? 1 : 0);
}

// Sorting makes the comparison ignore the order in which each mode reports occurrences, while
// duplicates are kept, so the counts of identical occurrences must match too.
QStringList Keys(const TDContextEntries& entries) {
    QStringList out;
    for (const TDContextEntry* e : entries)
        out << Key(*e);
    out.sort();
    return out;
}

QStringList Forms(const TDWords2Replace& words) {
    QStringList out;
    for (const TDWord2Replace* w : words)
        out << QStringLiteral("%1|%2|%3").arg(w->WordE(), w->WordYo().toLower()).arg(w->Uniqueness());
    out.sort();
    return out;
}

// Both analyses of one text, given as paragraphs.
struct Both {
    TDWords2Replace fileWords, fileGroups, wordWords, wordGroups;
    TDContextEntries fileEntries, wordEntries;

    // Runs both analyses on the same paragraphs and fills the members; paragraphs are joined with
    // blank lines because the simulator's plain-text format reads a blank line as a paragraph
    // mark.
    Both(const QStringList& paragraphs, const TDDictionarySet& dicts, const TDRunOptions& options) {
        FindAllWordsInText(paragraphs, fileWords, fileGroups, fileEntries, options.SearchWordsWithYo,
                           options.SearchOneTwo, options.AllRules, dicts);
        auto word = std::make_shared<TDWordSimulator>();
        // The path only names the simulated document; its text is the one given here.
        word->AddPlainText(QStringLiteral("/tmp/x.docx"), paragraphs.join(QStringLiteral("\n\n")));
        // The lambda holds its own shared_ptr, so the simulator stays alive as long as the
        // application can ask for it.
        TDWordVarApplication app([word]() -> std::shared_ptr<TDWordOperations> { return word; });
        app.SetDictionaries(&dicts);
        app.Connect();
        app.FindAllWordsA(options, wordWords, &wordGroups, wordEntries);
    }
};

using Parity = WordFixture;

TEST_F(Parity, FileModeAndWordModeAgree) {
    // A context rule that suggests "всё" after "уже" plus a whitespace, and "осёл" as a dual form,
    // so both paths exercise rules and duals.
    dicts.ContextRegs.AddLine(S(u"всё\t(?<=уже\\s)все\t1"));
    dicts.Duals.AddLine(S(u"осёл\t1"));
    const QStringList paragraphs = {
        S(u"Ещё он пришёл домой, и все ушли. Все равно зелёный лес ещё стоит!"),
        S(u"Трехэтажный дом стоял, а осел ел. Уже все знали: все мы тут, елки зеленые."),
        S(u"ЕЩЕ РАЗ: всё было, и нёбо, и небо, и четырехсотый раз."),
        S(u"Он перенес всё, а потом ушел."),
    };
    // Twelve option combinations (2 × 3 × 2); the failure message prints the one that differed.
    for (const bool withYo : {true, false}) {
        for (const int oneTwo : {3, 1, 2}) {
            for (const int type : {2, 1}) {
                TDRunOptions options = WordRunOptions();
                options.SearchWordsWithYo = withYo;
                options.SearchOneTwo = oneTwo;
                options.WordSearchType = type;
                const Both b(paragraphs, dicts, options);
                // Guards against passing trivially when neither mode finds anything.
                EXPECT_GT(b.fileEntries.Count(), 0);
                EXPECT_EQ(Keys(b.wordEntries), Keys(b.fileEntries)) << withYo << " " << oneTwo << " " << type;
                EXPECT_EQ(Forms(b.wordWords), Forms(b.fileWords));
                EXPECT_EQ(Forms(b.wordGroups), Forms(b.fileGroups));
            }
        }
    }
}

// The real dictionaries and rules over the first paragraphs of the corpus novel.
TEST(ParityOnTheCorpus, FileModeAndWordModeAgree) {
    QFile corpus(QStringLiteral(TARV_SOURCE_DIR "/../shared/corpus/novel.e.txt"));
    if (!corpus.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the corpus is not beside the project";
    // Only the first 400 lines, each taken as one paragraph.
    const QStringList paragraphs = QString::fromUtf8(corpus.readAll()).split(QLatin1Char('\n')).mid(0, 400);
    TDDictionarySet dicts;
    dicts.LoadDictionaries(QStringLiteral(TARV_SOURCE_DIR "/data/dictionaries"), {}, nullptr);
    ASSERT_TRUE(dicts.Loaded());
    const Both b(paragraphs, dicts, WordRunOptions());
    const QStringList file = Keys(b.fileEntries);
    const QStringList word = Keys(b.wordEntries);
    // More than 1000 keys shows the real dictionaries actually matched something.
    EXPECT_GT(file.size(), 1000);
    QStringList onlyFile;
    QStringList onlyWord;
    // set_difference needs sorted ranges, which Keys provides; it keeps duplicates, so an
    // occurrence counted once more in one mode is reported.
    std::set_difference(file.begin(), file.end(), word.begin(), word.end(), std::back_inserter(onlyFile));
    std::set_difference(word.begin(), word.end(), file.begin(), file.end(), std::back_inserter(onlyWord));
    EXPECT_TRUE(onlyFile.isEmpty()) << onlyFile.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(onlyWord.isEmpty()) << onlyWord.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Forms(b.wordWords), Forms(b.fileWords));
}

// Where two versions of a text differ, a few words around each difference.
QStringList Differences(const QString& a, const QString& b) {
    QStringList out;
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n && out.size() < 20; ++i) {
        if (a[i] == b[i])
            continue;
        out << a.mid(qMax<qsizetype>(0, i - 25), 50) + QStringLiteral("  |  ") +
                   b.mid(qMax<qsizetype>(0, i - 25), 50);
        i += 25;
    }
    if (a.size() != b.size())
        out << QStringLiteral("lengths %1 and %2").arg(a.size()).arg(b.size());
    return out;
}

// The whole novel, decided by its ratings in both modes: Word mode writes exactly the words that file
// mode writes, wherever they stand (after «!» and «?», beside the same sentence elsewhere).
TEST(ParityOnTheCorpus, WordModeWritesTheWordsFileModeWrites) {
    QFile corpus(QStringLiteral(TARV_SOURCE_DIR "/../shared/corpus/novel.e.txt"));
    if (!corpus.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the corpus is not beside the project";
    QStringList paragraphs = QString::fromUtf8(corpus.readAll()).split(QLatin1Char('\n'));
    // A final newline would otherwise add an empty last paragraph that the Word side, joining with
    // newlines, would not have in the same way.
    if (!paragraphs.isEmpty() && paragraphs.last().isEmpty())
        paragraphs.removeLast();
    TDDictionarySet dicts;
    dicts.LoadDictionaries(QStringLiteral(TARV_SOURCE_DIR "/data/dictionaries"), {}, nullptr);
    ASSERT_TRUE(dicts.Loaded());

    TDWords2Replace fileWords, fileGroups, wordWords, wordGroups;
    TDContextEntries fileEntries, wordEntries;
    // File mode over the whole text with ё-search on and option 3, then the agreed suggestions are
    // written into the lines.
    FindAllWordsInText(paragraphs, fileWords, fileGroups, fileEntries, true, 3, false, dicts);
    AgreeWithSuggestions(fileEntries);
    QStringList lines = paragraphs;
    TDLineReplacer().Replace(lines, fileEntries);

    auto word = std::make_shared<TDWordSimulator>();
    // The third argument makes every line its own paragraph, matching the file side's lines.
    word->AddPlainText(QStringLiteral("/tmp/novel.docx"), paragraphs.join(QLatin1Char('\n')), true);
    TDWordVarApplication app([word]() -> std::shared_ptr<TDWordOperations> { return word; });
    app.SetDictionaries(&dicts);
    app.Connect();
    app.FindAllWordsA(WordRunOptions(), wordWords, &wordGroups, wordEntries);
    AgreeWithSuggestions(wordEntries);
    const TDWordReplaceResult r = ReplaceInWord(app, wordEntries);
    // Every agreed entry must have been written; a skipped one would mean Word mode could not find
    // it again.
    EXPECT_EQ(r.Skipped, 0);

    QString inWord = word->ActiveDocument()->Text();
    // Drops the document's final paragraph mark so the text lines up with the lines joined by
    // paragraph marks.
    inWord.chop(1);
    const QString inFile = lines.join(QChar(0x000D));
    // Proves the replacements changed something, so equality below is not just the untouched text.
    EXPECT_NE(inFile, paragraphs.join(QChar(0x000D)));
    // EXPECT_TRUE rather than EXPECT_EQ avoids printing the whole novel; the message shows only
    // the places where the texts differ.
    EXPECT_TRUE(inWord == inFile) << Differences(inFile, inWord).join(QLatin1Char('\n')).toStdString();
}

} // namespace
