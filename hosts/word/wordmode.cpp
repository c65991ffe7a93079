#include "hosts/word/wordmode.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/occurrenceplace.h"
#include "core/orderings.h"
#include "core/strutils.h"
#include "core/words2replace.h"
#include "hosts/word/worderror.h"
#include "hosts/word/wordoperations.h"
#include "hosts/word/wordvarapplication.h"
#include "hosts/word/wordwildcards.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

const char16_t* const kWordConnectErrorMessage =
    u"MS Word — ошибка соединения.\rПерезапустите и попробуйте снова";
const char16_t* const kWriterConnectNote =
    u"MS Word здесь — LibreOffice Writer: программа подключается к запущенному LibreOffice или запускает "
    u"его. "
    u"Проверьте, что LibreOffice Writer установлен (пакет libreoffice-writer-nogui или libreoffice-writer).";
const char16_t* const kWordConnectErrorCaption = u"Tarv";
const char16_t* const kNoDocumentsCaption = u"нет открытых документов";
const char16_t* const kWordOpenErrorMessage =
    u"Не удаётся установить связь с MS Word.\r\nПерезапустите программу и попробуйте ещё раз.";
const char16_t* const kWordOpenErrorCaption = u"е -> ё";

namespace {

// Word accepts find and replacement texts of at most this many characters.
constexpr qsizetype kWordFindLimit = 255;
// The context kept on each side of the word when the whole sentence is too long.
constexpr qsizetype kContextKept = 33;
// The bookmark that keeps where a search for an occurrence's place started.
const char16_t* const kResumeBookmark = u"tarvResume";

QString ErrorText(const std::exception& e) {
    if (const auto* t = dynamic_cast<const TDError*>(&e))
        return t->Message();
    return QString::fromLocal8Bit(e.what());
}

// The last n characters of s, not starting inside a surrogate pair.
QString RightChars(const QString& s, qsizetype n) {
    QString r = s.right(n);
    if (!r.isEmpty() && r.front().isLowSurrogate())
        r.remove(0, 1);
    return r;
}

// The first n characters of s, not ending inside a surrogate pair.
QString LeftChars(const QString& s, qsizetype n) {
    QString r = s.left(n);
    if (!r.isEmpty() && r.back().isHighSurrogate())
        r.chop(1);
    return r;
}

// The page, line and column of the selection's first character, as a run records a word's place; the
// selection is collapsed to its start first (it covers a match).
TDPagePlace StartPlace(TDWordVarApplication& app) {
    TDWordOperations& w = app.wa();
    app.Move(wdCharacter, -1);
    return {w.SelectionRangeInformation(wdActiveEndPageNumber),
            w.SelectionRangeInformation(wdFirstCharacterLineNumber),
            w.SelectionRangeInformation(wdFirstCharacterColumnNumber)};
}

// The search for a word exactly as the document spells it: letter case kept, a whole word.
TDWordFindArgs ExactWordSearch(const QString& word) {
    TDWordFindArgs args;
    args.FindText = WordLiteralFindText(word);
    args.MatchCase = true;
    args.MatchWholeWord = true;
    args.Forward = true;
    args.Wrap = wdFindStop;
    return args;
}

// The search for an occurrence's word with either «е» or «ё» where its «ё»-form has «ё» (letter case
// kept, a whole word): what the document holds there, whichever way it is spelt now.
TDWordFindArgs EitherSpellingSearch(const QString& yoForm) {
    QString pattern = QStringLiteral("<");
    for (const QChar c : yoForm) {
        if (c == QChar(0x0451))
            pattern += QStringLiteral("[её]");
        else if (c == QChar(0x0401))
            pattern += QStringLiteral("[ЕЁ]");
        else if (c.isLetterOrNumber())
            pattern += c;
        else if (c == QLatin1Char('\r'))
            pattern += QStringLiteral("^13");
        else if (c == QChar(0x000B))
            pattern += QStringLiteral("^l");
        else
            pattern += QLatin1Char('\\') + c;
    }
    pattern += QLatin1Char('>');
    TDWordFindArgs args;
    args.FindText = pattern;
    args.MatchCase = true;
    args.MatchWildcards = true;
    args.Forward = true;
    args.Wrap = wdFindStop;
    return args;
}

// Looks for search's match at place, from the selection towards the end of the document (from the top
// when fromTop). Matches come in the document's order, so the search ends at the first one on a later
// page than place: a walk over occurrences sorted by position looks at each part of the document about
// once, however many of them are no longer at their places. Every search starts behind the first letter
// of the match before it, and a host whose search does not move on is not asked again. True when found:
// the selection then lies collapsed at the match's start; otherwise it is back where the search started,
// or at the last match it passed on an earlier page.
bool LocateAt(TDWordVarApplication& app, const TDWordFindArgs& search, const TDPagePlace& place, bool fromTop,
              const std::function<void()>& idle) {
    if (search.FindText.isEmpty() || search.FindText.size() > kWordFindLimit || place.Page <= 0)
        return false;
    TDWordOperations& w = app.wa();
    if (fromTop)
        app.Home(wdStory, false);
    // Where to come back to when the place no longer holds the match: the next occurrence lies behind it.
    w.BookmarksAdd(QString::fromUtf16(kResumeBookmark));
    std::optional<TDPagePlace> last;
    bool found = false;
    while (!found && w.FindExecute(search)) {
        const TDPagePlace at = StartPlace(app);
        if (at == place) {
            found = true;
            break;
        }
        if (at.Page > place.Page || (last && *last == at))
            break;
        // A match on an earlier page lies before every occurrence still to come: the next search may
        // start there.
        if (at.Page < place.Page)
            w.BookmarksAdd(QString::fromUtf16(kResumeBookmark));
        last = at;
        app.Move(wdCharacter, 1);
        if (idle)
            idle();
    }
    if (!found)
        w.BookmarkSelect(QString::fromUtf16(kResumeBookmark));
    w.BookmarkDelete(QString::fromUtf16(kResumeBookmark));
    return found;
}

TDPagePlace PlaceOfEntry(const TDContextEntry& e) {
    return {e.Page(), e.Line(), e.Column()};
}

// The word of an occurrence as the document spells it now.
QString WordInDocument(const TDContextEntry& e) {
    return e.IsYoInDoc() ? e.TextYoPure() : e.TextEPure();
}

// What writing an occurrence without a place came to.
enum class TDWordWrite {
    Written,
    NotThere, // its text is nowhere in the document
    NoPlace   // its text occurs more than once, so its place cannot be told
};

// Writes an occurrence that does not know its place (a list saved without places) by its short context,
// and only where that context occurs once in the document: elsewhere it may stand beside words the user
// decided otherwise.
TDWordWrite ReplaceByContext(TDWordVarApplication& app, const QString& find, const QString& replaceBy) {
    const QString f = WordLiteralFindText(find);
    const QString r = WordLiteralFindText(replaceBy);
    if (f.size() > kWordFindLimit || r.size() > kWordFindLimit)
        return TDWordWrite::NotThere;
    app.Home(wdStory, false);
    int count = 0;
    while (count < 2 && app.Find(f, true, true, false))
        ++count;
    if (count == 0)
        return TDWordWrite::NotThere;
    if (count > 1)
        return TDWordWrite::NoPlace;
    return app.FindReplace(f, r, false, false) ? TDWordWrite::Written : TDWordWrite::NotThere;
}

// After E's word changed from oldWord to newWord (and oldPure to newPure), the neighbours in the list
// that still hold the old spelling in their contexts get the new one.
void AdjustNeighbours(TDContextEntries& entries, int p, const QString& oldWord, const QString& newWord,
                      const QString& oldPure, const QString& newPure) {
    const TDContextEntry& e = *entries[p];
    const QString after = e.After();
    const QString before = e.Before();
    // Backwards: occurrences of the same sentence before E hold E's word in their after-context.
    const QString t = oldWord + after;
    for (int k = p - 1; k >= 0; --k) {
        TDContextEntry& n = *entries[k];
        const QString nAfter = n.After();
        const qsizetype at = nAfter.indexOf(t);
        if (at < 0 || at != nAfter.size() - t.size())
            break;
        const QString changed = nAfter.left(at) + newWord + after;
        n.SetAfter(TDTextSlice(changed));
        n.SetAfterShort(CleanShort(ShortenAfter(TDTextSlice(changed))));
    }
    // Forwards, at most nine: occurrences behind E hold it in their before-context.
    const QString t2 = before + oldPure;
    const QString u2 = before + newPure;
    for (int k = p + 1; k < entries.Count() && k - p < 10; ++k) {
        TDContextEntry& n = *entries[k];
        if (!n.FullString().startsWith(t2))
            break;
        const QString nBefore = n.Before();
        if (!nBefore.startsWith(t2))
            break;
        const QString changed = u2 + nBefore.mid(t2.size());
        n.SetBefore(TDTextSlice(changed));
        n.SetBeforeShort(CleanShort(ShortenBefore(TDTextSlice(changed))));
    }
}

} // namespace

