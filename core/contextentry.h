#pragma once

#include "core/textslice.h"
#include "core/types.h"

#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QSharedData>
#include <QString>

#include <memory>

class TDContextEntries;

// One occurrence of a candidate word in the document.
//
// A document may have a hundred thousand occurrences, so an entry is kept small: the texts that the
// occurrences of one word form mostly have alike (the suggestion, the word as found, the rules) are one
// shared record, the four contexts are ranges of one shared source (the line), and what only some
// documents have (a story, a page and column, contexts from different sources) sits apart.
class TDContextEntry {
public:
    // The texts of an occurrence that other occurrences of its word form may share.
    struct Texts {
        QString TextYo;
        QString TextE;
        QString TextYoPure;
        QString TextEPure;
        QString Agreement;
        int RegExN = kRegExNone;
        int RuleN = kRuleNone;
        QList<int> RuleNs;
        bool operator==(const Texts& other) const;
    };

    TDContextEntry() = default;
    ~TDContextEntry();
    TDContextEntry(const TDContextEntry&) = delete;
    TDContextEntry& operator=(const TDContextEntry&) = delete;

    // Running number within its analysis run, 1 for the first entry.
    int ID() const { return fID; }
    void SetID(int v) { fID = v; }
    // Plain text: 0-based number of the match within its line; hosts: paragraph within the story.
    int IDID() const { return fIDID; }
    void SetIDID(int v) { fIDID = v; }
    // Plain text: 1-based position of the word's first character in its line; hosts: the found text's index.
    int ChID() const { return fChID; }
    void SetChID(int v) { fChID = v; }
    // The host story that holds the word: its index among its document's stories (from 0), whichever
    // stories a run went through; 0 for plain text; -1 when not known (a list written without it).
    int StoryID() const { return fApart ? fApart->StoryID : 0; }
    void SetStoryID(int v);
    // The entries list of the word form the entry belongs to; unset until attached.
    TDContextEntries* Entries() const { return fEntries; }
    void SetEntries(TDContextEntries* v) { fEntries = v; }
    // The word is already written with "ё" in the document.
    bool IsYoInDoc() const { return fIsYoInDoc; }
    void SetIsYoInDoc(bool v) { fIsYoInDoc = v; }
    // The suggestion: the word's ё-form, or the stretch a context rule matched.
    const QString& TextYo() const { return TextsOrEmpty().TextYo; }
    void SetTextYo(const QString& v) { MutableTexts().TextYo = v; }
    // The text as found: the word, or the stretch a context rule matched.
    const QString& TextE() const { return TextsOrEmpty().TextE; }
    void SetTextE(const QString& v) { MutableTexts().TextE = v; }
    // The word's ё-form, aligned letter for letter with the word in the document.
    const QString& TextYoPure() const { return TextsOrEmpty().TextYoPure; }
    void SetTextYoPure(const QString& v) { MutableTexts().TextYoPure = v; }
    // The word as found (with "ё" folded to "е" when the run searched words with "ё").
    const QString& TextEPure() const { return TextsOrEmpty().TextEPure; }
    void SetTextEPure(const QString& v) { MutableTexts().TextEPure = v; }
    // Document text in front of TextE, within its text unit, and its short form.
    QString Before() const { return BeforeSlice().ToString(); }
    TDTextSlice BeforeSlice() const { return Slice(kBefore); }
    void SetBefore(const TDTextSlice& v) { SetSlice(kBefore, v); }
    QString BeforeShort() const { return Slice(kBeforeShort).ToString(); }
    void SetBeforeShort(const TDTextSlice& v) { SetSlice(kBeforeShort, v); }
    // Document text behind TextE, within its text unit, and its short form.
    QString After() const { return AfterSlice().ToString(); }
    TDTextSlice AfterSlice() const { return Slice(kAfter); }
    void SetAfter(const TDTextSlice& v) { SetSlice(kAfter, v); }
    QString AfterShort() const { return Slice(kAfterShort).ToString(); }
    void SetAfterShort(const TDTextSlice& v) { SetSlice(kAfterShort, v); }
    // 0-based position of the consulted rule set in the rule list; -1 when none was consulted.
    int RegExN() const { return TextsOrEmpty().RegExN; }
    void SetRegExN(int v) { MutableTexts().RegExN = v; }
    // 1-based number of the deciding rule within its set; 999 when no rule decided.
    int RuleN() const { return TextsOrEmpty().RuleN; }
    void SetRuleN(int v) { MutableTexts().RuleN = v; }
    // Numbers of all rules of the set that matched.
    const QList<int>& RuleNs() const { return TextsOrEmpty().RuleNs; }
    void SetRuleNs(const QList<int>& v) { MutableTexts().RuleNs = v; }
    // Why the grammar of the neighbouring words decided the occurrence, where no rule did
    // ("согласование: всё — было"); empty otherwise.
    const QString& Agreement() const { return TextsOrEmpty().Agreement; }
    void SetAgreement(const QString& v) { MutableTexts().Agreement = v; }
    // All the texts at once.
    void SetTexts(const Texts& v);
    // True when the entry's texts are v.
    bool HasTexts(const Texts& v) const { return TextsOrEmpty() == v; }
    // Takes over the texts of other, sharing them (other keeps its own).
    void ShareTextsOf(const TDContextEntry& other) { fTexts = other.fTexts; }
    // Position as the analyser reports it. Plain text sets Line to the 0-based line index.
    int Page() const { return fApart ? fApart->Page : 0; }
    void SetPage(int v);
    int Line() const { return fLine; }
    void SetLine(int v) { fLine = v; }
    int Column() const { return fApart ? fApart->Column : 0; }
    void SetColumn(int v);
    // The entry passes the current filter.
    bool Visible() const { return fVisible; }
    void SetVisible(bool v) { fVisible = v; }
    // The replace level: 777 unambiguous, 2 .. -2 from yes to no.
    int ReplaceLevel() const { return fReplaceLevel; }
    void SetReplaceLevel(int v) { fReplaceLevel = v; }
    // The decision. Every assignment, also one that keeps the value, is reported to the owner of the
    // word-form list through its OnChangeCheckState event.
    TDCheckState CheckedState() const { return TDCheckState(fCheckedState); }
    void SetCheckedState(TDCheckState v);

