#include "core/dictionary.h"
#include "core/error.h"
#include "core/textencoding.h"
#include "core/textfile.h"
#include "tests/core/testfiles.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

QByteArray To1251(const QString& text) {
    return EncodeWindows1251(text);
}

TDTextDecision Decide(const QByteArray& bytes) {
    return DecideText(ScanUtf8Lines(bytes));
}

const QString kLower = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
const QString kCapitals = QStringLiteral("ВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"); // those that lead UTF-8 pairs

// Random Russian-looking text: words in lower case, capitalised or in capitals, with punctuation.
QString RandomText(std::mt19937& rng) {
    const QStringList separators = {QStringLiteral(" "),    QStringLiteral(", "),  QStringLiteral(". "),
                                    QStringLiteral("! "),   QStringLiteral(" — "), QStringLiteral(" «"),
                                    QStringLiteral("» "),   QStringLiteral("… "),  QStringLiteral("\r\n"),
                                    QStringLiteral(" № 5 ")};
    const QString upper = kLower.toUpper();
    QString text;
    const int words = 1 + int(rng() % 12);
    for (int w = 0; w < words; ++w) {
        const int len = 2 + int(rng() % 8);
        const unsigned kind = rng() % 10; // 0..6 lower, 7..8 capitalised, 9 capitals
        for (int i = 0; i < len; ++i) {
            const qsizetype k = qsizetype(rng() % unsigned(kLower.size()));
            text += (kind == 9 || (kind >= 7 && i == 0)) ? upper[k] : kLower[k];
        }
        text += separators[qsizetype(rng() % unsigned(separators.size()))];
    }
    return text;
}

// Text whose windows-1251 bytes are well-formed UTF-8: capitals with «ё» or «Ё» after them («Её»),
// between ASCII.
QString TrapText(std::mt19937& rng) {
    const QStringList separators = {QStringLiteral(" "), QStringLiteral(", "), QStringLiteral("! "),
                                    QStringLiteral(".\r\n"), QStringLiteral(" 1 ")};
    QString text;
    const int words = 1 + int(rng() % 8);
    for (int w = 0; w < words; ++w) {
        text += kCapitals[qsizetype(rng() % unsigned(kCapitals.size()))];
        text += rng() % 3 == 0 ? QStringLiteral("Ё") : QStringLiteral("ё");
        text += separators[qsizetype(rng() % unsigned(separators.size()))];
    }
    return text;
}

} // namespace

// The smallest cases of the two traps, and what the marks and plain bytes decide.
TEST(TextEncoding, DecisionOfSmallInputs) {
    const struct {
        const char* What;
        QByteArray Bytes;
        QString Text;
        TDFileEncoding Encoding;
    } cases[] = {
        {"«Её!» in windows-1251 is C5 B8 21, not «Ÿ!»", To1251(QStringLiteral("Её!")), QStringLiteral("Её!"),
         feWin1251},
        {"«Рё» in windows-1251", To1251(QStringLiteral("Рё")), QStringLiteral("Рё"), feWin1251},
        {"UTF-8 Russian", QStringLiteral("Её ёжик!").toUtf8(), QStringLiteral("Её ёжик!"), feUTF8},
        {"UTF-8 quotes and a dash", QStringLiteral("«Hi» — yes").toUtf8(), QStringLiteral("«Hi» — yes"),
         feUTF8},
        {"UTF-8 Latin with an accent", QStringLiteral("Café").toUtf8(), QStringLiteral("Café"), feUTF8},
        {"UTF-8 with a mark", QByteArray("\xEF\xBB\xBF") + QStringLiteral("Ÿ").toUtf8(), QStringLiteral("Ÿ"),
         feUTF8},
        {"«яю» in windows-1251 is not a UTF-16 LE mark", To1251(QStringLiteral("яюшка\r\nвсе")),
         QStringLiteral("яюшка\r\nвсе"), feWin1251},
        {"«юя» in windows-1251 is not a UTF-16 BE mark", To1251(QStringLiteral("юят")), QStringLiteral("юят"),
         feWin1251},
        {"«яю» alone", To1251(QStringLiteral("яю")), QStringLiteral("яю"), feWin1251},
        {"UTF-16 LE with its mark",
         QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringEncoder::Utf16LE).encode(u"всё\r\n")),
         QStringLiteral("всё\r\n"), feUTF16LE},
        {"UTF-16 BE with its mark", QByteArray("\xFE\xFF") + QByteArray("\x04\x32\x04\x41\x04\x51", 6),
         QStringLiteral("всё"), feUTF16BE},
        {"pure ASCII", QByteArray("plain"), QStringLiteral("plain"), feWin1251},
    };
    for (const auto& c : cases) {
        TDFileEncoding encoding = feUTF16BE;
        EXPECT_EQ(DecodeText(c.Bytes, QStringLiteral("f")), c.Text) << c.What;
        DecodeText(c.Bytes, QStringLiteral("f"), &encoding);
        EXPECT_EQ(encoding, c.Encoding) << c.What;
    }
}