TDWordConnection ConnectWord(TDWordVarApplication& app, TDOnFindWordE progress) {
    TDWordConnection c;
    app.SetOnFindWordE(std::move(progress));
    try {
        app.Connect();
        c.DocumentsCount = app.DocumentsCount();
        if (c.DocumentsCount > 0)
            c.FileNameOpened = app.ActiveDocumentFullName();
        c.Connected = true;
    } catch (const std::exception& e) {
        c.Connected = false;
        c.Error = ErrorText(e);
    }
    return c;
}

TDWordDocumentState WordDocumentState(TDWordVarApplication& app) {
    TDWordDocumentState s;
    s.Connected = app.ServerIsRunning();
    if (!s.Connected)
        return s;
    s.DocumentsCount = app.DocumentsCount();
    if (s.DocumentsCount <= 0) {
        s.Caption = QString::fromUtf16(kNoDocumentsCaption);
        return s;
    }
    s.FileNameOpened = app.ActiveDocumentFullName();
    s.Caption = QFileInfo(s.FileNameOpened).fileName();
    s.HasPages = true;
    s.PagesTotal = app.NumberOfPages();
    s.PageCurrent = app.CurrentPage();
    return s;
}

TDWordRunResult RunWordAnalysis(TDWordVarApplication& app, TDWords2Replace& words, TDWords2Replace* groups,
                                TDContextEntries& entries, const TDRunOptions& options,
                                const std::function<void(const TDWordRunResult& counts)>& onCounts) {
    TDWordRunResult r;
    app.SetStopOperation(false);
    bool minimised = false;
    int savedState = wdWindowStateNormal;
    const int before = entries.Count();
    try {
        TDWordOperations& w = app.wa();
        if (w.DocumentsCount() > 0)
            w.SetViewType(1);
        savedState = w.WindowState();
        w.SetWindowState(wdWindowStateMinimize);
        minimised = true;
        r.PagesTotal = app.NumberOfPages();
        r.ParagraphsCount = w.ActiveDocumentParagraphsCount();
        r.WordsCount = w.ActiveDocumentWordsCount();
        if (onCounts)
            onCounts(r);
        app.FindAllWordsA(options, words, groups, entries);
        r.Stopped = app.StopOperation();
        words.Sort(CompareWordsByName);
        w.SetWindowState(savedState);
    } catch (const std::exception& e) {
        r.Failed = true;
        r.Error = ErrorText(e);
        const auto* word = dynamic_cast<const TDWordError*>(&e);
        r.HostLost = word && word->HostLost();
        if (minimised) {
            try {
                app.wa().SetWindowState(savedState);
            } catch (const std::exception&) {
                // Word is gone; its window with it.
            }
        }
    }
    r.EntriesAdded = entries.Count() - before;
    app.SetStopOperation(false);
    return r;
}

