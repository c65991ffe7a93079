/*
 * Tests how Word's wildcard patterns and plain find texts are turned into PCRE patterns for
 * TDWordRegex. Most cases translate a pattern, build a regex and compare every match found left to
 * right in a sample text with the expected list. Other checks cover the exact translated strings,
 * the rejection of malformed patterns with Word's message, plain search with the whole-word and
 * case options, and how WordLiteralFindText escapes a document's own text.
 */
#include "hosts/word/worderror.h"
#include "hosts/word/wordregex.h"
#include "hosts/word/wordwildcards.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

QString S(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Collects successive non-overlapping matches: each search resumes where the previous match ended.
// For "к?т" on "кот кит кт" it matches 0..3 and then 4..7, and "кт" has no character between its
// letters, so the loop stops.
QStringList AllMatches(const TDWordRegex& re, const QString& subject) {
    QStringList out;
    qsizetype from = 0;
    qsizetype start = 0;
    qsizetype length = 0;
    // The bound allows `from` to equal the size, so a search can still start at the very end of
    // the subject.
    while (from <= subject.size() && re.Match(subject, from, start, length)) {
        out << subject.mid(start, length);
        from = start + length;
    }
    return out;
}

TEST(WordWildcards, WhatAPatternFinds) {
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
        QStringList expected;
    };
    const Case cases[] = {
        // Word starts and ends, letter runs; "[А-я]" holds neither Ё nor ё.
        {u"<[А-я]@[Ее][А-я]@>", u"Все пришли в лес, зелёный лес.", {S(u"лес"), S(u"лес")}},
        {u"<[А-я]@[ЕеЁё][А-я]@>", u"зелёный лес", {S(u"зелёный"), S(u"лес")}},
        {u"[А-я]@", u"ёлка Ёж", {S(u"лка"), S(u"ж")}},
        {u"[ЕеЁё]", u"ЁёЕеэ", {S(u"Ё"), S(u"ё"), S(u"Е"), S(u"е")}},
        {u"<е", u"где ель 5ели", {S(u"е")}},
        {u"е>", u"где ель еще5", {S(u"е")}},
        {u"<[А-я]@[Ее]>", u"где-то все", {S(u"где"), S(u"все")}},
        // The hyphen pass: letters, a hyphen, a manual line break or a paragraph mark, letters.
        {u"<[А-я]@[Ее][А-я]@-[^l^0013][А-я]@>",
         u"пере-\u000bнос пере-\rнос пере-нос пере- нос",
         {S(u"пере-\u000bнос"), S(u"пере-\rнос")}},
        // Any character, the shortest run, counts.
        {u"к?т", u"кот кит кт", {S(u"кот"), S(u"кит")}},
        {u"к*т", u"крот и кот", {S(u"крот"), S(u"кот")}},
        {u"[0-9]{2,3}", u"1 12 1234", {S(u"12"), S(u"123")}},
        {u"[0-9]{2;3}", u"1 12 1234", {S(u"12"), S(u"123")}},
        {u"a{2}", u"aaa", {S(u"aa")}},
        {u"a{2,}", u"a aaaa", {S(u"aaaa")}},
        {u"(ab)@", u"ababx ab", {S(u"abab"), S(u"ab")}},
        {u"[!а-я ]", u"аБв г", {S(u"Б")}},
        // Special characters and escapes.
        {u"^p", u"a\rb", {S(u"\r")}},
        {u"^13", u"a\rb", {S(u"\r")}},
        {u"^0013", u"a\rb", {S(u"\r")}},
        {u"^l", u"a\u000bb", {S(u"\u000b")}},
        {u"^t", u"a\tb", {S(u"\t")}},
        {u"^0184", u"ё", {S(u"ё")}}, // windows-1251
        {u"^u1105", u"ё", {S(u"ё")}},
        {u"^^", u"x^y", {S(u"^")}},
        {u"\\?", u"да? нет", {S(u"?")}},
        {u"\\*\\[\\]\\<\\@", u"*[]<@", {S(u"*[]<@")}},
        {u"[\\]\\-]", u"a]-b", {S(u"]"), S(u"-")}},
        {u"a.b", u"a.b axb", {S(u"a.b")}},
        // Letter case counts.
        {u"е", u"Ее", {S(u"е")}},
    };
    for (const Case& c : cases) {
        const QString pattern = WordWildcardsToPcre(S(c.pattern));
        // Wildcard searches are built with `true` as the case flag, the same slot the plain tests
        // fill with matchCase, so "е" does not find "Е".
        const TDWordRegex re(pattern, true);
        // A failing case prints both the source pattern and its translation.
        EXPECT_EQ(AllMatches(re, S(c.text)), c.expected)
            << QString::fromUtf16(c.pattern).toStdString() << " -> " << pattern.toStdString();
    }
}

