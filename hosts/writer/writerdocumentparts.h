#pragma once

// The parts of a Writer document's mirror that its reading and editing (writerdocument.cpp) and its
// layout walk (writerlayout.cpp) share. Only those two files include it.

#include "hosts/word/sim/wordsimdocument.h"
#include "hosts/writer/writerdocument.h"

#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/view/XLineCursor.hpp>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace TDWriterMirror {

inline constexpr QChar kParagraphMark = TDWordSimDocument::kParagraphMark;
inline constexpr QChar kCellMark = TDWordSimDocument::kCellMark;
inline constexpr QChar kLineBreak = TDWordSimDocument::kLineBreak;
// Where a footnote or endnote is anchored Word's story holds this mark, Writer's text the note's label.
inline constexpr QChar kNoteMark = QChar(0x0002);

// A paragraph's text as Writer gives it, in the mirror's form: a manual line break is "^l".
inline QString MirrorForm(QString s) {
    for (QChar& c : s) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = kLineBreak;
        else if (c == kCellMark)
            c = QLatin1Char(' ');
    }
    return s;
}

// Mirror text against Writer's text of the same place (in the mirror's form): the same, a note's mark
// standing for whatever label the note shows.
inline bool SameText(QStringView mirror, QStringView writer) {
    if (mirror.size() != writer.size())
        return false;
    for (qsizetype i = 0; i < mirror.size(); ++i) {
        if (mirror[i] != writer[i] && mirror[i] != kNoteMark)
            return false;
    }
    return true;
}

// The arguments of a call of the office's module.
inline css::uno::Sequence<css::uno::Any> Arguments(std::initializer_list<css::uno::Any> list) {
    css::uno::Sequence<css::uno::Any> s(sal_Int32(list.size()));
    std::copy(list.begin(), list.end(), s.getArray());
    return s;
}

} // namespace TDWriterMirror

struct TDWriterDocument::Block {
    qsizetype Start = 0;                                 // where it starts in the mirror
    qsizetype Length = 0;                                // its characters, without the mark that ends it
    css::uno::Reference<css::uno::XInterface> Paragraph; // its paragraph in Writer; null when out of reach
    css::uno::Reference<css::text::XText> OwnText; // the table cell or note it belongs to, null in the body
    css::uno::Reference<css::text::XTextRange> Range; // the paragraph as a range (asked for on first use)
    css::uno::Reference<css::text::XText> Text; // the text that holds the paragraph (body, cell or note)
    std::vector<int> Steps;                     // cursor steps to each offset where they differ from it
};

// Writer's view cursor and its page and line sides, asked for once while the text stays as read: every
// call goes to the office, and a walk makes thousands of them.
struct TDWriterDocument::LineWalker {
    css::uno::Reference<css::text::XTextViewCursor> View;
    css::uno::Reference<css::text::XPageCursor> Pages;
    css::uno::Reference<css::view::XLineCursor> Lines;
    // The block at whose end the view cursor stands (its text as read); -1 when none.
    qsizetype AtEndOf = -1;
};