    // Before, then TextYo when the document already has "ё", else TextE, then After.
    QString FullString() const;
    // The filter bits that describe the entry; the entry must be attached.
    int GetFilterValue() const;

private:
    enum SliceKind { kBefore, kBeforeShort, kAfter, kAfterShort, kSliceKinds };
    struct SharedTexts : QSharedData, Texts {
        SharedTexts() = default;
        explicit SharedTexts(const Texts& t) : Texts(t) {}
    };
    // What only some entries need.
    struct Apart {
        int StoryID = 0;
        int Page = 0;
        int Column = 0;
        // The four contexts when they are not ranges of one source (see StoreSlices); else empty.
        std::unique_ptr<TDTextSlice[]> Slices;
    };

    const Texts& TextsOrEmpty() const;
    Texts& MutableTexts();
    TDTextSlice Slice(SliceKind kind) const;
    void SetSlice(SliceKind kind, const TDTextSlice& v);
    // Keeps the four contexts as ranges of one source when they are (the short ones at the end of
    // Before and the start of After), else apart.
    void StoreSlices(const TDTextSlice (&slices)[kSliceKinds]);
    Apart& MutableApart();

    TDContextEntries* fEntries = nullptr;
    QExplicitlySharedDataPointer<SharedTexts> fTexts;
    std::unique_ptr<Apart> fApart;
    // The source of the contexts and their ranges in it: Before, After, and the lengths of the short
    // forms (the end of Before, the start of After).
    QString fSource;
    quint32 fBeforePos = 0;
    quint32 fBeforeLen = 0;
    quint32 fAfterPos = 0;
    quint32 fAfterLen = 0;
    quint32 fBeforeShortLen = 0;
    quint32 fAfterShortLen = 0;
    int fID = 0;
    int fIDID = 0;
    int fChID = 0;
    // Wider than the 16 bits of old: a document may have more than 65,535 lines.
    int fLine = 0;
    int fReplaceLevel = 0;
    quint8 fCheckedState = cbUnchecked;
    bool fIsYoInDoc = false;
    bool fVisible = true;
    bool fInArena = false; // made by its list's NewEntry, released with the list

    friend class TDContextEntries;
};
