#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/word2replace.h"
#include "core/words2replace.h"
#include "hosts/idml/storyfile.h"
#include "hosts/idml/storyfilehost.h"
#include "plaintext/plaintextanalyser.h"
#include "tests/hosts/hosttesting.h"
#include "tests/hosts/idml/icmltesting.h"

#include <QMap>

#include <gtest/gtest.h>

// The same text analysed in file mode (the plain-text analyser over its lines) and as an InCopy
// document gives the same occurrences with the same word forms, levels and decisions. The two differ
// by design in two points that this text avoids: a host run starts an ambiguous word at level 0 where
// file mode takes its dictionary default, and looks its rules up with the word as found, so that a
// capitalised word finds none (see the adapter tests).

namespace {

// One occurrence as both analysers must agree on it, keyed by paragraph and 1-based position.
struct Finding {
    QString Form, FormYo, TextE, TextYo, TextEPure, TextYoPure, Before, After;
    bool Unique = false, YoInDoc = false;
    int Level = 0, RegExN = 0, RuleN = 0;
    TDCheckState State = cbGrayed;
    bool operator==(const Finding&) const = default;
};

Finding FindingOf(const TDContextEntry& e) {
    const TDWord2Replace* w = e.Entries()->Word2Replace();
    return {w->WordE(),       w->WordYo(), e.TextE(), e.TextYo(),      e.TextEPure(),
            e.TextYoPure(),   e.Before(),  e.After(), w->Uniqueness(), e.IsYoInDoc(),
            e.ReplaceLevel(), e.RegExN(),  e.RuleN(), e.CheckedState()};
}

std::string Show(const Finding& f) {
    return QStringLiteral("%1/%2 [%3|%4|%5] %6→%7 level %8 rule %9/%10 state %11")
        .arg(f.Form, f.FormYo, f.Before, f.TextE, f.After, f.TextEPure, f.TextYoPure)
        .arg(f.Level)
        .arg(f.RegExN)
        .arg(f.RuleN)
        .arg(int(f.State))
        .toStdString();
}

} // namespace

TEST(SameText, FileModeAndAnIcmlDocumentAgree) {
    QTemporaryDir dir;
    QString why;
    const QString path = PandocIcml(dir.path(), QStringLiteral("Текст"), icml::Markdown(), why);
    if (path.isEmpty())
        GTEST_SKIP() << why.toStdString();
    TDDictionarySet dicts;
    FillTestDictionaries(dicts);

    // File mode: the paragraphs as lines.
    const QStringList lines = icml::Paragraphs();
    TDWords2Replace fileWords, fileGroups;
    TDContextEntries fileEntries;
    FindAllWordsInText(lines, fileWords, fileGroups, fileEntries, true, 3, false, dicts);

    // InCopy: the ICML file pandoc made of the Markdown.
    TDStoryFileHost host(dicts);
    host.Open(path);
    TDWords2Replace hostWords, hostGroups;
    TDContextEntries hostEntries;
    host.Analyse(hostWords, hostGroups, hostEntries, true, 3, false);
    const TDStoryModel& story = *host.File()->Stories()[0];
    ASSERT_EQ(story.ParagraphCount(), lines.size());

    QMap<QPair<int, int>, Finding> inFile, inHost;
    for (const TDContextEntry* e : fileEntries)
        inFile.insert({e->Line(), e->ChID()}, FindingOf(*e));
    for (const TDContextEntry* e : hostEntries) {
        const int paragraph = e->IDID() - 1;
        inHost.insert({paragraph, e->ChID() - int(story.ParagraphStart(paragraph))}, FindingOf(*e));
    }
    EXPECT_EQ(inFile.size(), 9);
    ASSERT_EQ(inHost.keys(), inFile.keys());
    for (auto it = inFile.cbegin(); it != inFile.cend(); ++it)
        EXPECT_EQ(inHost.value(it.key()), it.value())
            << "file: " << Show(it.value()) << "\nhost: " << Show(inHost.value(it.key()));

    // The word forms: the same forms with the same number of occurrences.
    QMap<QString, int> fileForms, hostForms;
    for (const TDWord2Replace* w : fileWords)
        fileForms.insert(w->WordE(), w->ContextEntries().Count());
    for (const TDWord2Replace* w : hostWords)
        hostForms.insert(w->WordE(), w->ContextEntries().Count());
    EXPECT_EQ(hostForms, fileForms);
}

