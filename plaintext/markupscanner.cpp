/*
 * The constructor scans every line once and stores in fStarts the State at each line's start;
 * MarkupOf rescans one line from its stored State, so a tag, comment, instruction or raw content
 * that spans several lines is still found in later lines. Scan is a state machine over Text, Tag,
 * Comment, Instruction, CData and Raw that advances i, while open and close mark where a markup
 * run begins and ends. A run still open at a line's end is closed there and, in the next line,
 * starts again at 0.
 */
#include "plaintext/markupscanner.h"

namespace {

// The elements whose whole content is markup, by State::RawElement.
constexpr const char* kRawElements[] = {"", "binary", "script", "style"};

bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u':' || c == u'-' || c == u'.';
}

// The raw element (State::RawElement) that an element name names: its local name, letter case
// ignored; 0 for any other.
std::uint8_t RawElementOf(QStringView name) {
    // Only the local name counts: "xhtml:script" gives 2, while "scripts" matches nothing and
    // gives 0.
    const qsizetype colon = name.lastIndexOf(u':');
    if (colon >= 0)
        name = name.sliced(colon + 1);
    for (std::uint8_t k = 1; k < std::size(kRawElements); ++k) {
        if (name.compare(QLatin1String(kRawElements[k]), Qt::CaseInsensitive) == 0)
            return k;
    }
    return 0;
}

} // namespace

// Only a reference to lines is kept, and MarkupOf reads it, so the list must outlive the scanner.
TDMarkupScanner::TDMarkupScanner(const QStringList& lines) : fLines(lines) {
    fStarts.reserve(std::size_t(lines.size()));
    State state;
    for (const QString& line : lines) {
        // The state is stored before the line is scanned, so fStarts[i] is the state at the start
        // of line i.
        fStarts.push_back(state);
        Scan(line, state, nullptr);
    }
}

std::vector<TDMarkupScanner::Span> TDMarkupScanner::MarkupOf(int i) const {
    std::vector<Span> spans;
    if (i < 0 || std::size_t(i) >= fStarts.size())
        return spans;
    State state = fStarts[std::size_t(i)];
    Scan(fLines[i], state, &spans);
    return spans;
}

void TDMarkupScanner::Scan(QStringView line, State& state, std::vector<Span>* spans) {
    const qsizetype n = line.size();
    // Where the markup run that is open in this line began; -1 while in text.
    qsizetype markStart = state.In == State::Text || state.In == State::CData ? -1 : 0;
    auto open = [&](qsizetype at) {
        if (markStart < 0)
            markStart = at;
    };
    auto close = [&](qsizetype end) {
        if (markStart >= 0 && spans && end > markStart)
            spans->emplace_back(markStart, end - markStart);
        markStart = -1;
    };
    qsizetype i = 0;
    while (i < n) {
        switch (state.In) {
        case State::Text: {
            i = line.indexOf(u'<', i);
            if (i < 0) {
                i = n;
                break;
            }
            const QChar next = i + 1 < n ? line[i + 1] : QChar();
            const QStringView rest = line.sliced(i);
            if (rest.startsWith(u"<!--")) {
                open(i);
                state.In = State::Comment;
                i += 4;
            } else if (rest.startsWith(u"<![CDATA[")) {
                open(i);
                // Only the nine characters "<![CDATA[" are markup; the section's "]]>" is marked
                // as its own run in the CData state.
                close(i + 9);
                state.In = State::CData;
                i += 9;
            } else if (next == u'?') {
                open(i);
                state.In = State::Instruction;
                i += 2;
            } else if (next.isLetter() || next == u'_' || next == u'/' || next == u'!') {
                open(i);
                qsizetype end = i + 1;
                const bool startTag = next != u'/' && next != u'!';
                // For "</" or "<!" the name begins one character later, and such tags set no raw
                // element, so "</script>" never enters the raw state.
                if (!startTag)
                    ++end;
                const qsizetype nameStart = end;
                while (end < n && IsNameChar(line[end]))
                    ++end;
                state.In = State::Tag;
                state.Quote = 0;
                state.RawElement = startTag ? RawElementOf(line.sliced(nameStart, end - nameStart)) : 0;
                i = end;
            } else {
                // A "<" followed by a space, digit or end of line, as in "a < b", stays text.
                ++i; // a "<" of the text
            }
            break;
        }
        case State::Tag: {
            const QChar c = line[i];
            // Inside a quoted value a ">" does not end the tag: "<a title='x>y'>" ends only at its
            // last ">".
            if (state.Quote) {
                if (c == state.Quote)
                    state.Quote = 0;
                ++i;
            } else if (c == u'"' || c == u'\'') {
                state.Quote = c.unicode();
                ++i;
            } else if (c == u'>') {
                const bool selfClosing = i > 0 && line[i - 1] == u'/';
                ++i;
                // The run stays open: the start tag and the raw content form one run up to the end
                // tag, while "<script/>" goes straight back to text.
                if (state.RawElement && !selfClosing) {
                    state.In = State::Raw;
                } else {
                    state.In = State::Text;
                    state.RawElement = 0;
                    close(i);
                }
            } else {
                ++i;
            }
            break;
        }
        case State::Comment:
        case State::Instruction: {
            const bool comment = state.In == State::Comment;
            const qsizetype end = line.indexOf(comment ? u"-->" : u"?>", i);
            // With no end in this line, the rest of it is markup and the state carries into the
            // next line.
            if (end < 0) {
                i = n;
                break;
            }
            i = end + (comment ? 3 : 2);
            state.In = State::Text;
            close(i);
            break;
        }
        case State::CData: {
            const qsizetype end = line.indexOf(u"]]>", i);
            if (end < 0) {
                i = n;
                break;
            }
            open(end);
            i = end + 3;
            close(i);
            state.In = State::Text;
            break;
        }
        case State::Raw: {
            // The content ends at the element's end tag, which the tag state then reads.
            const QLatin1String name(kRawElements[state.RawElement]);
            qsizetype at = line.indexOf(u"</", i);
            // End tags of other elements, such as "</b>" inside a script, are skipped; local names
            // are compared with letter case ignored, so "</SCRIPT>" ends a script.
            while (at >= 0) {
                qsizetype nameStart = at + 2;
                qsizetype nameEnd = nameStart;
                while (nameEnd < n && IsNameChar(line[nameEnd]))
                    ++nameEnd;
                const QStringView found = line.sliced(nameStart, nameEnd - nameStart);
                const qsizetype colon = found.lastIndexOf(u':');
                if ((colon >= 0 ? found.sliced(colon + 1) : found).compare(name, Qt::CaseInsensitive) == 0)
                    break;
                at = line.indexOf(u"</", at + 2);
            }
            if (at < 0) {
                i = n;
                break;
            }
            state.In = State::Tag;
            state.Quote = 0;
            state.RawElement = 0;
            // i stops at the name behind "</", so the Tag state reads the name and ">" and closes
            // the run begun at the start tag or at 0.
            i = at + 2;
            break;
        }
        }
    }
    // An unfinished tag, comment, instruction or raw content is marked up to the line's end.
    if (state.In != State::Text && state.In != State::CData)
        close(n);
}
