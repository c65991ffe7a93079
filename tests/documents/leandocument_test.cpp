// The document held as one text buffer: what it reads, patches and writes must be byte for byte what
// the program wrote before, and the streamed save must join to the whole file.

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/dictionaryset.h"
#include "core/error.h"
#include "core/filetypes.h"
#include "core/runoptions.h"
#include "core/words2replace.h"
#include "documents/document.h"
#include "documents/documentsaving.h"
#include "documents/filereplacer.h"
#include "plaintext/plaintextanalyser.h"
#include "tests/core/testfiles.h"
#include "tests/documents/documenttesting.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

const QByteArray kBom = "\xEF\xBB\xBF";

// The program's own dictionaries, as tarv-cli uses them.
const TDDictionarySet& ShippedDictionaries() {
    static TDDictionarySet set;
    if (!set.Loaded())
        set.LoadDictionaries(QStringLiteral(TARV_SOURCE_DIR "/data/dictionaries"), {}, [](const QString&) {});
    return set;
}

QString Sample(const QString& name) {
    return QStringLiteral(TARV_SOURCE_DIR "/data/samples/") + name;
}

QByteArray Golden(const QString& name) {
    return ReadBytes(QStringLiteral(TARV_TEST_DATA "/leandocument/") + name);
}

// Everything the streamed save hands over, and the largest piece.
struct TDStreamed {
    QByteArray Bytes;
    qsizetype Pieces = 0;
    qsizetype LargestPiece = 0;
};

TDStreamed Streamed(TDDocument& document, const TDSavePlan& plan) {
    TDStreamed out;
    WriteDocumentBytes(document, plan, [&out](QByteArrayView bytes) {
        out.Bytes.append(bytes);
        ++out.Pieces;
        out.LargestPiece = qMax(out.LargestPiece, bytes.size());
    });
    return out;
}

TDSavePlan OwnPlan(const TDDocument& document, const QString& ext) {
    return NewStyleSavePlan(document.FileEncoding(), document.FileEncoding(), SaveTypeIndexOfExt(ext));
}

} // namespace

// What "tarv-cli apply" does with each sample (open, analyse, agree with the suggestions, replace,
// save) in its own encoding and converted to the other: the bytes the program wrote before the text
// was held in one buffer, kept in tests/data/leandocument. A conversion the save table does not
// provide writes nothing.
TEST(LeanDocument, SamplesAreWrittenAsBefore) {
    struct Case {
        const char* Sample;
        TDFileEncoding Save; // feNone: the document's own encoding
        const char* Golden;  // nullptr: the save is refused
        int Changed;
    };
    const Case cases[] = {
        {"sample.txt", feNone, "sample.txt.own", 11},
        {"sample.txt", feUTF8, "sample.txt.utf-8", 11},
        {"sample.txt", feWin1251, "sample.txt.windows-1251", 11},
        {"sample.fb2", feNone, "sample.fb2.own", 12},
        {"sample.fb2", feUTF8, "sample.fb2.utf-8", 12},
        {"sample.fb2", feWin1251, "sample.fb2.windows-1251", 12},
        {"sample-1251.fb2", feNone, "sample-1251.fb2.own", 12},
        {"sample-1251.fb2", feUTF8, nullptr, 12},
        {"sample-1251.fb2", feWin1251, "sample-1251.fb2.windows-1251", 12},
        {"sample.html", feNone, "sample.html.own", 12},
        {"sample.html", feUTF8, "sample.html.utf-8", 12},
        {"sample.html", feWin1251, "sample.html.windows-1251", 12},
        {"sample.xml", feNone, "sample.xml.own", 12},
        {"sample.xml", feUTF8, "sample.xml.utf-8", 12},
        {"sample.xml", feWin1251, "sample.xml.windows-1251", 12},
        {"sample.rtf", feNone, "sample.rtf.own", 11},
        {"sample.rtf", feUTF8, "sample.rtf.utf-8", 11},
        {"sample.rtf", feWin1251, "sample.rtf.windows-1251", 11},
    };
    const TDDictionarySet& dicts = ShippedDictionaries();
    ASSERT_TRUE(dicts.Loaded());
    TestFolder dir;
    for (const Case& c : cases) {
        const QString what = QStringLiteral("%1 → %2").arg(QString::fromLatin1(c.Sample)).arg(int(c.Save));
        const QString sample = Sample(QString::fromLatin1(c.Sample));
        TDDocument doc;
        doc.FileOpen(sample);
        TDWords2Replace words, groups;
        TDContextEntries entries;
        FindAllWordsInText(doc.CommonFile().Lines(), words, groups, entries, TDRunOptions(), dicts);
        AgreeWithSuggestions(entries, 1);
        TDFileReplacer replacer;
        EXPECT_EQ(replacer.Replace(doc, entries), c.Changed) << what.toStdString();

        const QString ext = ExtractFileExt(QFileInfo(sample).fileName());
        const TDFileEncoding save = c.Save == feNone ? doc.FileEncoding() : c.Save;
        const TDSavePlan plan = NewStyleSavePlan(doc.FileEncoding(), save, SaveTypeIndexOfExt(ext));
        const QString target = dir.Path(QString::fromLatin1(c.Sample) + QString::number(int(c.Save)));
        if (!c.Golden) {
            EXPECT_THROW(DocumentBytes(doc, plan), TDError) << what.toStdString();
            EXPECT_THROW(SaveDocument(doc, target, plan), TDError) << what.toStdString();
            EXPECT_FALSE(QFileInfo::exists(target)) << what.toStdString();
            continue;
        }
        const QByteArray golden = Golden(QString::fromLatin1(c.Golden));
        ASSERT_FALSE(golden.isEmpty()) << c.Golden;
        EXPECT_EQ(DocumentBytes(doc, plan), golden) << what.toStdString();
        EXPECT_EQ(Streamed(doc, plan).Bytes, golden) << what.toStdString();
        SaveDocument(doc, target, plan);
        EXPECT_EQ(ReadBytes(target), golden) << what.toStdString();
    }
}

