#include "core/fileoccurrence.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/strutils.h"
#include "core/word2replace.h"
#include "core/yosearchrec.h"

TDContextEntry* FileOccurrence(const TDClassification& result, bool isYoInWord,
                               const TDOccurrenceFiling& filing, TDWord2Replace& word, TDWord2Replace* group,
                               TDContextEntries& entries) {
    auto* entry = new TDContextEntry;
    entry->SetID(filing.ID);
    entry->SetIDID(filing.IDID);
    entry->SetChID(filing.ChID);
    entry->SetStoryID(filing.StoryID);
    entry->SetPage(filing.Page);
    entry->SetLine(filing.Line);
    entry->SetColumn(filing.Column);
    entry->SetEntries(&word.ContextEntries());
    entry->SetIsYoInDoc(isYoInWord);
    entry->SetTextYo(result.TextYo);
    entry->SetTextE(result.TextE);
    entry->SetBefore(result.Before);
    entry->SetAfter(result.After);
    entry->SetBeforeShort(CleanShort(ShortenBefore(result.Before)));
    entry->SetAfterShort(CleanShort(ShortenAfter(result.After)));
    word.ContextEntries().Add(entry); // owned from here on, whatever follows
    SetInitialCheckState(entry, result.Unique, isYoInWord, result.ReplaceLevel);
    word.SetVisibleCount(word.VisibleCount() + 1);
    if (group) {
        group->ContextEntries().Add(entry);
        group->SetVisibleCount(group->VisibleCount() + 1);
    }
    entries.Add(entry);
    entry->SetTextEPure(result.TextEPure);
    entry->SetTextYoPure(result.TextYoPure);
    entry->SetAgreement(result.Agreement);
    if (result.RulesConsulted) {
        entry->SetRegExN(result.RegExN);
        entry->SetRuleN(result.RuleN);
        if (filing.KeepRuleList)
            entry->SetRuleNs(result.RuleNs);
    }
    return entry;
}
