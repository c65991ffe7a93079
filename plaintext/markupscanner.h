#pragma once

#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <utility>
#include <vector>

// Tells the markup of an FB2, HTML or XML document held as lines from the text between its tags.
// Markup is a tag with its element name and attribute values (also over several lines), a comment, a
// processing instruction or declaration, the brackets of a CDATA section, and the whole content of an
// FB2 <binary>, an HTML <script> or <style>. A "<" that starts none of these (a letter, "/", "!" or "?"
// behind it) is text. Only the text between tags holds words of the document.
class TDMarkupScanner {
public:
    // Where a scan stands at the start of a line.
    struct State {
        enum Kind : std::uint8_t { Text, Tag, Comment, Instruction, CData, Raw } In = Text;
        char16_t Quote = 0;          // inside a tag: the quote of an open attribute value, or 0
        std::uint8_t RawElement = 0; // inside a tag or a raw content: 0 none, else the raw element
    };
    // A run of markup in a line: [first, first + length).
    using Span = std::pair<qsizetype, qsizetype>;

    // Scans the lines once and keeps the state at the start of each.
    explicit TDMarkupScanner(const QStringList& lines);

    // The markup runs of line i, left to right.
    std::vector<Span> MarkupOf(int i) const;

    // Steps state through one line; appends the line's markup runs to spans when it is given.
    static void Scan(QStringView line, State& state, std::vector<Span>* spans);

private:
    const QStringList& fLines;
    std::vector<State> fStarts;
};
