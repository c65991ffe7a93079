#pragma once

#include <QString>
#include <QStringView>

struct pcre2_real_code_16;
struct pcre2_real_match_data_16;
struct pcre2_real_match_context_16;

// A pattern made by the Word find-text translator, compiled for the 16-bit PCRE2 (UTF, dot-all, any
// line break a newline, invalid UTF-16 tolerated) and JIT-compiled where the platform allows.
class TDWordRegex {
public:
    // Compiles pattern; throws TDWordError with Word's message for an invalid find text when it cannot.
    TDWordRegex(const QString& pattern, bool caseSensitive);
    ~TDWordRegex();
    TDWordRegex(const TDWordRegex&) = delete;
    TDWordRegex& operator=(const TDWordRegex&) = delete;

    // The pattern as given and whether letter case counts.
    const QString& Pattern() const { return fPattern; }
    bool CaseSensitive() const { return fCaseSensitive; }

    // The first non-empty match that starts at or after from (0-based); false when there is none.
    // Characters before from still count for look-behind.
    bool Match(QStringView subject, qsizetype from, qsizetype& start, qsizetype& length) const;

private:
    QString fPattern;
    bool fCaseSensitive;
    pcre2_real_code_16* fCode = nullptr;
    pcre2_real_match_data_16* fMatchData = nullptr;
    pcre2_real_match_context_16* fMatchContext = nullptr;
};
