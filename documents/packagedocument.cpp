/*
 * Reads a DOCX, ODT or EPUB package into a list of paragraph lines whose letters can be changed
 * one at a time, and writes the changed XML parts back into the ZIP. While they scan, format
 * readers call AddPart, BeginParagraph, Append, EndParagraph, MarkId and SetLabelTarget; Append
 * records runs that map each text character to its span in the part's XML source. Load then closes
 * any paragraph still open and calls LinkLabels, which ties each label to the title paragraph
 * whose text it repeats. SetChar patches the XML through Write, and FollowTitle copies an е/ё
 * change into the linked labels; ToBytes serializes only the parts that changed.
 */
#include "documents/packagedocument.h"

#include "core/error.h"
#include "documents/packagereaders.h"
#include "packages/xmlentities.h"
#include "packages/xmlpart.h"
#include "packages/zippackage.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace {

bool IsBlank(QChar c) {
    // The zero-width space counts as blank too, so it neither makes a paragraph non-blank nor
    // stops the trimming of a label.
    return c.isSpace() || c == QChar(0x200B);
}

// A character as a table of contents is compared with the title it repeats: letter case, «ё»/«е» and
// the kind of white space do not count.
QChar Folded(QChar c) {
    if (IsBlank(c))
        return QLatin1Char(' ');
    // 0x0451 is «ё» and 0x0435 is «е», so «Ё», «ё», «Е» and «е» all fold to «е».
    const QChar lower = c.toLower();
    return lower == QChar(0x0451) ? QChar(0x0435) : lower;
}

QString FoldedText(QStringView text) {
    // Each character folds to exactly one character, so an offset found in folded text is also
    // valid in the original.
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = Folded(text[i]);
    return out;
}

bool IsE(QChar c) {
    // True for «е», «Е», «ё» and «Ё».
    return Folded(c) == QChar(0x0435);
}

// The languages a package names for its text; the first that is not Russian when none is, else
// empty. Parts that are missing or cannot be read name nothing.
QString ForeignLanguageOf(TDZipPackage& zip, TDPackageKind kind) {
    QStringList parts;
    QRegularExpression pattern;
    switch (kind) {
    case TDPackageKind::Docx:
        parts = {QStringLiteral("word/styles.xml"), QStringLiteral("word/document.xml")};
        pattern.setPattern(QStringLiteral("<w:lang\\b[^>]*\\bw:val=\"([^\"]*)\""));
        break;
    case TDPackageKind::Odt:
        parts = {QStringLiteral("styles.xml"), QStringLiteral("content.xml"), QStringLiteral("meta.xml")};
        pattern.setPattern(QStringLiteral("(?:\\bfo:language=\"([^\"]*)\"|<dc:language>\\s*([^<\\s]*))"));
        break;
    case TDPackageKind::Epub:
        for (const TDZipPackage::Entry& e : zip.Entries()) {
            if (!e.IsFolder && e.Name.endsWith(QLatin1String(".opf"), Qt::CaseInsensitive))
                parts.append(e.Name);
        }
        pattern.setPattern(QStringLiteral("<dc:language\\b[^>]*>\\s*([^<\\s]*)"));
        break;
    case TDPackageKind::Fb2Zip:
    case TDPackageKind::None:
        return QString();
    }
    // Holds the first tag that is neither Russian nor a placeholder; a Russian tag found in any
    // part returns empty at once.
    QString foreign;
    for (const QString& part : parts) {
        if (zip.Find(part) < 0)
            continue;
        QByteArray bytes;
        try {
            bytes = zip.Read(part);
        } catch (const TDError&) {
            // A part that cannot be read is skipped rather than failing the load.
            continue;
        }
        QRegularExpressionMatchIterator it = pattern.globalMatch(QString::fromUtf8(bytes));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // The ODT pattern has two alternatives, and only one of the two groups captures in a
            // given match.
            const QString language = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
            // Tags starting with "x", "zxx" and "none" name no real language and are passed over.
            if (language.isEmpty() || language.startsWith(QLatin1Char('x'), Qt::CaseInsensitive) ||
                language.compare(QLatin1String("zxx"), Qt::CaseInsensitive) == 0 ||
                language.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
                continue;
            // The prefix also matches regional tags such as "ru-RU". Example: styles say "en-US"
            // and the document says "ru-RU" gives empty.
            if (language.startsWith(QLatin1String("ru"), Qt::CaseInsensitive))
                return QString();
            if (foreign.isEmpty())
                foreign = language;
        }
    }
    return foreign;
}

} // namespace

