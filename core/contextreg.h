#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class TDContextRegs;
class TDRegex;

// Remembers the matches of rule patterns over one stretch of text, so that the words of one line
// that share their context do not rescan it for every word. The text is scanned only as far as the
// words asked about need. The rules of one word whose patterns begin with the same literal letters
// look for those letters once per text and are tried only where they stand. Clear it whenever the
// text changes. One cache serves one thread: each thread of an analysis has its own.
class TDRuleMatchCache {
public:
    // sharePrefixSearch false: every rule looks for its literal letters on its own (the same
    // answers, more work; for comparisons).
    explicit TDRuleMatchCache(bool sharePrefixSearch = true) : fSharePrefixSearch(sharePrefixSearch) {}
    void Clear();

private:
    friend class TDContextReg;
    struct Match {
        qsizetype Start;
        qsizetype Length;
    };
    struct Scan {
        std::vector<Match> Matches; // found so far, in order
        qsizetype Resume = 0;       // where the scan goes on; -1 when the text is done
        QString Failure;            // why the scan could not go on (the match limit), empty while it can
    };
    struct Text {
        const QChar* Data = nullptr;
        qsizetype Size = 0;
        QString Sanitized; // the text with unpaired surrogates replaced, when it has any
        QString Folded;    // the text case-folded, made when a pattern with a literal prefix asks
        bool FoldedMade = false;
    };
    // The rules of one word over one text.
    struct Block {
        int TextIndex = 0;
        std::vector<Scan> Scans; // per rule
        // Per distinct prefix: where the folded text holds it, as far as StartsTo (all places before it).
        std::vector<std::vector<qsizetype>> Starts;
        std::vector<qsizetype> StartsTo;
    };
    struct Key {
        const void* Owner; // the rule set, or null for a text
        const QChar* Data;
        qsizetype Size;
        quint64 Generation; // the Clear calls before it: older keys are left over from earlier texts
        bool operator==(const Key& o) const {
            return Owner == o.Owner && Data == o.Data && Size == o.Size && Generation == o.Generation;
        }
    };
    friend size_t qHash(const Key& k, size_t seed) {
        return qHashMulti(seed, k.Owner, k.Data, k.Size, k.Generation);
    }

    // The block of the rules of owner (ruleCount rules, prefixCount distinct prefixes) over subject.
    Block& BlockFor(const void* owner, int ruleCount, int prefixCount, QStringView subject);
    // The text subject as the rules search it (unpaired surrogates replaced).
    QStringView Searched(const Block& block) const;
    // The first match of regex (rule i of the block, whose prefix is prefix number `prefix`, or -1)
    // in the left-to-right sequence of matches without overlap that ends behind offset `after`;
    // null when there is none. A match that would start at `limit` or behind it is of no interest:
    // the scan may rest there and return null, to go on when asked about a later word. Throws TDError
    // when the search fails (the match limit); asking again past that point throws again without
    // searching.
    const Match* FirstEndingAfter(Block& block, int i, int prefix, const TDRegex& regex, qsizetype after,
                                  qsizetype limit);

    bool fSharePrefixSearch = true;
    QHash<Key, int> fIndex; // texts and blocks, by their place in fTexts and fBlocks
    quint64 fGeneration = 0;
    std::vector<Text> fTexts; // the first fTextCount are in use; the rest keep their memory
    std::vector<Block> fBlocks;
    int fTextCount = 0;
    int fBlockCount = 0;
};

// The context rules of one word: patterns with the replace level each gives.
class TDContextReg {
public:
    // owner, when given, hears the warnings of Analyze and AnalyzeIn (TDContextRegs::Warn).
    TDContextReg(int n, const QString& word, const TDContextRegs* owner = nullptr);
    ~TDContextReg();
    TDContextReg(const TDContextReg&) = delete;
    TDContextReg& operator=(const TDContextReg&) = delete;

    // 0-based position in the rule list.
    int N() const { return fN; }
    // The word (its lower-case ё-form), compared exactly.
    const QString& Word() const { return fWord; }
    // The patterns, in file order, and the level each gives.
    const QStringList& WordRegExes() const { return fWordRegExes; }
    const QList<int>& ReplaceLevel() const { return fReplaceLevel; }
    // What each rule means, from the rule file's comment above it (empty when it has none).
    const QStringList& Notes() const { return fNotes; }

    // Appends one rule; file and line (1-based) tell where it was read, for messages; note is the
    // comment that explains it.
    void AddNew(const QString& ARegEx, int AReplaceLevel, const QString& file = QString(), int line = 0,
                const QString& note = QString());
    // Where rule i (0-based) was read: "файл правил «F», строка N", or "правило N для слова «W»" for
    // a rule that was not read from a file.
    QString RuleSource(int i) const;

    // Decides an occurrence: the first rule whose match in ABefore + ATextE + AAfter covers the word
    // narrows the context to its match, sets the level and the rule number, and yields the suggestion
    // (the matched stretch, with the word in its ё-form when the level is positive). ARuleNs gets every
    // rule that covered; for "всё" with ALLRULES the later rules are tried too. Without a covering rule
    // the arguments stay and the result is AWordYo. Throws TDError when a pattern does not compile.
    // A rule whose search fails on this context (the match limit) is skipped for this occurrence with
    // a warning to the owner naming its file and line.
    QString Analyze(const QString& AWordYo, QString& ABefore, QString& AAfter, QString& ATextE,
                    int& AReplaceLevel, int& ARuleN, QList<int>& ARuleNs, bool ALLRULES) const;

    // The same on a text T given whole, with the word at [beforeLen, beforeLen + textELen); the two
    // lengths are narrowed in place. With a cache, matches over T are computed once per rule.
    QString AnalyzeIn(const QString& AWordYo, QStringView T, qsizetype& beforeLen, qsizetype& textELen,
                      int& AReplaceLevel, int& ARuleN, QList<int>& ARuleNs, bool ALLRULES,
                      TDRuleMatchCache* cache = nullptr) const;

    // The compiled pattern of rule i (0-based), compiled on first use (safe on several threads).
    const TDRegex& Regex(int i) const;

private:
    int fN;
    QString fWord;
    QStringList fWordRegExes;
    QList<int> fReplaceLevel;
    struct Source {
        QString File;
        int Line = 0;
    };
    QList<Source> fSources;
    const TDContextRegs* fOwner = nullptr;
    QStringList fNotes;
    // Rule i's literal prefix is fPrefixes[fPrefixOf[i]], or it has none (-1).
    QStringList fPrefixes;
    QList<int> fPrefixOf;
    // The compiled patterns, made on first use: Regex is read without a lock once it is set.
    struct Compiled {
        std::atomic<const TDRegex*> Regex{nullptr};
        std::unique_ptr<TDRegex> Owner;
    };
    mutable std::deque<Compiled> fCompiled; // grows without moving what it holds
    mutable std::mutex fCompileMutex;
};
