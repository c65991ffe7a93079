#include "core/yosearchrec.h"

#include "core/agreement.h"
#include "core/contextentry.h"
#include "core/contextreg.h"
#include "core/dictionaryset.h"
#include "core/strutils.h"

namespace {

// A copy of word in which the "е"/"Е" behind the first occurrence of fragment (letter case ignored)
// at offset within it becomes "ё"/"Ё".
QString YoInFragment(const QString& word, const QString& fragment, qsizetype offset) {
    const qsizetype at = word.indexOf(fragment, 0, Qt::CaseInsensitive);
    if (at < 0)
        return word;
    QString out = word;
    QChar& c = out[at + offset];
    if (c == QChar(0x0435))
        c = QChar(0x0451);
    else if (c == QChar(0x0415))
        c = QChar(0x0401);
    return out;
}

} // namespace

namespace {

// Copies src into dst, reusing dst's buffer when dst owns one big enough: most found words are no
// candidates, and their lookup should cost no allocation.
void AssignView(QString& dst, QStringView src) {
    if (dst.isDetached() && dst.capacity() >= src.size()) {
        dst.resize(src.size());
        std::copy(src.begin(), src.end(), dst.data());
    } else {
        dst = src.toString();
    }
}

// c in lower case, "ё" folded to "е"; the letters of Russian words and ASCII without a table lookup.
inline QChar LowerFoldedYo(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0x0430 && u <= 0x044F)
        return c;
    if (u >= 0x0410 && u <= 0x042F)
        return QChar(char16_t(u + 0x20));
    if (u == 0x0451 || u == 0x0401)
        return QChar(0x0435);
    if (u < 0x80)
        return QChar(u >= 'A' && u <= 'Z' ? char16_t(u + 0x20) : u);
    const QChar lower = c.toLower();
    return lower == QChar(0x0451) ? QChar(0x0435) : lower;
}

} // namespace

void TDYoSearchRec::Prepare(const QString& wordFound, const QString& wordFoundPure,
                            const TDDictionarySet& dicts) {
    Prepare(QStringView(wordFound), QStringView(wordFoundPure), dicts);
}

void TDYoSearchRec::Prepare(QStringView wordFound, QStringView wordFoundPure, const TDDictionarySet& dicts) {
    LookUp(wordFoundPure, dicts);
    SetWord(wordFound, wordFoundPure);
}

void TDYoSearchRec::SetWord(QStringView wordFound, QStringView wordFoundPure) {
    AssignView(WordFound, wordFound);
    AssignView(WordFoundPure, wordFoundPure);
    WordYoFound.clear();
    IsYoInWord = HasYo(wordFound);
    AssignView(WordEFound, wordFound);
    if (IsYoInWord) {
        for (QChar& c : WordEFound) {
            if (c == QChar(0x0451))
                c = QChar(0x0435);
            else if (c == QChar(0x0401))
                c = QChar(0x0415);
        }
    }
}

bool TDYoSearchRec::LookUp(QStringView wordFoundPure, const TDDictionarySet& dicts) {
    // The key: "ё" folded to "е", then lower case, written in one pass; on the way it notes whether
    // the key holds "рех", which both special fragments need.
    if (!WordForDict.isDetached() || WordForDict.capacity() < wordFoundPure.size())
        WordForDict = QString(wordFoundPure.size(), Qt::Uninitialized);
    else
        WordForDict.resize(wordFoundPure.size());
    QChar* key = WordForDict.data();
    bool rekh = false;
    for (qsizetype i = 0; i < wordFoundPure.size(); ++i) {
        key[i] = LowerFoldedYo(wordFoundPure[i]);
        rekh = rekh || (i >= 2 && key[i] == QChar(0x0445) && key[i - 1] == QChar(0x0435) &&
                        key[i - 2] == QChar(0x0440));
    }
    ID1 = dicts.Dictionary.EWords().IndexOfLower(WordForDict);
    ID2 = ID1 == -1 ? dicts.Duals.UniqueDualEWords().IndexOfLower(WordForDict) : -1;
    ThreeCondition = rekh && WordForDict.contains(u"трех") && !WordForDict.contains(u"стреха") &&
                     !WordForDict.contains(u"утрехт");
    FourCondition = rekh && WordForDict.contains(u"четырех");
    return IsFound() || IsSpecial();
}

void TDYoSearchRec::BuildWordYo(const TDDictionarySet& dicts) {
    if (IsYoInWord)
        WordYoFound = WordFound;
    else if (ID1 != -1)
        WordYoFound = ApplyYoPattern(WordFound, dicts.Dictionary.YoWords()[ID1]);
    else if (ID2 != -1)
        WordYoFound = ApplyYoPattern(WordFound, dicts.Duals.UniqueDualYoWords()[ID2]);
    else if (ThreeCondition)
        WordYoFound = YoInFragment(WordFound, QStringLiteral("трех"), 2);
    else if (FourCondition)
        WordYoFound = YoInFragment(WordFound, QStringLiteral("четырех"), 5);
    else
        WordYoFound = WordFound;
}

