/*
 * Searches the active Word document for words that may need «ё», reads each one's sentence context
 * and files the classified occurrences. Each Word call goes through wa(), which throws while no
 * TDWordOperations is connected. FindAllWordsA runs in one of two ways. One is the letter search,
 * where FindEWord widens a found letter to its word. The other is four wildcard passes, where
 * FindEWordEx finds a word and NextSearchKind moves to the next pass when one runs dry. For each
 * candidate, the loop places two temporary bookmarks around the word, reads the word's page, line
 * and column, gathers its context with ReadContext, classifies it, and files it through
 * AddOccurrence. The run's bookmarks are removed again from the user's document, including when an
 * exception ends the run.
 */
#include "hosts/word/wordvarapplication.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/dictionaryset.h"
#include "core/fileoccurrence.h"
#include "core/strutils.h"
#include "core/word2replace.h"
#include "core/words2replace.h"
#include "core/words2replaceindex.h"
#include "hosts/word/worderror.h"
#include "hosts/word/wordoperations.h"

// Bookmark names the run creates in the user's document: the place a run from the selection starts
// at, the place behind the found word, and the place at its start.
const char16_t* const TDWordVarApplication::kSearchStartsFrom = u"SearchStartsFrom";
const char16_t* const TDWordVarApplication::kTempAfter = u"temp_after";
const char16_t* const TDWordVarApplication::kTempBefore = u"temp_before";

namespace {

// Thrown when there is no connector, when the connector returns nothing, and on any call made
// while disconnected.
const char16_t* const kNotConnected = u"Нет связи с MS Word.";

// The eight patterns of the four passes, without and with the words that hold «ё».
const char16_t* const kPatterns[2][4] = {
    {u"<[А-я]@[Ее][А-я]@>", u"<[Ее][А-я]@>", u"<[А-я]@[Ее]>", u"<[А-я]@[Ее][А-я]@-[^l^0013][А-я]@>"},
    {u"<[А-я]@[ЕеЁё][А-я]@>", u"<[ЕеЁё][А-я]@>", u"<[А-я]@[ЕеЁё]>", u"<[А-я]@[ЕеЁё][А-я]@-[^l^0013][А-я]@>"},
};

// Checks the lower- and upper-case forms of both letters, so a capitalised word counts too.
bool HasEOrYo(QStringView s) {
    for (QChar c : s) {
        if (c == QChar(0x0435) || c == QChar(0x0415) || c == QChar(0x0451) || c == QChar(0x0401))
            return true;
    }
    return false;
}

QString Str(const char16_t* s) {
    return QString::fromUtf16(s);
}

// Inserts text at pos when pos lies within s.
void InsertAt(QString& s, qsizetype pos, const QString& text) {
    // pos equal to s.size() appends; a position outside the string drops text silently.
    if (pos >= 0 && pos <= s.size())
        s.insert(pos, text);
}

} // namespace

// State of one FindAllWordsA run. It holds references to the options and the output lists, so
// those must outlive the run. The indexes over words and groups are built once per run. The struct
// also keeps the current pass, the number of occurrences filed (used as the next ID) and the last
// place read.
struct TDWordVarApplication::Run {
    Run(const TDRunOptions& options, TDWords2Replace& words, TDWords2Replace* groups,
        TDContextEntries& entries)
        : Options(options), Words(words), Groups(groups), Entries(entries), WordIndex(words) {
        // GroupIndex exists only when groups were given; AddOccurrence checks Groups before using
        // it.
        if (groups)
            GroupIndex = std::make_unique<TDWords2ReplaceIndex>(*groups);
    }
    const TDRunOptions& Options;
    TDWords2Replace& Words;
    TDWords2Replace* Groups;
    TDContextEntries& Entries;
    TDWords2ReplaceIndex WordIndex;
    std::unique_ptr<TDWords2ReplaceIndex> GroupIndex;
    // Runs start with the first pass; NextSearchKind steps Kind forward in enum order.
    TDSearchKind Kind = skMidle;
    int Added = 0;
    int Page = 0;
    int Line = 0;
    int Column = 0;
};

TDWordVarApplication::TDWordVarApplication(Connector connector, QObject* parent)
    : QObject(parent), fConnector(std::move(connector)) {}

TDWordVarApplication::~TDWordVarApplication() = default;

