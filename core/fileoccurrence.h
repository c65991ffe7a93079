#pragma once

class TDContextEntries;
class TDContextEntry;
class TDFiledTexts;
class TDWord2Replace;
struct TDClassification;

// Where an occurrence stands and what its source keeps of it; what a source does not record stays 0.
struct TDOccurrenceFiling {
    int ID = 0;      // its number in the run, from 1
    int IDID = 0;    // the line (plain text) or the paragraph (stories)
    int ChID = 0;    // the word's first character: 1-based in the line, or the story's character index
    int StoryID = 0; // the story (InDesign, InCopy)
    int Page = 0;    // page, line and column (Word)
    int Line = 0;    // also the line of plain text
    int Column = 0;
    // Whether the numbers of every rule consulted are kept beside the deciding rule (plain text and Word
    // keep them; the story adapter keeps the deciding rule only).
    bool KeepRuleList = true;
    // The texts filed so far in the run, which the occurrence shares when it has the same and joins
    // otherwise; without them it shares with the last few occurrences of its word form only.
    TDFiledTexts* Texts = nullptr;
};

// Files one classified word, the same way for every analyser: a new occurrence with the classification's
// texts and contexts and the filing's place, owned by its word form, counted in its morphology group
// (when the run keeps groups) and appended to entries, with its first decision from the classification.
// Returns the occurrence.
TDContextEntry* FileOccurrence(const TDClassification& result, bool isYoInWord,
                               const TDOccurrenceFiling& filing, TDWord2Replace& word, TDWord2Replace* group,
                               TDContextEntries& entries);
