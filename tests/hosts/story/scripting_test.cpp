/*
 * Checks the scripting simulator against a two-story document, using paragraphs, words,
 * characters, grep finds and footnotes. The story document is reached through the application's
 * active document and its collections. Collections number their members from 1 and throw
 * TDScriptError with the host's text for any other index. Paragraphs, found texts and characters
 * share one 1-based character numbering, and paragraph breaks take numbers too. A second group of
 * tests checks how GrepToPcre turns host grep syntax into PCRE and what the word patterns then
 * find. It also checks that a pattern that does not compile fails with its own text in the
 * message.
 */
#include "hosts/story/dispatchids.h"
#include "hosts/story/greptranslator.h"
#include "hosts/story/scripterror.h"
#include "hosts/story/storyapplication.h"

#include <gtest/gtest.h>

namespace {

// A document of two stories; the first has three paragraphs and a footnote in its second one.
std::shared_ptr<TDStoryDocument> TwoStories() {
    // FromTexts makes one story per string, and '\r' splits paragraphs, so "\r\r" leaves an empty
    // third paragraph in the first story.
    auto doc = TDStoryDocument::FromTexts(
        {QStringLiteral("Мы еще раз.\rИ все\u0004 пришли.\r\rКонец"), QStringLiteral("Вторая история")});
    doc->Stories()[0]->AddFootnote(17, std::make_shared<TDStoryModel>(QStringLiteral("Сноска: еще.")));
    return doc;
}

// Collections count from 1 through cnte inclusive, so the loop starts at 1 and gathers every found
// text's pcnt in order.
QStringList Texts(const TDScriptCollection<TDScriptText>& found) {
    QStringList out;
    for (int i = 1; i <= found.cnte(); ++i)
        out << found.Item(i)->pcnt();
    return out;
}

} // namespace

// Each id must equal the constant listed beside its name, and Name must give that name back; item
// maps to "(default)".
TEST(DispatchIds, CodesSpellTheIdentifiersOfTheTable) {
    const struct {
        quint32 id;
        const char* name;
        quint32 value;
    } table[] = {{TDDispatch::docs, "docs", 0x646F6373}, {TDDispatch::pacd, "pacd", 0x70616364},
                 {TDDispatch::cnte, "cnte", 0x636E7465}, {TDDispatch::flos, "flos", 0x666C6F73},
                 {TDDispatch::pars, "pars", 0x70617273}, {TDDispatch::wrds, "wrds", 0x77726473},
                 {TDDispatch::chrs, "chrs", 0x63687273}, {TDDispatch::strp, "strp", 0x73747270},
                 {TDDispatch::pidx, "pidx", 0x70696478}, {TDDispatch::pcnt, "pcnt", 0x70636E74},
                 {TDDispatch::FGrp, "FGrp", 0x46477270}, {TDDispatch::isvd, "isvd", 0x69737664},
                 {TDDispatch::fnam, "fnam", 0x666E616D}};
    for (const auto& row : table) {
        EXPECT_EQ(row.id, row.value) << row.name;
        EXPECT_EQ(TDDispatch::Name(row.id), QString::fromLatin1(row.name));
    }
    EXPECT_EQ(TDDispatch::Name(TDDispatch::item), QStringLiteral("(default)"));
}

TEST(ScriptCollection, CountsFromOneAndFailsWithTheHostTextOutside) {
    TDStoryApplication app;
    app.AddDocument(TwoStories());
    const auto stories = app.pacd()->flos();
    ASSERT_EQ(stories.cnte(), 2);
    EXPECT_EQ(stories.Item(2)->pars().Item(1)->pcnt(), QStringLiteral("Вторая история"));
    // 0 and -1 lie below the 1-based range, and 3 lies past the two stories.
    for (int bad : {0, 3, -1}) {
        try {
            stories.Item(bad);
            FAIL() << "element " << bad << " exists";
        } catch (const TDScriptError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("The requested member of the collection does not exist"));
            EXPECT_TRUE(IsNoSuchMemberError(e.Message()));
        }
    }
    // The check accepts the Russian wording of the same host text as well, but rejects an
    // unrelated message.
    EXPECT_TRUE(IsNoSuchMemberError(QStringLiteral("Запрошенный элемент набора не существует")));
    EXPECT_FALSE(IsNoSuchMemberError(QStringLiteral("Нет открытых документов.")));
}