namespace {

QString Escaped(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

// An ICML file of one story with the paragraphs; every fifth word is split in its middle over two
// character style ranges, as a style change inside a word leaves it.
QByteArray IcmlOf(const QStringList& paragraphs) {
    QString story;
    int word = 0;
    for (int p = 0; p < paragraphs.size(); ++p) {
        if (p > 0)
            story += QStringLiteral("<Br />\n");
        story += QStringLiteral("<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">\n");
        const QStringList parts = paragraphs[p].split(QLatin1Char(' '));
        QString run;
        for (int i = 0; i < parts.size(); ++i) {
            const QString piece = (i > 0 ? QStringLiteral(" ") : QString()) + parts[i];
            if (++word % 5 == 0 && parts[i].size() > 3) {
                const qsizetype cut = piece.size() / 2;
                story += QStringLiteral("<CharacterStyleRange><Content>%1</Content></CharacterStyleRange>\n"
                                        "<CharacterStyleRange FontStyle=\"Italic\"><Content>%2</Content>"
                                        "</CharacterStyleRange>\n")
                             .arg(Escaped(run + piece.left(cut)), Escaped(piece.mid(cut)));
                run.clear();
            } else {
                run += piece;
            }
        }
        if (!run.isEmpty())
            story += QStringLiteral("<CharacterStyleRange><Content>%1</Content></CharacterStyleRange>\n")
                         .arg(Escaped(run));
        story += QStringLiteral("</ParagraphStyleRange>\n");
    }
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                           "<?aid SnippetType=\"InCopyInterchange\"?>\n<Document DOMVersion=\"8.0\">\n"
                           "<Story Self=\"s\">\n") +
            story + QStringLiteral("</Story>\n</Document>\n"))
        .toUtf8();
}

} // namespace

TEST(SameText, ANovelsChapterFindsTheSameWordsWithTheProgramsDictionaries) {
    QFile corpus(QStringLiteral(TARV_SOURCE_DIR "/../shared/corpus/novel.e.txt"));
    if (!corpus.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the corpus is not beside the project (../shared/corpus/novel.e.txt)";
    QStringList lines;
    while (!corpus.atEnd() && lines.size() < 300) {
        const QString line = QString::fromUtf8(corpus.readLine()).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    TDDictionarySet dicts;
    dicts.LoadDictionaries(QStringLiteral(TARV_SOURCE_DIR "/data/dictionaries"), {}, nullptr);
    ASSERT_GT(dicts.Dictionary.EWords().Count(), 1000);

    TDWords2Replace fileWords, fileGroups;
    TDContextEntries fileEntries;
    FindAllWordsInText(lines, fileWords, fileGroups, fileEntries, true, 3, false, dicts);

    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Глава.icml"));
    WriteFileBytes(path, IcmlOf(lines));
    TDStoryFileHost host(dicts);
    host.Open(path);
    TDWords2Replace hostWords, hostGroups;
    TDContextEntries hostEntries;
    host.Analyse(hostWords, hostGroups, hostEntries, true, 3, false);
    const TDStoryModel& story = *host.File()->Stories()[0];
    ASSERT_EQ(story.ParagraphCount(), lines.size());

    // The same occurrences, under the same word forms, with the same ё-forms; the unambiguous ones with
    // the same decision. (Levels of ambiguous words differ by design, see above.)
    QMap<QPair<int, int>, const TDContextEntry*> inFile, inHost;
    for (const TDContextEntry* e : fileEntries)
        inFile.insert({e->Line(), e->ChID()}, e);
    for (const TDContextEntry* e : hostEntries)
        inHost.insert({e->IDID() - 1, e->ChID() - int(story.ParagraphStart(e->IDID() - 1))}, e);
    EXPECT_GT(inFile.size(), 500);
    ASSERT_EQ(inHost.keys(), inFile.keys());
    for (auto it = inFile.cbegin(); it != inFile.cend(); ++it) {
        const Finding f = FindingOf(*it.value());
        const Finding h = FindingOf(*inHost.value(it.key()));
        EXPECT_EQ(h.Form, f.Form);
        EXPECT_EQ(h.TextEPure, f.TextEPure);
        EXPECT_EQ(h.TextYoPure, f.TextYoPure);
        EXPECT_EQ(h.Unique, f.Unique);
        if (f.Unique) {
            EXPECT_EQ(h.State, f.State);
            EXPECT_EQ(h.Level, f.Level);
        }
    }
    EXPECT_EQ(hostWords.Count(), fileWords.Count());
}
