// tarv-cli on InDesign packages and InCopy files with tables and footnotes: without --all-text the
// main text alone gets its «ё»; with it the table cells and the footnotes too, and in either case the
// new file differs from the original in those letters only.
#include "tests/cli/runcli.h"
#include "tests/core/testfiles.h"
#include "tests/hosts/hosttesting.h"

#include <gtest/gtest.h>

namespace {

// Builds a QString from a UTF-16 literal so the Cyrillic text and XML below keep their exact
// characters.
QString S(const char16_t* s) {
    return QString::fromUtf16(s);
}

// The number of letters where after has «ё» (or «Ё») and before «е» («Е»); -1 when the texts differ
// in anything else.
int YoLetters(const QByteArray& before, const QByteArray& after) {
    // Both sides are decoded from UTF-8 and compared one character at a time, so any change in
    // length gives -1 at once. For example, «еще» against «ещё» gives 1 and «еще» against «еща»
    // gives -1.
    const QString a = QString::fromUtf8(before);
    const QString b = QString::fromUtf8(after);
    if (a.size() != b.size())
        return -1;
    int letters = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        // Only е→ё and Е→Ё count as changes. Any other difference returns -1, including ё turned
        // back into е.
        if (!(a[i] == QChar(0x0435) && b[i] == QChar(0x0451)) &&
            !(a[i] == QChar(0x0415) && b[i] == QChar(0x0401)))
            return -1;
        ++letters;
    }
    return letters;
}

// An unreadable file reads as empty. YoLetters then returns -1 against any non-empty original.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A story part of an IDML package as InDesign writes one.
QByteArray StoryPart(const QString& self, const QString& body) {
    // The two-argument arg fills %1 and %2 in one pass, so a percent sign inside the body is not
    // taken for another placeholder.
    return S(u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
             u"<idPkg:Story xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
             u"DOMVersion=\"18.0\">\n"
             u"\t<Story Self=\"%1\" AppliedTOCStyle=\"n\" UserText=\"true\" TrackChanges=\"false\" "
             u"StoryTitle=\"$ID/\" AppliedNamedGrid=\"n\">\n"
             u"\t\t<StoryPreference OpticalMarginAlignment=\"false\" OpticalMarginSize=\"12\" "
             u"FrameType=\"TextFrameType\" StoryOrientation=\"Horizontal\" "
             u"StoryDirection=\"LeftToRightDirection\"/>\n"
             u"%2\t</Story>\n</idPkg:Story>\n")
        .arg(self, body)
        .toUtf8();
}

QString Range(const QString& content, const QString& attributes = QString()) {
    // Extra attributes go inside the opening tag and must start with a space, as in «
    // FontStyle="Bold"».
    return S(u"<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\"%1>"
             u"%2</CharacterStyleRange>")
        .arg(attributes, content);
}

// The paragraph style defaults to the normal one, and the footnote passes «Footnote» instead.
QString Paragraph(const QString& ranges, const QString& style = QStringLiteral("$ID/NormalParagraphStyle")) {
    return S(u"\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/%1\">\n%2\n"
             u"\t\t</ParagraphStyleRange>\n")
        .arg(style, ranges);
}

// The cell name, such as «1:0», is used both in Name and as the suffix of Self.
QString Cell(const QString& name, const QString& ranges) {
    return S(u"\t\t\t\t<Cell Self=\"ut1i%1\" Name=\"%1\" RowSpan=\"1\" ColumnSpan=\"1\" "
             u"AppliedCellStyle=\"CellStyle/$ID/[None]\" AppliedCellStylePriority=\"0\">\n"
             u"\t\t\t\t\t<ParagraphStyleRange "
             u"AppliedParagraphStyle=\"ParagraphStyle/$ID/NormalParagraphStyle\">"
             u"%2</ParagraphStyleRange>\n\t\t\t\t</Cell>\n")
        .arg(name, ranges);
}

