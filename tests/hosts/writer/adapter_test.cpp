// The Word adapter on LibreOffice Writer: documents made by the office itself (.odt and .docx), analysed
// and changed through the same adapter as the simulated Word; what comes out must be what the simulated
// Word gives for the same text, with pages, lines and columns from Writer's layout.
#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/dictionaryset.h"
#include "core/words2replace.h"
#include "hosts/word/sim/wordsimulator.h"
#include "hosts/word/worderror.h"
#include "hosts/word/wordmode.h"
#include "hosts/word/wordvarapplication.h"
#include "hosts/writer/writerdocument.h"
#include "hosts/writer/writeroffice.h"
#include "hosts/writer/writerscript.h"
#include "hosts/writer/writerword.h"
#include "tests/hosts/writer/writertesting.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/view/XLineCursor.hpp>
#include <com/sun/star/view/XViewCursor.hpp>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

QString S(const char16_t* s) {
    return QString::fromUtf16(s);
}

// One occurrence as the review shows it, without its place.
struct Found {
    QString TextE, TextYo, Before, After;
    bool IsYoInDoc;
    bool operator==(const Found&) const = default;
};

void PrintTo(const Found& f, std::ostream* os) {
    *os << (f.TextE + QStringLiteral(" / ") + f.TextYo + QStringLiteral(" [") + f.Before +
            QStringLiteral("|") + f.After + QStringLiteral("]"))
               .toStdString();
}

class WriterAdapter : public ::testing::Test {
protected:
    void SetUp() override {
        const QString reason = WriterUnavailable();
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        for (const char16_t* w :
             {u"ещё", u"пришёл", u"зелёный", u"зелёную", u"перенёс", u"зашёл", u"ёлка", u"ёлку", u"ушёл"})
            dicts.Dictionary.Add(QString::fromUtf16(w));
        dicts.Duals.AddLine(QStringLiteral("всё\t0"));
        dicts.ContextRegs.AddLine(QString::fromUtf16(u"всё\tвсе\\s+равно\t2"));
    }
    void TearDown() override {
        entries.Clear();
        groups.Clear();
        words.Clear();
    }

    // The document made from text in the simulated Word's format, saved in the given format and opened.
    std::shared_ptr<TDWriterWord>
    OpenInWriter(const QString& text, const QString& ext,
                 const std::function<void(const Reference<css::text::XTextDocument>&)>& change = {}) {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("документ.") + ext);
        MakeWriterDocument(text, path, change);
        std::shared_ptr<TDWriterWord> word = TestWriterWord();
        word->DocumentsOpen(path);
        return word;
    }

    QList<Found> Analyse(const std::shared_ptr<TDWordOperations>& word,
                         TDRunOptions options = WordRunOptions()) {
        entries.Clear();
        groups.Clear();
        words.Clear();
        TDWordVarApplication app([word]() { return word; });
        app.Connect();
        app.SetDictionaries(&dicts);
        const TDWordRunResult r = RunWordAnalysis(app, words, &groups, entries, options);
        EXPECT_FALSE(r.Failed) << r.Error.toStdString();
        QList<Found> out;
        for (const TDContextEntry* e : entries)
            out.append({e->TextE(), e->TextYo(), e->Before(), e->After(), e->IsYoInDoc()});
        return out;
    }

    QTemporaryDir dir;
    TDDictionarySet dicts;
    TDWords2Replace words;
    TDWords2Replace groups;
    TDContextEntries entries;
};

