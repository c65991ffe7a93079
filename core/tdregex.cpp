#include "core/tdregex.h"

#include "core/error.h"

#include <QStringList>

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace {

constexpr uint32_t kCompileOptions = PCRE2_UTF | PCRE2_CASELESS | PCRE2_MULTILINE | PCRE2_DOTALL;

QString ErrorText(int code) {
    PCRE2_UCHAR16 buffer[256];
    const int n = pcre2_get_error_message(code, buffer, 256);
    return n > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n) : QString::number(code);
}

pcre2_code_16* Compile(const QString& pattern, int* errorCode, PCRE2_SIZE* errorOffset, uint32_t extra = 0) {
    pcre2_compile_context_16* context = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(context, PCRE2_NEWLINE_ANY);
    pcre2_code_16* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR16>(pattern.utf16()), PCRE2_SIZE(pattern.size()),
                      kCompileOptions | extra, errorCode, errorOffset, context);
    pcre2_compile_context_free(context);
    return code;
}

// The memory the searches of one thread work in: one match data for every pattern (a search reads its
// result before anything else is searched on the thread) and one JIT stack. Patterns are shared by
// threads; this memory is not.
class ThreadScratch {
public:
    ThreadScratch() = default;
    ThreadScratch(const ThreadScratch&) = delete;
    ThreadScratch& operator=(const ThreadScratch&) = delete;
    ~ThreadScratch() {
        pcre2_match_data_free(fData);
        pcre2_jit_stack_free(fStack);
    }
    // Match data with room for at least `pairs` offset pairs.
    pcre2_match_data_16* Data(uint32_t pairs) {
        if (!fData || fPairs < pairs) {
            pcre2_match_data_free(fData);
            fPairs = qMax(pairs, uint32_t(16));
            fData = pcre2_match_data_create(fPairs, nullptr);
        }
        return fData;
    }
    pcre2_jit_stack_16* Stack() {
        if (!fStack)
            fStack = pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr);
        return fStack;
    }

private:
    pcre2_match_data_16* fData = nullptr;
    uint32_t fPairs = 0;
    pcre2_jit_stack_16* fStack = nullptr;
};

thread_local ThreadScratch tScratch;

pcre2_jit_stack_16* JitStackOfThisThread(void*) {
    return tScratch.Stack();
}

// The settings of every search: the match limit, and the JIT stack of the searching thread.
pcre2_match_context_16* SharedMatchContext() {
    static pcre2_match_context_16* const context = [] {
        pcre2_match_context_16* c = pcre2_match_context_create(nullptr);
        pcre2_set_match_limit(c, TDRegex::kMatchLimit);
        pcre2_jit_stack_assign(c, JitStackOfThisThread, nullptr);
        return c;
    }();
    return context;
}

// JIT-compiles code; true when it has machine code then (not so where the platform has no JIT, or for
// a pattern that asks for none with (*NO_JIT)).
bool HasMachineCode(pcre2_code_16* code) {
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    size_t size = 0;
    return pcre2_pattern_info(code, PCRE2_INFO_JITSIZE, &size) == 0 && size > 0;
}

bool IsUtfError(int rc) {
    return rc <= PCRE2_ERROR_UTF16_ERR1 && rc >= PCRE2_ERROR_UTF16_ERR3;
}

} // namespace

TDRegex::TDRegex(const QString& pattern) : fPattern(pattern) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    fCode = Compile(pattern, &errorCode, &errorOffset);
    if (!fCode) {
        throw TDError(QStringLiteral("Ошибка в регулярном выражении «%1» (позиция %2): %3")
                          .arg(pattern)
                          .arg(qulonglong(errorOffset) + 1)
                          .arg(ErrorText(errorCode)));
    }
    fCodeJit = HasMachineCode(fCode);
    uint32_t groups = 0;
    if (pcre2_pattern_info(fCode, PCRE2_INFO_CAPTURECOUNT, &groups) == 0)
        fPairs = groups + 1;
    // Everything a search needs is built here, so that searches only read the object.
    fPrefix = LiteralPrefix(pattern);
    if (!fPrefix.isEmpty()) {
        fAnchored = Compile(pattern, &errorCode, &errorOffset, PCRE2_ANCHORED);
        if (fAnchored)
            fAnchoredJit = HasMachineCode(fAnchored);
        else
            fPrefix.clear(); // no shortcut then: every search is a plain one
    }
}

