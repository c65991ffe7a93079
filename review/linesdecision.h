#pragma once

#include "core/runoptions.h"

#include <QStringList>

class TDDictionarySet;

// Decides the words of a text held as lines, without a document or a window (the command line's
// evaluation): analyses the lines, agrees with the suggestions of level options.MinLevel and above, and
// writes the decided letters into the lines. Returns the number of occurrences left undecided.
int DecideLines(QStringList& lines, const TDRunOptions& options, const TDDictionarySet& dicts);