// Applying «ё» to a windows-1251 text never makes it read as UTF-8, however many times it is done;
// random Russian text in UTF-8 is always read as UTF-8.
TEST(TextEncoding, RandomRussianTextKeepsItsEncoding) {
    std::mt19937 rng(20261212);
    for (int i = 0; i < 3000; ++i) {
        const QString text = i % 2 ? RandomText(rng) : TrapText(rng);
        const QByteArray cp = To1251(text);
        if (i % 2 == 0) {
            ASSERT_EQ(ScanUtf8Lines(cp).FailingLines, 0) << "the trap is well-formed UTF-8";
        }
        ASSERT_NE(Decide(cp), TDTextDecision::Utf8) << text.toStdString();
        ASSERT_EQ(DecodeText(cp, QStringLiteral("f")), text) << text.toStdString();
        // «е» becomes «ё» everywhere: still windows-1251.
        QString applied = text;
        applied.replace(u'е', u'ё').replace(u'Е', u'Ё');
        ASSERT_EQ(DecodeText(To1251(applied), QStringLiteral("f")), applied) << applied.toStdString();

        const QString russian = RandomText(rng);
        ASSERT_EQ(Decide(russian.toUtf8()), TDTextDecision::Utf8) << russian.toStdString();
        ASSERT_EQ(DecodeText(russian.toUtf8(), QStringLiteral("f")), russian) << russian.toStdString();
    }
}

// Lines in UTF-8 beside lines that are no UTF-8 at all: the text is neither, and the load says so;
// a windows-1251 line that happens to be well-formed UTF-8 does not count as UTF-8.
TEST(TextEncoding, MixedEncodingsAreReported) {
    EXPECT_EQ(Decide(To1251(QStringLiteral("Её!\nещё"))), TDTextDecision::Windows1251);
    const QByteArray mixed = To1251(QStringLiteral("ещё\n")) + QStringLiteral("ещё").toUtf8();
    EXPECT_EQ(Decide(mixed), TDTextDecision::Mixed);
    // A line that is no UTF-8 is single-byte text, however well its bytes read as UTF-8 (scanned text
    // full of «Р» and «С»): alone it is windows-1251, and beside a UTF-8 line the two lines are named.
    const QByteArray notUtf8 = QStringLiteral("привет всем ").toUtf8() + To1251(QStringLiteral("е"));
    EXPECT_EQ(Decide(notUtf8), TDTextDecision::Windows1251);
    EXPECT_EQ(Decide(To1251(QStringLiteral("ещё\n")) + notUtf8), TDTextDecision::Windows1251);
    const TDUtf8Scan both = ScanUtf8Lines(notUtf8 + "\n" + QStringLiteral("ещё").toUtf8());
    EXPECT_EQ(DecideText(both), TDTextDecision::Mixed);
    EXPECT_EQ(both.FirstFailingLine, 0);
    EXPECT_EQ(both.FirstClearUtf8Line, 1);
    try {
        DecodeText(mixed, QStringLiteral("словарь.txt"));
        FAIL() << "mixed encodings were read";
    } catch (const TDError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("словарь.txt"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("строка 2"))) << e.Message().toStdString();
    }
    // UTF-16 without a mark is told as such.
    const QByteArray utf16 = QStringEncoder(QStringEncoder::Utf16LE).encode(u"ёжик и всё\r\n");
    EXPECT_TRUE(LooksLikeUtf16WithoutMark(utf16));
    EXPECT_FALSE(LooksLikeUtf16WithoutMark(QByteArray("MZ\x90\0", 4)));
    EXPECT_THROW(DecodeText(utf16, QStringLiteral("f")), TDError);
}

