/*
 * Reads and writes replacement-list files and the export of ambiguous occurrences. Saving walks
 * the words of a TDWords2Replace and each word's context entries, turning each word into a header
 * line followed by five-line records, then encodes the text as windows-1251 and hands it to
 * WriteWholeFile. Loading decodes the bytes, splits them into lines and lets TDListReader parse
 * every word into plain TDReadWord values. Only when the whole file has parsed are the model lists
 * cleared and refilled, so a malformed file leaves them untouched. String2Columns, EscapeContext
 * and UnescapeContext are the field and context codecs both directions share.
 */
#include "documents/replacementlist.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/error.h"
#include "core/strutils.h"
#include "core/textencoding.h"
#include "core/textfile.h"
#include "core/word2replace.h"
#include "core/words2replace.h"
#include "documents/documentsaving.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

QStringList String2Columns(const QString& line, QChar delimiter) {
    QStringList columns;
    if (line.isEmpty())
        return columns;
    QString column;
    bool quoted = false;
    // Example with '|': the line a|"b|c"|d gives a, "b|c" and d, since the delimiter inside the
    // quotes does not split and the quotes themselves are appended like any other character.
    for (const QChar c : line) {
        if (c == u'"')
            quoted = !quoted;
        if (c == delimiter && !quoted) {
            columns.append(column);
            column.clear();
        } else {
            column.append(c);
        }
    }
    // The column in progress is appended after the loop, so "a|" gives a and an empty column, and
    // a line of one delimiter gives two empty columns.
    columns.append(column);
    return columns;
}

QString EscapeContext(const QString& text) {
    QString out = text;
    // A caret of the text is doubled, as Word writes it, so that "^p" of the text stays text.
    out.replace(QLatin1Char('^'), QLatin1String("^^"));
    // CR LF is replaced before a lone CR, so the pair becomes one "^p" and not two.
    out.replace(QLatin1String("\r\n"), QLatin1String("^p"));
    out.replace(QLatin1Char('\r'), QLatin1String("^p"));
    // A lone LF would break the line structure of the file.
    out.replace(QLatin1Char('\n'), QLatin1String("^p"));
    return out;
}

