#include "core/contextreg.h"

#include "core/contextregs.h"
#include "core/error.h"
#include "core/tdregex.h"

#include <algorithm>

void TDRuleMatchCache::Clear() {
    // Keys of earlier texts stay in the index, where they no longer match, until there are many of
    // them: emptying the index for every line would cost its memory anew for every line.
    ++fGeneration;
    if (fIndex.size() > 1024)
        fIndex.clear();
    fTextCount = 0;
    fBlockCount = 0;
}

TDRuleMatchCache::Block& TDRuleMatchCache::BlockFor(const void* owner, int ruleCount, int prefixCount,
                                                    QStringView subject) {
    const Key key{owner, subject.data(), subject.size(), fGeneration};
    if (auto it = fIndex.constFind(key); it != fIndex.cend())
        return fBlocks[size_t(*it)];
    // The text is checked once for all rule sets that search it.
    const Key textKey{nullptr, subject.data(), subject.size(), fGeneration};
    int textIndex = fIndex.value(textKey, -1);
    if (textIndex < 0) {
        if (size_t(fTextCount) == fTexts.size())
            fTexts.emplace_back();
        Text& text = fTexts[size_t(fTextCount)];
        text.Data = subject.data();
        text.Size = subject.size();
        text.Sanitized = TDRegex::Sanitized(subject);
        text.FoldedMade = false;
        textIndex = fTextCount++;
        fIndex.insert(textKey, textIndex);
    }
    // Blocks and their lists are reused from line to line: a line costs no fresh memory once the
    // cache has seen a line like it.
    if (size_t(fBlockCount) == fBlocks.size())
        fBlocks.emplace_back();
    Block& block = fBlocks[size_t(fBlockCount)];
    block.TextIndex = textIndex;
    block.Scans.resize(size_t(ruleCount));
    for (Scan& scan : block.Scans) {
        scan.Matches.clear();
        scan.Resume = 0;
        scan.Failure.clear();
    }
    block.Starts.resize(size_t(prefixCount));
    for (std::vector<qsizetype>& starts : block.Starts)
        starts.clear();
    block.StartsTo.assign(size_t(prefixCount), 0);
    fIndex.insert(key, fBlockCount);
    return fBlocks[size_t(fBlockCount++)];
}

QStringView TDRuleMatchCache::Searched(const Block& block) const {
    const Text& text = fTexts[size_t(block.TextIndex)];
    return text.Sanitized.isNull() ? QStringView(text.Data, text.Size) : QStringView(text.Sanitized);
}

