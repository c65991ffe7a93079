#pragma once

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/dictionaryset.h"
#include "core/words2replace.h"
#include "hosts/word/wordvarapplication.h"
#include "tests/hosts/word/recordingword.h"

#include <gtest/gtest.h>

#include <ostream>

// The options of a Word run in these tests: words already written with «ё» are searched too.
inline TDRunOptions WordRunOptions() {
    TDRunOptions options;
    options.SearchWordsWithYo = true;
    return options;
}

// One progress event of a run.
struct ProgressEvent {
    int Added, Page, Line, Column;
    TDSearchKind Kind;
};

// A simulated Word with one document, the adapter connected to it, small dictionaries and the three
// containers of a review.
class WordFixture : public ::testing::Test {
protected:
    WordFixture()
        : word(std::make_shared<RecordingWord>()),
          app([this]() -> std::shared_ptr<TDWordOperations> { return word; }) {
        for (const char16_t* w :
             {u"ещё", u"пришёл", u"зелёный", u"перенёс", u"зашёл", u"ежевёлка", u"ёлка", u"ёлки", u"ушёл"})
            dicts.Dictionary.Add(QString::fromUtf16(w));
        dicts.Duals.AddLine(QStringLiteral("всё\t0"));
        dicts.Duals.AddLine(QString::fromUtf16(u"нёбо\t-1"));
        dicts.Morphology.AddLine(QString::fromUtf16(u"ёлка\tёлк"));
        dicts.Morphology.AddLine(QString::fromUtf16(u"ёлки\tёлк"));
        dicts.ContextRegs.AddLine(QString::fromUtf16(u"всё\tвсе\\s+равно\t2"));
        dicts.ContextRegs.AddLine(QString::fromUtf16(u"всё\tвсе\\s+мы\t-999"));
        app.SetDictionaries(&dicts);
        app.SetOnFindWordE(
            [this](QObject*, int added, int, int page, int line, int column, TDSearchKind kind) {
                events.append({added, page, line, column, kind});
            });
    }

    // Makes a document of plain text the only one open in the simulated Word and connects the adapter.
    TDWordSimDocument& Open(const QString& text, const TDWordSimLayout& layout = {}) {
        while (word->Count() > 0)
            word->Close(0);
        word->Finds.clear();
        word->Homes = 0;
        TDWordSimDocument& doc = word->AddDocument(
            TDWordSimDocument::FromPlainText(QStringLiteral("/tmp/документ.docx"), text, false, layout));
        app.Connect();
        return doc;
    }
    TDWordSimDocument& Doc() { return *word->ActiveDocument(); }

    // Analyses the active document into the containers.
    void Run(const TDRunOptions& options = WordRunOptions()) {
        app.FindAllWordsA(options, words, &groups, entries);
    }
    void Clear() {
        entries.Clear();
        groups.Clear();
        words.Clear();
        events.clear();
    }
    // The occurrences whose word (as the document holds it, letter case ignored) is text, in the
    // order of the list.
    QList<const TDContextEntry*> Of(const QString& text) const {
        QList<const TDContextEntry*> out;
        for (const TDContextEntry* e : entries) {
            const QString& inDoc = e->IsYoInDoc() ? e->TextYoPure() : e->TextEPure();
            if (inDoc.compare(text, Qt::CaseInsensitive) == 0)
                out << e;
        }
        return out;
    }

    TDDictionarySet dicts;
    std::shared_ptr<RecordingWord> word;
    TDWordVarApplication app;
    TDWords2Replace words;
    TDWords2Replace groups;
    TDContextEntries entries;
    QList<ProgressEvent> events;
};

// Strings print as text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline QString S(const char16_t* s) {
    return QString::fromUtf16(s);
}