TEST(WordWildcards, Translation) {
    // Every character comes out as a \x{hex} code point, so "[А-я]" becomes 0x410–0x44f, which
    // leaves out Ё (0x401) and ё (0x451).
    EXPECT_EQ(WordWildcardsToPcre(S(u"[А-я]")), QStringLiteral("[\\x{410}-\\x{44f}]"));
    EXPECT_EQ(WordWildcardsToPcre(S(u"[ЕеЁё]")), QStringLiteral("[\\x{415}\\x{435}\\x{401}\\x{451}]"));
    // "?" becomes "." and "*" becomes the lazy ".*?", which gives the shortest run; an escaped "@"
    // becomes its code point.
    EXPECT_EQ(WordWildcardsToPcre(S(u"a?b*\\@")), QStringLiteral("a.b.*?\\x{40}"));
    EXPECT_EQ(WordWildcardsToPcre(S(u"[^l^0013]")), QStringLiteral("[\\x{b}\\x{d}]"));
}

TEST(WordWildcards, InvalidPatternsFailWithWordsMessage) {
    for (const char16_t* p :
         {u"",       u"[", u"[]", u"[!]", u"(",    u")",     u"@",  u"<@", u"a{", u"a{x}", u"{2}",
          u"a{3,2}", u"^", u"^z", u"^0",  u"^300", u"[я-а]", u"\\", u"]",  u"a}", u"*@"}) {
        try {
            WordWildcardsToPcre(S(p));
            // Reached only when the pattern was accepted; an exception of any other type escapes
            // the loop and fails the test.
            ADD_FAILURE() << "accepted: " << QString::fromUtf16(p).toStdString();
        } catch (const TDWordError& e) {
            EXPECT_TRUE(e.Message().startsWith(S(kWordBadPatternMessage)));
        }
    }
}

TEST(WordPlainSearch, TextCaseAndWholeWords) {
    struct Case {
        const char16_t* text;
        bool wholeWord;
        bool matchCase;
        const char16_t* subject;
        QStringList expected;
    };
    const Case cases[] = {
        {u"все", false, false, u"всем все Все", {S(u"все"), S(u"все"), S(u"Все")}},
        {u"все", true, false, u"всем все Все", {S(u"все"), S(u"Все")}},
        {u"все", true, true, u"всем все Все", {S(u"все")}},
        {u"ВСЕ", false, false, u"все", {S(u"все")}},
        {u", все", true, false, u"Так, все, всем", {S(u", все")}},
        {u"все^pпришли", false, false, u"все\rпришли", {S(u"все\rпришли")}},
        {u"a.b (c)", false, false, u"a.b (c) axb (c)", {S(u"a.b (c)")}},
        {u"^#^$", false, false, u"1a b2 3в", {S(u"1a"), S(u"3в")}},
        {u"к^?т", false, false, u"кот", {S(u"кот")}},
        {u"ё", false, false, u"е ё Ё", {S(u"ё"), S(u"Ё")}},
    };
    for (const Case& c : cases) {
        // Unlike wildcards, the plain text is escaped literally, but caret codes such as ^p, ^#
        // and ^$ still expand.
        const TDWordRegex re(WordTextToPcre(S(c.text), c.wholeWord), c.matchCase);
        EXPECT_EQ(AllMatches(re, S(c.subject)), c.expected) << QString::fromUtf16(c.text).toStdString();
    }
    // An unknown caret code and an empty text are both rejected.
    EXPECT_THROW(WordTextToPcre(S(u"^x"), false), TDWordError);
    EXPECT_THROW(WordTextToPcre(QString(), false), TDWordError);
}

TEST(WordPlainSearch, LiteralFindText) {
    // Carets are doubled, and \r\n, a lone \r or \n, and U+2029 each become one ^p.
    EXPECT_EQ(WordLiteralFindText(S(u"a^b\r\nc\rd\ne\u2029f")), S(u"a^^b^pc^pd^pe^pf"));
    const QString text = S(u"x^2 — все\r\nпришли");
    // The escaped text is searched for in a subject whose \r\n is a single \r, as the document
    // holds it, and the whole text is found once.
    const TDWordRegex re(WordTextToPcre(WordLiteralFindText(text), false), true);
    EXPECT_EQ(AllMatches(re, S(u"x^2 — все\rпришли")), QStringList{S(u"x^2 — все\rпришли")});
}

} // namespace
