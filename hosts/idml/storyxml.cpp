#include "hosts/idml/storyxml.h"

#include "core/error.h"
#include "hosts/idml/sourcedstory.h"
#include "hosts/idml/storypart.h"

#include <QSet>
#include <QXmlStreamReader>

namespace {

// The element names (without namespace prefix) that pass their text on to the story.
bool IsTextRange(QStringView name) {
    return name == u"ParagraphStyleRange" || name == u"CharacterStyleRange" || name == u"XMLElement" ||
           name == u"HyperlinkTextSource" || name == u"Change";
}

// Page items that can be anchored in text; each stands in the story as one marker.
bool IsAnchoredObject(QStringView name) {
    static const QSet<QString> names = {
        QStringLiteral("TextFrame"),        QStringLiteral("Rectangle"),   QStringLiteral("Oval"),
        QStringLiteral("Polygon"),          QStringLiteral("GraphicLine"), QStringLiteral("Group"),
        QStringLiteral("Button"),           QStringLiteral("EPSText"),     QStringLiteral("FormField"),
        QStringLiteral("MultiStateObject"), QStringLiteral("TextBox"),     QStringLiteral("CheckBox"),
        QStringLiteral("ComboBox"),         QStringLiteral("ListBox"),     QStringLiteral("RadioButton"),
        QStringLiteral("SignatureField")};
    return names.contains(name.toString());
}

QStringView LocalName(QStringView qualified) {
    const qsizetype colon = qualified.indexOf(QLatin1Char(':'));
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

// Checks that the part is well-formed XML without a document type declaration.
void CheckWellFormed(const TDStoryPart& part) {
    QXmlStreamReader reader(part.Source());
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.tokenType() == QXmlStreamReader::DTD)
            throw TDError(QStringLiteral("Часть «%1»: объявление типа документа (DOCTYPE) не поддерживается.")
                              .arg(part.Name()));
        if (reader.tokenType() == QXmlStreamReader::EntityReference)
            throw TDError(QStringLiteral("Часть «%1»: неизвестная сущность «&%2;» (строка %3).")
                              .arg(part.Name(), reader.name().toString())
                              .arg(reader.lineNumber()));
    }
    if (reader.hasError())
        throw TDError(QStringLiteral("Часть «%1»: XML повреждён: %2 (строка %3, столбец %4).")
                          .arg(part.Name(), reader.errorString())
                          .arg(reader.lineNumber())
                          .arg(reader.columnNumber()));
}

// Walks a well-formed part and builds its stories.
class StoryScanner {
public:
    explicit StoryScanner(const std::shared_ptr<TDStoryPart>& part) : fPart(part), fSrc(part->Source()) {}

    QList<std::shared_ptr<TDSourcedStory>> Scan() {
        qsizetype pos = 0;
        const qsizetype n = fSrc.size();
        while (pos < n) {
            if (fSrc[pos] != QLatin1Char('<')) {
                qsizetype end = fSrc.indexOf(QLatin1Char('<'), pos);
                if (end < 0)
                    end = n;
                if (!fStack.isEmpty() && fStack.last().Kind == Mode::Content)
                    ReadText(pos, end);
                pos = end;
            } else if (Starts(pos, u"<?")) {
                pos = ReadProcessingInstruction(pos);
            } else if (Starts(pos, u"<!--")) {
                pos = After(pos, u"-->");
            } else if (Starts(pos, u"<![CDATA[")) {
                const qsizetype end = fSrc.indexOf(QLatin1String("]]>"), pos + 9);
                if (!fStack.isEmpty() && fStack.last().Kind == Mode::Content) {
                    for (qsizetype i = pos + 9; i < end; ++i)
                        fStack.last().Sink->AppendSourced(fSrc[i], i, 1, true);
                }
                pos = end + 3;
            } else if (Starts(pos, u"<!")) {
                pos = TagEnd(pos) + 1;
            } else if (Starts(pos, u"</")) {
                pos = TagEnd(pos) + 1;
                Pop();
            } else {
                pos = ReadStartTag(pos);
            }
        }
        return fStories;
    }

private:
    enum class Mode { Outside, Text, Content, Table, Skip };
    // What an element that owns a text of its own is.
    enum class Owner { Story, Footnote, Cell };
    struct Frame {
        Mode Kind = Mode::Skip;
        TDSourcedStory* Sink = nullptr;        // where text goes (Text, Content); a table's holder (Table)
        std::shared_ptr<TDSourcedStory> Owned; // a story, footnote or cell that ends with this element
        Owner OwnedAs = Owner::Story;
        qsizetype Anchor = 0;             // the marker of a footnote, or of a table and its cells
        TDSourcedStory* Parent = nullptr; // the text that holds a footnote or a cell
    };