TEST(StoryModel, ParagraphsFoundTextsAndCharactersShareOneNumbering) {
    TDStoryApplication app;
    app.AddDocument(TwoStories());
    // The pattern captures whole words holding е or Е; with footnotes excluded, only the story's
    // own text is searched.
    app.FindGrepPreferences().findWhat = QStringLiteral("(\\<[\\l\\u]*)[еЕ]([\\l\\u]*)");
    app.FindChangeGrepOptions().IncludeFootnotes = false;
    const auto story = app.pacd()->flos().Item(1);
    const auto paragraphs = story->pars();
    ASSERT_EQ(paragraphs.cnte(), 4); // the empty third paragraph counts
    // "Мы еще раз." covers 1..11 and its break is 12, so paragraph 2 starts at 13; its 14
    // characters end at 26, with the break at 27; the empty paragraph sits at 28 and its break
    // takes 28, so "Конец" starts at 29.
    const int expectedPidx[] = {1, 13, 28, 29};
    const QString expectedText[] = {QStringLiteral("Мы еще раз."), QStringLiteral("И все\u0004 пришли."),
                                    QString(), QStringLiteral("Конец")};
    const auto chars = story->chrs();
    for (int p = 1; p <= 4; ++p) {
        const auto paragraph = paragraphs.Item(p);
        EXPECT_EQ(paragraph->pidx(), expectedPidx[p - 1]);
        EXPECT_EQ(paragraph->pcnt(), expectedText[p - 1]);
        // Each found text's characters are the story's characters from its pidx on.
        const auto found = paragraph->FGrp(false);
        for (int k = 1; k <= found.cnte(); ++k) {
            const auto f = found.Item(k);
            const QString word = f->pcnt();
            for (int i = 0; i < word.size(); ++i)
                EXPECT_EQ(chars.Item(f->pidx() + i)->pcnt(), QString(word[i]));
            EXPECT_EQ(paragraph->pcnt().mid(f->pidx() - paragraph->pidx(), word.size()), word);
        }
    }
    EXPECT_EQ(Texts(paragraphs.Item(1)->FGrp(false)), QStringList({"еще"}));
    EXPECT_EQ(Texts(paragraphs.Item(2)->FGrp(false)), QStringList({"все"}));
    EXPECT_EQ(Texts(paragraphs.Item(4)->FGrp(false)), QStringList({"Конец"}));
    // The paragraph break takes one character number between the paragraphs.
    EXPECT_EQ(chars.Item(12)->pcnt(), QStringLiteral("\r"));
    // 33 is the last character of "Конец" (29..33), so no trailing break is counted.
    EXPECT_EQ(chars.cnte(), 33);
    EXPECT_EQ(story->wrds().cnte(), 7);
    EXPECT_EQ(story->wrds().Item(3)->pcnt(), QStringLiteral("раз"));
}

TEST(StoryModel, FootnotesAreSearchedOnlyWhenIncluded) {
    TDStoryApplication app;
    app.AddDocument(TwoStories());
    app.FindGrepPreferences().findWhat = QStringLiteral("(\\<[\\l\\u]*)[еЕ]([\\l\\u]*)");
    const auto paragraph = app.pacd()->flos().Item(1)->pars().Item(2);
    app.FindChangeGrepOptions().IncludeFootnotes = true;
    const auto with = paragraph->FGrp(false);
    // With footnotes included, the paragraph's own match comes first and the footnote's match,
    // anchored inside it, follows.
    EXPECT_EQ(Texts(with), QStringList({"все", "еще"}));
    // In "Сноска: еще." the е is the ninth character, counting from 1 within the footnote.
    EXPECT_EQ(with.Item(2)->pidx(), 9); // on the footnote's own numbering
    app.FindChangeGrepOptions().IncludeFootnotes = false;
    EXPECT_EQ(Texts(paragraph->FGrp(false)), QStringList({"все"}));
}

TEST(StoryModel, WritingCharactersKeepsTheNumbering) {
    TDStoryApplication app;
    app.AddDocument(TwoStories());
    const auto story = app.pacd()->flos().Item(1);
    // Character 6 is the second letter е of "еще"; replacing one character with one keeps every
    // later number.
    story->chrs().Item(6)->SetPcnt(QStringLiteral("ё"));
    EXPECT_EQ(story->pars().Item(1)->pcnt(), QStringLiteral("Мы ещё раз."));
    EXPECT_EQ(story->pars().Item(2)->pidx(), 13);
    // A longer text moves what follows; the simulator takes any change.
    story->pars().Item(1)->SetPcnt(QStringLiteral("Раз, два, три."));
    // The new 14-character text ends at 14, its break takes 15, so paragraph 2 moves from 13 to
    // 16.
    EXPECT_EQ(story->pars().Item(2)->pidx(), 16);
    EXPECT_EQ(story->pars().cnte(), 4);
}

TEST(StoryApplication, DocumentsSelectionAndSavedState) {
    TDStoryApplication app;
    EXPECT_EQ(app.docs().cnte(), 0);
    // With no documents there is no active document, so pacd throws instead of returning null.
    EXPECT_THROW(app.pacd(), TDScriptError);
    EXPECT_EQ(app.Selection().cnte(), 0);

    app.AddDocument(TwoStories());
    app.AddDocument(TDStoryDocument::FromTexts({QStringLiteral("Одна")}, QStringLiteral("/книги/Одна.indd")));
    EXPECT_EQ(app.docs().cnte(), 2);
    // The document added last becomes active, and its pidx is its 1-based place in docs.
    EXPECT_EQ(app.pacd()->pidx(), 2);
    EXPECT_TRUE(app.pacd()->isvd());
    EXPECT_EQ(app.pacd()->fnam(), QStringLiteral("/книги/Одна.indd"));
    // The index here counts from 0, so 0 picks the TwoStories document, which was built without a
    // file name and reports as not saved.
    app.SetActiveDocument(0);
    EXPECT_FALSE(app.pacd()->isvd());
    EXPECT_EQ(app.docs().Item(2)->flos().cnte(), 1);

    // Nothing selected: the first selected object does not exist.
    EXPECT_THROW(app.Selection().Item(1), TDScriptError);
    // In the story at index 1, "Вторая история", this selects 2 characters from offset 3, which
    // gives "ра".
    app.ActiveDocument()->Select(1, 3, 2);
    ASSERT_EQ(app.Selection().cnte(), 1);
    const auto selected = app.Selection().Item(1);
    EXPECT_EQ(selected->pcnt(), QStringLiteral("ра"));
    EXPECT_EQ(selected->strp()->pars().Item(1)->pcnt(), QStringLiteral("Вторая история"));
    // The document has only stories 0 and 1, so index 2 throws.
    EXPECT_THROW(app.ActiveDocument()->Select(2, 0, 0), TDScriptError);
}