TEST_F(WriterAdapter, OccurrencesAndContextsAreTheSimulatedWords) {
    const char16_t* const texts[] = {
        // Sentences, a paragraph, «всё» with its rule.
        u"Мы еще раз увидели зеленую елку, и он пришел.\n\nВторой абзац: все равно он ушел. Конец.",
        // A table between paragraphs: the context of a cell is the cell.
        u"До таблицы все ясно.\n\n| еще одна елку | он пришел |\n\nПосле таблицы зашел.",
        // A word broken over a line with a hyphen, and one over a paragraph.
        u"Он пере-\nнес груз и ушел.\n\nПотом пере-\n\nнес еще.",
        // Words already with ё, and quotes around a sentence.
        u"«Всё пришёл?» — спросил он. Ещё раз.",
    };
    for (const char16_t* text : texts) {
        auto simulated = std::make_shared<TDWordSimulator>();
        simulated->AddPlainText(QStringLiteral("/tmp/документ.docx"), S(text));
        TDRunOptions options = WordRunOptions();
        const QList<Found> expected = Analyse(simulated, options);
        ASSERT_FALSE(expected.isEmpty());
        for (const QString& ext : {QStringLiteral("odt"), QStringLiteral("docx")}) {
            std::shared_ptr<TDWriterWord> word = OpenInWriter(S(text), ext);
            EXPECT_EQ(Analyse(word, options), expected)
                << QString::fromUtf16(text).toStdString() << " ." << ext.toStdString();
            // The run leaves no bookmark and changes nothing.
            EXPECT_TRUE(word->ActiveDocument()->Story().BookmarkNames().isEmpty());
        }
    }
}

// Writer's own answer for the layout of its view cursor's start: page, line on the page (counted from the
// page's first line downwards) and column. Slow, and only for checking.
struct Layout {
    int Page, Line, Column;
    bool operator==(const Layout&) const = default;
};
void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.Page << ":" << l.Line << ":" << l.Column;
}

Layout ViewLayout(TDWriterWord& word) {
    const Reference<css::frame::XModel> model = word.ActiveDocument()->Model();
    const Reference<css::text::XTextViewCursor> view =
        Reference<css::text::XTextViewCursorSupplier>(model->getCurrentController(), UNO_QUERY_THROW)
            ->getViewCursor();
    const Reference<css::text::XPageCursor> pages(view, UNO_QUERY_THROW);
    const Reference<css::view::XLineCursor> lines(view, UNO_QUERY_THROW);
    const Reference<css::view::XViewCursor> moves(view, UNO_QUERY_THROW);
    view->collapseToStart();
    const Reference<css::text::XText> text = view->getText();
    Layout l{};
    l.Page = pages->getPage();
    lines->gotoStartOfLine(true);
    l.Column = int(view->getString().getLength()) + 1;
    view->collapseToStart();
    const Reference<css::text::XTextRange> lineStart(text->createTextCursorByRange(view->getStart()),
                                                     UNO_QUERY_THROW);
    pages->jumpToStartOfPage();
    const Reference<css::text::XTextRangeCompare> compare(text, UNO_QUERY_THROW);
    l.Line = 1;
    while (compare->compareRegionStarts(view->getStart(), lineStart) > 0) {
        moves->goDown(1, false);
        lines->gotoStartOfLine(false);
        ++l.Line;
    }
    return l;
}

TEST_F(WriterAdapter, PagesLinesAndColumnsAreWritersLayout) {
    // Long paragraphs over several pages; each has a word of its own in the middle of a line.
    QString text;
    for (int i = 1; i <= 60; ++i) {
        text += QStringLiteral(
                    "Абзац номер %1 начинается здесь, и дальше идут слова, слова и ещё слова, чтобы строка "
                    "кончилась и началась другая; посредине стоит метка%1 и снова слова до конца.\n\n")
                    .arg(i);
    }
    std::shared_ptr<TDWriterWord> word = OpenInWriter(text, QStringLiteral("docx"));
    const int pages = word->SelectionInformation(wdNumberOfPagesInDocument);
    ASSERT_GT(pages, 2);
    int lastPage = 0;
    for (int i : {1, 7, 23, 24, 25, 41, 60}) {
        word->HomeKey(wdStory, false);
        TDWordFindArgs args;
        args.FindText = QStringLiteral("метка%1 ").arg(i);
        ASSERT_TRUE(word->FindExecute(args)) << i;
        const Layout ours{word->SelectionRangeInformation(wdActiveEndPageNumber),
                          word->SelectionRangeInformation(wdFirstCharacterLineNumber),
                          word->SelectionRangeInformation(wdFirstCharacterColumnNumber)};
        word->SmallScroll(0, 0, 0, 0); // Writer's cursor to the selection
        EXPECT_EQ(ours, ViewLayout(*word)) << "метка" << i;
        EXPECT_GE(ours.Page, lastPage);
        lastPage = ours.Page;
    }
    EXPECT_EQ(lastPage, pages);
}