// Returns at once when already connected. Otherwise it asks the connector for a fresh
// TDWordOperations; a missing connector or a null result throws and leaves the adapter
// disconnected.
bool TDWordVarApplication::Connect() {
    if (fServerIsRunning)
        return true;
    if (!fConnector)
        throw TDWordError(Str(kNotConnected));
    std::shared_ptr<TDWordOperations> wa = fConnector();
    if (!wa)
        throw TDWordError(Str(kNotConnected));
    fWA = std::move(wa);
    fServerIsRunning = true;
    fWA->SetVisible(true);
    return true;
}

// Only this adapter's share of the operations object is released; other holders of the shared_ptr
// keep it alive.
void TDWordVarApplication::Disconnect() {
    fServerIsRunning = false;
    fWA.reset();
}

// The gate for every Word call: after Disconnect or before Connect, it throws kNotConnected
// instead of dereferencing a null pointer.
TDWordOperations& TDWordVarApplication::wa() const {
    if (!fServerIsRunning || !fWA)
        throw TDWordError(Str(kNotConnected));
    return *fWA;
}

int TDWordVarApplication::DocumentsCount() {
    return wa().DocumentsCount();
}

QString TDWordVarApplication::ActiveDocumentFullName() {
    return wa().ActiveDocumentFullName();
}

int TDWordVarApplication::CurrentPage() {
    return wa().SelectionInformation(wdActiveEndPageNumber);
}

int TDWordVarApplication::NumberOfPages() {
    return wa().SelectionInformation(wdNumberOfPagesInDocument);
}

// Case never counts here. wdFindStop makes a repeated forward find report false at the document's
// end instead of wrapping round.
bool TDWordVarApplication::Find(const QString& FindWhat, bool WholeWord, bool AForward,
                                bool AMatchWildcards) {
    TDWordFindArgs args;
    args.FindText = FindWhat;
    args.MatchCase = false;
    args.MatchWholeWord = WholeWord;
    args.MatchWildcards = AMatchWildcards;
    args.Forward = AForward;
    args.Wrap = wdFindStop;
    args.Replace = wdReplaceNone;
    return wa().FindExecute(args);
}

bool TDWordVarApplication::FindReplace(const QString& FindWhat, const QString& ReplaceBy, bool MatchCase,
                                       bool Wild) {
    TDWordFindArgs args;
    args.FindText = FindWhat;
    args.MatchCase = MatchCase;
    args.MatchWholeWord = true;
    args.MatchWildcards = Wild;
    args.Forward = true;
    args.Wrap = wdFindContinue;
    args.ReplaceWith = ReplaceBy;
    // The literal text "NULL" as ReplaceBy means "find only"; any other text replaces every match,
    // wrapping round the document.
    args.Replace = ReplaceBy == QLatin1String("NULL") ? wdReplaceNone : wdReplaceAll;
    return wa().FindExecute(args);
}

// Replaces at most the next match and stops at the document's end.
bool TDWordVarApplication::FindReplaceOne(const QString& FindWhat, const QString& ReplaceBy, bool MatchCase,
                                          bool Wild) {
    TDWordFindArgs args;
    args.FindText = FindWhat;
    args.MatchCase = MatchCase;
    args.MatchWholeWord = true;
    args.MatchWildcards = Wild;
    args.Forward = true;
    args.Wrap = wdFindStop;
    args.ReplaceWith = ReplaceBy;
    args.Replace = wdReplaceOne;
    return wa().FindExecute(args);
}

void TDWordVarApplication::Home(int unit, bool extend) {
    wa().HomeKey(unit, extend);
}

void TDWordVarApplication::Move(int unit, int count) {
    wa().Move(unit, count);
}

void TDWordVarApplication::MoveLeft(int unit, int count, bool extend) {
    wa().MoveLeft(unit, count, extend);
}

void TDWordVarApplication::MoveRight(int unit, int count, bool extend) {
    wa().MoveRight(unit, count, extend);
}

void TDWordVarApplication::Scroll(int down, int up, int right, int left) {
    wa().SmallScroll(down, up, right, left);
}

QString TDWordVarApplication::WordWildcardPattern(bool withYo, TDSearchKind kind) {
    // The row is chosen by withYo and the column by kind's integer value, so the first four
    // TDSearchKind values must follow the column order: middle, begin, end, hyphenated.
    return Str(kPatterns[withYo ? 1 : 0][int(kind)]);
}