// Lines are cut at CR, LF and CR LF as before; a byte-order mark is dropped, and so is a second one
// right after it (as the program always read it).
TEST(LeanDocument, LinesOfTheBuffer) {
    struct Case {
        const char* Name;
        QByteArray Bytes;
        TDFileType Type;
        QStringList Lines;
    };
    const QByteArray bom = "\xEF\xBB\xBF";
    QStringEncoder le(QStringEncoder::Utf16LE);
    const QByteArray utf16 = QByteArray("\xFF\xFE") + le.encode(QStringLiteral("\uFEFFещё\r\nвсе"));
    const Case cases[] = {
        {"line ends",
         bom + QStringLiteral("а\rб\nв\r\nг\n\nд").toUtf8(),
         ftTXT,
         {"а", "б", "в", "г", "", "д"}},
        {"final break adds no line", bom + QStringLiteral("а\r\n").toUtf8(), ftTXT, {"а"}},
        {"only breaks", QByteArray("\n\r\n\r"), ftTXT, {"", "", ""}},
        {"two marks", bom + bom + QStringLiteral("Еще").toUtf8(), ftTXT, {"Еще"}},
        {"windows-1251", To1251(QStringLiteral("Еще\r\nвсе")), ftTXT, {"Еще", "все"}},
        {"UTF-16 with a second mark", utf16, ftTXT, {"ещё", "все"}},
    };
    for (const Case& c : cases) {
        TDDocument doc;
        doc.LoadBytes(c.Bytes, c.Type, QStringLiteral("doc"));
        EXPECT_EQ(doc.CommonFile().Lines(), c.Lines) << c.Name;
    }
}

// The replacement writes into the buffer the lines show: no line is copied, a copy of a line's
// characters taken before keeps the old letters, and a save writes the new ones.
TEST(LeanDocument, LettersArePatchedInPlace) {
    TDDocument doc;
    doc.LoadBytes(kBom + QStringLiteral("Он пришел еще раз.\nЕще все.").toUtf8(), ftTXT,
                  QStringLiteral("doc.txt"));
    const QString& first = doc.CommonFile().Lines().at(0);
    const QChar* before = first.constData();
    const QString copy(first.constData(), first.size());
    TDReview review;
    review.AnalyseAndAgree(doc);
    TDFileReplacer replacer;
    EXPECT_EQ(replacer.Replace(doc, review.Entries), 3);
    EXPECT_EQ(doc.CommonFile().Lines(), QStringList({"Он пришёл ещё раз.", "Ещё все."}));
    EXPECT_EQ(doc.CommonFile().Lines().at(0).constData(), before);
    EXPECT_EQ(copy, QStringLiteral("Он пришел еще раз."));
    EXPECT_EQ(DocumentBytes(doc, OwnPlan(doc, QStringLiteral(".txt"))),
              kBom + QStringLiteral("Он пришёл ещё раз.\r\nЕщё все.\r\n").toUtf8());
}