TDRegex::~TDRegex() {
    pcre2_code_free(fAnchored);
    pcre2_code_free(fCode);
}

bool TDRegex::CanMatchEmpty(const QString& pattern) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code_16* code = Compile(pattern, &errorCode, &errorOffset);
    if (!code)
        return false;
    uint32_t minLength = 0;
    const bool known = pcre2_pattern_info(code, PCRE2_INFO_MINLENGTH, &minLength) == 0;
    pcre2_code_free(code);
    return known && minLength == 0;
}

QString TDRegex::CompileError(const QString& pattern) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code_16* code = Compile(pattern, &errorCode, &errorOffset);
    if (code) {
        pcre2_code_free(code);
        return QString();
    }
    return ErrorText(errorCode);
}

int TDRegex::Search(const pcre2_code_16* code, QStringView subject, qsizetype offset, bool checkUtf) const {
    const auto* text = reinterpret_cast<PCRE2_SPTR16>(subject.utf16());
    // Valid text searched with machine code goes to it directly, past the checks of pcre2_match (which
    // cost more than a failing attempt at one place does).
    const bool jit = code == fCode ? fCodeJit : code == fAnchored && fAnchoredJit;
    if (jit && !checkUtf && text && offset >= 0 && offset <= subject.size())
        return pcre2_jit_match(code, text, PCRE2_SIZE(subject.size()), PCRE2_SIZE(offset), 0,
                               tScratch.Data(fPairs), SharedMatchContext());
    return pcre2_match(code, text, PCRE2_SIZE(subject.size()), PCRE2_SIZE(offset),
                       checkUtf ? 0 : PCRE2_NO_UTF_CHECK, tScratch.Data(fPairs), SharedMatchContext());
}

void TDRegex::ThrowSearchError(int rc) const {
    throw TDError(QStringLiteral("Ошибка при поиске по выражению «%1»: %2").arg(fPattern, ErrorText(rc)));
}

namespace {

// The match the last search of this thread found: [start, end), end never before start.
void LastMatch(qsizetype& start, qsizetype& end) {
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(tScratch.Data(1));
    start = qsizetype(ov[0]);
    end = qMax(start, qsizetype(ov[1]));
}

} // namespace

bool TDRegex::FindFrom(QStringView subject, qsizetype offset, qsizetype& start, qsizetype& length) const {
    if (subject.isEmpty()) {
        static const char16_t empty[1] = {0};
        subject = QStringView(empty, qsizetype(0));
    }
    return Found(fCode, subject, offset, start, length);
}

bool TDRegex::MatchAt(QStringView subject, qsizetype at, qsizetype& start, qsizetype& length) const {
    return Found(fAnchored ? fAnchored : fCode, subject, at, start, length);
}

bool TDRegex::Found(const pcre2_real_code_16* code, QStringView subject, qsizetype offset, qsizetype& start,
                    qsizetype& length) const {
    const int rc = Search(code, subject, offset, false);
    if (rc == PCRE2_ERROR_NOMATCH)
        return false;
    if (rc < 0)
        ThrowSearchError(rc);
    qsizetype end = 0;
    LastMatch(start, end);
    length = end - start;
    return true;
}

qsizetype TDRegex::ResumeAfter(QStringView subject, qsizetype start, qsizetype end) {
    if (end > start)
        return end;
    if (end >= subject.size())
        return -1;
    qsizetype next = end + 1;
    if (next < subject.size() && subject[next - 1].isHighSurrogate() && subject[next].isLowSurrogate())
        ++next;
    return next;
}

QString TDRegex::Sanitized(QStringView text) {
    // Most texts hold no surrogate at all, which a plain pass over them tells.
    const char16_t* p = text.utf16();
    qsizetype first = 0;
    while (first < text.size() && !QChar::isSurrogate(p[first]))
        ++first;
    QString out;
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            if (out.isNull())
                out = text.toString();
            out[i] = QChar(QChar::ReplacementCharacter);
        }
    }
    return out;
}

void TDRegex::ForEachMatch(QStringView subject,
                           const std::function<bool(qsizetype, qsizetype)>& onMatch) const {
    if (subject.isEmpty()) {
        // An empty subject can still hold an empty match.
        static const char16_t empty[1] = {0};
        subject = QStringView(empty, qsizetype(0));
    }
    QString sanitized;
    // The subject is validated once, on the first call; later calls skip the check, which would
    // otherwise rescan the rest of the subject on every match.
    int rc = Search(fCode, subject, 0, true);
    if (IsUtfError(rc)) {
        sanitized = Sanitized(subject);
        subject = sanitized;
        rc = Search(fCode, subject, 0, false);
    }
    Loop(subject, rc, onMatch);
}

