/*
 * Makes the whole decision over plain lines in one call. It analyses into fresh containers, agrees
 * with the suggestions and optionally lists the occurrences. Finally it writes the decided letters
 * back into the lines.
 */
#include "review/linesdecision.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/words2replace.h"
#include "plaintext/linereplacer.h"
#include "plaintext/plaintextanalyser.h"

int DecideLines(QStringList& lines, const TDRunOptions& options, const TDDictionarySet& dicts,
                QList<TDLineOccurrence>* occurrences) {
    TDWords2Replace words;
    TDWords2Replace groups;
    TDContextEntries entries;
    FindAllWordsInText(lines, words, groups, entries, options, dicts);
    AgreeWithSuggestions(entries, options.MinLevel);
    int undecided = 0;
    for (const TDContextEntry* e : entries) {
        // Occurrences still grayed after the agreement are the undecided ones counted in the
        // result.
        if (e->CheckedState() == cbGrayed)
            ++undecided;
        if (occurrences)
            occurrences->append({e->Line(), qsizetype(e->ChID()) - 1, e->TextE().size(), e->ReplaceLevel(),
                                 e->RuleN(), e->Agreement(), e->TextEPure()});
    }
    TDLineReplacer replacer;
    replacer.Replace(lines, entries);
    return undecided;
}