// The save hands the file over in bounded pieces that join to the whole file, also where a piece ends
// inside a long line: a surrogate pair is never cut in two (that would write two "?"), and a
// character windows-1251 lacks still becomes one reference in markup.
TEST(LeanDocument, StreamedSaveJoinsToTheWholeFile) {
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600
    // Pairs and references at every offset around the piece boundaries.
    QString longLine;
    for (int i = 0; i < 40000; ++i)
        longLine += (i % 7 == 0) ? smile : (i % 11 == 0) ? QStringLiteral("ω") : QStringLiteral("е");
    QStringList lines;
    for (int i = 0; i < 16; ++i) {
        if (i > 0)
            lines << QString();
        lines << QString(i * 13, QLatin1Char('x')) + longLine; // the pieces end elsewhere in each line
    }
    const QString text = lines.join(QLatin1Char('\n'));
    QByteArray utf8;
    for (const QString& line : lines)
        utf8 += line.toUtf8() + "\r\n";

    struct Case {
        const char* Name;
        QByteArray Bytes;
        TDFileType Type;
        TDFileEncoding Save;
        int TypeIndex; // of the save dialog: 2 html, 4 txt
        QByteArray Expected;
    };
    QByteArray referenced;
    for (const QString& line : lines) {
        QString withReferences = line;
        withReferences.replace(smile, QStringLiteral("&#128512;"))
            .replace(QStringLiteral("ω"), QStringLiteral("&#969;"));
        referenced += To1251(withReferences) + "\r\n";
    }
    QStringEncoder be(QStringEncoder::Utf16BE);
    QByteArray utf16be("\xFE\xFF");
    for (const QString& line : lines)
        utf16be += be.encode(line + QStringLiteral("\r\n"));
    const Case cases[] = {
        {"UTF-8", kBom + text.toUtf8(), ftTXT, feUTF8, 4, kBom + utf8},
        {"UTF-8 markup to windows-1251", kBom + text.toUtf8(), ftHtml, feWin1251, 2, referenced},
        // A text in UTF-16 counts as windows-1251 and is written back in UTF-16.
        {"UTF-16 BE", QByteArray("\xFE\xFF") + be.encode(text), ftTXT, feWin1251, 4, utf16be},
    };
    for (const Case& c : cases) {
        TDDocument doc;
        doc.LoadBytes(c.Bytes, c.Type, QStringLiteral("doc"));
        const TDSavePlan plan = NewStyleSavePlan(doc.FileEncoding(), c.Save, c.TypeIndex);
        const TDStreamed streamed = Streamed(doc, plan);
        EXPECT_EQ(streamed.Bytes, c.Expected) << c.Name;
        EXPECT_EQ(DocumentBytes(doc, plan), c.Expected) << c.Name;
        // Streamed indeed: the file is several times larger than the largest piece.
        EXPECT_GT(streamed.Pieces, 4) << c.Name;
        EXPECT_LT(streamed.LargestPiece * 4, c.Expected.size()) << c.Name;
    }
}

// Plain text that windows-1251 cannot hold is refused before the file is touched: the file that stood
// under the name stays, and no temporary file is left beside it.
TEST(LeanDocument, RefusedSaveTouchesNothing) {
    TestFolder dir;
    const QString target = dir.WriteBytes(QStringLiteral("out.txt"), QByteArray("earlier"));
    TDDocument doc;
    doc.LoadBytes(kBom + QStringLiteral("еще\nω").toUtf8(), ftTXT, QStringLiteral("doc.txt"));
    const TDSavePlan plan = NewStyleSavePlan(feUTF8, feWin1251, 4);
    int pieces = 0;
    EXPECT_THROW(WriteDocumentBytes(doc, plan, [&pieces](QByteArrayView) { ++pieces; }), TDError);
    EXPECT_EQ(pieces, 0);
    EXPECT_THROW(SaveDocument(doc, target, plan), TDError);
    EXPECT_EQ(ReadBytes(target), QByteArray("earlier"));
    EXPECT_EQ(QDir(dir.Dir()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.txt")});
}
