#include "plaintext/plaintextanalyser.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/contextreg.h"
#include "core/contextregs.h"
#include "core/dictionaryset.h"
#include "core/filedtexts.h"
#include "core/fileoccurrence.h"
#include "core/orderings.h"
#include "core/strutils.h"
#include "core/tdregex.h"
#include "core/word2replace.h"
#include "core/words2replace.h"
#include "core/words2replaceindex.h"
#include "core/yosearchrec.h"
#include "plaintext/markupscanner.h"
#include "plaintext/wordscanner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

const char16_t* const kWordPattern = u"(?<![а-яё])[А-я]*[Ее][А-я]*(?![а-яё0-9])";
const char16_t* const kWordPatternWithYo = u"(?<![а-яё])[А-яЁё]*[ЕеЁё][А-яЁё]*(?![а-яё0-9])";

namespace {

// The markup rules for the context of the words of one line: a leading "<p>" and everything up to
// a "<Content>" tag are not context, nor is a "</p>" that ends the line when it is the first "</p>"
// behind the word. Worked out once per line.
class LineContext {
public:
    // hasTag: the line holds a "<" (most lines of text have no tag at all).
    LineContext(const QString& line, bool hasTag) : fSize(line.size()) {
        if (!hasTag)
            return;
        if (line.startsWith(QLatin1String("<p>")))
            fStart = 3;
        const qsizetype q = line.indexOf(QLatin1String("<Content>"));
        if (q >= 0)
            fStart = qMax(fStart, q + 9);
        if (line.endsWith(QLatin1String("</p>"))) {
            fClosingP = fSize - 4;
            fPreviousClosingP = fClosingP > 0 ? line.lastIndexOf(QLatin1String("</p>"), fClosingP - 1) : -1;
        }
    }
    // Where the context before a word that starts at wordStart begins.
    qsizetype Start(qsizetype wordStart) const { return qMin(fStart, wordStart); }
    // Where the context behind a word ends, the word ending at afterStart.
    qsizetype End(qsizetype afterStart) const {
        if (fClosingP >= afterStart && fPreviousClosingP < afterStart)
            return fClosingP;
        return fSize;
    }

private:
    qsizetype fSize;
    qsizetype fStart = 0;
    qsizetype fClosingP = -1;         // the "</p>" that ends the line
    qsizetype fPreviousClosingP = -1; // the "</p>" before it
};

} // namespace

void FindAllWordsInText(const QStringList& lines, TDWords2Replace& words, TDWords2Replace& groups,
                        TDContextEntries& entries, bool searchWithYo, int restriction, bool allRules) {
    FindAllWordsInText(lines, words, groups, entries, searchWithYo, restriction, allRules,
                       GlobalDictionaries());
}

void FindAllWordsInText(const QStringList& lines, TDWords2Replace& words, TDWords2Replace& groups,
                        TDContextEntries& entries, bool searchWithYo, int restriction, bool allRules,
                        const TDDictionarySet& dicts) {
    TDRunOptions options;
    options.SearchWordsWithYo = searchWithYo;
    options.SearchOneTwo = restriction;
    options.AllRules = allRules;
    FindAllWordsInText(lines, words, groups, entries, options, dicts);
}

namespace {

// A word of one line that becomes an entry, as the classification left it.
struct TDFoundWord {
    qsizetype Start = 0;
    int K = 0; // the number of words of the pattern on the line before it
    bool IsYoInWord = false;
    TDClassification Result;
};

// A run of consecutive lines analysed as one piece of work, by whichever thread takes it.
struct TDLineChunk {
    int First = 0; // the first line
    int End = 0;   // one past the last line
    // The words found, in document order, with the line of each (Found[i] is on Lines[i]).
    std::vector<TDFoundWord> Found;
    std::vector<int> Lines;
    // Set when the classification failed on line FailedLine; the lines before it are complete.
    std::exception_ptr Error;
    int FailedLine = -1;
    // The warnings of the rules while the chunk was analysed, in document order.
    QStringList Warnings;
    // Set when the chunk was given up because the run was stopped.
    bool Abandoned = false;
    std::atomic<bool> Done{false};
};

// One analysing thread's own state: the word record and the rule cache.
class TDChunkAnalyser {
public:
    TDChunkAnalyser(const QStringList& lines, const TDRunOptions& options, const TDDictionarySet& dicts,
                    const TDMarkupScanner* markup)
        : fLines(lines), fDicts(dicts), fMarkup(markup), fScanner(options.SearchWordsWithYo) {
        fSettings.Restriction = options.SearchOneTwo;
        fSettings.AllRules = options.AllRules;
        fSettings.UseDefaultLevel = true;
        fSettings.RuleKeyLowerCase = true;
    }