qsizetype TDRegex::ScanFrom(QStringView subject, qsizetype offset,
                            const std::function<bool(qsizetype, qsizetype)>& onMatch) const {
    if (subject.isEmpty()) {
        static const char16_t empty[1] = {0};
        subject = QStringView(empty, qsizetype(0));
    }
    if (offset > subject.size())
        return -1;
    return Loop(subject, Search(fCode, subject, offset, false), onMatch);
}

qsizetype TDRegex::Loop(QStringView subject, int rc,
                        const std::function<bool(qsizetype, qsizetype)>& onMatch) const {
    for (;;) {
        if (rc == PCRE2_ERROR_NOMATCH)
            return -1;
        if (rc < 0)
            ThrowSearchError(rc);
        // The result is read before onMatch, which may search on this thread too.
        qsizetype start = 0;
        qsizetype end = 0;
        LastMatch(start, end);
        const qsizetype next = ResumeAfter(subject, start, end);
        if (!onMatch(start, end - start))
            return next;
        if (next < 0 || next > subject.size())
            return -1;
        rc = Search(fCode, subject, next, false);
    }
}

namespace {

bool IsPrefixLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451;
}

// Walks a pattern from `from`, skipping escapes and character classes, and calls visit(i, c, depth)
// for every other character with the group depth before it; stops when visit returns true and
// gives that index, or -1 at the end. An escape is visited as '\\' followed by its letter.
qsizetype WalkPattern(const QString& p, qsizetype from,
                      const std::function<bool(qsizetype, QChar, int)>& visit) {
    int depth = 0;
    bool inClass = false;
    for (qsizetype i = from; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == QLatin1Char('\\')) {
            if (!inClass && i + 1 < p.size() && visit(i, p[i + 1], -1))
                return i;
            ++i;
        } else if (inClass) {
            if (c == QLatin1Char(']'))
                inClass = false;
        } else if (c == QLatin1Char('[')) {
            inClass = true;
            if (i + 1 < p.size() && p[i + 1] == QLatin1Char(']'))
                ++i;
        } else {
            if (c == QLatin1Char(')'))
                --depth;
            if (visit(i, c, depth))
                return i;
            if (c == QLatin1Char('('))
                ++depth;
        }
    }
    return -1;
}

// The end of the group that opens at pattern[open] ('('), or -1.
qsizetype GroupEnd(const QString& p, qsizetype open) {
    return WalkPattern(p, open,
                       [](qsizetype, QChar c, int depth) { return c == QLatin1Char(')') && depth == 0; });
}

// True when the pattern has an alternative at its top level, or \\K anywhere.
bool HasTopLevelAlternativeOrReset(const QString& p) {
    return WalkPattern(p, 0, [](qsizetype, QChar c, int depth) {
               return (depth == -1 && c == QLatin1Char('K')) || (depth == 0 && c == QLatin1Char('|'));
           }) >= 0;
}

} // namespace

namespace {

// The start-of-pattern settings such as (*UCP), (*UTF) or (*LIMIT_MATCH=1000): upper-case letters,
// digits, "_" and "=", no argument after a colon. Verbs that steer the matching ((*ACCEPT), (*SKIP),
// (*atomic:…), (*pla:…) …) are none of them.
bool IsStartSetting(QStringView name) {
    static const QStringList verbs = {
        QStringLiteral("ACCEPT"), QStringLiteral("FAIL"), QStringLiteral("F"),    QStringLiteral("COMMIT"),
        QStringLiteral("PRUNE"),  QStringLiteral("SKIP"), QStringLiteral("THEN"), QStringLiteral("MARK")};
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '='))
            return false;
    }
    return !verbs.contains(name.toString());
}

} // namespace