// The same dictionary in UTF-8 with a mark, UTF-8 without one and windows-1251 gives the same words.
TEST(TextEncoding, DictionaryInEveryEncoding) {
    TestFolder dir;
    const QString words = QStringLiteral("ёжик\r\nЁлка\r\nещё\r\nвсё");
    const QString files[] = {
        dir.WriteUtf8(QStringLiteral("bom.txt"), words),
        dir.WriteBytes(QStringLiteral("utf8.txt"), words.toUtf8()),
        dir.Write1251(QStringLiteral("cp.txt"), words),
    };
    for (const QString& f : files) {
        TDDictionary d;
        ASSERT_TRUE(d.LoadFromFile(f));
        EXPECT_EQ(d.EWords().Count(), 4) << f.toStdString();
        EXPECT_GE(d.EWords().IndexOf(QStringLiteral("ежик")), 0) << f.toStdString();
        EXPECT_GE(d.EWords().IndexOf(QStringLiteral("елка")), 0) << f.toStdString();
    }
    const QString mixed = dir.WriteBytes(QStringLiteral("mixed.txt"),
                                         words.toUtf8() + "\r\n" + To1251(QStringLiteral("щётка")));
    TDDictionary d;
    try {
        d.LoadFromFile(mixed);
        FAIL() << "a dictionary of mixed encodings was read";
    } catch (const TDError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("mixed.txt"))) << e.Message().toStdString();
    }
}

