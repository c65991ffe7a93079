#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A Markdown text with bold and italic inside words, a footnote and an ampersand, for ICML files made
// by pandoc; and the text of its paragraphs as the ICML story holds them (the footnote reference is
// the host's marker U+0004).
namespace icml {

inline QString Markdown() {
    return QStringLiteral("Мы **ещ**е раз увидели зел*ен*ую елку и *все* равно пришли.\n\n"
                          "Второй абзац: «еще» и **елки**, а также & знак; её не видно.\n\n"
                          "Третий: трехэтажный дом[^1] и все мы, и все.\n\n"
                          "[^1]: Сноска: еще елка.\n");
}

inline QStringList Paragraphs() {
    return {QStringLiteral("Мы еще раз увидели зеленую елку и все равно пришли."),
            QStringLiteral("Второй абзац: «еще» и елки, а также & знак; её не видно."),
            QStringLiteral("Третий: трехэтажный дом\u0004 и все мы, и все.")};
}

// An ICML file of one story with these paragraphs.
inline QByteArray File(const QStringList& paragraphs) {
    QString story;
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        story += QStringLiteral("<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">"
                                "<CharacterStyleRange><Content>%1</Content></CharacterStyleRange>%2"
                                "</ParagraphStyleRange>\n")
                     .arg(paragraphs[p], p + 1 < paragraphs.size() ? QStringLiteral("<Br />") : QString());
    }
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                           "<?aid SnippetType=\"InCopyInterchange\"?>\n<Document DOMVersion=\"8.0\">\n"
                           "<Story Self=\"s\">\n") +
            story + QStringLiteral("</Story>\n</Document>\n"))
        .toUtf8();
}

} // namespace icml
