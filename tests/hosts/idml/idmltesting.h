/*
 * Builds the IDML test package in memory as a list of ZipEntry records that WriteZip turns into an
 * archive. Package() combines the designmap from Designmap() and two story parts from StoryFile(),
 * wrapped around Story20Body() and Story10Body(), with a few other parts. The tests read entries
 * by index, so the order of the list is part of what they rely on. The malformed-package tests
 * reuse Designmap() with other part lists.
 */
#pragma once

#include "tests/hosts/hosttesting.h"

#include <QXmlStreamReader>

// A small IDML package written by the tests: two stories listed in the designmap in the order
// u20, u10 (the archive holds them the other way round), a word split over two character style
// ranges, a letter written as a character reference, a footnote, a table and a special character.
namespace idml {

// Lists one idPkg:Story per given part, in the given order. The StoryList attribute stays "u20
// u10" whatever parts are passed, so a list naming a part the archive lacks still yields a
// well-formed map.
inline QByteArray Designmap(const QStringList& storyParts) {
    QString stories;
    for (const QString& s : storyParts)
        stories += QStringLiteral("\t<idPkg:Story src=\"%1\"/>\n").arg(s);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<?aid style=\"50\" type=\"document\" readerVersion=\"6.0\" featureSet=\"257\" "
                          "product=\"16.0(34)\" ?>\n"
                          "<Document xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
                          "DOMVersion=\"16.0\" "
                          "Self=\"d\" StoryList=\"u20 u10\">\n"
                          "\t<idPkg:Styles src=\"Resources/Styles.xml\"/>\n"
                          "\t<idPkg:Spread src=\"Spreads/Spread_u1.xml\"/>\n"
                          "\t<idPkg:BackingStory src=\"XML/BackingStory.xml\"/>\n%1"
                          "</Document>\n")
        .arg(stories)
        .toUtf8();
}

// Wraps an already escaped body in the idPkg:Story envelope, with self as the Story's Self
// attribute. Only the body differs between the story parts and the backing story.
inline QByteArray StoryFile(const QString& self, const QString& body) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<idPkg:Story xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
               "DOMVersion=\"16.0\">\n"
               "\t<Story Self=\"%1\" AppliedTOCStyle=\"n\" TrackChanges=\"false\" StoryTitle=\"$ID/\">\n"
               "\t\t<StoryPreference OpticalMarginAlignment=\"false\" FrameType=\"TextFrameType\"/>\n"
               "%2\t</Story>\n</idPkg:Story>\n")
        .arg(self, body)
        .toUtf8();
}

// The first story: the word «зеленую» is split over two ranges, «пришел» has its е as &#1077;.
inline QString Story20Body() {
    // The footnote's <?ACE 4?> content puts the footnote marker at the start of its own text.
    return QStringLiteral(
        "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/$ID/NormalParagraphStyle\">\n"
        "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
        "\t\t\t\t<Content>Мы еще раз увидели зел</Content>\n"
        "\t\t\t</CharacterStyleRange>\n"
        "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\" "
        "FontStyle=\"Bold\">\n"
        "\t\t\t\t<Content>еную</Content>\n"
        "\t\t\t</CharacterStyleRange>\n"
        "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
        "\t\t\t\t<Content> елку &amp; все равно</Content>\n"
        "\t\t\t\t<Br/>\n"
        "\t\t\t\t<Content>Второй абзац: приш&#1077;л</Content>\n"
        "\t\t\t\t<Footnote>\n"
        "\t\t\t\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Footnote\">\n"
        "\t\t\t\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character "
        "style]\">\n"
        "\t\t\t\t\t\t\t<Content><?ACE 4?></Content>\n"
        "\t\t\t\t\t\t\t<Content> Сноска: еще елка.</Content>\n"
        "\t\t\t\t\t\t</CharacterStyleRange>\n"
        "\t\t\t\t\t</ParagraphStyleRange>\n"
        "\t\t\t\t</Footnote>\n"
        "\t\t\t\t<Content> и все.</Content>\n"
        "\t\t\t</CharacterStyleRange>\n"
        "\t\t</ParagraphStyleRange>\n");
}

// The second story: nothing to change; a table whose cells are not story text, a special character.
inline QString Story10Body() {
    // The cell's «еще» lies inside the table, not in the story's run, and <?ACE 7?> follows
    // «стоят.».
    return QStringLiteral(
        "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/$ID/NormalParagraphStyle\">\n"
        "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
        "\t\t\t\t<Content>Старые сосны</Content>\n"
        "\t\t\t\t<Table Self=\"t1\" BodyRowCount=\"1\" ColumnCount=\"1\">\n"
        "\t\t\t\t\t<Cell Self=\"t1i0\" Name=\"0:0\"><ParagraphStyleRange><CharacterStyleRange>"
        "<Content>еще в таблице</Content></CharacterStyleRange></ParagraphStyleRange></Cell>\n"
        "\t\t\t\t</Table>\n"
        "\t\t\t\t<Content> стоят.<?ACE 7?></Content>\n"
        "\t\t\t\t<Br/>\n"
        "\t\t\t\t<Content>Конец</Content>\n"
        "\t\t\t</CharacterStyleRange>\n"
        "\t\t</ParagraphStyleRange>\n");
}

// Order matters: mimetype comes first and stored (the third field), designmap.xml sits at index 1,
// and Story_u20.xml at index 6. The Stories/ folder entry has no data, and the stored 4000-byte
// spread checks that stored parts are copied as they are. The style named «все» and the backing
// story's «еще» are not story text and are never found.
inline QList<ZipEntry> Package() {
    return {
        {QStringLiteral("mimetype"), QByteArrayLiteral("application/vnd.adobe.indesign-idml-package"), true},
        {QStringLiteral("designmap.xml"), Designmap({"Stories/Story_u20.xml", "Stories/Story_u10.xml"})},
        {QStringLiteral("META-INF/container.xml"),
         QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<container/>\n")},
        {QStringLiteral("Resources/Styles.xml"),
         QByteArrayLiteral("<?xml version=\"1.0\"?>\n<idPkg:Styles "
                           "xmlns:idPkg=\"x\"><Style Name=\"все\"/></idPkg:Styles>\n")},
        {QStringLiteral("Stories/"), QByteArray()},
        {QStringLiteral("Stories/Story_u10.xml"), StoryFile(QStringLiteral("u10"), Story10Body())},
        {QStringLiteral("Stories/Story_u20.xml"), StoryFile(QStringLiteral("u20"), Story20Body())},
        {QStringLiteral("Spreads/Spread_u1.xml"), QByteArray(4000, 'x'), true},
        {QStringLiteral("XML/BackingStory.xml"),
         StoryFile(QStringLiteral("ub"), QStringLiteral("<Content>еще не материал</Content>\n"))},
    };
}

} // namespace idml