    // Classifies the words of the chunk's lines; a failure is kept in the chunk. Gives up (Abandoned)
    // when stop turns true.
    void Analyse(TDLineChunk& chunk, const std::atomic<bool>& stop) {
        TDContextRegs::SetThreadWarningSink(&chunk.Warnings);
        AnalyseLines(chunk, stop);
        TDContextRegs::SetThreadWarningSink(nullptr);
    }

private:
    void AnalyseLines(TDLineChunk& chunk, const std::atomic<bool>& stop) {
        for (int i = chunk.First; i < chunk.End; ++i) {
            if (stop.load(std::memory_order_relaxed)) {
                chunk.Abandoned = true;
                return;
            }
            try {
                AnalyseLine(i, chunk);
            } catch (...) {
                chunk.Error = std::current_exception();
                chunk.FailedLine = i;
                return;
            }
        }
    }

    void AnalyseLine(int i, TDLineChunk& chunk) {
        const QString& line = fLines[i];
        // In markup the scanner tells the text from the tags; elsewhere a line with an embedded image
        // is left out whole.
        std::vector<TDMarkupScanner::Span> markup;
        const bool hasTag = line.contains(u'<'); // one quick look for the searches of tags below
        if (fMarkup)
            markup = fMarkup->MarkupOf(i);
        else if (hasTag && line.contains(QLatin1String("<binary")))
            return;
        std::size_t nextMarkup = 0;
        fRuleCache.Clear();
        int k = 0;
        const LineContext context(line, hasTag);
        qsizetype pos = 0;
        qsizetype start = 0;
        qsizetype length = 0;
        while (fScanner.Next(line, pos, start, length)) {
            while (nextMarkup < markup.size() &&
                   markup[nextMarkup].first + markup[nextMarkup].second <= start)
                ++nextMarkup;
            if (nextMarkup < markup.size() && markup[nextMarkup].first <= start) {
                ++k; // a word of a tag, a comment or a binary is no candidate
                continue;
            }
            // Most words are no candidates: only those that are get copied into the record.
            const QStringView wordFound = QStringView(line).mid(start, length);
            if (!fRec.LookUp(wordFound, fDicts)) {
                ++k;
                continue;
            }
            fRec.SetWord(wordFound, wordFound);
            fRec.WordChID = int(start + 1);
            const qsizetype bStart = context.Start(start);
            const qsizetype aStart = start + length;
            const qsizetype aEnd = context.End(aStart);
            const TDTextSlice before(line, bStart, start - bStart);
            const TDTextSlice after(line, aStart, aEnd - aStart);
            TDFoundWord found;
            if (!ClassifyWord(fRec, fDicts, fSettings, before, after, found.Result, &fRuleCache)) {
                ++k;
                continue;
            }
            found.Start = start;
            found.K = k;
            found.IsYoInWord = fRec.IsYoInWord;
            chunk.Found.push_back(std::move(found));
            chunk.Lines.push_back(i);
            ++k;
        }
    }

    const QStringList& fLines;
    const TDDictionarySet& fDicts;
    const TDMarkupScanner* fMarkup; // null for text without markup
    const TDWordScanner fScanner;   // finds the words of kWordPattern (kWordPatternWithYo)
    TDClassifySettings fSettings;
    TDYoSearchRec fRec;
    TDRuleMatchCache fRuleCache;
};

// Lines of about this many characters make one chunk: small enough that the first results come soon
// and both threads finish together, large enough that handing out chunks costs nothing.
constexpr qsizetype kChunkChars = 32 * 1024;
// Below this much text one thread does it all.
constexpr qsizetype kParallelChars = 256 * 1024;

std::vector<std::unique_ptr<TDLineChunk>> SplitIntoChunks(const QStringList& lines) {
    std::vector<std::unique_ptr<TDLineChunk>> chunks;
    int first = 0;
    qsizetype chars = 0;
    for (int i = 0; i < lines.size(); ++i) {
        chars += lines[i].size() + 1;
        if (chars >= kChunkChars || i + 1 == lines.size()) {
            auto chunk = std::make_unique<TDLineChunk>();
            chunk->First = first;
            chunk->End = i + 1;
            chunks.push_back(std::move(chunk));
            first = i + 1;
            chars = 0;
        }
    }
    return chunks;
}

int ThreadCount(const TDRunOptions& options, const QStringList& lines) {
    if (options.Threads == 1)
        return 1;
    qsizetype chars = 0;
    for (const QString& line : lines)
        chars += line.size();
    if (options.Threads == 0 && chars < kParallelChars)
        return 1;
    const int machine = int(std::max(1u, std::thread::hardware_concurrency()));
    return options.Threads > 0 ? options.Threads : std::min(machine, 2);
}

} // namespace