QString TDRegex::LiteralPrefix(const QString& p) {
    if (HasTopLevelAlternativeOrReset(p))
        return QString();
    qsizetype i = 0;
    // Settings at the very start of the pattern ((*UCP)) and look-behind assertions consume nothing.
    // Any other verb may end or move a match where no prefix can be known: then there is none.
    bool atStart = true;
    for (;;) {
        if (p.mid(i, 2) == QLatin1String("(*")) {
            const qsizetype end = p.indexOf(QLatin1Char(')'), i);
            if (!atStart || end < 0 || !IsStartSetting(QStringView(p).mid(i + 2, end - i - 2)))
                return QString();
            i = end + 1;
            continue;
        }
        if (p.mid(i, 4) == QLatin1String("(?<!") || p.mid(i, 4) == QLatin1String("(?<=")) {
            const qsizetype end = GroupEnd(p, i);
            if (end < 0)
                return QString();
            i = end + 1;
            atStart = false;
            continue;
        }
        break;
    }
    QString prefix;
    for (; i < p.size() && IsPrefixLetter(p[i]); ++i) {
        const QChar next = i + 1 < p.size() ? p[i + 1] : QChar();
        if (next == QLatin1Char('?') || next == QLatin1Char('*') || next == QLatin1Char('{') ||
            next == QLatin1Char('+'))
            break;
        prefix += p[i].toCaseFolded();
    }
    return prefix.size() >= 2 ? prefix : QString();
}

QString TDRegex::CaseFolded(QStringView text) {
    QString out;
    CaseFold(text, out);
    return out;
}

namespace {

// QChar::toCaseFolded, with Latin and Cyrillic letters (most of the text) folded without the tables.
inline char16_t Folded(char16_t u) {
    if (u < 0x80)
        return u >= 'A' && u <= 'Z' ? char16_t(u + 0x20) : u;
    if (u >= 0x0410 && u <= 0x042F)
        return char16_t(u + 0x20);
    if (u >= 0x0430 && u <= 0x045F)
        return u;
    if (u >= 0x0400 && u <= 0x040F)
        return char16_t(u + 0x50);
    return QChar(u).toCaseFolded().unicode();
}

} // namespace

void TDRegex::CaseFold(QStringView text, QString& out) {
    out.resize(text.size());
    QChar* to = out.data();
    for (const QChar c : text)
        *to++ = QChar(Folded(c.unicode()));
}

void TDRegex::FindFolded(QStringView text, QStringView letters, qsizetype from, qsizetype to,
                         std::vector<qsizetype>& at) {
    if (letters.isEmpty())
        return;
    const char16_t* t = text.utf16();
    const char16_t* l = letters.utf16();
    // Among ASCII and the basic Cyrillic letters, which fold among themselves, only the first letter
    // and its capital fold to the first letter; other characters ask the Unicode tables.
    const char16_t first = l[0];
    char16_t capital = first;
    if (first >= 'a' && first <= 'z')
        capital = char16_t(first - 0x20);
    else if (first >= 0x0430 && first <= 0x044F)
        capital = char16_t(first - 0x20);
    else if (first >= 0x0450 && first <= 0x045F)
        capital = char16_t(first - 0x50);
    const qsizetype end = qMin(to, text.size() - letters.size() + 1);
    for (qsizetype i = qMax(from, qsizetype(0)); i < end; ++i) {
        const char16_t u = t[i];
        if (u != first && u != capital) {
            if (u < 0x80 || (u >= 0x0400 && u <= 0x045F) || Folded(u) != first)
                continue;
        }
        qsizetype k = 1;
        while (k < letters.size() && Folded(t[i + k]) == l[k])
            ++k;
        if (k == letters.size())
            at.push_back(i);
    }
}

qsizetype TDRegex::ScanFromFolded(QStringView subject, QStringView folded, qsizetype offset,
                                  const std::function<bool(qsizetype, qsizetype)>& onMatch) const {
    if (fPrefix.isEmpty())
        return ScanFrom(subject, offset, onMatch);
    // Every match begins with the literal prefix, so a match can only start where the folded text
    // holds it; an anchored attempt there finds what an unanchored search would find first.
    while (offset >= 0 && offset <= subject.size()) {
        const qsizetype at = folded.indexOf(QStringView(fPrefix), offset);
        if (at < 0)
            return -1;
        qsizetype start = 0;
        qsizetype length = 0;
        if (!MatchAt(subject, at, start, length)) {
            offset = at + 1;
            continue;
        }
        const qsizetype next = start + length + (length > 0 ? 0 : 1);
        if (!onMatch(start, length))
            return next <= subject.size() ? next : -1;
        offset = next;
    }
    return -1;
}
