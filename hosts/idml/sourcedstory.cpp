/*
 * Builds a story's text while it is read, recording runs that map text positions to positions in
 * the XML part, and turns one-for-one character changes into patches on that part. Markers get no
 * run, so RunAt finds nothing for them and they can never change.
 */
#include "hosts/idml/sourcedstory.h"

#include "hosts/story/scripterror.h"
#include "packages/xmlentities.h"
#include "packages/xmlpart.h"

#include <algorithm>

TDSourcedStory::TDSourcedStory(std::shared_ptr<TDXmlPart> part) : fPart(std::move(part)) {}

void TDSourcedStory::AppendSourced(QChar c, qsizetype sourcePos, qsizetype sourceLength, bool inCData) {
    const qsizetype textPos = fBuilding.size();
    fBuilding.append(c);
    if (!fRuns.empty()) {
        Run& last = fRuns.back();
        // Single source characters extend the last run only when both text and source positions
        // are consecutive and the CDATA flag is the same. Text 10 and 11 from source 200 and 201
        // make one run of Count 2, while an entity starts a run of its own.
        if (last.SourceLength == 1 && sourceLength == 1 && last.InCData == inCData &&
            last.TextPos + last.Count == textPos && last.SourcePos + last.Count == sourcePos) {
            ++last.Count;
            return;
        }
    }
    fRuns.push_back({textPos, sourcePos, 1, sourceLength, inCData});
}

void TDSourcedStory::AppendMarker(QChar c) {
    fBuilding.append(c);
}

void TDSourcedStory::FinishReading() {
    // fOriginal keeps the text as read, so a character changed back to its original removes its
    // patch.
    fOriginal = fBuilding;
    SetText(fBuilding);
    fBuilding.clear();
    fBuilding.squeeze();
}

const TDSourcedStory::Run* TDSourcedStory::RunAt(qsizetype pos) const {
    // The runs are appended in text order, so a binary search applies. The run before the first
    // one starting after pos holds pos only if pos lies within its Count.
    auto it = std::upper_bound(fRuns.begin(), fRuns.end(), pos,
                               [](qsizetype p, const Run& r) { return p < r.TextPos; });
    if (it == fRuns.begin())
        return nullptr;
    --it;
    return pos < it->TextPos + it->Count ? &*it : nullptr;
}

void TDSourcedStory::ReplaceText(qsizetype pos, qsizetype len, const QString& text) {
    if (pos < 0 || len < 0 || pos + len > Text().size())
        throw TDScriptError(NoSuchMemberText());
    if (text.size() != len)
        throw TDScriptError(QStringLiteral("«%1»: в документе меняются только отдельные символы текста, "
                                           "длина текста остаётся прежней.")
                                .arg(fPart->Name()));
    // Everything is checked before anything is written.
    for (qsizetype i = 0; i < len; ++i) {
        const QChar c = text[i];
        const QChar old = Text()[pos + i];
        if (c == old)
            continue;
        // Every character is checked before any patch is made, so a refused change leaves the part
        // untouched.
        const Run* run = RunAt(pos + i);
        if (!run || old.isSurrogate() || c.isSurrogate() || c == QChar(kParagraphBreak) ||
            (run->InCData && (c == QLatin1Char(']') || c == QLatin1Char('>') || c.unicode() < 0x20)))
            throw TDScriptError(QStringLiteral("«%1»: символ %2 не может быть изменён: он не из текста "
                                               "элемента <Content> или не может там стоять.")
                                    .arg(fPart->Name())
                                    .arg(pos + i + 1));
    }
    for (qsizetype i = 0; i < len; ++i) {
        const QChar c = text[i];
        if (c == Text()[pos + i])
            continue;
        const Run* run = RunAt(pos + i);
        // For a run at TextPos 10 and SourcePos 200 with SourceLength 1, text position 12 stands
        // at source 202.
        const qsizetype sourcePos = run->SourcePos + (pos + i - run->TextPos) * run->SourceLength;
        if (c == fOriginal[pos + i])
            fPart->RemovePatch(sourcePos);
        else
            fPart->SetPatch(sourcePos, run->SourceLength, run->InCData ? QString(c) : XmlTextMarkup(c));
    }
    TDStoryModel::ReplaceText(pos, len, text);
}