void FindAllWordsInText(const QStringList& lines, TDWords2Replace& words, TDWords2Replace& groups,
                        TDContextEntries& entries, const TDRunOptions& options, const TDDictionarySet& dicts,
                        TDRunControl* control) {
    TDWords2ReplaceIndex wordIndex(words);
    TDWords2ReplaceIndex groupIndex(groups);
    TDFiledTexts filedTexts;
    int created = 0;

    // Files one classified word: its word form, its morphology group and the entry.
    auto file = [&](int i, TDFoundWord& found) {
        const TDClassification& result = found.Result;
        ++created;
        TDWord2Replace* word = wordIndex.FileWordForm(result.FormE, result.FormYo, result.Unique);
        TDWord2Replace* group = groupIndex.FileGroup(result.FormE, result.FormYo,
                                                     dicts.Morphology.BaseOf(result.FormYo), result.Unique);

        TDOccurrenceFiling filing;
        filing.ID = created;
        filing.IDID = found.K;
        filing.ChID = int(found.Start + 1);
        filing.Line = i;
        filing.Texts = &filedTexts;
        FileOccurrence(result, found.IsYoInWord, filing, *word, group, entries);
    };

    // Steps through the lines of a finished chunk in order: progress and the stop request once per
    // line, then the line's words. False when the run ends here (stopped).
    std::size_t nextFound = 0;
    auto fileLines = [&](TDLineChunk& chunk, int end) {
        for (int i = chunk.First; i < end; ++i) {
            if (control) {
                if (control->OnFindWord)
                    control->OnFindWord(nullptr, created, i, 0, 0, 0, skBegin);
                if (control->OnIdle)
                    control->OnIdle();
                if (control->StopRequested())
                    return false;
            }
            for (; nextFound < chunk.Found.size() && chunk.Lines[nextFound] == i; ++nextFound)
                file(i, chunk.Found[nextFound]);
        }
        return true;
    };

    std::unique_ptr<TDMarkupScanner> markup;
    if (options.SkipMarkup)
        markup = std::make_unique<TDMarkupScanner>(lines);
    std::vector<std::unique_ptr<TDLineChunk>> chunks = SplitIntoChunks(lines);
    const int threads = ThreadCount(options, lines);
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> nextChunk{0};
    std::mutex doneMutex;
    std::condition_variable doneSignal;

    // Takes the next chunk nobody has taken and analyses it; false when none is left.
    auto analyseNext = [&](TDChunkAnalyser& analyser) {
        const std::size_t c = nextChunk.fetch_add(1);
        if (c >= chunks.size())
            return false;
        analyser.Analyse(*chunks[c], stop);
        {
            const std::lock_guard<std::mutex> lock(doneMutex);
            chunks[c]->Done.store(true, std::memory_order_release);
        }
        doneSignal.notify_all();
        return true;
    };

    std::vector<std::thread> helpers;
    auto finishHelpers = [&] {
        stop = true;
        for (std::thread& t : helpers)
            t.join();
        helpers.clear();
    };
    auto sortEntries = [&words]() {
        for (TDWord2Replace* w : words)
            w->ContextEntries().Sort(CompareEntriesByTextYo);
    };

    try {
        for (int t = 1; t < threads; ++t)
            helpers.emplace_back([&] {
                TDChunkAnalyser analyser(lines, options, dicts, markup.get());
                while (!stop.load(std::memory_order_relaxed) && analyseNext(analyser)) {
                }
            });

        TDChunkAnalyser analyser(lines, options, dicts, markup.get());
        for (std::size_t filed = 0; filed < chunks.size(); ++filed) {
            TDLineChunk& chunk = *chunks[filed];
            // This thread analyses chunks of its own until the one to file next is done.
            while (!chunk.Done.load(std::memory_order_acquire)) {
                if (analyseNext(analyser))
                    continue;
                std::unique_lock<std::mutex> lock(doneMutex);
                doneSignal.wait_for(lock, std::chrono::milliseconds(20),
                                    [&] { return chunk.Done.load(std::memory_order_acquire); });
                lock.unlock();
                if (control && control->OnIdle)
                    control->OnIdle();
                if (control && control->StopRequested())
                    stop = true;
            }
            nextFound = 0;
            const int end = chunk.Error ? chunk.FailedLine : chunk.End;
            if (!fileLines(chunk, end) || chunk.Abandoned)
                break;
            for (const QString& warning : chunk.Warnings)
                dicts.ContextRegs.Warn(warning);
            // What is filed lives in the entries now.
            std::vector<TDFoundWord>().swap(chunk.Found);
            std::vector<int>().swap(chunk.Lines);
            if (chunk.Error) {
                // The lines before the failing one are filed, as a run on one thread leaves them.
                if (control && control->OnFindWord)
                    control->OnFindWord(nullptr, created, chunk.FailedLine, 0, 0, 0, skBegin);
                std::rethrow_exception(chunk.Error);
            }
        }
        finishHelpers();
    } catch (...) {
        finishHelpers();
        sortEntries();
        throw;
    }
    sortEntries();
}