    bool Starts(qsizetype pos, QStringView s) const { return QStringView(fSrc).mid(pos).startsWith(s); }
    qsizetype After(qsizetype pos, QStringView end) const {
        const qsizetype at = fSrc.indexOf(end, pos);
        return at < 0 ? fSrc.size() : at + end.size();
    }
    // The ">" that closes the tag at pos, outside quoted attribute values.
    qsizetype TagEnd(qsizetype pos) const {
        QChar quote;
        for (qsizetype i = pos + 1; i < fSrc.size(); ++i) {
            const QChar c = fSrc[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                return i;
            }
        }
        return fSrc.size() - 1;
    }

    qsizetype ReadProcessingInstruction(qsizetype pos) {
        const qsizetype end = fSrc.indexOf(QLatin1String("?>"), pos + 2);
        const QStringView body = QStringView(fSrc).mid(pos + 2, end - pos - 2).trimmed();
        if (!fStack.isEmpty() && fStack.last().Kind == Mode::Content && body.startsWith(u"ACE")) {
            bool ok = false;
            const int code = body.mid(3).trimmed().toInt(&ok);
            fStack.last().Sink->AppendMarker(ok && code > 0 && code < 0x20 ? QChar(code) : QChar(0xFFFC));
        }
        return end + 2;
    }

    qsizetype ReadStartTag(qsizetype pos) {
        const qsizetype end = TagEnd(pos);
        qsizetype nameEnd = pos + 1;
        while (nameEnd < end && !fSrc[nameEnd].isSpace() && fSrc[nameEnd] != QLatin1Char('/'))
            ++nameEnd;
        const QStringView qualified = QStringView(fSrc).mid(pos + 1, nameEnd - pos - 1);
        const bool selfClosing = fSrc[end - 1] == QLatin1Char('/');
        // A story file of a package wraps its <Story> in <idPkg:Story>: only the bare name is a story.
        Push(qualified == u"Story" ? qualified : LocalName(qualified), qualified == u"Story");
        if (selfClosing)
            Pop();
        return end + 1;
    }

    void Push(QStringView name, bool isStory) {
        const Mode mode = fStack.isEmpty() ? Mode::Outside : fStack.last().Kind;
        TDSourcedStory* sink = fStack.isEmpty() ? nullptr : fStack.last().Sink;
        Frame frame;
        if (mode == Mode::Outside) {
            if (isStory) {
                frame.Owned = std::make_shared<TDSourcedStory>(fPart);
                frame.Kind = Mode::Text;
                frame.Sink = frame.Owned.get();
            } else {
                frame.Kind = Mode::Outside;
            }
        } else if (mode == Mode::Text) {
            if (IsTextRange(name)) {
                frame.Kind = Mode::Text;
                frame.Sink = sink;
            } else if (name == u"Content") {
                frame.Kind = Mode::Content;
                frame.Sink = sink;
            } else if (name == u"Br") {
                sink->AppendMarker(QChar(TDStoryModel::kParagraphBreak));
            } else if (name == u"Footnote" && !InFootnote()) {
                frame.Anchor = sink->ReadLength();
                sink->AppendMarker(QChar(TDStoryModel::kFootnoteMarker));
                frame.Owned = std::make_shared<TDSourcedStory>(fPart);
                frame.Kind = Mode::Text;
                frame.Sink = frame.Owned.get();
                frame.OwnedAs = Owner::Footnote;
                frame.Parent = sink;
            } else if (name == u"Table") {
                // One marker in the text; the cells are texts of their own, beside it.
                frame.Anchor = sink->ReadLength();
                sink->AppendMarker(QChar(TDStoryModel::kTableMarker));
                frame.Kind = Mode::Table;
                frame.Sink = sink;
            } else if (IsAnchoredObject(name)) {
                sink->AppendMarker(QChar(0xFFFC));
            }
        } else if (mode == Mode::Table && name == u"Cell") {
            const Frame& table = fStack.last();
            frame.Anchor = table.Anchor;
            frame.Parent = table.Sink;
            frame.Owned = std::make_shared<TDSourcedStory>(fPart);
            frame.Kind = Mode::Text;
            frame.Sink = frame.Owned.get();
            frame.OwnedAs = Owner::Cell;
        }
        fStack.append(frame);
    }

