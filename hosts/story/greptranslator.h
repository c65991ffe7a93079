#pragma once

#include <QString>

// Translates a host grep pattern into a PCRE2 pattern with the same meaning, to be compiled in UTF
// mode with Unicode properties (PCRE2_UTF | PCRE2_UCP), letter case significant. What the host adds
// to Perl syntax is rewritten:
//   \<  \>        start and end of a word
//   \l  \u        a lower-case and an upper-case letter, also inside a class: [\l\u] is any letter
//   \n            a forced line break (U+2028 in the documents, or a line feed)
//   ~_ ~= ~S ...  the host's special characters (dashes, spaces, quotes, markers)
// Everything else (groups, classes, POSIX classes, quantifiers, \d \w \s \b, look-arounds, (?i) and
// other options) is Perl syntax already and passes unchanged; what PCRE2 rejects fails when compiled.
QString GrepToPcre(const QString& grep);