TEST_F(WriterAdapter, ShowingAnOccurrenceMovesWritersSelectionThere) {
    std::shared_ptr<TDWriterWord> word = OpenInWriter(
        S(u"Первая фраза тут. Мы еще раз увидели зеленую елку.\n\nДругой абзац."), QStringLiteral("odt"));
    ASSERT_FALSE(Analyse(word).isEmpty());
    TDWordVarApplication app([word]() { return word; });
    app.Connect();
    const TDContextEntry* green = nullptr;
    for (const TDContextEntry* e : entries) {
        if (e->TextE() == S(u"зеленую"))
            green = e;
    }
    ASSERT_NE(green, nullptr);
    ASSERT_TRUE(ShowOccurrenceInWord(app, *green));
    const Reference<css::text::XTextViewCursor> view =
        Reference<css::text::XTextViewCursorSupplier>(word->ActiveDocument()->Model()->getCurrentController(),
                                                      UNO_QUERY_THROW)
            ->getViewCursor();
    // The word itself, not its sentence.
    EXPECT_EQ(ToQ(view->getString()), S(u"зеленую"));
}

TEST_F(WriterAdapter, ChangesMadeInWriterAreReadAgain) {
    std::shared_ptr<TDWriterWord> word = OpenInWriter(S(u"Он пришел."), QStringLiteral("odt"));
    EXPECT_EQ(Analyse(word).size(), 1);
    TDWriterDocument* doc = word->ActiveDocument();
    const int reads = doc->Reads();
    // Someone types in Writer.
    const Reference<css::text::XText> text =
        Reference<css::text::XTextDocument>(doc->Model(), UNO_QUERY_THROW)->getText();
    text->insertString(text->getEnd(), ToOU(S(u" И ушел.")), false);
    EXPECT_EQ(Analyse(word).size(), 2);
    EXPECT_EQ(doc->Reads(), reads + 1);
    // The system's own replacements do not make it read again.
    TDWordFindArgs args;
    args.FindText = S(u"ушел");
    args.ReplaceWith = S(u"ушёл");
    args.Replace = wdReplaceAll;
    args.Wrap = wdFindContinue;
    ASSERT_TRUE(word->FindExecute(args));
    EXPECT_EQ(ToQ(text->getString()), S(u"Он пришел. И ушёл."));
    word->HomeKey(wdStory, false);
    EXPECT_EQ(doc->Reads(), reads + 1);
}

TEST_F(WriterAdapter, ADocumentOpenElsewhereIsNotWorkedOnBehindItsBack) {
    const QString path = QDir(dir.path()).filePath(QStringLiteral("открыт.odt"));
    MakeWriterDocument(S(u"Он пришел."), path);
    std::shared_ptr<TDWriterWord> user = TestWriterWord();
    user->DocumentsOpen(path);
    // Opening it again here only makes it active; the command line's Word refuses it.
    user->DocumentsOpen(path);
    EXPECT_EQ(user->DocumentsCount(), 1);
    std::shared_ptr<TDWriterWord> command = TestWriterWord();
    EXPECT_THROW(command->DocumentsOpen(path), TDWordError);
    EXPECT_EQ(command->DocumentsCount(), 1);
}