// The wildcard search for one word. On success the word is the selection's text, and moving one
// character collapses the selection, so the next find starts behind this match. A miss leaves
// AWordFound empty.
bool TDWordVarApplication::FindEWordEx(QString& AWordFound, const QString& AWideCardString) {
    AWordFound.clear();
    if (!Find(AWideCardString, false, true, true))
        return false;
    AWordFound = wa().SelectionText();
    Move(wdCharacter, 1);
    return true;
}

// The letter search: finds one letter, then widens the selection to the word that holds it.
bool TDWordVarApplication::FindEWord(QString& AWordFound, const QString& AWideCardString) {
    if (!Find(AWideCardString, false, true, true))
        return false;
    // Behind the letter's word, then back over it: the selection spans the word and its spaces.
    Move(wdWord, 1);
    MoveLeft(wdWord, 1, true);
    QString s = wa().SelectionText();
    // To the word's start, then over the word without its trailing spaces.
    Move(wdCharacter, -1);
    // Example: s is a five-letter word plus two spaces (size 7), so n becomes 5 and the selection
    // moves five characters, to the word's end.
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace())
        --n;
    if (n > 0)
        Move(wdCharacter, int(n));
    AWordFound = s.trimmed();
    // When only «е» is searched, a word that already has «ё» comes back empty, and FindAllWordsA
    // skips it.
    if (AWideCardString == QStringLiteral("[Ее]") && HasYo(AWordFound))
        AWordFound.clear();
    return true;
}

// Returns false to stay in the current pass when it found a word, and false after the last pass.
// Otherwise it advances Kind, puts the selection back at the top or at the SearchStartsFrom
// bookmark, and returns true so the caller retries with the next pattern. Example: the middle pass
// finds nothing, so Kind becomes the begin pass, which starts again from the top.
bool TDWordVarApplication::NextSearchKind(Run& run, bool found, const QString& wordFound) {
    if (found && !wordFound.isEmpty())
        return false;
    if (run.Kind == skDefisMiddle)
        return false;
    run.Kind = TDSearchKind(int(run.Kind) + 1);
    if (run.Options.FromBegin)
        Home(wdStory, false);
    else
        wa().BookmarkSelect(Str(kSearchStartsFrom));
    return true;
}

// Reports the number filed so far, a fixed 0 for the second count, the place and the current pass.
void TDWordVarApplication::RaiseProgress(const Run& run, int page, int line, int column) {
    if (fOnFindWordE)
        fOnFindWordE(this, run.Added, 0, page, line, column, run.Kind);
}

// Expects temp_before at the word's start and temp_after behind it. It leaves the selection at
// temp_after, so the next find continues behind the word.
void TDWordVarApplication::ReadContext(const QString& wordFound, bool atStart, QString& before,
                                       QString& after) {
    TDWordOperations& w = wa();
    before.clear();
    after.clear();
    w.BookmarkSelect(Str(kTempBefore));
    if (w.SelectionRangeInformation(wdWithInTable) != 0) {
        // The cell's text without its end mark; the context lies around the word's first place in it.
        w.SelectCell();
        w.MoveLeft(wdWord, 1, true);
        const QString s = w.SelectionText();
        // Only the word's first place in the cell is used; when the cell does not hold it, both
        // texts stay empty.
        const qsizetype p = s.indexOf(wordFound);
        if (p >= 0) {
            before = s.left(p);
            after = s.mid(p + wordFound.size());
        }
        w.BookmarkSelect(Str(kTempAfter));
    } else {
        // Back to the start of the sentence. A word that opens its sentence reaches back into the
        // sentence before it: that one ends with ". " or with the paragraph mark of the paragraph before.
        w.MoveLeft(wdSentence, 1, true);
        before = w.SelectionText();
        // A sentence that ends in ". " or in a paragraph or cell mark belongs to the sentence
        // before, so the word opens its own sentence and has nothing before it.
        if (before.endsWith(QStringLiteral(". ")) || before.endsWith(QChar(0x000D)) ||
            before.endsWith(QChar(0x0007)))
            before.clear();
        w.BookmarkSelect(Str(kTempAfter));
        w.MoveRight(wdSentence, 1, true);
        after = w.SelectionText();
        // The sentence ends with its paragraph's mark, which is no part of the text.
        if (after.endsWith(QChar(0x000D)) || after.endsWith(QChar(0x0007)))
            after.chop(1);
        w.BookmarkSelect(Str(kTempAfter));
    }
    if (atStart)
        before.clear();
}

