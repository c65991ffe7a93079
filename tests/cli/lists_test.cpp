// Replacement lists on the command line: check --save-list keeps the decisions apply would make, and
// apply --list carries them out, in every format the command line reads; a list over a changed document
// or another story writes only where its words still stand and says what it left.

#include "tests/cli/runcli.h"
#include "tests/core/testfiles.h"
#include "tests/hosts/idml/idmltesting.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Dictionaries for check and plain apply; apply with --list runs without them.
const QString kDicts = QStringLiteral(TARV_SOURCE_DIR "/tests/data/documents/dicts");
// Ends with '/', so fixture names are appended straight onto it.
const QString kFixtures = QStringLiteral(TARV_SOURCE_DIR "/tests/data/documents/");

QByteArray Read(const QString& name) {
    QFile f(name);
    // An unreadable file reads as "<missing>", never as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

CliResult Check(const QStringList& rest) {
    // Every check names the dictionaries folder; the remaining arguments follow it.
    return RunCli(QStringList{QStringLiteral("check"), QStringLiteral("--dictionaries"), kDicts} + rest);
}

CliResult Apply(const QStringList& rest, bool withDictionaries = true) {
    QStringList args{QStringLiteral("apply")};
    // withDictionaries is false for runs with --list, since a list beside --dictionaries is an
    // error (see ErrorsWriteNothing).
    if (withDictionaries)
        args << QStringLiteral("--dictionaries") << kDicts;
    return RunCli(args + rest);
}

// An InCopy story of two paragraphs, its words split over character ranges.
QByteArray Icml(const QString& first, const QString& second) {
    // Both texts go into the XML as they are, so entity references in them, such as "&amp;", stay
    // entity references in the file. The two-argument arg fills %1 and %2 in one pass, so a '%' in
    // the first text is not substituted again.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<?aid style=\"50\" type=\"snippet\" readerVersion=\"6.0\" featureSet=\"513\"?>\n"
               "<Document DOMVersion=\"8.0\" Self=\"d\">\n"
               "<Story Self=\"u1\">\n"
               "<ParagraphStyleRange><CharacterStyleRange><Content>%1</Content><Br/></CharacterStyleRange>"
               "<CharacterStyleRange><Content>%2</Content></CharacterStyleRange></ParagraphStyleRange>\n"
               "</Story>\n</Document>\n")
        .arg(first, second)
        .toUtf8();
}

// A document of each format the command line reads itself, written into dir.
QString Document(const TestFolder& dir, const QString& kind) {
    // The plain and FB2 documents are copies of fixtures under the same names.
    if (kind == QLatin1String("txt"))
        return dir.WriteBytes(QStringLiteral("заметка.txt"), Read(kFixtures + QStringLiteral("заметка.txt")));
    if (kind == QLatin1String("fb2"))
        return dir.WriteBytes(QStringLiteral("роман.fb2"), Read(kFixtures + QStringLiteral("роман.fb2")));
    if (kind == QLatin1String("idml")) {
        const QString path = dir.Path(QStringLiteral("Вёрстка.idml"));
        // An empty path means the package could not be written; the caller asserts against that.
        return WriteZip(path, idml::Package()) ? path : QString();
    }
    // Any other kind is an InCopy story whose words carry entity references and span two character
    // ranges.
    return dir.WriteBytes(QStringLiteral("Материал.icml"),
                          Icml(QStringLiteral("Еще вчера он приш&#1077;л, и все равно сел."),
                               QStringLiteral("Ее письмо &amp; елка зеленая.")));
}

} // namespace

