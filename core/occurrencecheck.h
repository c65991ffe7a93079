#pragma once

#include <QStringView>

class TDContextEntry;

// How many characters of an occurrence's context, on each side of its word, must still stand in the
// document around it before its letters are written there.
constexpr qsizetype kCheckedContext = 64;

// Whether text (a line, a paragraph) holds the occurrence with its word starting at wordStart (0-based):
// the word as it was found, with "е" (toYo) or "ё" (!toYo) at every place where TextYoPure has "ё", and
// on each side of it the occurrence's context (Before, TextE, After) as far as kCheckedContext
// characters. Elsewhere "ё" and "е" count alike (a neighbour may have been replaced since), and a "?"
// of the occurrence's text stands for any one character (a replacement list writes "?" for what
// windows-1251 cannot hold). So a list read over another document, or a document changed since the
// analysis, is written only where the decided word still stands in its own context.
bool HoldsOccurrenceAt(QStringView text, qsizetype wordStart, const TDContextEntry& entry, bool toYo);
