#pragma once

#include <QString>

#include <QStringView>
#include <cstdint>
#include <functional>
#include <vector>

struct pcre2_real_code_16;

// A compiled Perl-compatible pattern, matched directly on UTF-16 text. It is compiled once, in UTF
// mode, caseless, multi-line and dot-all, with any line-break sequence as a newline, and JIT-compiled
// where the platform allows. A compiled pattern is only read by its searches: one object may be
// searched on several threads at once (each thread has its own match memory).
class TDRegex {
public:
    // The most backtracking steps one search may take: a pattern that needs more ("(а+)+$" on a long
    // run of «а») fails with a TDError instead of taking minutes.
    static constexpr uint32_t kMatchLimit = 1000000;

    // Compiles pattern; throws TDError with the engine's message when it cannot.
    explicit TDRegex(const QString& pattern);
    ~TDRegex();
    TDRegex(const TDRegex&) = delete;
    TDRegex& operator=(const TDRegex&) = delete;

    // The pattern as given.
    const QString& Pattern() const { return fPattern; }

    // Calls onMatch(start, length) for every match in subject, from left to right without overlap,
    // with 0-based offsets into subject; stops early when onMatch returns false. Text with unpaired
    // surrogates is matched as if each were U+FFFD, so offsets stay valid.
    void ForEachMatch(QStringView subject, const std::function<bool(qsizetype, qsizetype)>& onMatch) const;

    // Continues a scan of subject (valid UTF-16, see Sanitized) at offset, where an earlier scan stopped.
    // Returns the offset to continue from after onMatch returned false, or -1 when the subject is done.
    qsizetype ScanFrom(QStringView subject, qsizetype offset,
                       const std::function<bool(qsizetype, qsizetype)>& onMatch) const;

    // The same as ScanFrom, given also the case-folded subject (CaseFolded): a pattern whose every
    // match begins with a literal run of letters is tried only where the folded text holds it.
    qsizetype ScanFromFolded(QStringView subject, QStringView folded, qsizetype offset,
                             const std::function<bool(qsizetype, qsizetype)>& onMatch) const;

    // One search of subject (valid UTF-16, see Sanitized) from offset: true with the first match in
    // start and length, false when there is none. Throws TDError when the search gives up.
    bool FindFrom(QStringView subject, qsizetype offset, qsizetype& start, qsizetype& length) const;
    // Where a scan goes on after the match [start, end): its end, or one character further for an empty
    // match (a surrogate pair counts as one); -1 when the subject is done.
    static qsizetype ResumeAfter(QStringView subject, qsizetype start, qsizetype end);
    // For a pattern with a Prefix: the match that starts exactly at offset `at` of subject (valid
    // UTF-16), if there is one. Throws TDError when the search gives up.
    bool MatchAt(QStringView subject, qsizetype at, qsizetype& start, qsizetype& length) const;
    // The literal run of Cyrillic letters (case-folded) that every match of the pattern begins with,
    // or an empty string when the pattern gives none that is sure: only start-of-pattern settings such
    // as (*UCP) and look-behind assertions may stand before it; any other verb ((*ACCEPT),
    // (*atomic:…)) or an alternative at the top level gives none.
    const QString& Prefix() const { return fPrefix; }
    static QString LiteralPrefix(const QString& pattern);
    // Text with every character case-folded, length kept.
    static QString CaseFolded(QStringView text);
    // The same into out, reusing its memory.
    static void CaseFold(QStringView text, QString& out);
    // Every offset in [from, to) at which CaseFolded(text) holds letters (case-folded already),
    // overlapping ones included, in rising order, appended to at.
    static void FindFolded(QStringView text, QStringView letters, qsizetype from, qsizetype to,
                           std::vector<qsizetype>& at);

    // Text with every unpaired surrogate made U+FFFD (same length), or a null string when text has none.
    static QString Sanitized(QStringView text);

    // True when the pattern compiles and may match the empty string (PCRE's lower bound on the
    // length of a match is 0): "", "(?=)", "а*".
    static bool CanMatchEmpty(const QString& pattern);

    // The compile error message of a pattern, or an empty string when it compiles.
    static QString CompileError(const QString& pattern);

private:
    // One search of code from offset: the match's place, false when there is none; throws as Search fails.
    bool Found(const pcre2_real_code_16* code, QStringView subject, qsizetype offset, qsizetype& start,
               qsizetype& length) const;
    int Search(const pcre2_real_code_16* code, QStringView subject, qsizetype offset, bool checkUtf) const;
    qsizetype Loop(QStringView subject, int rc,
                   const std::function<bool(qsizetype, qsizetype)>& onMatch) const;
    [[noreturn]] void ThrowSearchError(int rc) const;

    QString fPattern;
    QString fPrefix;
    pcre2_real_code_16* fCode = nullptr;
    pcre2_real_code_16* fAnchored = nullptr; // the pattern anchored, for the prefix shortcut
    bool fCodeJit = false;                   // fCode has machine code
    bool fAnchoredJit = false;               // fAnchored has machine code
    uint32_t fPairs = 1;                     // offset pairs a match reports (groups + 1)
};
