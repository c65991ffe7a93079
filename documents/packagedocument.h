#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDXmlPart;
class TDZipPackage;

// The kinds of package that file mode reads itself.
enum class TDPackageKind { None, Docx, Odt, Epub, Fb2Zip };

// The kind of package a file name's ending names (.docx and .docm, .dotx, .dotm; .odt, .epub, .fb2.zip;
// any letter case), or None.
TDPackageKind PackageKindOfName(const QString& fileName);

// An office document or e-book held as its ZIP package (.docx, .odt, .epub), with the text a reader sees
// as paragraphs. Every character of the text remembers where it stands in its XML part, so a changed
// letter is written there and nowhere else: saving writes a package in which every other entry, and
// every other byte of the text parts, is as it was. The table of contents of an e-book follows the
// chapter titles it repeats.
class TDPackageDocument {
public:
    // Reads a package of the given kind (not Fb2Zip) from its bytes; shownName names it in messages.
    // Throws TDError with the text to show when the package is damaged, encrypted, lacks a part or holds
    // one that is not well-formed XML in UTF-8 or UTF-16.
    static std::unique_ptr<TDPackageDocument> Load(QByteArray bytes, TDPackageKind kind,
                                                   const QString& shownName);
    ~TDPackageDocument();
    TDPackageDocument(const TDPackageDocument&) = delete;
    TDPackageDocument& operator=(const TDPackageDocument&) = delete;

    TDPackageKind Kind() const { return fKind; }
    // The language the document declares for its text (w:lang of a Word document, fo:language or
    // dc:language of ODF, dc:language of an e-book) when none of the languages it names is Russian;
    // empty when one is, or when it names none.
    const QString& ForeignLanguage() const { return fForeignLanguage; }
    // The paragraphs, in reading order: the body, then notes, headers and footers (one line each).
    const QStringList& Lines() const { return fLines; }
    // The part a line comes from ("word/document.xml") and its 1-based number among the paragraphs of
    // that part.
    QString PartOf(int line) const;
    int ParagraphOf(int line) const;

    // Replaces the character at 0-based position pos of line by c, in the text and in its part. Throws
    // TDError when the character has no place of its own in the part (a tab, a space of <text:s/>).
    void SetChar(int line, qsizetype pos, QChar c);
    // Some letter differs from the package as read.
    bool Modified() const;
    // The package with every change, as bytes.
    QByteArray ToBytes() const;

    // While reading: the readers of the formats build the text through these.
    // Adds a part whose text is read; returns its index.
    int AddPart(std::shared_ptr<TDXmlPart> part);
    // A paragraph of part begins; paragraphs may nest (a note inside a paragraph): the inner one becomes
    // a line of its own after the outer one. label: a line of the table of contents, not of the text.
    void BeginParagraph(int part, bool label = false);
    // A character of the open paragraph at length characters from pos of its part (length 0: no place
    // of its own, such as a tab written as an element).
    void Append(QChar c, qsizetype pos, qsizetype length, bool inCData);
    // The innermost paragraph ends; with dropBlank a paragraph of nothing but white space is dropped.
    void EndParagraph(bool dropBlank = false);
    bool InParagraph() const { return !fOpen.empty(); }
    // The last character of the innermost open paragraph; a null character when it has none.
    QChar LastChar() const;
    // Remembers that the element of id in part starts at the paragraph open now, or at the next one
    // that part begins.
    void MarkId(int part, const QString& id);
    // The label ended last points to the element of id (empty: the start) in the part named target.
    void SetLabelTarget(const QString& target, const QString& id);
    // Links each label to the text of the title it repeats.
    void LinkLabels();

private:
    // Characters that come from consecutive places of a part, each from SourceLength characters.
    struct Run {
        qsizetype TextPos = 0;
        qsizetype SourcePos = 0;
        qsizetype Count = 0;
        qsizetype SourceLength = 1;
        bool InCData = false;
    };
    struct Paragraph {
        QString Text;
        QString Original;
        int Part = 0;
        int Number = 0; // among the paragraphs of its part, from 1
        std::vector<Run> Runs;
    };
    // A line of the table of contents and the title it repeats.
    struct Label {
        Paragraph Text;
        QString TargetPart;
        QString TargetId;
        int TargetLine = -1;      // the line of the title; -1 when none was found
        qsizetype Offset = 0;     // where the label's text stands in that line
        qsizetype LabelStart = 0; // the label's first character that is not white space
        qsizetype Length = 0;     // the characters matched
    };
    struct Open {
        int Slot = 0; // the line (or label) it will be
        bool Label = false;
        Paragraph Text;
    };

    TDPackageDocument() = default;
    static const Run* RunAt(const Paragraph& p, qsizetype pos);
    void Write(Paragraph& p, qsizetype pos, QChar c);
    void FollowTitle(int line, qsizetype pos);

    TDPackageKind fKind = TDPackageKind::None;
    QString fForeignLanguage;
    std::unique_ptr<TDZipPackage> fZip;
    std::vector<std::shared_ptr<TDXmlPart>> fParts;
    std::vector<int> fParagraphCounts; // per part
    QStringList fLines;
    std::vector<Paragraph> fParagraphs; // one per line
    std::vector<Label> fLabels;
    std::vector<Open> fOpen;
    QHash<QString, int> fIds;                         // "part#id" -> line
    std::vector<std::pair<int, QString>> fPendingIds; // waiting for their part's next paragraph
    QHash<int, std::vector<int>> fLabelsOfLine;       // line -> labels that repeat it
};