// The first story: a sentence with a footnote, then a paragraph with a table of two rows and two
// columns (a word split over two ranges, a cell of two paragraphs, a cell without candidates) and a
// sentence after it. The second story holds plain text.
QList<ZipEntry> Package() {
    // The footnote holds two candidates, «еще» and «елка». Its first Content holds only a
    // processing instruction, and the text follows after a tab.
    const QString footnote =
        S(u"<Footnote>\n") +
        Paragraph(Range(S(u"<Content><?ACE 4?></Content><Content>\tСноска: еще одна елка.</Content>")),
                  QStringLiteral("Footnote")) +
        S(u"</Footnote>");
    // There are four candidates in the table: «Еще», «Зел|еный» split between a plain and a bold
    // range, «пришел» after a Br in the same cell, and «Елку». The cell «Конец» has none, and
    // «ежа» must stay as it is.
    const QString table =
        S(u"<Table Self=\"ut1\" HeaderRowCount=\"0\" FooterRowCount=\"0\" BodyRowCount=\"2\" "
          u"ColumnCount=\"2\" "
          u"AppliedTableStyle=\"TableStyle/$ID/[Basic Table]\" TableDirection=\"LeftToRightDirection\">\n"
          u"\t\t\t\t<Row Self=\"ut1Row0\" Name=\"0\" SingleRowHeight=\"14\"/>\n"
          u"\t\t\t\t<Row Self=\"ut1Row1\" Name=\"1\" SingleRowHeight=\"14\"/>\n"
          u"\t\t\t\t<Column Self=\"ut1Column0\" Name=\"0\" SingleColumnWidth=\"120\"/>\n"
          u"\t\t\t\t<Column Self=\"ut1Column1\" Name=\"1\" SingleColumnWidth=\"120\"/>\n") +
        Cell(QStringLiteral("0:0"), Range(S(u"<Content>Еще</Content>"))) +
        Cell(QStringLiteral("1:0"), Range(S(u"<Content>Зел</Content>")) +
                                        Range(S(u"<Content>еный</Content>"), S(u" FontStyle=\"Bold\"")) +
                                        Range(S(u"<Content> дом</Content><Br/><Content>пришел</Content>"))) +
        Cell(QStringLiteral("0:1"), Range(S(u"<Content>Конец</Content>"))) +
        Cell(QStringLiteral("1:1"), Range(S(u"<Content>Елку &amp; ежа</Content>"))) + S(u"\t\t\t</Table>");
    // The main text of the first story has four candidates: «еще», «зеленую», «елку» and «пришел»
    // after the table. The footnote sits inside the first range between two Content elements.
    const QString first = Paragraph(Range(S(u"<Content>Мы еще раз увидели зеленую елку</Content>") +
                                          footnote + S(u"<Content>.</Content><Br/>"))) +
                          Paragraph(Range(table + S(u"<Br/><Content>Он пришел.</Content>")));
    // The second story adds one more letter, in «еще».
    const QString second = Paragraph(Range(S(u"<Content>Второй материал: еще.</Content>")));
    return {
        {QStringLiteral("mimetype"), QByteArrayLiteral("application/vnd.adobe.indesign-idml-package"), true},
        {QStringLiteral("designmap.xml"),
         S(u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           u"<Document xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
           u"DOMVersion=\"18.0\" "
           u"Self=\"d\" StoryList=\"u1 u2\">\n"
           u"\t<idPkg:Story src=\"Stories/Story_u1.xml\"/>\n\t<idPkg:Story src=\"Stories/Story_u2.xml\"/>\n"
           u"</Document>\n")
             .toUtf8()},
        {QStringLiteral("Resources/Styles.xml"),
         QByteArrayLiteral("<?xml version=\"1.0\"?>\n<idPkg:Styles/>\n")},
        {QStringLiteral("Stories/Story_u1.xml"), StoryPart(QStringLiteral("u1"), first)},
        {QStringLiteral("Stories/Story_u2.xml"), StoryPart(QStringLiteral("u2"), second)},
    };
}

// The same words as the IDML package in Markdown: four candidates in the main text, four in the
// table and two in the footnote, giving 4 + 4 + 2 when all text is worked on.
QString Markdown() {
    return S(u"Мы еще раз увидели зеленую елку[^1].\n\n"
             u"| Столбец | Еще |\n|---|---|\n| елка | зеленый дом |\n| конец | он пришел |\n\n"
             u"Конец: он пришел.\n\n"
             u"[^1]: Сноска: еще одна елка.\n");
}

class CliHostFiles : public ::testing::Test {
protected:
    TestFolder dir;
};

} // namespace