QString UnescapeContext(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Example: a^^p^pb reads back as a, ^, p, CR, b. The "^^" pair is consumed as a whole, so its
    // second caret cannot start a "^p". Every stored line break comes back as a single CR,
    // whatever break was written.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A caret at the very end sees a null next character and is kept as it is.
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == QLatin1Char('^') && (next == QLatin1Char('p') || next == QLatin1Char('P'))) {
            out += QLatin1Char('\r');
            ++i;
        } else if (c == QLatin1Char('^') && next == QLatin1Char('^')) {
            out += QLatin1Char('^');
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

void AppendLine(QString& out, const QString& line) {
    // Every line, the last one included, ends with CR LF.
    out += line;
    out += QLatin1String("\r\n");
}

QString Flag(bool v) {
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

// One occurrence as read, before it becomes part of the model.
struct TDReadEntry {
    QString TextYo;
    int CheckedState = 0;
    bool IsYoInDoc = false;
    bool Visible = true;
    int ReplaceLevel = 0;
    // The place in the document (absent from lists of older writers: ChID 0, no pure form; no story).
    int Line = 0;
    int ChID = 0;
    QString TextYoPure;
    int Page = 0;
    int Column = 0;
    // -1 stands for "no story"; it is the one place field the reader lets go below zero.
    int StoryID = -1;
    int IDID = 0;
    QString BeforeShort, AfterShort, Before, After;
};

struct TDReadWord {
    QString WordYo;
    bool Uniqueness = false;
    std::vector<TDReadEntry> Entries;
};

// Parses the lines from fNext onward into words. It keeps a reference to the caller's line list,
// so that list must outlive the reader.
class TDListReader {
public:
    TDListReader(const QStringList& lines, const QString& shown) : fLines(lines), fShown(shown) {}

    std::vector<TDReadWord> Read() {
        std::vector<TDReadWord> words;
        while (fNext < fLines.size()) {
            // Trailing empty lines end the list without error. An empty line with text after it is
            // read as a header instead, and fails because it splits into no columns.
            if (RestIsEmpty())
                break;
            words.push_back(ReadWord());
        }
        return words;
    }

private:
    [[noreturn]] void Fail(qsizetype line, const QString& what) const {
        throw TDError(QStringLiteral("Список замен «%1», строка %2: %3. Список не загружен.")
                          .arg(fShown)
                          .arg(line + 1)
                          .arg(what));
    }

    bool RestIsEmpty() const {
        for (qsizetype i = fNext; i < fLines.size(); ++i) {
            if (!fLines[i].isEmpty())
                return false;
        }
        return true;
    }

    // The next line; the file must not end here.
    const QString& NextLine(const QString& wordYo) {
        // Reaching the end inside a record throws here, rather than reading past the list.
        if (fNext >= fLines.size())
            Fail(fNext, QStringLiteral("файл обрывается внутри записи словоформы «%1»").arg(wordYo));
        return fLines[fNext++];
    }

    int Integer(qsizetype line, const QString& text, const QString& what) const {
        bool ok = false;
        const int v = text.toInt(&ok);
        // Any text toInt rejects, an empty field included, fails with the field's name and its
        // text.
        if (!ok)
            Fail(line, QStringLiteral("%1 «%2» — не целое число").arg(what, text));
        return v;
    }

    TDReadWord ReadWord() {
        const qsizetype headerLine = fNext;
        const QStringList header = String2Columns(fLines[fNext++], QLatin1Char('\t'));
        // Columns beyond the third are ignored.
        if (header.size() < 3)
            Fail(headerLine, QStringLiteral("ожидался заголовок словоформы из трёх полей через табуляцию "
                                            "(слово, вид, число вхождений), а полей %1")
                                 .arg(header.size()));
        TDReadWord word;
        word.WordYo = header[0];
        // Only "1" means unique. The writer's "2", and any other value, read as false.
        word.Uniqueness = header[1] == QLatin1String("1");
        const int count = Integer(headerLine, header[2], QStringLiteral("число вхождений"));
        // A count of 0 gives a word with no occurrences; the next line is then taken as the next
        // header.
        if (count < 0)
            Fail(headerLine, QStringLiteral("число вхождений %1 меньше нуля").arg(count));
        // The count comes from the file: the entries are not reserved ahead of the lines that hold them.
        for (int n = 0; n < count; ++n) {
            TDReadEntry e;
            const qsizetype line = fNext;
            const QStringList fields = String2Columns(NextLine(word.WordYo), QLatin1Char('|'));
            if (fields.size() < 5)
                Fail(line, QStringLiteral("ожидалось вхождение словоформы «%1» из пяти полей через «|», а "
                                          "полей %2")
                               .arg(word.WordYo)
                               .arg(fields.size()));
            e.TextYo = fields[0];
            e.CheckedState = Integer(line, fields[1], QStringLiteral("состояние отметки"));
            if (e.CheckedState < 0 || e.CheckedState > 2)
                Fail(line, QStringLiteral("состояние отметки %1 не равно 0, 1 или 2").arg(e.CheckedState));
            e.IsYoInDoc = fields[2] == QLatin1String("1");
            e.Visible = fields[3] == QLatin1String("1");
            e.ReplaceLevel = Integer(line, fields[4], QStringLiteral("уровень замены"));
            // A record of five to seven fields keeps the default place; its sixth and seventh
            // fields are not read.
            if (fields.size() >= 8) {
                e.Line = Integer(line, fields[5], QStringLiteral("номер строки"));
                e.ChID = Integer(line, fields[6], QStringLiteral("позиция в строке"));
                e.TextYoPure = fields[7];
                if (e.Line < 0 || e.ChID < 0)
                    Fail(line,
                         QStringLiteral("положение в документе %1:%2 меньше нуля").arg(e.Line).arg(e.ChID));
                // ChID 0 means "no place", so it may come without a word, but a nonzero position
                // needs the word it points at.
                if (e.ChID > 0 && e.TextYoPure.isEmpty())
                    Fail(line, QStringLiteral("у вхождения с положением в документе нет слова"));
            }
            if (fields.size() >= 12) {
                e.Page = Integer(line, fields[8], QStringLiteral("номер страницы"));
                e.Column = Integer(line, fields[9], QStringLiteral("номер столбца"));
                e.StoryID = Integer(line, fields[10], QStringLiteral("номер материала"));
                e.IDID = Integer(line, fields[11], QStringLiteral("номер абзаца"));
                if (e.Page < 0 || e.Column < 0 || e.StoryID < -1 || e.IDID < 0)
                    Fail(line, QStringLiteral("положение в документе (страница %1, столбец %2, материал %3, "
                                              "абзац %4) меньше нуля")
                                   .arg(e.Page)
                                   .arg(e.Column)
                                   .arg(e.StoryID)
                                   .arg(e.IDID));
            }
            // All four context lines are required even when empty, and each is unescaped as it is
            // read.
            e.BeforeShort = UnescapeContext(NextLine(word.WordYo));
            e.AfterShort = UnescapeContext(NextLine(word.WordYo));
            e.Before = UnescapeContext(NextLine(word.WordYo));
            e.After = UnescapeContext(NextLine(word.WordYo));
            word.Entries.push_back(std::move(e));
        }
        return word;
    }

    const QStringList& fLines;
    QString fShown;
    qsizetype fNext = 0;
};

} // namespace

namespace {

// A word as a field of a list line: a delimiter, a double quote (which the reader takes for quoting) or a
// line break would change how the line splits when read again, so each becomes "?", as a character that
// windows-1251 cannot hold does. Words never hold them; a damaged list read in may.
QString Field(const QString& text, QChar delimiter) {
    QString field = text;
    // Example with '|': a|b"c becomes a?b?c.
    for (QChar& c : field) {
        if (c == delimiter || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char('?');
    }
    return field;
}

} // namespace

QByteArray ReplacementListBytes(const TDWords2Replace& words) {
    QString out;
    for (const TDWord2Replace* w : words) {
        const TDContextEntries& list = w->ContextEntries();
        // The count written is the number of context entries. The reader takes exactly that many
        // records, so it must match the records written below.
        AppendLine(out, Field(w->WordYo(), QLatin1Char('\t')) + QLatin1Char('\t') +
                            (w->Uniqueness() ? QLatin1Char('1') : QLatin1Char('2')) + QLatin1Char('\t') +
                            QString::number(list.Count()));
        for (const TDContextEntry* e : list) {
            // All twelve fields are always written, so a list saved here reads back with each
            // occurrence's place in the document.
            AppendLine(out, Field(e->TextYo(), QLatin1Char('|')) + QLatin1Char('|') +
                                QString::number(int(e->CheckedState())) + QLatin1Char('|') +
                                Flag(e->IsYoInDoc()) + QLatin1Char('|') + Flag(e->Visible()) +
                                QLatin1Char('|') + QString::number(e->ReplaceLevel()) + QLatin1Char('|') +
                                QString::number(e->Line()) + QLatin1Char('|') + QString::number(e->ChID()) +
                                QLatin1Char('|') + Field(e->TextYoPure(), QLatin1Char('|')) +
                                QLatin1Char('|') + QString::number(e->Page()) + QLatin1Char('|') +
                                QString::number(e->Column()) + QLatin1Char('|') +
                                QString::number(e->StoryID()) + QLatin1Char('|') +
                                QString::number(e->IDID()));
            AppendLine(out, EscapeContext(e->BeforeShort()));
            AppendLine(out, EscapeContext(e->AfterShort()));
            AppendLine(out, EscapeContext(e->Before()));
            AppendLine(out, EscapeContext(e->After()));
        }
    }
    QByteArray bytes = EncodeWindows1251(out);
    // A first word such as «п»ї…» or «яю…» gives the bytes of a byte-order mark: when the reader
    // would take them so, the list is written in UTF-8 with a mark instead.
    if (EffectiveByteOrderMark(bytes) != bomNone)
        bytes = QByteArray("\xEF\xBB\xBF") + out.toUtf8();
    return bytes;
}

void SaveReplacementList(const TDWords2Replace& words, const QString& fileName) {
    WriteWholeFile(fileName, ReplacementListBytes(words));
}

void ReadReplacementList(const QByteArray& bytes, const QString& shownName, TDWords2Replace& words,
                         TDWords2Replace& groups, TDContextEntries& entries) {
    std::vector<TDReadWord> read;
    {
        // The lines live only in this block; the parsed words no longer need them.
        const QStringList lines = SplitLines(DecodeMarkedOrWindows1251(bytes));
        read = TDListReader(lines, shownName).Read();
    }
    // The file is whole: now the model is replaced.
    entries.Clear();
    // The groups are only emptied here; nothing in this function refills them.
    groups.Clear();
    words.Clear();
    for (TDReadWord& r : read) {
        auto* w = new TDWord2Replace(true);
        w->SetParentList(&words);
        // The word form is stored lower-cased, and its e form is derived from that, whatever
        // letter case the file used.
        w->SetWordYo(r.WordYo.toLower());
        w->SetWordE(YoToLowerE(r.WordYo.toLower()));
        w->SetUniqueness(r.Uniqueness);
        words.Add(w);
        for (TDReadEntry& re : r.Entries) {
            // Each entry is created through its word's own list and also added to the shared
            // entries list.
            TDContextEntry* e = w->ContextEntries().NewEntry();
            e->SetEntries(&w->ContextEntries());
            w->SetVisibleCount(w->VisibleCount() + 1);
            TDContextEntry::Texts texts;
            texts.TextYo = re.TextYo;
            // The e forms are not stored in the file; they are derived from the ё texts on every
            // load.
            texts.TextE = YoToE(re.TextYo);
            texts.TextYoPure = re.TextYoPure;
            texts.TextEPure = YoToE(re.TextYoPure);
            e->SetTexts(texts);
            // The reader has already limited the state to 0, 1 or 2, so the cast gets only those
            // values.
            e->SetCheckedState(TDCheckState(re.CheckedState));
            e->SetIsYoInDoc(re.IsYoInDoc);
            e->SetVisible(re.Visible);
            e->SetReplaceLevel(re.ReplaceLevel);
            e->SetLine(re.Line);
            e->SetChID(re.ChID);
            e->SetPage(re.Page);
            e->SetColumn(re.Column);
            e->SetStoryID(re.StoryID);
            e->SetIDID(re.IDID);
            e->SetBeforeShort(re.BeforeShort);
            e->SetAfterShort(re.AfterShort);
            e->SetBefore(re.Before);
            e->SetAfter(re.After);
            entries.Add(e);
        }
    }
}

bool WTRFileOpen(const QString& AFileName, TDWords2Replace& words, TDWords2Replace& groups,
                 TDContextEntries& entries) {
    const QString shown = QDir::toNativeSeparators(AFileName);
    // A missing path, or one naming a directory, returns false before the model is touched.
    if (!QFileInfo(AFileName).isFile())
        return false;
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TDError(
            QStringLiteral("Не удаётся прочитать список замен «%1»: %2").arg(shown, file.errorString()));
    const QByteArray bytes = file.readAll();
    // The read error is checked before parsing, so a partly read file is never loaded.
    if (file.error() != QFileDevice::NoError)
        throw TDError(
            QStringLiteral("Не удаётся прочитать список замен «%1»: %2").arg(shown, file.errorString()));
    ReadReplacementList(bytes, shown, words, groups, entries);
    return true;
}

bool IsExportedDual(const TDContextEntry& entry) {
    static const QStringList skipped = {QStringLiteral("перед"), QStringLiteral("нем"),
                                        QStringLiteral("чем"),   QStringLiteral("далеко"),
                                        QStringLiteral("щеки"),  QStringLiteral("щеку")};
    // contains compares with letter case significant, so "Перед" is still exported.
    return entry.ReplaceLevel() != kLevelUnambiguous && !skipped.contains(entry.TextEPure());
}

QString ExportDualsLine(const TDContextEntry& entry) {
    return entry.TextEPure() + QLatin1Char('\t') + entry.BeforeShort() + QLatin1Char('\t') + entry.TextE() +
           QLatin1Char('\t') + entry.AfterShort() + QLatin1Char('\t') + QString::number(entry.ReplaceLevel());
}

QByteArray ExportDualsBytes(const TDContextEntries& entries) {
    QString out;
    for (const TDContextEntry* e : entries) {
        if (IsExportedDual(*e))
            AppendLine(out, ExportDualsLine(*e));
    }
    // Unlike the list file, the export has no UTF-8 fallback: it is always windows-1251.
    return EncodeWindows1251(out);
}

void ExportDuals(const TDContextEntries& entries, const QString& fileName) {
    WriteWholeFile(fileName, ExportDualsBytes(entries));
}