    void Pop() {
        if (fStack.isEmpty())
            return;
        const Frame frame = fStack.takeLast();
        if (!frame.Owned)
            return;
        frame.Owned->FinishReading();
        switch (frame.OwnedAs) {
        case Owner::Footnote:
            frame.Parent->AddFootnote(frame.Anchor, frame.Owned);
            break;
        case Owner::Cell:
            frame.Parent->AddTableCell(frame.Anchor, frame.Owned);
            break;
        case Owner::Story:
            fStories.append(frame.Owned);
            break;
        }
    }

    bool InFootnote() const {
        for (const Frame& f : fStack) {
            if (f.Owned && f.OwnedAs == Owner::Footnote)
                return true;
        }
        return false;
    }

    // Element text of <Content> from begin to end: entities and line ends as XML reads them.
    void ReadText(qsizetype begin, qsizetype end) {
        TDSourcedStory* sink = fStack.last().Sink;
        qsizetype i = begin;
        while (i < end) {
            const QChar c = fSrc[i];
            if (c == QLatin1Char('&')) {
                const qsizetype semi = fSrc.indexOf(QLatin1Char(';'), i);
                const char32_t code = Entity(QStringView(fSrc).mid(i + 1, semi - i - 1));
                const qsizetype length = semi + 1 - i;
                if (code > 0xFFFF) {
                    // Outside the basic plane: two units with no place of their own.
                    const char32_t ucs[1] = {code};
                    const QString pair = QString::fromUcs4(ucs, 1);
                    sink->AppendMarker(pair[0]);
                    sink->AppendMarker(pair[1]);
                } else {
                    sink->AppendSourced(QChar(char16_t(code)), i, length, false);
                }
                i += length;
            } else if (c == QLatin1Char('\r')) {
                const qsizetype length = i + 1 < end && fSrc[i + 1] == QLatin1Char('\n') ? 2 : 1;
                sink->AppendSourced(QChar(u'\n'), i, length, false);
                i += length;
            } else {
                sink->AppendSourced(c, i, 1, false);
                ++i;
            }
        }
    }

    // The character of an entity reference's name (well-formed, so known).
    static char32_t Entity(QStringView name) {
        if (name.startsWith(u"#x") || name.startsWith(u"#X"))
            return char32_t(name.mid(2).toUInt(nullptr, 16));
        if (name.startsWith(u"#"))
            return char32_t(name.mid(1).toUInt(nullptr, 10));
        if (name == u"lt")
            return U'<';
        if (name == u"gt")
            return U'>';
        if (name == u"amp")
            return U'&';
        if (name == u"quot")
            return U'"';
        return U'\'';
    }

    std::shared_ptr<TDStoryPart> fPart;
    const QString& fSrc;
    QList<Frame> fStack;
    QList<std::shared_ptr<TDSourcedStory>> fStories;
};

} // namespace

QList<std::shared_ptr<TDSourcedStory>> ReadStories(const std::shared_ptr<TDStoryPart>& part) {
    CheckWellFormed(*part);
    return StoryScanner(part).Scan();
}