// A big text is scanned in two halves at once; what the halves give must be what one scan gives,
// wherever the lines of note fall and however the lines end at the split.
TEST(TextEncoding, BigTextScannedInHalvesAsAWhole) {
    QStringEncoder to1251("windows-1251");
    const QByteArray utf8Line = QStringLiteral("Ещё одна строка в UTF-8, «ёлки».").toUtf8();
    const QByteArray cp1251Line = to1251.encode(QStringLiteral("Строка в windows-1251, ещё «ёлки»."));
    const QByteArray asciiLine = "Plain ASCII line of text.";
    struct Case {
        const char* name;
        QByteArray first;  // the line that fills the first half
        QByteArray second; // the line that fills the second half
        QByteArray marked; // a single line placed near the end, or empty
        QByteArray ending; // the line break
    };
    const Case cases[] = {
        {"all UTF-8, CR LF", utf8Line, utf8Line, {}, "\r\n"},
        {"all windows-1251, LF", cp1251Line, cp1251Line, {}, "\n"},
        {"ASCII then UTF-8", asciiLine, utf8Line, {}, "\n"},
        {"UTF-8 then windows-1251: mixed", utf8Line, cp1251Line, {}, "\r\n"},
        {"windows-1251 with one UTF-8 line late", cp1251Line, cp1251Line, utf8Line, "\n"},
        {"ASCII with a NUL late", asciiLine, asciiLine, QByteArray("a\0b", 3), "\r"},
        {"UTF-8 with a broken line late", utf8Line, utf8Line, "\xD0\xD0\xB5", "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes;
        while (bytes.size() < (qsizetype(5) << 20) / 2)
            bytes += c.first + c.ending;
        while (bytes.size() < (qsizetype(5) << 20))
            bytes += c.second + c.ending;
        if (!c.marked.isEmpty())
            bytes += c.marked + c.ending + c.second;
        const TDUtf8Scan whole = ScanUtf8Lines(bytes, std::numeric_limits<qsizetype>::max());
        const TDUtf8Scan halves = ScanUtf8Lines(bytes);
        EXPECT_EQ(halves.Lines, whole.Lines);
        EXPECT_EQ(halves.PassingLines, whole.PassingLines);
        EXPECT_EQ(halves.FailingLines, whole.FailingLines);
        EXPECT_EQ(halves.FirstPassingLine, whole.FirstPassingLine);
        EXPECT_EQ(halves.FirstPlausibleLine, whole.FirstPlausibleLine);
        EXPECT_EQ(halves.FirstClearUtf8Line, whole.FirstClearUtf8Line);
        EXPECT_EQ(halves.FirstFailingLine, whole.FirstFailingLine);
        EXPECT_EQ(halves.FirstNulLine, whole.FirstNulLine);
        EXPECT_EQ(halves.Utf8Score, whole.Utf8Score);
        EXPECT_EQ(halves.Win1251Score, whole.Win1251Score);
        EXPECT_EQ(int(DecideText(halves)), int(DecideText(whole)));
        // The scan that reads the text on the way scans alike, and reads what the decoder reads.
        QString read(bytes.size(), Qt::Uninitialized);
        qsizetype length = 0;
        const TDUtf8Scan reading = ScanAndReadUtf8Lines(bytes, read.data(), &length);
        EXPECT_EQ(reading.Lines, whole.Lines);
        EXPECT_EQ(reading.FailingLines, whole.FailingLines);
        EXPECT_EQ(reading.FirstNulLine, whole.FirstNulLine);
        EXPECT_EQ(reading.Utf8Score, whole.Utf8Score);
        EXPECT_EQ(reading.Win1251Score, whole.Win1251Score);
        if (whole.FailingLines > 0) {
            EXPECT_EQ(length, -1);
        } else {
            ASSERT_GE(length, 0);
            read.truncate(length);
            EXPECT_TRUE(read == QString::fromUtf8(bytes));
        }
    }
}

// The scan reads well-formed UTF-8 as the decoder does, character for character, whatever the line
// breaks, controls, marks inside the text, characters outside the BMP and noncharacters; a line that
// is no UTF-8 anywhere leaves no reading.
TEST(TextEncoding, ScanReadsUtf8AsTheDecoder) {
    const char* const pieces[] = {
        "\xD0\xB5",
        "\xD1\x91",
        "abc",
        "x1234567 long ASCII run",
        "\t",
        "\x01",
        "\x7F",
        "\r",
        "\n",
        "\r\n",
        "\xE2\x80\x94",
        "\xC2\xAB",
        "\xF0\x9F\x98\x80",
        "\xF4\x8F\xBF\xBF",
        "\xEF\xBF\xBF",
        "\xEF\xBF\xBE",
        "\xEF\xB7\x90",
        "\xEF\xBB\xBF",
        "\xED\x9F\xBF",
        "\xEE\x80\x80",
    };
    const char* const broken[] = {"\xD0", "\xB8", "\xED\xA0\x80", "\xC0\xAF", "\xFF", "\xF4\x90\x80\x80"};
    constexpr int kPieces = int(sizeof pieces / sizeof *pieces);
    constexpr int kBroken = int(sizeof broken / sizeof *broken);
    std::mt19937 rng(77);
    for (int t = 0; t < 2000; ++t) {
        QByteArray bytes = "x"; // the decoder drops a mark at the very start, the scan reads it
        const int count = int(rng() % 40);
        for (int k = 0; k < count; ++k)
            bytes += pieces[rng() % unsigned(kPieces)];
        if (t % 4 == 3)
            bytes.insert(qsizetype(rng() % unsigned(bytes.size() + 1)), broken[rng() % unsigned(kBroken)]);
        if (t % 7 == 0)
            bytes += QByteArray(1, '\0');
        SCOPED_TRACE(bytes.toHex().toStdString());
        QString read(bytes.size(), Qt::Uninitialized);
        qsizetype length = 0;
        const TDUtf8Scan scan = ScanAndReadUtf8Lines(bytes, read.data(), &length);
        if (!IsWellFormedUtf8(bytes)) {
            EXPECT_EQ(length, -1);
            EXPECT_GT(scan.FailingLines, 0);
            continue;
        }
        ASSERT_GE(length, 0);
        read.truncate(length);
        EXPECT_TRUE(read ==
                    QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless).decode(bytes));
    }
}