TEST_F(CliHostFiles, AllTextWritesTheLettersOfTablesAndFootnotesInAnIdmlPackage) {
    const QString package = dir.Path(QStringLiteral("Книга.idml"));
    ASSERT_TRUE(WriteZip(package, Package()));
    const QList<ZipEntry> original = ReadZip(package);
    const struct {
        bool allText;
        int firstStoryLetters; // ё written into the story with the table and the footnote
    } table[] = {{false, 4}, {true, 4 + 4 + 2}};
    for (const auto& row : table) {
        const QString out =
            dir.Path(row.allText ? QStringLiteral("всё.idml") : QStringLiteral("основное.idml"));
        QStringList args = {QStringLiteral("apply"), QStringLiteral("-o"), out, package};
        // The option is inserted right after the command name.
        if (row.allText)
            args.insert(1, QStringLiteral("--all-text"));
        const CliResult r = RunCli(args);
        ASSERT_EQ(r.code, 1) << r.err.toStdString();
        // The summary counts the letters written into the stories.
        EXPECT_TRUE(r.err.contains(QStringLiteral("записано букв: %1;").arg(row.firstStoryLetters + 1)))
            << r.err.toStdString();
        const QList<ZipEntry> written = ReadZip(out);
        // The written package must keep every entry in the same order. Every entry other than the
        // two stories must be unchanged byte for byte.
        ASSERT_EQ(written.size(), original.size());
        for (int i = 0; i < original.size(); ++i) {
            EXPECT_EQ(written[i].Name, original[i].Name);
            const int letters = YoLetters(original[i].Data, written[i].Data);
            if (original[i].Name == QLatin1String("Stories/Story_u1.xml"))
                EXPECT_EQ(letters, row.firstStoryLetters) << "all text " << row.allText;
            else if (original[i].Name == QLatin1String("Stories/Story_u2.xml"))
                EXPECT_EQ(letters, 1);
            else
                EXPECT_EQ(written[i].Data, original[i].Data) << original[i].Name.toStdString();
        }
        const QString story =
            QString::fromUtf8(FindEntry(written, QStringLiteral("Stories/Story_u1.xml"))->Data);
        EXPECT_TRUE(story.contains(S(u"Мы ещё раз увидели зелёную ёлку</Content>")));
        EXPECT_TRUE(story.contains(S(u"<Content>Он пришёл.</Content>")));
        // These texts appear only when --all-text is given. «ёный» shows that the letter lands in
        // the bold second range and that the split of the word survives.
        const QStringList inner = {S(u"<Content>Ещё</Content>"), S(u"<Content>ёный</Content>"),
                                   S(u"<Content>пришёл</Content>"), S(u"<Content>Ёлку &amp; ежа</Content>"),
                                   S(u"Сноска: ещё одна ёлка.")};
        for (const QString& text : inner)
            EXPECT_EQ(story.contains(text), row.allText) << text.toStdString() << " all text " << row.allText;
    }
}

TEST_F(CliHostFiles, AllTextWritesTheLettersOfTablesAndFootnotesInAnIcmlFile) {
    QString why;
    const QString icml = PandocIcml(dir.Dir(), QStringLiteral("Статья"), Markdown(), why);
    // When PandocIcml returns an empty path, the test is skipped with the reason it wrote into
    // why.
    if (icml.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QByteArray original = FileBytes(icml);

    // check numbers the texts of the tables and footnotes after the stories.
    const CliResult check = RunCli({QStringLiteral("check"), QStringLiteral("--all-text"), icml});
    EXPECT_EQ(check.code, 1) << check.err.toStdString();
    EXPECT_TRUE(check.err.contains(QStringLiteral("абзацев: "))) << check.err.toStdString();
    EXPECT_FALSE(check.err.contains(QStringLiteral("строк: 0"))) << check.err.toStdString();
    // «Мы » takes three characters, so the «еще» of the main text starts at column 4.
    EXPECT_TRUE(check.out.contains(S(u"1.1:4  еще → ещё"))) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains(S(u"  Еще → Ещё"))) << check.out.toStdString();
    // The context of a match shows the matched word in square brackets.
    EXPECT_TRUE(check.out.contains(S(u"…он [пришел]…"))) << check.out.toStdString();
    // Without --all-text the footnote text does not reach the report.
    EXPECT_FALSE(RunCli({QStringLiteral("check"), icml}).out.contains(S(u"Сноска")));

    const struct {
        bool allText;
        int letters;
    } table[] = {{false, 4}, {true, 4 + 4 + 2}};
    for (const auto& row : table) {
        const QString out =
            dir.Path(row.allText ? QStringLiteral("всё.icml") : QStringLiteral("основное.icml"));
        QStringList args = {QStringLiteral("apply"), QStringLiteral("-o"), out, icml};
        if (row.allText)
            args.insert(1, QStringLiteral("--all-text"));
        const CliResult r = RunCli(args);
        ASSERT_EQ(r.code, 1) << r.err.toStdString();
        const QByteArray written = FileBytes(out);
        // The ICML file must get the same letter counts as the IDML package, with nothing else
        // changed.
        EXPECT_EQ(YoLetters(original, written), row.letters) << "all text " << row.allText;
        const QString text = QString::fromUtf8(written);
        for (const char16_t* inner :
             {u"<Content>Ещё</Content>", u"<Content>ёлка</Content>", u"<Content>зелёный дом</Content>",
              u"<Content>он пришёл</Content>", u"Сноска: ещё одна ёлка."})
            EXPECT_EQ(text.contains(S(inner)), row.allText)
                << S(inner).toStdString() << " all text " << row.allText;
        // The main text's last sentence gets its letter with or without the option.
        EXPECT_TRUE(text.contains(S(u"Конец: он пришёл.")));
    }
    // Every run wrote to another file through -o, so the input must still hold its original bytes.
    EXPECT_EQ(FileBytes(icml), original);
}