const TDRuleMatchCache::Match* TDRuleMatchCache::FirstEndingAfter(Block& block, int i, int prefix,
                                                                  const TDRegex& regex, qsizetype after,
                                                                  qsizetype limit) {
    Scan& scan = block.Scans[size_t(i)];
    auto endsAfter = [after](const Match& m) {
        return m.Start + m.Length > after;
    };
    // Matches do not overlap, so their ends rise: the first that ends behind `after` is found by
    // bisection among those already known, or by scanning on.
    auto it = std::partition_point(scan.Matches.cbegin(), scan.Matches.cend(),
                                   [&](const Match& m) { return !endsAfter(m); });
    if (it != scan.Matches.cend())
        return &*it;
    if (!scan.Failure.isEmpty())
        throw TDError(scan.Failure);
    if (scan.Resume < 0)
        return nullptr;
    const QStringView text = Searched(block);
    qsizetype start = 0;
    qsizetype length = 0;
    try {
        if (regex.Prefix().isEmpty() || prefix < 0) {
            while (scan.Resume >= 0) {
                if (!regex.FindFrom(text, scan.Resume, start, length)) {
                    scan.Resume = -1;
                    break;
                }
                const qsizetype next = TDRegex::ResumeAfter(text, start, start + length);
                scan.Resume = next > text.size() ? -1 : next;
                scan.Matches.push_back(Match{start, length});
                if (endsAfter(scan.Matches.back()))
                    return &scan.Matches.back();
            }
            return nullptr;
        }
        // Every match begins with the literal prefix: it is tried only where the folded text holds it,
        // and only as far as a match could still be of interest. The rules of one word that share
        // the prefix look for it together, once for the text.
        const QStringView letters(regex.Prefix());
        std::vector<qsizetype>* starts = nullptr;
        QStringView folded;
        if (fSharePrefixSearch) {
            starts = &block.Starts[size_t(prefix)];
            qsizetype& searchedTo = block.StartsTo[size_t(prefix)];
            if (searchedTo < limit) {
                TDRegex::FindFolded(text, letters, searchedTo, limit, *starts);
                searchedTo = limit;
            }
        } else {
            Text& t = fTexts[size_t(block.TextIndex)];
            if (!t.FoldedMade) {
                TDRegex::CaseFold(text, t.Folded);
                t.FoldedMade = true;
            }
            folded = t.Folded;
        }
        qsizetype offset = scan.Resume;
        while (offset <= text.size()) {
            qsizetype at = -1;
            if (starts) {
                const auto next = std::lower_bound(starts->cbegin(), starts->cend(), offset);
                if (next != starts->cend())
                    at = *next;
                else if (block.StartsTo[size_t(prefix)] < text.size())
                    at = limit; // none before the limit; there may be some behind it
            } else {
                at = folded.indexOf(letters, offset);
            }
            if (at < 0)
                break;
            if (at >= limit) {
                scan.Resume = offset; // rests here until a later word asks
                return nullptr;
            }
            if (!regex.MatchAt(text, at, start, length)) {
                offset = at + 1;
                continue;
            }
            offset = start + length + (length > 0 ? 0 : 1);
            scan.Matches.push_back(Match{start, length});
            if (endsAfter(scan.Matches.back())) {
                scan.Resume = offset <= text.size() ? offset : -1;
                return &scan.Matches.back();
            }
        }
        scan.Resume = -1;
        return nullptr;
    } catch (const TDError& e) {
        // The matches found so far stay good; nothing behind them can be known.
        scan.Failure = e.Message();
        throw;
    }
}

TDContextReg::TDContextReg(int n, const QString& word, const TDContextRegs* owner)
    : fN(n), fWord(word), fOwner(owner) {}

TDContextReg::~TDContextReg() = default;

void TDContextReg::AddNew(const QString& ARegEx, int AReplaceLevel, const QString& file, int line,
                          const QString& note) {
    fWordRegExes.append(ARegEx);
    fReplaceLevel.append(AReplaceLevel);
    fSources.append(Source{file, line});
    fNotes.append(note);
    // Rules that begin with the same letters share the search for them (TDRuleMatchCache).
    const QString prefix = TDRegex::LiteralPrefix(ARegEx);
    fPrefixOf.append(prefix.isEmpty() ? -1 : int(fPrefixes.indexOf(prefix)));
    if (!prefix.isEmpty() && fPrefixOf.last() < 0) {
        fPrefixOf.last() = int(fPrefixes.size());
        fPrefixes.append(prefix);
    }
    fCompiled.emplace_back();
}

QString TDContextReg::RuleSource(int i) const {
    const Source& source = fSources[i];
    if (source.File.isEmpty())
        return QStringLiteral("правило %1 для слова «%2»").arg(i + 1).arg(fWord);
    return QStringLiteral("файл правил «%1», строка %2").arg(source.File).arg(source.Line);
}

const TDRegex& TDContextReg::Regex(int i) const {
    Compiled& slot = fCompiled[size_t(i)];
    if (const TDRegex* regex = slot.Regex.load(std::memory_order_acquire))
        return *regex;
    // The first use compiles, once, whichever thread comes first; a pattern that does not compile
    // is tried again (and refused again) at every use.
    const std::lock_guard<std::mutex> lock(fCompileMutex);
    if (!slot.Owner) {
        try {
            slot.Owner = std::make_unique<TDRegex>(fWordRegExes[i]);
        } catch (const TDError& e) {
            throw TDError(QStringLiteral("Правило %1 для слова «%2» не компилируется (%3). %4")
                              .arg(i + 1)
                              .arg(fWord, RuleSource(i), e.Message()));
        }
        slot.Regex.store(slot.Owner.get(), std::memory_order_release);
    }
    return *slot.Owner;
}