TEST_F(WriterAdapter, ReplacementLandsBehindFieldsAndInCells) {
    std::shared_ptr<TDWriterWord> word = OpenInWriter(
        S(u"Сегодня  он пришел, и все.\n\n| он пришел | еще |"), QStringLiteral("odt"),
        [](const Reference<css::text::XTextDocument>& doc) {
            // A date field (shown as several characters, one step of a cursor) before the word.
            const Reference<css::text::XTextContent> field(
                Reference<css::lang::XMultiServiceFactory>(doc, UNO_QUERY_THROW)
                    ->createInstance(rtl::OUString("com.sun.star.text.textfield.DateTime")),
                UNO_QUERY_THROW);
            const Reference<css::text::XText> text = doc->getText();
            const Reference<css::text::XTextCursor> at = text->createTextCursor();
            at->gotoStart(false);
            at->goRight(8, false);
            text->insertTextContent(Reference<css::text::XTextRange>(at, UNO_QUERY_THROW), field, false);
        });
    TDWordFindArgs args;
    args.FindText = S(u"пришел");
    args.ReplaceWith = S(u"пришёл");
    args.MatchWholeWord = true;
    args.Replace = wdReplaceAll;
    args.Wrap = wdFindContinue;
    ASSERT_TRUE(word->FindExecute(args));
    const QString text =
        ToQ(Reference<css::text::XTextDocument>(word->ActiveDocument()->Model(), UNO_QUERY_THROW)
                ->getText()
                ->getString());
    // The date field stays where it was, the letters behind it and in the cell changed.
    EXPECT_TRUE(QRegularExpression(S(u"^Сегодня \\S.* он пришёл, и все\\.\nон пришёл\nеще\n?$"))
                    .match(text)
                    .hasMatch())
        << text.toStdString();
}

TEST_F(WriterAdapter, ReplacementChangesOnlyTheLettersAndKeepsFormatting) {
    // Bold and italic parts inside words, one of them the very letter that changes; a table.
    const QString text = S(u"Мы еще раз увидели зеленую елку, и он пришел домой.\n\n| он пришел | еще |");
    auto format = [](const Reference<css::text::XTextDocument>& doc) {
        const Reference<css::text::XText> body = doc->getText();
        auto mark = [&](int from, int length, const char* property, const css::uno::Any& value) {
            const Reference<css::text::XTextCursor> c = body->createTextCursor();
            c->gotoStart(false);
            c->goRight(sal_Int16(from), false);
            c->goRight(sal_Int16(length), true);
            Reference<css::beans::XPropertySet>(c, UNO_QUERY_THROW)
                ->setPropertyValue(rtl::OUString::createFromAscii(property), value);
        };
        mark(3, 2, "CharWeight", css::uno::Any(css::awt::FontWeight::BOLD));   // «ещ»е
        mark(22, 1, "CharPosture", css::uno::Any(css::awt::FontSlant_ITALIC)); // зел«е»ную
        mark(38, 4, "CharWeight", css::uno::Any(css::awt::FontWeight::BOLD));  // п«рише»л
    };
    // The letters written by the office's module together, and call by call.
    for (const bool module : {true, false}) {
        SCOPED_TRACE(module ? "office's module" : "call by call");
        const QString suffix = module ? QStringLiteral("модуль") : QStringLiteral("вызовы");
        const QString original = QDir(dir.path()).filePath(QStringLiteral("Статья %1.docx").arg(suffix));
        MakeWriterDocument(text, original, format);
        // What the office writes for the document unchanged, and for it with the letters replaced.
        std::shared_ptr<TDWriterWord> word = TestWriterWord(module);
        word->DocumentsOpen(original);
        const QString unchanged =
            QDir(dir.path()).filePath(QStringLiteral("Статья %1 (как есть).docx").arg(suffix));
        word->SaveCopyAs(unchanged);
        Analyse(word);
        ASSERT_GE(entries.Count(), 4);
        for (TDContextEntry* e : entries)
            e->SetCheckedState(cbChecked);
        TDWordVarApplication app([word]() { return word; });
        app.Connect();
        const TDWordReplaceResult r = ReplaceInWord(app, entries);
        EXPECT_EQ(r.Skipped, 0);
        EXPECT_EQ(r.Changed, entries.Count());
        // The replacement is in Writer as soon as it ends.
        EXPECT_EQ(ToQ(Reference<css::text::XTextDocument>(word->ActiveDocument()->Model(), UNO_QUERY_THROW)
                          ->getText()
                          ->getString()),
                  S(u"Мы ещё раз увидели зелёную ёлку, и он пришёл домой.\nон пришёл\nещё\n"));
        const QString changed = QDir(dir.path()).filePath(QStringLiteral("Статья %1 (ё).docx").arg(suffix));
        word->SaveCopyAs(changed);
        EXPECT_THROW(word->SaveCopyAs(original), TDWordError); // never over the opened file

        const QString before = QString::fromUtf8(DocumentPart(unchanged, "word/document.xml"));
        const QString after = QString::fromUtf8(DocumentPart(changed, "word/document.xml"));
        ASSERT_FALSE(before.isEmpty());
        QString what;
        EXPECT_EQ(YoLettersChanged(before, after, &what), entries.Count()) << what.toStdString();
        EXPECT_EQ(WriterFileText(changed),
                  S(u"Мы ещё раз увидели зелёную ёлку, и он пришёл домой.\nон пришёл\nещё\n"));
    }
}