int WordProgressPosition(int page, int pagesTotal, TDSearchKind kind) {
    return page + pagesTotal * int(kind);
}

namespace {

// The find text of an occurrence's sentence (see OccurrenceFindText), and where the word stands in what
// it finds (characters from the match's start); empty when even the word alone is too long.
QString ContextFindText(const TDContextEntry& entry, qsizetype* wordOffset) {
    const QString word = entry.IsYoInDoc() ? entry.TextYo() : entry.TextE();
    const QString pure = WordInDocument(entry);
    // A rule may have taken neighbouring words into the occurrence's text: the word is inside it.
    const qsizetype inWord = qMax<qsizetype>(0, word.indexOf(pure));
    const QString before = entry.Before();
    const QString after = entry.After();
    QString s = before + word + after;
    qsizetype offset = before.size() + inWord;
    if (s.size() > kWordFindLimit) {
        const QString kept = RightChars(before, kContextKept);
        s = kept + word + LeftChars(after, kContextKept);
        offset = kept.size() + inWord;
    }
    QString text = WordLiteralFindText(s);
    if (text.size() > kWordFindLimit) {
        text = WordLiteralFindText(word);
        offset = inWord;
    }
    if (text.size() > kWordFindLimit)
        return QString();
    *wordOffset = offset;
    return text;
}

} // namespace