TEST(GrepTranslator, HostSyntaxBecomesPcre) {
    const struct {
        const char16_t* grep;
        const char16_t* pcre;
    } table[] = {
        {u"(\\<[\\l\\u]*)[еЕ]([\\l\\u]*)", u"(\\b(?=\\w)[\\p{Ll}\\p{Lu}]*)[еЕ]([\\p{Ll}\\p{Lu}]*)"},
        {u"\\<все\\>", u"\\b(?=\\w)все\\b(?<=\\w)"},
        {u"\\l+\\u", u"\\p{Ll}+\\p{Lu}"},
        {u"а~=б~_в", u"а\\x{2013}б\\x{2014}в"},
        {u"~\"слово~\"", u"[\"\\x{201C}\\x{201D}\\x{201E}\\x{00AB}\\x{00BB}]слово[\"\\x{201C}\\x{201D}\\x{"
                         u"201E}\\x{00AB}\\x{00BB}]"},
        {u"[~S ]", u"[\\x{00A0} ]"},
        {u"a\\nb", u"a(?:\\n|\\x{2028})b"},
        {u"[]\\l]", u"[]\\p{Ll}]"},
        {u"[[:alpha:]]+", u"[[:alpha:]]+"},
        {u"\\Q\\<~=\\E", u"\\Q\\<~=\\E"},
        {u"(?i)все\\s+равно\\d", u"(?i)все\\s+равно\\d"},
        {u"~x", u"~x"},
        {u"\\\\<", u"\\\\<"},
    };
    for (const auto& row : table)
        EXPECT_EQ(GrepToPcre(QString::fromUtf16(row.grep)), QString::fromUtf16(row.pcre))
            << QString::fromUtf16(row.grep).toStdString();
}

TEST(GrepTranslator, WhatTheWordPatternsFind) {
    const struct {
        const char16_t* grep;
        const char16_t* text;
        QStringList found;
    } table[] = {
        {u"(\\<[\\l\\u]*)[еЕ]([\\l\\u]*)",
         u"Еще где-то ГДЕ, где5 и 5где; ещеelse",
         {"Еще", "где", "ГДЕ", "где", "ещеelse"}},
        // Without ё in the pattern a word holding ё is still found when it also holds е.
        {u"(\\<[\\l\\u]*)[еЕ]([\\l\\u]*)", u"её пришёл ЁЛКА", {"её"}},
        {u"(\\<[\\l\\u]*)[еЕёЁ]([\\l\\u]*)", u"её пришёл ЁЛКА", {"её", "пришёл", "ЁЛКА"}},
        {u"\\<все\\>", u"все всех совсем все", {"все", "все"}},
        {u"(?i)\\<ВСЕ\\>", u"все", {"все"}},
        {u"\\<", u"два слова", {}}, // empty matches are no found texts
    };
    TDStoryApplication app;
    // One empty story is reused; each row replaces its whole text and pattern before searching
    // paragraph 1.
    app.AddDocument(TDStoryDocument::FromTexts({QString()}));
    for (const auto& row : table) {
        app.ActiveDocument()->Stories()[0]->ReplaceText(0, app.ActiveDocument()->Stories()[0]->Text().size(),
                                                        QString::fromUtf16(row.text));
        app.FindGrepPreferences().findWhat = QString::fromUtf16(row.grep);
        EXPECT_EQ(Texts(app.pacd()->flos().Item(1)->pars().Item(1)->FGrp(false)), row.found)
            << QString::fromUtf16(row.grep).toStdString() << " in "
            << QString::fromUtf16(row.text).toStdString();
    }
}

TEST(GrepTranslator, ABrokenPatternFailsWithTheEnginesText) {
    TDStoryApplication app;
    app.AddDocument(TDStoryDocument::FromTexts({QStringLiteral("текст")}));
    app.FindGrepPreferences().findWhat = QStringLiteral("([\\l");
    try {
        app.pacd()->flos().Item(1)->pars().Item(1)->FGrp(false);
        FAIL() << "a broken pattern compiled";
    } catch (const TDScriptError& e) {
        // The message must contain the host pattern as written, not its translated form.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("([\\l"))) << e.Message().toStdString();
    }
}
