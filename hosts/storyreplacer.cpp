#include "hosts/storyreplacer.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "hosts/scripterror.h"

namespace {
constexpr char16_t kYo = 0x0451, kYoCap = 0x0401, kE = 0x0435, kECap = 0x0415;

// Whether the story's characters hold the occurrence's word from chID, as a whole word: "е" (toYo) or
// "ё" (!toYo) at every place where TextYoPure has "ё", the word's other letters as found, and no
// letter right before or after it. So a stale place (the document changed, or the occurrence belongs to
// another list of stories) is not written.
bool HoldsWord(const TDScriptCollection<TDScriptText>& chars, int chID, const TDContextEntry& e, bool toYo) {
    const QString& pure = e.TextYoPure();
    const QString& found = e.TextEPure();
    if (found.size() != pure.size())
        return false;
    try {
        for (qsizetype i = 0; i < pure.size(); ++i) {
            const QString have = chars.Item(chID + int(i))->pcnt();
            if (have.size() != 1)
                return false;
            const char16_t want = pure[i].unicode();
            char16_t expected = found[i].unicode();
            if (want == kYo || want == kYoCap)
                expected = want == kYo ? (toYo ? kE : kYo) : (toYo ? kECap : kYoCap);
            if (have[0].unicode() != expected)
                return false;
        }
        const int count = chars.cnte();
        for (const int outside : {chID - 1, chID + int(pure.size())}) {
            if (outside >= 1 && outside <= count) {
                const QString c = chars.Item(outside)->pcnt();
                if (c.size() == 1 && c[0].isLetter())
                    return false;
            }
        }
    } catch (const TDScriptError&) {
        return false;
    }
    return true;
}
} // namespace

int TDStoryReplacer::Replace(const TDContextEntries& entries, const TDScriptStories& stories) {
    fSkipped = 0;
    int changed = 0;
    const int total = entries.Count();
    for (int p = 0; p < total; ++p) {
        if (OnProgress)
            OnProgress(p, total);
        TDContextEntry* e = entries[p];
        if (!e->Visible() || !NeedsChange(*e))
            continue;
        const QString& pure = e->TextYoPure();
        const bool toYo = !e->IsYoInDoc();
        if (e->StoryID() < 0 || e->StoryID() >= stories.size() || e->ChID() < 1 || pure.isEmpty()) {
            ++fSkipped;
            continue;
        }
        const TDScriptCollection<TDScriptText> chars = stories[e->StoryID()]->chrs();
        if (!HoldsWord(chars, e->ChID(), *e, toYo)) {
            ++fSkipped;
            continue;
        }
        for (qsizetype i = 0; i < pure.size(); ++i) {
            const char16_t want = pure[i].unicode();
            if (want != kYo && want != kYoCap)
                continue;
            const QChar letter = want == kYo ? QChar(toYo ? kYo : kE) : QChar(toYo ? kYoCap : kECap);
            chars.Item(e->ChID() + int(i))->SetPcnt(QString(letter));
        }
        e->SetIsYoInDoc(e->CheckedState() == cbChecked);
        ++changed;
    }
    if (OnProgress)
        OnProgress(total, total);
    return changed;
}