TEST_F(WriterAdapter, TheOfficesModuleGivesTheLayoutOfTheWalkCallByCall) {
    // Paragraphs over several pages, manual line breaks, a table and a date field (several characters,
    // one cursor step).
    QString text;
    for (int i = 1; i <= 40; ++i) {
        text += QStringLiteral(
                    "Абзац %1 идёт здесь, и дальше идут слова, слова и ещё слова, чтобы строка кончилась "
                    "и началась другая, и ещё одна, и ещё.\nПосле разрыва строки слова.\n\n")
                    .arg(i);
        if (i == 20)
            text += QStringLiteral("| ячейка с текстом | другая ячейка |\n| третья | четвёртая |\n\n");
    }
    const QString path = QDir(dir.path()).filePath(QStringLiteral("страницы.odt"));
    MakeWriterDocument(text, path, [](const Reference<css::text::XTextDocument>& doc) {
        const Reference<css::text::XTextContent> field(
            Reference<css::lang::XMultiServiceFactory>(doc, UNO_QUERY_THROW)
                ->createInstance(rtl::OUString("com.sun.star.text.textfield.DateTime")),
            UNO_QUERY_THROW);
        // Fixed, so that both copies show the same time.
        Reference<css::beans::XPropertySet>(field, UNO_QUERY_THROW)
            ->setPropertyValue(rtl::OUString("IsFixed"), css::uno::Any(true));
        const Reference<css::text::XText> body = doc->getText();
        const Reference<css::text::XTextCursor> at = body->createTextCursor();
        at->gotoStart(false);
        at->goRight(10, false);
        body->insertTextContent(Reference<css::text::XTextRange>(at, UNO_QUERY_THROW), field, false);
    });
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("страницы (копия).odt"));
    ASSERT_TRUE(QFile::copy(path, copy));
    std::shared_ptr<TDWriterWord> module = TestWriterWord(true);
    module->DocumentsOpen(path);
    std::shared_ptr<TDWriterWord> calls = TestWriterWord(false);
    calls->DocumentsOpen(copy);
    TDWriterDocument* a = module->ActiveDocument();
    TDWriterDocument* b = calls->ActiveDocument();
    const QString story = a->Story().Text();
    ASSERT_EQ(story, b->Story().Text());
    const int runs = module->Office().Script()->Runs();
    ASSERT_GT(a->PagesCount(), 2);
    for (qsizetype pos = 0; pos < story.size(); ++pos) {
        const Layout la{a->PageOf(pos), a->LineOf(pos), a->ColumnOf(pos)};
        const Layout lb{b->PageOf(pos), b->LineOf(pos), b->ColumnOf(pos)};
        ASSERT_EQ(la, lb) << "at " << pos << ": " << story.mid(pos, 20).toStdString();
    }
    EXPECT_GT(module->Office().Script()->Runs(), runs); // the module did walk
}

} // namespace