bool ClassifyWord(TDYoSearchRec& rec, const TDDictionarySet& dicts, const TDClassifySettings& settings,
                  const TDTextSlice& before, const TDTextSlice& after, TDClassification& out,
                  TDRuleMatchCache* cache) {
    // Accept or pass over.
    if (!rec.IsFound() && !rec.IsSpecial())
        return false;
    if (settings.Restriction == 1 && rec.ID2 != -1)
        return false;
    if (settings.Restriction == 2 && rec.ID1 != -1)
        return false;

    rec.BuildWordYo(dicts);

    out.TextE = rec.WordEFound;
    out.TextYo = rec.WordYoFound;
    out.TextEPure = rec.WordEFound;
    out.TextYoPure = rec.WordYoFound;
    out.Before = before;
    out.After = after;
    out.ReplaceLevel = 0;
    out.RulesConsulted = false;
    out.RegExN = kRegExNone;
    out.RuleN = kRuleNone;
    out.RuleNs.clear();
    out.Agreement.clear();

    // Rate an ambiguous word by its default level and its context rules.
    if (rec.ID1 == -1 && rec.ID2 != -1) {
        if (settings.UseDefaultLevel)
            out.ReplaceLevel = dicts.Duals.DefaultLevelAt(rec.ID2);
        const QString key = settings.RuleKeyLowerCase ? LowerCase(rec.WordYoFound) : rec.WordYoFound;
        if (const TDContextReg* reg = dicts.ContextRegs.Find(key)) {
            out.RulesConsulted = true;
            out.RegExN = reg->N();
            // The rules see the context with the word in its е-spelling. When the context and the
            // word stand side by side in one string, that string is searched in place.
            const bool inPlace =
                cache && !before.Source().isNull() &&
                before.Source().constData() == after.Source().constData() &&
                before.Pos() + before.Size() + rec.WordEFound.size() == after.Pos() &&
                QStringView(before.Source()).mid(before.Pos() + before.Size(), rec.WordEFound.size()) ==
                    rec.WordEFound;
            QString ownText;
            QString source;
            qsizetype base = 0;
            if (inPlace) {
                source = before.Source();
                base = before.Pos();
            } else {
                ownText = before.ToString() + rec.WordEFound + after.ToString();
                source = ownText;
            }
            const qsizetype tLen = before.Size() + rec.WordEFound.size() + after.Size();
            const QStringView T = QStringView(source).mid(base, tLen);
            qsizetype beforeLen = before.Size();
            qsizetype textELen = rec.WordEFound.size();
            int ruleN = kRuleNone;
            const QString suggestion =
                reg->AnalyzeIn(rec.WordYoFound, T, beforeLen, textELen, out.ReplaceLevel, ruleN, out.RuleNs,
                               settings.AllRules, inPlace ? cache : nullptr);
            out.RuleN = ruleN;
            if (!out.RuleNs.isEmpty()) {
                out.TextYo = suggestion;
                out.TextE = T.mid(beforeLen, textELen).toString();
                out.Before = TDTextSlice(source, base, beforeLen);
                out.After = TDTextSlice(source, base + beforeLen + textELen, tLen - beforeLen - textELen);
            }
        }
    }

    // What the rules left undecided, the grammar of the neighbours may decide; never what a rule did.
    if (rec.ID1 == -1 && rec.ID2 != -1 && dicts.Morph && out.ReplaceLevel == 0 && out.RuleN == kRuleNone &&
        !rec.IsYoInWord) {
        const TDAgreement::Decision d = TDAgreement::Decide(*dicts.Morph, rec.WordEFound, rec.WordYoFound,
                                                            out.Before.View(), out.After.View());
        if (d.Level != 0) {
            out.ReplaceLevel = d.Level;
            out.Agreement = d.Note;
        }
    }

    if (out.ReplaceLevel == kLevelDrop)
        return false;

    if (rec.IsFound()) {
        out.FormE = LowerCase(rec.WordEFound);
        out.FormYo = rec.WordYoFound;
        out.Unique = rec.ID1 != -1;
    } else if (rec.ThreeCondition) {
        out.FormE = QStringLiteral("трех");
        out.FormYo = QStringLiteral("трёх");
        out.Unique = true;
    } else {
        out.FormE = QStringLiteral("четырех");
        out.FormYo = QStringLiteral("четырёх");
        out.Unique = true;
    }
    return true;
}

void SetInitialCheckState(TDContextEntry* entry, bool unique, bool isYoInWord, int level) {
    if (unique) {
        entry->SetReplaceLevel(kLevelUnambiguous);
        entry->SetCheckedState(cbChecked);
        return;
    }
    entry->SetReplaceLevel(level);
    entry->SetCheckedState(cbGrayed);
    if (isYoInWord)
        entry->SetCheckedState(cbChecked);
}
