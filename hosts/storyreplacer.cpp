#include "hosts/storyreplacer.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "hosts/scripterror.h"

namespace {
constexpr char16_t kYo = 0x0451, kYoCap = 0x0401, kE = 0x0435, kECap = 0x0415;

// Whether the story's characters hold the word of pure from chID with "е" (toYo) or "ё" (!toYo) at
// every place where pure has "ё".
bool HoldsWord(const TDScriptCollection<TDScriptText>& chars, int chID, const QString& pure, bool toYo) {
    try {
        for (qsizetype i = 0; i < pure.size(); ++i) {
            const char16_t want = pure[i].unicode();
            if (want != kYo && want != kYoCap)
                continue;
            const QString have = chars.Item(chID + int(i))->pcnt();
            const char16_t expected = want == kYo ? (toYo ? kE : kYo) : (toYo ? kECap : kYoCap);
            if (have.size() != 1 || have[0].unicode() != expected)
                return false;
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
        if (!HoldsWord(chars, e->ChID(), pure, toYo)) {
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