// Added is increased first, so IDs start at 1 and equal the number of occurrences filed. The word
// form comes from the run's index; the group is keyed by the morphological base of the «ё» form.
void TDWordVarApplication::AddOccurrence(Run& run, const TDClassification& result) {
    ++run.Added;
    TDWord2Replace* word = run.WordIndex.FileWordForm(result.FormE, result.FormYo, result.Unique);
    TDWord2Replace* group = nullptr;
    if (run.Groups) {
        // Dictionaries set on the adapter take precedence over the global ones.
        const TDDictionarySet& dicts = fDicts ? *fDicts : GlobalDictionaries();
        group = run.GroupIndex->FileGroup(result.FormE, result.FormYo, dicts.Morphology.BaseOf(result.FormYo),
                                          result.Unique);
    }

    TDOccurrenceFiling filing;
    filing.ID = run.Added;
    filing.Page = run.Page;
    filing.Line = run.Line;
    filing.Column = run.Column;
    FileOccurrence(result, fYoSearchRec.IsYoInWord, filing, *word, group, run.Entries);
}

// Used on the failure path, where a bookmark may not have been made yet. Its error is swallowed so
// that the original exception is the one rethrown.
void TDWordVarApplication::DeleteBookmarkQuietly(const QString& name) {
    try {
        wa().BookmarkDelete(name);
    } catch (const TDError&) {
        // The bookmark was not there (any more).
    }
}

// The flag-based entry: it takes the search type from fWordSearchType, leaves every other option
// at its default, and files no groups.
void TDWordVarApplication::FindAllWordsA(bool SearchWordsWithYo, bool FromBegin, bool SearchRHyphen,
                                         TDWords2Replace& AWords2Replace, TDContextEntries& AEntries) {
    TDRunOptions options;
    options.SearchWordsWithYo = SearchWordsWithYo;
    options.FromBegin = FromBegin;
    options.SearchRHyphen = SearchRHyphen;
    options.WordSearchType = fWordSearchType;
    FindAllWordsA(options, AWords2Replace, nullptr, AEntries);
}

