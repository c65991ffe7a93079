// The analyser's own word scanner finds exactly the words its PCRE2 word patterns find, at the same
// places: on every code unit next to the letters that matter, on random strings over the characters
// the patterns treat specially, and on real text.

#include "core/tdregex.h"
#include "plaintext/plaintextanalyser.h"
#include "plaintext/wordscanner.h"

#include <QFile>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using Matches = std::vector<std::pair<qsizetype, qsizetype>>;

Matches ByPattern(const TDRegex& pattern, QStringView text) {
    Matches out;
    pattern.ForEachMatch(text, [&](qsizetype start, qsizetype length) {
        out.emplace_back(start, length);
        return true;
    });
    return out;
}

Matches ByScanner(const TDWordScanner& scanner, QStringView text) {
    Matches out;
    qsizetype pos = 0;
    qsizetype start = 0;
    qsizetype length = 0;
    while (scanner.Next(text, pos, start, length))
        out.emplace_back(start, length);
    return out;
}

QString Printable(QStringView text) {
    QString out;
    for (QChar c : text)
        out += c.unicode() < 0x80 || (c.unicode() >= 0x0400 && c.unicode() < 0x0460)
                   ? QString(c)
                   : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return out;
}

class WordScanner : public testing::TestWithParam<bool> {
protected:
    const TDRegex fPattern{QString::fromUtf16(GetParam() ? kWordPatternWithYo : kWordPattern)};
    const TDWordScanner fScanner{GetParam()};

    void ExpectSame(QStringView text) {
        EXPECT_EQ(ByScanner(fScanner, text), ByPattern(fPattern, text)) << Printable(text).toStdString();
    }
};

// Every code unit of the basic plane (the surrogates alone too) before, after and inside words, so
// that the letter classes of the scanner are exactly those of the caseless pattern.
TEST_P(WordScanner, EveryCodeUnitNextToAWord) {
    for (char32_t u = 1; u <= 0xFFFF; ++u) {
        const QChar c{char16_t(u)};
        const QString one(c);
        auto s = [](const char16_t* text) {
            return QString::fromUtf16(text);
        };
        for (const QString& text : {one + s(u"ель"), s(u"ель") + one, s(u"ел") + one + s(u"ь"),
                                    s(u"ал") + one + s(u"ь"), one, s(u"ёл") + one + s(u"е")}) {
            const Matches expected = ByPattern(fPattern, text);
            const Matches found = ByScanner(fScanner, text);
            if (found != expected) {
                ADD_FAILURE() << "U+" << std::hex << unsigned(u) << " in " << Printable(text).toStdString();
                return;
            }
        }
    }
}

// Random strings over the characters the patterns treat specially, and a few plain ones.
TEST_P(WordScanner, RandomStrings) {
    std::u16string alphabet = u"аеЕбЯяАёЁжзйЙэЭ\u1C80\u1C86\u1C87\u04000919aZe \n-\u00AD.";
    alphabet += {char16_t(0xD83D), char16_t(0xDE00)}; // a pair, and either half alone
    std::mt19937 random(20240611);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int length = int(random() % 24);
        for (int i = 0; i < length; ++i)
            text += QChar(alphabet[random() % alphabet.size()]);
        ExpectSame(text);
    }
    for (const char16_t* text :
         {u"", u"е", u"Е", u"ё", u"ещё", u"еЁ", u"ёе", u"е1", u"1е", u"ее ее", u"её ель"})
        ExpectSame(QStringView(text));
}

// Real text, line by line: the manuals and the corpus novel (with and without «ё») when it is there.
TEST_P(WordScanner, RealText) {
    int lines = 0;
    for (const char* name :
         {TARV_SOURCE_DIR "/tests/data/eval/manuals.txt", TARV_SOURCE_DIR "/../shared/corpus/novel.e.txt",
          TARV_SOURCE_DIR "/../shared/corpus/novel.txt"}) {
        QFile f(QString::fromUtf8(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            ExpectSame(line);
            ++lines;
        }
    }
    EXPECT_GT(lines, 0);
}

INSTANTIATE_TEST_SUITE_P(Patterns, WordScanner, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithYo" : "WithoutYo";
                         });

} // namespace
