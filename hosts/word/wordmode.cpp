#include "hosts/word/wordmode.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/orderings.h"
#include "core/strutils.h"
#include "core/words2replace.h"
#include "hosts/word/worderror.h"
#include "hosts/word/wordoperations.h"
#include "hosts/word/wordvarapplication.h"
#include "hosts/word/wordwildcards.h"

#include <QFileInfo>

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

// What writing one occurrence came to.
enum class TDWordWrite {
    Written,
    NotThere, // its text is not at its place (or nowhere in the document)
    NoPlace   // it does not know its place and its text occurs more than once
};

// Writes one occurrence's word into the document by its find text, at the occurrence's own place only:
// where it knows its page, line and column, the match whose word starts there (Word's find-and-replace
// by context alone could hit another place with the same context); where it does not (a list written
// without places), the find text when it occurs exactly once.
TDWordWrite ReplaceOccurrence(TDWordVarApplication& app, const TDContextEntry& e, const QString& find,
                              const QString& replaceBy) {
    const QString f = WordLiteralFindText(find);
    const QString r = WordLiteralFindText(replaceBy);
    if (e.Page() <= 0) {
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

    TDWordOperations& w = app.wa();
    const int prefix = int(e.BeforeShort().size());
    app.Home(wdStory, false);
    while (app.Find(f, true, true, false)) {
        app.Move(wdCharacter, -1); // to the start of the match
        if (prefix > 0)
            app.Move(wdCharacter, prefix);
        if (w.SelectionRangeInformation(wdActiveEndPageNumber) == e.Page() &&
            w.SelectionRangeInformation(wdFirstCharacterLineNumber) == e.Line() &&
            w.SelectionRangeInformation(wdFirstCharacterColumnNumber) == e.Column()) {
            if (prefix > 0)
                app.Move(wdCharacter, -prefix);
            return app.FindReplaceOne(f, r, false, false) ? TDWordWrite::Written : TDWordWrite::NotThere;
        }
    }
    return TDWordWrite::NotThere;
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
                                TDContextEntries& entries, const TDWordRunOptions& options,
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

QString OccurrenceFindText(const TDContextEntry& entry) {
    const QString word = entry.IsYoInDoc() ? entry.TextYo() : entry.TextE();
    const QString before = entry.Before();
    const QString after = entry.After();
    QString s = before + word + after;
    if (s.size() > kWordFindLimit)
        s = RightChars(before, kContextKept) + word + LeftChars(after, kContextKept);
    QString text = WordLiteralFindText(s);
    if (text.size() > kWordFindLimit)
        text = WordLiteralFindText(word);
    if (text.size() > kWordFindLimit)
        return QString();
    return text;
}

bool ShowOccurrenceInWord(TDWordVarApplication& app, const TDContextEntry& entry) {
    if (!app.ServerIsRunning())
        return false;
    if (app.wa().WindowState() == wdWindowStateMinimize || app.DocumentsCount() <= 0)
        return false;
    const QString text = OccurrenceFindText(entry);
    if (text.isEmpty())
        return false;
    app.Home(wdStory, false);
    if (!app.Find(text, false, true, false))
        return false;
    app.Scroll(-3, 0, 0, 0);
    return true;
}

TDWordReplaceResult ReplaceInWord(TDWordVarApplication& app, TDContextEntries& entries,
                                  const std::function<void(int done, int total)>& onProgress,
                                  const std::function<void()>& processEvents) {
    TDWordReplaceResult r;
    entries.Sort(CompareEntriesByPosition);
    const int total = entries.Count();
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
        const QString find = e.BeforeShort() + oldWord + e.AfterShort();
        const QString replaceBy = e.BeforeShort() + newWord + e.AfterShort();
        const TDWordWrite written = ReplaceOccurrence(app, e, find, replaceBy);
        if (written != TDWordWrite::Written) {
            if (written == TDWordWrite::NoPlace)
                ++r.WithoutPlace;
            else
                ++r.Skipped;
            r.SkippedEntries.append(&e);
            continue;
        }
        e.SetIsYoInDoc(toYo);
        ++r.Changed;
        AdjustNeighbours(entries, p, oldWord, newWord, oldPure, newPure);
    }
    if (onProgress)
        onProgress(total, total);
    return r;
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
