#pragma once

#include <QList>
#include <QString>
#include <QStringView>

struct pcre2_real_code_16;
struct pcre2_real_match_data_16;

// A host grep pattern compiled for searching: translated by GrepToPcre, compiled once (JIT where the
// platform allows) and matched directly on UTF-16 text.
class TDGrepPattern {
public:
    // One match: 0-based start and length in the searched text.
    struct Match {
        qsizetype Start;
        qsizetype Length;
    };

    // Compiles a host grep pattern; throws TDScriptError with PCRE2's message when it cannot.
    explicit TDGrepPattern(const QString& grep);
    ~TDGrepPattern();
    TDGrepPattern(const TDGrepPattern&) = delete;
    TDGrepPattern& operator=(const TDGrepPattern&) = delete;

    // The host pattern as given.
    const QString& Grep() const { return fGrep; }

    // Every non-empty match in text, from left to right without overlap. Text with unpaired surrogates
    // is searched as if each were U+FFFD, so offsets stay valid.
    QList<Match> FindAll(QStringView text) const;

private:
    QString fGrep;
    pcre2_real_code_16* fCode = nullptr;
    pcre2_real_match_data_16* fMatchData = nullptr;
};