// The scan rates each well-formed line as the rater rates its characters one after the other, in the
// UTF-8 reading and in the windows-1251 one, however the line's ASCII and its sequences fall: runs of
// ASCII long and short (taken in wide steps), controls and a NUL inside them, a Latin letter right after
// a Cyrillic one, sequences of two, three and four bytes, and bytes that are no UTF-8.
TEST(TextEncoding, ScanRatesLinesAsTheRaterDoes) {
    const char* const pieces[] = {
        "\xD0\xB5",
        "\xD1\x91",
        "\xD0\x81",
        " ",
        "a",
        "Z",
        "\t",
        "x1234567",
        "\x01",
        "\x7F",
        ".",
        "0123456789",
        "abcdefghijklmnopq",
        "\xE2\x80\x94",
        "\xC2\xAB",
        "\xC2\xBB",
        "\xE2\x80\x9D",
        "\xC3\xA9",
        "\xF0\x9F\x98\x80",
        "\xD1\x8F\xD1\x8E",
        "\xC5\xB8",
        "\xE5",
        "\xB8",
        "\xD0",
        "\xED\xA0\x80",
        "\xC0\xAF",
        "\xFF",
        "\xD0\x92\xD1\x81\xD0\xB5 Latin words",
        "\x00",
    };
    constexpr int kPieces = int(sizeof pieces / sizeof *pieces);
    const auto rate = [](const QString& text, bool wideFromUtf8) {
        TDTextRater rater;
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text[i].unicode();
            if (text[i].isHighSurrogate() && i + 1 < text.size()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                ++i;
            }
            rater.Add(c, wideFromUtf8 && c >= 0x800);
        }
        return rater.Score();
    };
    std::mt19937 rng(2024);
    for (int t = 0; t < 3000; ++t) {
        QByteArray line;
        const int count = int(rng() % 24);
        for (int k = 0; k < count; ++k) {
            const int which = int(rng() % unsigned(kPieces));
            line += which == kPieces - 1 ? QByteArray(1, '\0') : QByteArray(pieces[which]);
        }
        const TDUtf8Scan scan = ScanUtf8Lines(line + "\r\n" + line);
        SCOPED_TRACE(line.toHex().toStdString());
        EXPECT_EQ(scan.FirstNulLine, line.contains('\0') ? 0 : -1);
        bool high = false;
        for (char b : line)
            high = high || uchar(b) >= 0x80;
        if (!high) {
            EXPECT_EQ(scan.PassingLines + scan.FailingLines, 0);
            continue;
        }
        if (!IsWellFormedUtf8(line)) {
            EXPECT_EQ(scan.FailingLines, 2);
            EXPECT_EQ(scan.FirstFailingLine, 0);
            continue;
        }
        ASSERT_EQ(scan.PassingLines, 2);
        EXPECT_EQ(scan.Utf8Score, 2 * rate(QString::fromUtf8(line), true));
        EXPECT_EQ(scan.Win1251Score, 2 * rate(DecodeWindows1251(line), false));
    }
}
