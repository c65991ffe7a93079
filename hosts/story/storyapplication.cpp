/*
 * Implements the scripting application over documents held in memory. TDStoryApplication keeps a
 * list of TDStoryDocument with an active index. It hands out document, story, paragraph and text
 * objects that are thin views over shared TDStoryModel instances, addressed by position. Every
 * object carries the same Context, so grep preferences and options set on the application reach
 * each later FGrp. Collections count and make their elements when asked. Edits through SetPcnt
 * change the shared model directly, and an older object fails only when its stretch or paragraph
 * no longer fits the text.
 */
#include "hosts/story/storyapplication.h"

#include "hosts/story/greppattern.h"
#include "hosts/story/scripterror.h"

#include <algorithm>

// The grep settings of the application, shared with every object it hands out, and the pattern
// compiled from findWhat (compiled again when findWhat changes).
struct TDStoryApplication::Context {
    TDFindGrepPreferences Preferences;
    TDFindChangeGrepOptions Options;
    // Compiled keeps its own source text in Grep(), which is what tells whether it still matches
    // findWhat.
    std::unique_ptr<TDGrepPattern> Compiled;

    // The compiled findWhat, or null when it is empty.
    const TDGrepPattern* Pattern() {
        if (Preferences.findWhat.isEmpty())
            return nullptr;
        // If compiling throws, Compiled keeps the previous pattern; that pattern's text differs
        // from findWhat, so the next call tries to compile again.
        if (!Compiled || Compiled->Grep() != Preferences.findWhat)
            Compiled = std::make_unique<TDGrepPattern>(Preferences.findWhat);
        return Compiled.get();
    }
};