QString OccurrenceFindText(const TDContextEntry& entry) {
    qsizetype offset = 0;
    return ContextFindText(entry, &offset);
}

bool ShowOccurrenceInWord(TDWordVarApplication& app, const TDContextEntry& entry) {
    if (!app.ServerIsRunning())
        return false;
    if (app.wa().WindowState() == wdWindowStateMinimize || app.DocumentsCount() <= 0)
        return false;
    const QString word = WordInDocument(entry);
    if (word.isEmpty())
        return false;
    // The word at its place; else (the document changed since the run) the first place of its sentence.
    app.Home(wdStory, false);
    bool found = LocateAt(app, ExactWordSearch(word), PlaceOfEntry(entry), true, {});
    if (!found) {
        qsizetype offset = 0;
        const QString text = ContextFindText(entry, &offset);
        app.Home(wdStory, false);
        found = !text.isEmpty() && app.Find(text, false, true, false);
        if (found) {
            app.Move(wdCharacter, -1);
            if (offset > 0)
                app.Move(wdCharacter, int(offset));
        }
    }
    if (!found)
        return false;
    app.MoveRight(wdCharacter, int(word.size()), true);
    app.Scroll(-3, 0, 0, 0);
    return true;
}

TDWordReplaceResult ReplaceInWord(TDWordVarApplication& app, TDContextEntries& entries,
                                  const std::function<void(int done, int total)>& onProgress,
                                  const std::function<void()>& processEvents) {
    TDWordReplaceResult r;
    entries.Sort(CompareEntriesByPosition);
    const int total = entries.Count();
    // The document is walked once from the top: each occurrence lies behind the one before it.
    bool fromTop = true;
    app.Home(wdStory, false);
    for (int p = 0; p < total; ++p) {
        if (onProgress)
            onProgress(p, total);
        TDContextEntry& e = *entries[p];
        if (!e.Visible())
            continue;
        if (processEvents)
            processEvents();
        if (!NeedsChange(e))
            continue;
        // ё wanted where the document has е, or е wanted where it has ё.
        const bool toYo = !e.IsYoInDoc();
        const QString oldWord = toYo ? e.TextE() : e.TextYo();
        const QString newWord = toYo ? e.TextYo() : e.TextE();
        const QString oldPure = toYo ? e.TextEPure() : e.TextYoPure();
        const QString newPure = toYo ? e.TextYoPure() : e.TextEPure();
        bool written = false;
        bool withoutPlace = false;
        if (e.Page() > 0) {
            // The word is written where the run found it, and only when that place still holds it.
            if (LocateAt(app, ExactWordSearch(oldPure), PlaceOfEntry(e), fromTop, processEvents))
                written = app.FindReplaceOne(WordLiteralFindText(oldPure), WordLiteralFindText(newPure), true,
                                             false);
            fromTop = false;
        } else {
            const TDWordWrite w = ReplaceByContext(app, e.BeforeShort() + oldWord + e.AfterShort(),
                                                   e.BeforeShort() + newWord + e.AfterShort());
            written = w == TDWordWrite::Written;
            withoutPlace = w == TDWordWrite::NoPlace;
            app.Home(wdStory, false);
            fromTop = true;
        }
        if (!written) {
            if (withoutPlace)
                ++r.WithoutPlace;
            else
                ++r.Skipped;
            r.SkippedEntries.append(&e);
            continue;
        }
        e.SetIsYoInDoc(toYo);
        ++r.Changed;
        for (qsizetype i = 0; i < oldPure.size() && i < newPure.size(); ++i)
            r.LettersWritten += oldPure[i] != newPure[i] ? 1 : 0;
        AdjustNeighbours(entries, p, oldWord, newWord, oldPure, newPure);
    }
    app.wa().EndReplacements();
    if (onProgress)
        onProgress(total, total);
    return r;
}