// check --save-list, then apply --list over the same document, writes byte for byte the file plain
// apply writes.
TEST(CliLists, SavedListAppliesAsApplyWouldInEveryFormat) {
    for (const char* kind : {"txt", "fb2", "idml", "icml"}) {
        SCOPED_TRACE(kind);
        TestFolder dir;
        // Each format gets a fresh folder, so no list or output from an earlier format is seen.
        const QString doc = Document(dir, QString::fromLatin1(kind));
        ASSERT_FALSE(doc.isEmpty());
        const QByteArray original = Read(doc);
        const QString ext = QFileInfo(doc).suffix();
        const QString list = dir.Path(QStringLiteral("список.wtr"));

        const CliResult check = Check({QStringLiteral("--save-list"), list, doc});
        // Exit code 1: check found something to change, and the list is saved.
        ASSERT_EQ(check.code, 1) << check.err.toStdString();
        EXPECT_TRUE(check.err.contains(QStringLiteral("Список замен: ") + list)) << check.err.toStdString();
        ASSERT_TRUE(QFile::exists(list));

        const QString fromList = dir.Path(QStringLiteral("по списку.") + ext);
        const CliResult applied =
            Apply({QStringLiteral("--list"), list, doc, QStringLiteral("-o"), fromList}, false);
        EXPECT_EQ(applied.code, 1) << applied.err.toStdString();
        // Over the unchanged document every place in the list is found, so nothing is reported as
        // skipped.
        EXPECT_FALSE(applied.err.contains(QStringLiteral("пропущено"))) << applied.err.toStdString();

        const QString plain = dir.Path(QStringLiteral("сразу.") + ext);
        const CliResult direct = Apply({doc, QStringLiteral("-o"), plain});
        EXPECT_EQ(direct.code, 1) << direct.err.toStdString();

        // The list output equals the direct output, differs from the original, and the source
        // document is left untouched.
        EXPECT_EQ(Read(fromList), Read(plain));
        EXPECT_NE(Read(fromList), original);
        EXPECT_EQ(Read(doc), original); // the document is never written
    }
}

// A list read over a changed text writes only where its words still stand in their context, and says
// how many it left and why; over a package whose stories come in another order, nothing is written into
// the story that now has the list's story number.
TEST(CliLists, ListOverAChangedDocumentOrAnotherStoryWritesOnlyWhereTheWordStands) {
    TestFolder dir;
    // Candidates in the first line are «Еще», «пришел» and «все»; in the second, «Ее», «елка» and
    // «зеленая».
    const QString first = QStringLiteral("Еще вчера он пришел домой поздно и все равно сел за работу.\n");
    const QString second = QStringLiteral("Ее письмо лежало на столе, а елка в углу была зеленая.\n");
    const QString doc = dir.WriteUtf8(QStringLiteral("было.txt"), first + second);
    const QString list = dir.Path(QStringLiteral("было.wtr"));
    ASSERT_EQ(Check({QStringLiteral("--save-list"), list, doc}).code, 1);

    // Only the first line changes («она пришла», «села»), so the text around each of its three
    // places differs.
    const QString changed = dir.WriteUtf8(
        QStringLiteral("стало.txt"),
        QStringLiteral("Еще вчера она пришла домой поздно и все равно села за работу.\n") + second);
    // No -o is passed below, so apply writes to this default name: the document's base name
    // followed by " (ё)".
    const QString out = dir.Path(QStringLiteral("стало (ё).txt"));
    const CliResult r = Apply({QStringLiteral("--list"), list, changed}, false);
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    // The first line is written as it stands, even «Еще» and «все», whose own letters did not
    // change; the second line gets all three «ё». The expected file starts with a UTF-8 byte order
    // mark and ends its lines with CRLF.
    EXPECT_EQ(Read(out),
              QByteArray("\xEF\xBB\xBF") +
                  QStringLiteral("Еще вчера она пришла домой поздно и все равно села за работу.\r\n"
                                 "Её письмо лежало на столе, а ёлка в углу была зелёная.\r\n")
                      .toUtf8());
    // Three places are left (the first line) and three are written (the second line).
    EXPECT_TRUE(
        r.err.contains(QStringLiteral("пропущено вхождений: 3 — в документе на их месте уже другой текст")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("изменено: 3"))) << r.err.toStdString();

    // The same package with its stories listed the other way round.
    const QString package = dir.Path(QStringLiteral("Вёрстка.idml"));
    ASSERT_TRUE(WriteZip(package, idml::Package()));
    const QString packageList = dir.Path(QStringLiteral("Вёрстка.wtr"));
    ASSERT_EQ(Check({QStringLiteral("--save-list"), packageList, package}).code, 1);
    // Entry 1 of the package is replaced with a designmap that lists the two stories in the other
    // order.
    QList<ZipEntry> swapped = idml::Package();
    swapped[1].Data = idml::Designmap({"Stories/Story_u10.xml", "Stories/Story_u20.xml"});
    const QString other = dir.Path(QStringLiteral("Другая.idml"));
    ASSERT_TRUE(WriteZip(other, swapped));
    const QString otherOut = dir.Path(QStringLiteral("Другая (ё).idml"));
    const CliResult o =
        Apply({QStringLiteral("--list"), packageList, other, QStringLiteral("-o"), otherOut}, false);
    // Code 0: nothing was written.
    EXPECT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("в документе на их месте уже другой текст")))
        << o.err.toStdString();
    const QList<ZipEntry> written = ReadZip(otherOut);
    // Every entry of the package read must appear in the output with the same bytes, so no story
    // received a word from the list.
    for (const ZipEntry& e : ReadZip(other)) {
        const ZipEntry* n = FindEntry(written, e.Name);
        ASSERT_NE(n, nullptr) << e.Name.toStdString();
        EXPECT_EQ(n->Data, e.Data) << e.Name.toStdString();
    }
}

