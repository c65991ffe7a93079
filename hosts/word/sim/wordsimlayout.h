#pragma once

// The fixed page layout of the simulated Word: every paragraph and table cell starts a new line, a
// manual line break ends one, and a line holds at most CharsPerLine characters (broken after exactly
// that many; a paragraph, cell or line-break mark stays on the line it ends). Pages hold LinesPerPage
// lines. Page, line (on its page) and column all count from 1.
struct TDWordSimLayout {
    int CharsPerLine = 60;
    int LinesPerPage = 40;
};