TDPackageKind PackageKindOfName(const QString& fileName) {
    // Lowercased first, so "Book.DOCX" matches as well.
    const QString name = fileName.toLower();
    // Documents with macros and templates are the same WordprocessingML package (their macros are an
    // entry that is copied as it is).
    for (const char* ext : {".docx", ".docm", ".dotx", ".dotm"}) {
        if (name.endsWith(QLatin1String(ext)))
            return TDPackageKind::Docx;
    }
    if (name.endsWith(QLatin1String(".odt")))
        return TDPackageKind::Odt;
    if (name.endsWith(QLatin1String(".epub")))
        return TDPackageKind::Epub;
    // Recognized here, but Load refuses this kind.
    if (name.endsWith(QLatin1String(".fb2.zip")))
        return TDPackageKind::Fb2Zip;
    return TDPackageKind::None;
}

TDPackageDocument::~TDPackageDocument() = default;

std::unique_ptr<TDPackageDocument> TDPackageDocument::Load(QByteArray bytes, TDPackageKind kind,
                                                           const QString& shownName) {
    const QString shown = QDir::toNativeSeparators(shownName);
    // Every failure is reported through this template, which puts the shown file name in front of
    // the reason.
    const QString failed = QStringLiteral("Документ «%1» не открыт. %2");
    // A password-protected .docx is not a ZIP archive but an OLE compound file holding the encrypted
    // package; so is a .doc of Word 97-2003.
    if (bytes.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")))
        throw TDError(failed.arg(shown, QStringLiteral("Это не ZIP-пакет, а составной файл Microsoft Office: "
                                                       "документ зашифрован (защищён паролем) или записан в "
                                                       "старом формате .doc. Снимите пароль или сохраните "
                                                       "документ в формате .docx.")));
    std::unique_ptr<TDPackageDocument> doc(new TDPackageDocument);
    doc->fKind = kind;
    // The ZIP open and the reader both run inside the try, so any TDError they throw gets the
    // document name added.
    try {
        doc->fZip = TDZipPackage::Open(std::move(bytes), shown);
        switch (kind) {
        case TDPackageKind::Docx:
            ReadDocxText(*doc->fZip, *doc);
            break;
        case TDPackageKind::Odt:
            ReadOdtText(*doc->fZip, *doc);
            break;
        case TDPackageKind::Epub:
            ReadEpubText(*doc->fZip, *doc);
            break;
        case TDPackageKind::Fb2Zip:
        case TDPackageKind::None:
            throw TDError(QStringLiteral("Неизвестный тип пакета."));
        }
    } catch (const TDError& e) {
        throw TDError(failed.arg(shown, e.Message()));
    }
    // Done after reading and outside the try; it ignores parts it cannot read.
    doc->fForeignLanguage = ForeignLanguageOf(*doc->fZip, kind);
    // A reader may leave paragraphs open; closing them stores their text, which LinkLabels needs.
    while (doc->InParagraph())
        doc->EndParagraph();
    doc->LinkLabels();
    return doc;
}

QString TDPackageDocument::PartOf(int line) const {
    // A line number indexes fParagraphs, which is kept in step with fLines.
    return fParts[size_t(fParagraphs[size_t(line)].Part)]->Name();
}

int TDPackageDocument::ParagraphOf(int line) const {
    return fParagraphs[size_t(line)].Number;
}

int TDPackageDocument::AddPart(std::shared_ptr<TDXmlPart> part) {
    fParts.push_back(std::move(part));
    // The per-part counter starts at 0, so paragraph Numbers are 1-based within each part.
    fParagraphCounts.push_back(0);
    return int(fParts.size()) - 1;
}

void TDPackageDocument::BeginParagraph(int part, bool label) {
    Open open;
    open.Label = label;
    open.Text.Part = part;
    if (label) {
        open.Slot = int(fLabels.size());
        fLabels.emplace_back();
    } else {
        // A paragraph reserves its slot and an empty line at once, so lines keep the order in
        // which paragraphs begin, even when they nest.
        open.Text.Number = ++fParagraphCounts[size_t(part)];
        open.Slot = int(fParagraphs.size());
        fParagraphs.emplace_back();
        fLines.append(QString());
        // Elements that start before it point to it.
        for (auto it = fPendingIds.begin(); it != fPendingIds.end();) {
            if (it->first == part) {
                // Ids are keyed "part#id"; for example, id "toc1" in part 0 becomes "0#toc1".
                fIds.insert(QString::number(part) + QLatin1Char('#') + it->second, open.Slot);
                it = fPendingIds.erase(it);
            } else {
                ++it;
            }
        }
    }
    fOpen.push_back(std::move(open));
}

void TDPackageDocument::Append(QChar c, qsizetype pos, qsizetype length, bool inCData) {
    Paragraph& p = fOpen.back().Text;
    const qsizetype textPos = p.Text.size();
    p.Text.append(c);
    // Characters with no source span, such as the spaces and tabs readers make from elements, get
    // no run and so can never be written.
    if (length <= 0)
        return;
    if (!p.Runs.empty()) {
        Run& last = p.Runs.back();
        // Merges with the last run only when both text and source advance by one unit. Example:
        // TextPos 5, SourcePos 120, Count 3 takes a character at text 8, source 123, and becomes
        // Count 4.
        if (last.SourceLength == 1 && length == 1 && last.InCData == inCData &&
            last.TextPos + last.Count == textPos && last.SourcePos + last.Count == pos) {
            ++last.Count;
            return;
        }
    }
    // A character whose source is longer than one unit, or that follows a gap, starts its own
    // one-character run.
    p.Runs.push_back({textPos, pos, 1, length, inCData});
}

QChar TDPackageDocument::LastChar() const {
    if (fOpen.empty() || fOpen.back().Text.Text.isEmpty())
        return QChar();
    return fOpen.back().Text.Text.back();
}

void TDPackageDocument::EndParagraph(bool dropBlank) {
    if (fOpen.empty())
        return;
    // Only the innermost open paragraph or label is closed.
    Open open = std::move(fOpen.back());
    fOpen.pop_back();
    // Original keeps the text as read, for telling later edits apart and for matching labels.
    open.Text.Original = open.Text.Text;
    if (open.Label) {
        fLabels[size_t(open.Slot)].Text = std::move(open.Text);
        return;
    }
    const bool blank = std::all_of(open.Text.Text.begin(), open.Text.Text.end(), IsBlank);
    // A blank paragraph is dropped only while it is still the last slot; once a later paragraph
    // has begun, it stays.
    if (dropBlank && blank && open.Slot == int(fParagraphs.size()) - 1) {
        // The elements that pointed to it wait for the next paragraph.
        const int part = open.Text.Part;
        for (auto it = fIds.begin(); it != fIds.end();) {
            if (it.value() == open.Slot) {
                // The id part after "#" goes back to waiting, so the next paragraph of the same
                // part takes it over.
                fPendingIds.emplace_back(part, it.key().section(QLatin1Char('#'), 1));
                it = fIds.erase(it);
            } else {
                ++it;
            }
        }
        // Lowering the count lets the next paragraph reuse the number.
        --fParagraphCounts[size_t(part)];
        fParagraphs.pop_back();
        fLines.removeLast();
        return;
    }
    fLines[open.Slot] = open.Text.Text;
    fParagraphs[size_t(open.Slot)] = std::move(open.Text);
}

void TDPackageDocument::MarkId(int part, const QString& id) {
    if (id.isEmpty())
        return;
    // An id belongs to the innermost open paragraph of the same part; otherwise BeginParagraph
    // assigns it to that part's next paragraph.
    if (!fOpen.empty() && !fOpen.back().Label && fOpen.back().Text.Part == part)
        fIds.insert(QString::number(part) + QLatin1Char('#') + id, fOpen.back().Slot);
    else
        fPendingIds.emplace_back(part, id);
}

void TDPackageDocument::SetLabelTarget(const QString& target, const QString& id) {
    // The target applies to the most recently begun label.
    if (fLabels.empty())
        return;
    fLabels.back().TargetPart = target;
    fLabels.back().TargetId = id;
}

void TDPackageDocument::LinkLabels() {
    QHash<QString, int> partIndex;
    for (size_t i = 0; i < fParts.size(); ++i)
        partIndex.insert(fParts[i]->Name(), int(i));
    for (size_t n = 0; n < fLabels.size(); ++n) {
        Label& label = fLabels[n];
        const int part = partIndex.value(label.TargetPart, -1);
        if (part < 0)
            continue;
        int line = -1;
        // With no id, the label points at the first paragraph of its part.
        if (label.TargetId.isEmpty()) {
            for (size_t i = 0; i < fParagraphs.size() && line < 0; ++i) {
                if (fParagraphs[i].Part == part)
                    line = int(i);
            }
        } else {
            line = fIds.value(QString::number(part) + QLatin1Char('#') + label.TargetId, -1);
        }
        if (line < 0)
            continue;
        const QString& text = label.Text.Original;
        qsizetype start = 0;
        qsizetype end = text.size();
        // Blanks are trimmed from both ends; LabelStart and Length record the trimmed slice within
        // the label.
        while (start < end && IsBlank(text[start]))
            ++start;
        while (end > start && IsBlank(text[end - 1]))
            --end;
        if (start == end)
            continue;
        const QString folded = FoldedText(QStringView(text).sliced(start, end - start));
        // The title itself, or just after the element the label points to (a section before its heading).
        for (int i = line; i < line + 3 && i < int(fParagraphs.size()) && fParagraphs[size_t(i)].Part == part;
             ++i) {
            // Because folding keeps the length, the offset found here indexes the title's original
            // text.
            const qsizetype at = FoldedText(fParagraphs[size_t(i)].Original).indexOf(folded);
            if (at < 0)
                continue;
            label.TargetLine = i;
            label.Offset = at;
            label.LabelStart = start;
            label.Length = end - start;
            fLabelsOfLine[i].push_back(int(n));
            break;
        }
    }
}

const TDPackageDocument::Run* TDPackageDocument::RunAt(const Paragraph& p, qsizetype pos) {
    // Runs are in ascending TextPos, since Append only adds at the end. Example: runs at 0 (Count
    // 4) and at 6; position 5 falls in the gap, so the result is nullptr.
    auto it = std::upper_bound(p.Runs.begin(), p.Runs.end(), pos,
                               [](qsizetype v, const Run& r) { return v < r.TextPos; });
    if (it == p.Runs.begin())
        return nullptr;
    --it;
    return pos < it->TextPos + it->Count ? &*it : nullptr;
}

void TDPackageDocument::Write(Paragraph& p, qsizetype pos, QChar c) {
    const Run* run = RunAt(p, pos);
    TDXmlPart& part = *fParts[size_t(p.Part)];
    // A lone surrogate cannot be patched as half of a pair, and inside CDATA "]" or ">" could form
    // the "]]>" end marker, while control characters cannot appear there.
    if (!run || p.Text[pos].isSurrogate() || c.isSurrogate() ||
        (run->InCData && (c == u']' || c == u'>' || c.unicode() < 0x20)))
        throw TDError(QStringLiteral("«%1», абзац %2: символ %3 не может быть изменён: он не из текста "
                                     "документа или не может там стоять.")
                          .arg(part.Name())
                          .arg(p.Number)
                          .arg(pos + 1));
    // Example: SourcePos 200, TextPos 10, SourceLength 1 and pos 12 give source position 202.
    const qsizetype sourcePos = run->SourcePos + (pos - run->TextPos) * run->SourceLength;
    // Setting a letter back to the one read removes its patch instead of patching in the same
    // value.
    if (c == p.Original[pos])
        part.RemovePatch(sourcePos);
    else
        part.SetPatch(sourcePos, run->SourceLength, run->InCData ? QString(c) : XmlTextMarkup(c));
    p.Text[pos] = c;
}

void TDPackageDocument::SetChar(int line, qsizetype pos, QChar c) {
    // Bounds are checked against fLines, which holds exactly one entry per paragraph.
    if (line < 0 || line >= fLines.size() || pos < 0 || pos >= fLines[line].size())
        throw TDError(
            QStringLiteral("В документе нет символа в абзаце %1, позиции %2.").arg(line + 1).arg(pos + 1));
    Paragraph& p = fParagraphs[size_t(line)];
    if (p.Text[pos] == c)
        return;
    Write(p, pos, c);
    // Keeps fLines in step with the paragraph text.
    fLines[line][pos] = c;
    FollowTitle(line, pos);
}

void TDPackageDocument::FollowTitle(int line, qsizetype pos) {
    const auto it = fLabelsOfLine.constFind(line);
    if (it == fLabelsOfLine.constEnd())
        return;
    const Paragraph& title = fParagraphs[size_t(line)];
    for (const int n : it.value()) {
        Label& label = fLabels[size_t(n)];
        // Only positions inside the slice of the title that the label matched are followed.
        if (pos < label.Offset || pos >= label.Offset + label.Length)
            continue;
        // Example: Offset 4, LabelStart 2 and pos 6 give label position 4.
        const qsizetype at = label.LabelStart + pos - label.Offset;
        const QChar was = label.Text.Original[at];
        // Only a place where both the label and the title read an е/ё letter is changed.
        if (!IsE(was) || !IsE(title.Original[pos]))
            continue;
        // The letter the title has now, in the label's own letter case.
        const QChar now = was.isUpper() ? title.Text[pos].toUpper() : title.Text[pos].toLower();
        if (label.Text.Text[at] != now)
            Write(label.Text, at, now);
    }
}

bool TDPackageDocument::Modified() const {
    return std::any_of(fParts.begin(), fParts.end(), [](const auto& part) { return part->Changed(); });
}

QByteArray TDPackageDocument::ToBytes() const {
    // Only parts that report changes are serialized, keyed by part name for the ZIP writer.
    QHash<QString, QByteArray> changed;
    for (const std::shared_ptr<TDXmlPart>& part : fParts) {
        if (part->Changed())
            changed.insert(part->Name(), part->ToBytes());
    }
    return fZip->Write(changed);
}