namespace {

using Context = TDStoryApplication::Context;
using ModelPtr = std::shared_ptr<TDStoryModel>;
using DocumentPtr = std::shared_ptr<TDStoryDocument>;

class StoryObject;

// The texts that stand in a story at markers, in the order of their markers: the cells of its tables
// (one table's cells in their order) and its footnotes.
QList<ModelPtr> InnerModels(const ModelPtr& story) {
    // Anchors are positions in the story. The stable sort keeps cells before footnotes at equal
    // anchors and each list's own order. Example: a cell at 10 and a footnote at 4 come out
    // footnote first.
    QList<std::pair<qsizetype, ModelPtr>> inner;
    for (const TDStoryModel::TableCell& c : story->TableCells())
        inner.append({c.Anchor, c.Text});
    for (const TDStoryModel::Footnote& f : story->Footnotes())
        inner.append({f.Anchor, f.Text});
    std::stable_sort(inner.begin(), inner.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<ModelPtr> models;
    for (const auto& [anchor, text] : inner)
        models.append(text);
    return models;
}

// Appends the texts that stand in story, each followed by those that stand in it.
void AppendInnerModels(const ModelPtr& story, QList<ModelPtr>& out) {
    // Depth first: a story with cell A, which holds footnote B, and then footnote C gives A, B, C.
    // StoryObject::pidx numbers inner texts in this order.
    for (const ModelPtr& text : InnerModels(story)) {
        out.append(text);
        AppendInnerModels(text, out);
    }
}

// A stretch of a story's text, or of one of its footnotes' texts.
class TextObject : public TDScriptText {
public:
    // fStory is what strp reports; fText is the model the stretch lives in, either that story or
    // one of its footnote texts. fStart and fLength are 0-based in fText.
    TextObject(std::shared_ptr<Context> context, DocumentPtr document, ModelPtr story, ModelPtr text,
               qsizetype start, qsizetype length)
        : fContext(std::move(context)), fDocument(std::move(document)), fStory(std::move(story)),
          fText(std::move(text)), fStart(start), fLength(length) {}

    // Measured in fText, so a stretch found in a footnote reports its position in the footnote's
    // text, not in the story.
    int pidx() const override { return int(fStart + 1); }
    QString pcnt() const override {
        Check();
        return fText->Text().mid(fStart, fLength);
    }
    void SetPcnt(const QString& text) override {
        Check();
        fText->ReplaceText(fStart, fLength, text);
        // After a put, pcnt returns the new text. Other objects over the same model keep their
        // stored positions unchanged.
        fLength = text.size();
    }
    std::shared_ptr<TDScriptStory> strp() const override;

private:
    // A text whose stretch no longer exists (the story got shorter) fails as the host does.
    void Check() const {
        // Example: start 5 and length 3 on a 7-character text gives 8 > 7 and fails; an empty
        // stretch at the very end passes.
        if (fStart + fLength > fText->Text().size())
            throw TDScriptError(NoSuchMemberText());
    }

    std::shared_ptr<Context> fContext;
    DocumentPtr fDocument;
    ModelPtr fStory;
    ModelPtr fText;
    qsizetype fStart;
    qsizetype fLength;
};

class ParagraphObject : public TDScriptParagraph {
public:
    ParagraphObject(std::shared_ptr<Context> context, DocumentPtr document, ModelPtr story, int index)
        : fContext(std::move(context)), fDocument(std::move(document)), fStory(std::move(story)),
          fIndex(index) {}

    int pidx() const override {
        Check();
        // The start is looked up on each call, so an edit earlier in the story moves the reported
        // position of paragraph fIndex.
        return int(fStory->ParagraphStart(fIndex) + 1);
    }
    QString pcnt() const override {
        Check();
        return fStory->Text().mid(fStory->ParagraphStart(fIndex), fStory->ParagraphLength(fIndex));
    }
    void SetPcnt(const QString& text) override {
        Check();
        fStory->ReplaceText(fStory->ParagraphStart(fIndex), fStory->ParagraphLength(fIndex), text);
    }
    std::shared_ptr<TDScriptStory> strp() const override;

    TDScriptCollection<TDScriptText> FGrp(bool reverseOrder) const override {
        // Search order: the paragraph's matches, then the matches in each footnote anchored in it.
        Check();
        QList<std::shared_ptr<TDScriptText>> found;
        // An empty findWhat yields an empty collection rather than an error.
        if (const TDGrepPattern* pattern = fContext->Pattern()) {
            const qsizetype start = fStory->ParagraphStart(fIndex);
            const qsizetype length = fStory->ParagraphLength(fIndex);
            // Matches are shifted to story positions. Example: a paragraph starting at 20 with a
            // match at 3 of length 4 gives start 23, pidx 24.
            for (const TDGrepPattern::Match& m :
                 pattern->FindAll(QStringView(fStory->Text()).mid(start, length)))
                found.append(std::make_shared<TextObject>(fContext, fDocument, fStory, fStory,
                                                          start + m.Start, m.Length));
            // The footnotes anchored in the paragraph, each text on its own scale, after the paragraph.
            if (fContext->Options.IncludeFootnotes) {
                for (const TDStoryModel::Footnote& f : fStory->Footnotes()) {
                    // The paragraph's length excludes its break, so a footnote anchored exactly at
                    // the break is not taken.
                    if (f.Anchor < start || f.Anchor >= start + length)
                        continue;
                    // Each footnote paragraph is searched on its own, so no match spans a
                    // footnote's paragraph break, just as in the story.
                    for (int p = 0; p < f.Text->ParagraphCount(); ++p) {
                        const qsizetype fs = f.Text->ParagraphStart(p);
                        const QStringView text =
                            QStringView(f.Text->Text()).mid(fs, f.Text->ParagraphLength(p));
                        for (const TDGrepPattern::Match& m : pattern->FindAll(text))
                            found.append(std::make_shared<TextObject>(fContext, fDocument, fStory, f.Text,
                                                                      fs + m.Start, m.Length));
                    }
                }
            }
        }
        // Reversal comes after the collecting, so a reversed list begins with the last footnote
        // match.
        if (reverseOrder)
            std::reverse(found.begin(), found.end());
        // The lambdas hold a copy of the list, so the collection's count stays fixed after later
        // edits.
        return TDScriptCollection<TDScriptText>([found] { return int(found.size()); },
                                                [found](int i) { return found[i - 1]; });
    }

private:
    void Check() const {
        // fIndex is 0-based, made as i - 1 from a checked 1-based number, so only the upper bound
        // can fail.
        if (fIndex >= fStory->ParagraphCount())
            throw TDScriptError(NoSuchMemberText());
    }

    std::shared_ptr<Context> fContext;
    DocumentPtr fDocument;
    ModelPtr fStory;
    int fIndex; // from 0
};

class StoryObject : public TDScriptStory {
public:
    StoryObject(std::shared_ptr<Context> context, DocumentPtr document, ModelPtr story)
        : fContext(std::move(context)), fDocument(std::move(document)), fStory(std::move(story)) {}

    TDScriptCollection<TDScriptParagraph> pars() const override {
        return TDScriptCollection<TDScriptParagraph>(
            [story = fStory] { return story->ParagraphCount(); },
            [context = fContext, document = fDocument, story = fStory](int i) {
                return std::make_shared<ParagraphObject>(context, document, story, i - 1);
            });
    }
    TDScriptCollection<TDScriptText> wrds() const override {
        return TDScriptCollection<TDScriptText>(
            [story = fStory] { return story->WordCount(); },
            [context = fContext, document = fDocument, story = fStory](int i) {
                // Word i is entry i - 1 of Words(), given as a start and length in the story's own
                // text.
                const TDStoryModel::Word w = story->Words()[i - 1];
                return std::make_shared<TextObject>(context, document, story, story, w.Start, w.Length);
            });
    }
    TDScriptCollection<TDScriptText> chrs() const override {
        return TDScriptCollection<TDScriptText>(
            [story = fStory] { return int(story->Text().size()); },
            [context = fContext, document = fDocument, story = fStory](int i) {
                // Character i covers position i - 1, so chrs().Item(k).pidx() is k.
                return std::make_shared<TextObject>(context, document, story, story, i - 1, 1);
            });
    }
    // Found among the document's stories; a table cell or footnote is numbered after them, in the order
    // in which a run over all stories and their inner texts meets it. A text no longer in its document
    // fails as the host does.
    int pidx() const override {
        // Example: with 3 stories and inner texts [cell A, footnote B], B gets 3 + 1 + 1 = 5. The
        // inner list is rebuilt on every call.
        const QList<ModelPtr>& stories = fDocument->Stories();
        const qsizetype i = stories.indexOf(fStory);
        if (i >= 0)
            return int(i + 1);
        QList<ModelPtr> inner;
        for (const ModelPtr& story : stories)
            AppendInnerModels(story, inner);
        const qsizetype k = inner.indexOf(fStory);
        if (k < 0)
            throw TDScriptError(NoSuchMemberText());
        return int(stories.size() + k + 1);
    }
    TDScriptCollection<TDScriptStory> InnerTexts() const override {
        // The list is taken when InnerTexts is called and does not follow later changes.
        const QList<ModelPtr> inner = InnerModels(fStory);
        return TDScriptCollection<TDScriptStory>([inner] { return int(inner.size()); },
                                                 [context = fContext, document = fDocument, inner](int i) {
                                                     return std::make_shared<StoryObject>(context, document,
                                                                                          inner[i - 1]);
                                                 });
    }

private:
    std::shared_ptr<Context> fContext;
    DocumentPtr fDocument;
    ModelPtr fStory;
};

std::shared_ptr<TDScriptStory> TextObject::strp() const {
    // The enclosing story is returned even for a stretch of a footnote text, because fStory is
    // used rather than fText.
    return std::make_shared<StoryObject>(fContext, fDocument, fStory);
}

std::shared_ptr<TDScriptStory> ParagraphObject::strp() const {
    return std::make_shared<StoryObject>(fContext, fDocument, fStory);
}

class DocumentObject : public TDScriptDocument {
public:
    // number is the 1-based place given when the object was made; the object does not update it
    // later.
    DocumentObject(std::shared_ptr<Context> context, std::shared_ptr<TDStoryDocument> document, int number)
        : fContext(std::move(context)), fDocument(std::move(document)), fNumber(number) {}

    TDScriptCollection<TDScriptStory> flos() const override {
        return TDScriptCollection<TDScriptStory>(
            [document = fDocument] { return int(document->Stories().size()); },
            [context = fContext, document = fDocument](int i) {
                return std::make_shared<StoryObject>(context, document, document->Stories()[i - 1]);
            });
    }
    int pidx() const override { return fNumber; }
    bool isvd() const override { return fDocument->Saved(); }
    QString fnam() const override { return fDocument->FileName(); }

private:
    std::shared_ptr<Context> fContext;
    std::shared_ptr<TDStoryDocument> fDocument;
    int fNumber;
};

} // namespace

TDStoryApplication::TDStoryApplication() : fContext(std::make_shared<Context>()) {}

TDStoryApplication::~TDStoryApplication() = default;

QString TDStoryApplication::NoDocumentText() {
    return QStringLiteral("Нет открытых документов.");
}

// The added document becomes the active one.
void TDStoryApplication::AddDocument(std::shared_ptr<TDStoryDocument> document) {
    fDocuments.append(std::move(document));
    fActive = int(fDocuments.size()) - 1;
}

void TDStoryApplication::CloseDocument(int i) {
    fDocuments.removeAt(i);
    // After any close the first remaining document becomes active, or none (-1) when the list is
    // empty.
    fActive = fDocuments.isEmpty() ? -1 : 0;
}

// i is 0-based here, while document numbers (pidx) start at 1.
void TDStoryApplication::SetActiveDocument(int i) {
    if (i < 0 || i >= fDocuments.size())
        throw TDScriptError(NoSuchMemberText());
    fActive = i;
}

std::shared_ptr<TDStoryDocument> TDStoryApplication::ActiveDocument() const {
    return fActive < 0 ? nullptr : fDocuments[fActive];
}

TDScriptCollection<TDScriptDocument> TDStoryApplication::docs() const {
    // The lambdas capture this, so the collection reads the current list and must not outlive the
    // application.
    return TDScriptCollection<TDScriptDocument>(
        [this] { return int(fDocuments.size()); },
        [this](int i) { return std::make_shared<DocumentObject>(fContext, fDocuments[i - 1], i); });
}

std::shared_ptr<TDScriptDocument> TDStoryApplication::pacd() const {
    if (fActive < 0)
        throw TDScriptError(NoDocumentText());
    // The number is fActive + 1, the same number docs() gives that document.
    return std::make_shared<DocumentObject>(fContext, fDocuments[fActive], fActive + 1);
}

TDScriptCollection<TDScriptText> TDStoryApplication::Selection() const {
    const std::shared_ptr<TDStoryDocument> document = ActiveDocument();
    return TDScriptCollection<TDScriptText>(
        [document] { return document && document->CurrentSelection().Story >= 0 ? 1 : 0; },
        [context = fContext, document](int) {
            // The selection is read when Item is called, not when Selection() was made.
            const TDStoryDocument::Selection& s = document->CurrentSelection();
            const ModelPtr story = document->Stories()[s.Story];
            return std::make_shared<TextObject>(context, document, story, story, s.Start, s.Length);
        });
}

TDFindGrepPreferences& TDStoryApplication::FindGrepPreferences() {
    // This is a reference into the shared Context, so a findWhat written here is used by the next
    // FGrp of any paragraph object.
    return fContext->Preferences;
}

TDFindChangeGrepOptions& TDStoryApplication::FindChangeGrepOptions() {
    return fContext->Options;
}