namespace {

// The suggestion of a rule that says "ё": the matched stretch with the word put in its ё-form.
QString SuggestionWithYo(QStringView match, qsizetype matchStart, qsizetype wordStart, qsizetype wordLen,
                         const QString& wordYo) {
    const qsizetype p = wordStart - matchStart; // the word's place in the match
    if (p >= 0 && p + wordLen <= match.size()) {
        QString out = match.left(p).toString();
        out += wordYo;
        out += match.mid(p + wordYo.size()).left(255);
        return out;
    }
    // The match cuts into the word: write the ё-form over the letters the two share.
    QString out = match.toString();
    for (qsizetype i = 0; i < wordLen && i < wordYo.size(); ++i) {
        const qsizetype at = p + i;
        if (at >= 0 && at < out.size())
            out[at] = wordYo[i];
    }
    return out;
}

} // namespace

QString TDContextReg::AnalyzeIn(const QString& AWordYo, QStringView T, qsizetype& beforeLen,
                                qsizetype& textELen, int& AReplaceLevel, int& ARuleN, QList<int>& ARuleNs,
                                bool ALLRULES, TDRuleMatchCache* cache) const {
    QString result = AWordYo;
    ARuleNs.clear();
    const qsizetype wordStart = beforeLen;
    const qsizetype wordLen = textELen;
    const bool allRules = ALLRULES && AWordYo == QStringLiteral("всё");
    bool decided = false;
    TDRuleMatchCache::Block* block =
        cache ? &cache->BlockFor(this, int(fWordRegExes.size()), int(fPrefixes.size()), T) : nullptr;

    for (int i = 0; i < fWordRegExes.size(); ++i) {
        const TDRegex& regex = Regex(i);
        // A match covers the word when it ends after the context before it and starts no later
        // than the word's last letter. Matches come in order, so the first match that ends behind
        // the context is the only one that can cover.
        qsizetype coverStart = -1;
        qsizetype coverLen = 0;
        auto consider = [&](qsizetype start, qsizetype length) {
            if (start + length <= beforeLen)
                return true; // not there yet
            if (start < beforeLen + textELen) {
                coverStart = start;
                coverLen = length;
            }
            return false;
        };
        try {
            if (block) {
                if (const TDRuleMatchCache::Match* m = cache->FirstEndingAfter(
                        *block, i, fPrefixOf[i], regex, beforeLen, beforeLen + textELen))
                    consider(m->Start, m->Length);
            } else {
                regex.ForEachMatch(T, consider);
            }
        } catch (const TDError& e) {
            // A search that gives up (the match limit) costs this rule this occurrence, not the run.
            if (fOwner)
                fOwner->Warn(
                    QStringLiteral("Правило для слова «%1» (%2) пропущено для вхождения «%3»: %4")
                        .arg(fWord, RuleSource(i), T.mid(wordStart, wordLen).toString(), e.Message()));
            continue;
        }
        if (coverStart < 0)
            continue;
        if (!decided) {
            decided = true;
            const QStringView match = T.mid(coverStart, coverLen);
            beforeLen = coverStart;
            textELen = coverLen;
            AReplaceLevel = fReplaceLevel[i];
            ARuleN = i + 1;
            result = fReplaceLevel[i] > 0 ? SuggestionWithYo(match, coverStart, wordStart, wordLen, AWordYo)
                                          : match.toString();
        }
        ARuleNs.append(i + 1);
        if (!allRules)
            break;
    }
    return result;
}

QString TDContextReg::Analyze(const QString& AWordYo, QString& ABefore, QString& AAfter, QString& ATextE,
                              int& AReplaceLevel, int& ARuleN, QList<int>& ARuleNs, bool ALLRULES) const {
    const QString T = ABefore + ATextE + AAfter;
    qsizetype beforeLen = ABefore.size();
    qsizetype textELen = ATextE.size();
    const QString result =
        AnalyzeIn(AWordYo, T, beforeLen, textELen, AReplaceLevel, ARuleN, ARuleNs, ALLRULES);
    if (!ARuleNs.isEmpty()) {
        ABefore = T.left(beforeLen);
        ATextE = T.mid(beforeLen, textELen);
        AAfter = T.mid(beforeLen + textELen);
    }
    return result;
}
