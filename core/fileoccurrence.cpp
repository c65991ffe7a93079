/*
 * Files one classified occurrence of a word: it creates the occurrence's entry in the word's own
 * list, fills in its position and context, and attaches its texts, sharing them with an earlier
 * occurrence that has the same ones where possible. The entry is then also added to the group's
 * list, when there is one, and to the caller's entries, and the visible counts go up.
 */
#include "core/fileoccurrence.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/filedtexts.h"
#include "core/strutils.h"
#include "core/word2replace.h"
#include "core/yosearchrec.h"

TDContextEntry* FileOccurrence(const TDClassification& result, bool isYoInWord,
                               const TDOccurrenceFiling& filing, TDWord2Replace& word, TDWord2Replace* group,
                               TDContextEntries& entries) {
    TDContextEntries& own = word.ContextEntries();
    TDContextEntry* entry = own.NewEntry(); // owned from here on, whatever follows
    entry->SetID(filing.ID);
    entry->SetIDID(filing.IDID);
    entry->SetChID(filing.ChID);
    entry->SetStoryID(filing.StoryID);
    entry->SetPage(filing.Page);
    entry->SetLine(filing.Line);
    entry->SetColumn(filing.Column);
    entry->SetEntries(&own);
    entry->SetIsYoInDoc(isYoInWord);
    entry->SetBefore(result.Before);
    entry->SetAfter(result.After);
    entry->SetBeforeShort(CleanShort(ShortenBefore(result.Before)));
    entry->SetAfterShort(CleanShort(ShortenAfter(result.After)));
    // The texts, shared with a recent occurrence of the word form that has the same.
    TDContextEntry::Texts texts;
    texts.TextYo = result.TextYo;
    texts.TextE = result.TextE;
    texts.TextYoPure = result.TextYoPure;
    texts.TextEPure = result.TextEPure;
    texts.Agreement = result.Agreement;
    // The rule numbers count toward sameness only when the rules were consulted, and the full rule
    // list only when filing keeps it.
    if (result.RulesConsulted) {
        texts.RegExN = result.RegExN;
        texts.RuleN = result.RuleN;
        if (filing.KeepRuleList)
            texts.RuleNs = result.RuleNs;
    }
    const TDContextEntry* same = nullptr;
    // With a shared TDFiledTexts every occurrence in the run can match; without one, only the
    // word's own recent entries are compared.
    if (filing.Texts) {
        same = filing.Texts->Find(texts);
    } else {
        constexpr int kRecentLooked = 4;
        // Starting at Count() - 2 skips the last item; with Count 10 it checks items 8, 7, 6 and
        // 5, then stops.
        for (int i = own.Count() - 2; i >= 0 && i >= own.Count() - 1 - kRecentLooked && !same; --i) {
            if (own[i]->HasTexts(texts))
                same = own[i];
        }
    }
    if (same) {
        entry->ShareTextsOf(*same);
    } else {
        entry->SetTexts(texts);
        // Only the first entry holding a given set of texts is registered, so later matches all
        // share that one record.
        if (filing.Texts)
            filing.Texts->Add(texts, entry);
    }
    SetInitialCheckState(entry, result.Unique, isYoInWord, result.ReplaceLevel);
    word.SetVisibleCount(word.VisibleCount() + 1);
    if (group) {
        group->ContextEntries().Add(entry);
        group->SetVisibleCount(group->VisibleCount() + 1);
    }
    entries.Add(entry);
    return entry;
}
