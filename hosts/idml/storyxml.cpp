#include "hosts/idml/storyxml.h"

#include "core/error.h"
#include "hosts/idml/sourcedstory.h"
#include "packages/xmlpart.h"
#include "packages/xmlscanner.h"

#include <QSet>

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

// Builds the stories of a well-formed part from its elements and text.
class StoryScanner : public TDXmlHandler {
public:
    explicit StoryScanner(const std::shared_ptr<TDXmlPart>& part) : fPart(part) {}

    QList<std::shared_ptr<TDSourcedStory>> Scan() {
        ScanXml(fPart->Source(), *this);
        return fStories;
    }

    void StartElement(const TDXmlTag& tag) override {
        // A story file of a package wraps its <Story> in <idPkg:Story>: only the bare name is a story.
        const QStringView qualified = tag.QualifiedName();
        Push(qualified == u"Story" ? qualified : tag.LocalName(), qualified == u"Story");
    }

    void EndElement(const QString&, QStringView) override { Pop(); }

    // Element text of <Content>: references and line ends as XML reads them.
    void Character(QChar c, qsizetype pos, qsizetype length, bool inCData) override {
        if (fStack.isEmpty() || fStack.last().Kind != Mode::Content)
            return;
        if (length == 0)
            fStack.last().Sink->AppendMarker(c); // half of a character outside the basic plane
        else
            fStack.last().Sink->AppendSourced(c, pos, length, inCData);
    }

    // <?ACE n?> in <Content> is the special character n.
    void ProcessingInstruction(QStringView target, QStringView data) override {
        if (fStack.isEmpty() || fStack.last().Kind != Mode::Content || target != u"ACE")
            return;
        bool ok = false;
        const int code = data.toInt(&ok);
        fStack.last().Sink->AppendMarker(ok && code > 0 && code < 0x20 ? QChar(code) : QChar(0xFFFC));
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

    std::shared_ptr<TDXmlPart> fPart;
    QList<Frame> fStack;
    QList<std::shared_ptr<TDSourcedStory>> fStories;
};

} // namespace

QList<std::shared_ptr<TDSourcedStory>> ReadStories(const std::shared_ptr<TDXmlPart>& part) {
    part->CheckWellFormed();
    return StoryScanner(part).Scan();
}