void TDWordVarApplication::FindAllWordsA(const TDRunOptions& options, TDWords2Replace& AWords2Replace,
                                         TDWords2Replace* groups, TDContextEntries& AEntries) {
    TDWordOperations& w = wa();
    const TDDictionarySet& dicts = fDicts ? *fDicts : GlobalDictionaries();
    // Type 1 is the letter search; any other value runs the wildcard passes.
    const bool typeOne = options.WordSearchType == 1;
    const QString letterPattern =
        options.SearchWordsWithYo ? QStringLiteral("[ЁёЕе]") : QStringLiteral("[Ее]");
    TDClassifySettings settings;
    settings.Restriction = options.SearchOneTwo;
    settings.AllRules = options.AllRules;
    settings.UseDefaultLevel = options.UseDefaultLevel;
    settings.RuleKeyLowerCase = true;

    Run run(options, AWords2Replace, groups, AEntries);
    TDYoSearchRec& rec = fYoSearchRec;
    TDClassification result;
    fCurrentWord.clear();

    // For a run from the selection, its start is bookmarked so that each new pass can return
    // there.
    if (options.FromBegin)
        Home(wdStory, false);
    else
        w.BookmarksAdd(Str(kSearchStartsFrom));

    try {
        bool found = true;
        while (found) {
            if (fProcessEvents)
                fProcessEvents();
            // The stop request is checked once per candidate, after processEvents has had a chance
            // to deliver it.
            if (fStopOperation)
                break;

            QString wordFound;
            QString wordFoundPure;
            qsizetype hyphen = -1; // where a word broken over a line has its hyphen
            if (typeOne) {
                found = FindEWord(wordFound, letterPattern);
                wordFoundPure = wordFound;
                // The letter search has run out: a last progress event with page 0 is sent, then
                // the loop ends.
                if (!found) {
                    RaiseProgress(run, 0, run.Line, run.Column);
                    break;
                }
                if (wordFound.isEmpty())
                    continue;
            } else {
                found = FindEWordEx(wordFound, WordWildcardPattern(options.SearchWordsWithYo, run.Kind));
                wordFoundPure = wordFound;
                switch (run.Kind) {
                case skMidle:
                    break;
                // A word whose first letter is «е» and that holds another such letter later on was
                // already found by the middle pass, so it is skipped to avoid a duplicate.
                case skBegin:
                    // A word with another е behind its first letter was found by the first pass.
                    if (HasEOrYo(QStringView(wordFound).mid(1)))
                        continue;
                    break;
                case skEnd:
                    // Only the inner letters are checked. Example: in a four-letter word, mid(1,
                    // 2) checks the second and third letters; words of two letters or fewer have
                    // no inner letters.
                    if (wordFound.size() > 2 && HasEOrYo(QStringView(wordFound).mid(1, wordFound.size() - 2)))
                        continue;
                    break;
                case skDefisMiddle:
                    // An empty word in the hyphen pass means the last pass is done, and the loop
                    // ends.
                    if (wordFound.isEmpty())
                        found = false;
                    break;
                }
                if (!found && run.Kind == skDefisMiddle)
                    break;
                // In the first three passes, a miss moves to the next pass instead of ending the
                // loop.
                if (run.Kind != skDefisMiddle) {
                    if (NextSearchKind(run, found, wordFound)) {
                        found = true;
                        continue;
                    }
                } else {
                    // The word holds the hyphen and the break character behind it; both are
                    // dropped for the dictionary lookup. Example: hyphen at 3, so remove(3, 2)
                    // joins the two halves.
                    hyphen = wordFound.indexOf(QLatin1Char('-'));
                    if (hyphen >= 0)
                        wordFoundPure.remove(hyphen, 2);
                }
            }

            // A word broken over a line is looked up, rated and filed as one word.
            rec.Prepare(wordFoundPure, wordFoundPure, dicts);
            // Words that are neither in the dictionaries nor special are skipped without touching
            // the document.
            if (!rec.IsFound() && !rec.IsSpecial())
                continue;
            // Restriction 1 keeps only words without an ID2, and restriction 2 keeps only words
            // without an ID1.
            if ((options.SearchOneTwo == 1 && rec.ID2 != -1) || (options.SearchOneTwo == 2 && rec.ID1 != -1))
                continue;
            fCurrentWord = wordFound;

            // temp_after marks the place behind the word. The selection then moves back to the
            // word's start: by its length for the letter search, by one word unit in the first
            // three passes, and by four in the hyphen pass.
            w.BookmarksAdd(Str(kTempAfter));
            if (typeOne)
                Move(wdCharacter, -int(wordFound.size()));
            else
                Move(wdWord, run.Kind == skDefisMiddle ? -4 : -1);
            w.BookmarksAdd(Str(kTempBefore));

            run.Page = w.SelectionRangeInformation(wdActiveEndPageNumber);
            run.Line = w.SelectionRangeInformation(wdFirstCharacterLineNumber);
            run.Column = w.SelectionRangeInformation(wdFirstCharacterColumnNumber);
            const bool atStart = run.Page == 1 && run.Line == 1 && run.Column == 1;
            RaiseProgress(run, run.Page, run.Line, run.Column);

            QString before;
            QString after;
            ReadContext(wordFound, atStart, before, after);

            if (ClassifyWord(rec, dicts, settings, TDTextSlice(before), TDTextSlice(after), result)) {
                if (hyphen >= 0) {
                    // The texts hold the word as the document does, with its hyphen and break.
                    const QString brk = wordFound.mid(hyphen, 2);
                    // Example: before of 10 characters, result.Before of size 4, hyphen at 3: the
                    // break goes in at 9 in the context texts and at 3 in the pure ones.
                    const qsizetype offset = before.size() - result.Before.Size() + hyphen;
                    InsertAt(result.TextE, offset, brk);
                    InsertAt(result.TextYo, offset, brk);
                    InsertAt(result.TextEPure, hyphen, brk);
                    InsertAt(result.TextYoPure, hyphen, brk);
                }
                AddOccurrence(run, result);
            }

            // Both bookmarks are removed for each word, so the next iteration can add them afresh.
            w.BookmarkDelete(Str(kTempBefore));
            w.BookmarkDelete(Str(kTempAfter));
        }
    } catch (...) {
        // Leave no bookmark of the run behind in the user's document.
        DeleteBookmarkQuietly(Str(kTempBefore));
        // SearchStartsFrom exists only for a run from the selection, so it is deleted only then.
        DeleteBookmarkQuietly(Str(kTempAfter));
        if (!options.FromBegin)
            DeleteBookmarkQuietly(Str(kSearchStartsFrom));
        // The exception goes on to the caller, which reports it.
        throw;
    }
    // On a normal end, only the start bookmark is left to remove; the temporary ones went with
    // each word.
    if (!options.FromBegin)
        w.BookmarkDelete(Str(kSearchStartsFrom));
}