int ReadYoInWord(TDWordVarApplication& app, const TDContextEntries& entries,
                 const std::function<void()>& processEvents) {
    QList<TDContextEntry*> placed;
    for (TDContextEntry* e : entries) {
        if (e->Page() > 0)
            placed << e;
    }
    std::sort(placed.begin(), placed.end(), CompareEntriesByPosition);
    int missing = 0;
    bool fromTop = true;
    app.Home(wdStory, false);
    for (TDContextEntry* e : placed) {
        if (processEvents)
            processEvents();
        const QString& yo = e->TextYoPure();
        const bool located = !yo.isEmpty() && LocateAt(app, EitherSpellingSearch(yo), PlaceOfEntry(*e),
                                                       fromTop, processEvents);
        fromTop = fromTop && yo.isEmpty();
        if (!located) {
            ++missing;
            continue;
        }
        app.MoveRight(wdCharacter, int(yo.size()), true);
        const QString there = app.wa().SelectionText();
        // Every one of its «ё» places holds «е», or every one «ё»; a mix is no spelling of the occurrence.
        int places = 0;
        int yoPlaces = 0;
        for (qsizetype i = 0; i < yo.size() && i < there.size(); ++i) {
            if (yo[i] == QChar(0x0451) || yo[i] == QChar(0x0401)) {
                ++places;
                yoPlaces += there[i] == QChar(0x0451) || there[i] == QChar(0x0401) ? 1 : 0;
            }
        }
        if (yoPlaces == 0 || yoPlaces == places)
            e->SetIsYoInDoc(yoPlaces > 0);
        else
            ++missing;
        app.Move(wdCharacter, 1);
    }
    return missing;
}

bool FindAgainInWord(TDWordVarApplication& app, const QString& text) {
    if (text.isEmpty())
        return false;
    if (!app.Find(WordLiteralFindText(text), false, true, false))
        return false;
    app.Scroll(-3, 0, 0, 0);
    return true;
}

TDWordOpened OpenInWord(TDWordVarApplication& app, const QString& fileName) {
    TDWordOpened o;
    if (!app.ServerIsRunning()) {
        try {
            app.Connect();
        } catch (const std::exception&) {
            return o;
        }
    }
    o.Connected = true;
    app.wa().DocumentsOpen(fileName);
    o.DocumentsCount = app.DocumentsCount();
    if (o.DocumentsCount > 0) {
        o.FileNameOpened = app.ActiveDocumentFullName();
        o.PageCurrent = app.CurrentPage();
        o.PagesTotal = app.NumberOfPages();
    }
    return o;
}