// What a list cannot do is an error (exit 2) that writes nothing.
TEST(CliLists, ErrorsWriteNothing) {
    TestFolder dir;
    const QString doc = dir.WriteUtf8(QStringLiteral("t.txt"), QStringLiteral("Еще раз, и все равно.\n"));
    const QString list = dir.Path(QStringLiteral("t.wtr"));
    ASSERT_EQ(Check({QStringLiteral("--save-list"), list, doc}).code, 1);
    const QByteArray listBytes = Read(list);
    // A windows-1251 list in another layout (tab- and bar-separated lines) that the test expects
    // to be refused as a list without places.
    const QString five =
        dir.Write1251(QStringLiteral("old.wtr"), QStringLiteral("ещё\t1\t1\r\nЕщё|1|0|1|777\r\n"
                                                                "\r\n раз\r\n\r\n раз, и все.\r\n"));
    const QString broken = dir.Write1251(QStringLiteral("broken.wtr"), QStringLiteral("ещё\t1\tмного\r\n"));
    // Each Apply and Check in this table runs while the array is built, in order, before the loop
    // looks at any result.
    const struct {
        const char* What;
        CliResult Result;
        const char* MessageHas;
    } cases[] = {
        {"decisions beside a list",
         Apply({QStringLiteral("--list"), list, QStringLiteral("--min-level"), QStringLiteral("2"), doc},
               false),
         "--min-level"},
        {"dictionaries beside a list", Apply({QStringLiteral("--list"), list, doc}), "--dictionaries"},
        {"no list", Apply({QStringLiteral("--list"), dir.Path(QStringLiteral("нет.wtr")), doc}, false),
         "Список замен не найден"},
        {"broken list", Apply({QStringLiteral("--list"), broken, doc}, false), "строка 1"},
        {"list without places", Apply({QStringLiteral("--list"), five, doc}, false), "нет положений"},
        {"result over the list",
         Apply({QStringLiteral("--list"), list, doc, QStringLiteral("-o"), list}, false),
         "не перезаписывается"},
        {"list over the document", Check({QStringLiteral("--save-list"), doc, doc}), "не перезаписывается"},
        {"level without a list", Check({QStringLiteral("--min-level"), QStringLiteral("2"), doc}),
         "--save-list"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Result.code, 2) << c.What;
        // The message must name what is wrong: the clashing option, the missing file, the line, or
        // the file that is not overwritten.
        EXPECT_TRUE(c.Result.err.contains(QString::fromUtf8(c.MessageHas)))
            << c.What << ": " << c.Result.err.toStdString();
    }
    // The default output of apply, which no failing run may create.
    EXPECT_FALSE(QFile::exists(dir.Path(QStringLiteral("t (ё).txt"))));
    // The document keeps its bytes, byte order mark included, though one case named it as the list
    // to save.
    EXPECT_EQ(Read(doc), QByteArray("\xEF\xBB\xBF") + QStringLiteral("Еще раз, и все равно.\n").toUtf8());
    // The list keeps its bytes, though one case named it as the output.
    EXPECT_EQ(Read(list), listBytes);
}
