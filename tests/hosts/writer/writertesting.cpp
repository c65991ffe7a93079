/*
 * Helpers for the Writer tests. They share one office connection, kept in a function-local static,
 * created on first use and dropped by a test environment when the tests end. MakeWriterDocument
 * turns the plain-text format into parts with Parts, then builds paragraphs, line breaks and
 * tables through UNO in a hidden new document, and stores it with a filter picked from the file
 * extension. WriterFileText and DocumentPart read files back through the office or as zip
 * packages. YoLettersChanged compares texts letter by letter.
 */
#include "tests/hosts/writer/writertesting.h"

#include "hosts/word/worderror.h"
#include "hosts/writer/officeprocess.h"
#include "hosts/writer/writeroffice.h"
#include "hosts/writer/writerword.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>
#include <zip.h>

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// A function-local static, so TestOffice and the environment's TearDown see the same pointer; it
// stays empty until TestOffice first connects.
std::shared_ptr<TDWriterOffice>& Shared() {
    static std::shared_ptr<TDWriterOffice> office;
    return office;
}

// The office goes when the tests end, before the program's own teardown.
class OfficeEnvironment : public ::testing::Environment {
public:
    // Resetting drops only this reference: a test still holding a copy from TestOffice keeps the
    // office alive until that copy goes.
    void TearDown() override { Shared().reset(); }
};
// The initializer runs at static initialization, so the environment is registered before the tests
// run; googletest takes ownership of the object, and the pointer is kept only for this side
// effect.
[[maybe_unused]] const ::testing::Environment* const kRegistered =
    ::testing::AddGlobalTestEnvironment(new OfficeEnvironment);

// Builds the property sequence in list order, e.g. {{"Hidden", true}} gives one element named
// Hidden; names go through createFromAscii, so they must be ASCII.
css::uno::Sequence<css::beans::PropertyValue>
Args(std::initializer_list<std::pair<const char*, css::uno::Any>> list) {
    css::uno::Sequence<css::beans::PropertyValue> s(sal_Int32(list.size()));
    sal_Int32 i = 0;
    for (const auto& [name, value] : list) {
        s.getArray()[i].Name = rtl::OUString::createFromAscii(name);
        s.getArray()[i].Value = value;
        ++i;
    }
    return s;
}

// The suffix is lowercased, so "A.DOCX" gets the docx filter; any other suffix, or none, falls
// back to writer8.
QString FilterOf(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("docx"))
        return QStringLiteral("MS Word 2007 XML");
    if (ext == QLatin1String("doc"))
        return QStringLiteral("MS Word 97");
    return QStringLiteral("writer8");
}

// The path is made absolute first, so a relative path resolves against the current directory;
// FullyEncoded percent-encodes spaces and non-ASCII letters.
rtl::OUString UrlOf(const QString& path) {
    return ToOU(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

// The parts of plain text in the simulated Word's format: paragraphs, and tables of rows of cells.
struct Part {
    bool IsTable = false;
    QString Text;            // a paragraph; "\n" is a manual line break
    QList<QStringList> Rows; // a table
};

// Example: lines "a", "b", "", "| x | y |", "| z |", "c" give a paragraph "a\nb", a table [[x, y],
// [z]] and a paragraph "c".
QList<Part> Parts(const QString& text) {
    QString t = text;
    // CRLF becomes LF so no carriage return ends up inside a paragraph or cell.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = t.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<Part> parts;
    bool open = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('|'))) {
            // A table row closes any open paragraph, so a text line right after a table starts a
            // new paragraph.
            open = false;
            QString body = line.mid(1);
            // The closing pipe is optional: "| a | b" also gives [a, b]; empty cells are kept, so
            // "|a||b|" gives [a, "", b].
            if (body.endsWith(QLatin1Char('|')))
                body.chop(1);
            QStringList cells = body.split(QLatin1Char('|'));
            for (QString& c : cells)
                c = c.trimmed();
            // Only a paragraph between rows starts a new table: a blank line changes nothing here,
            // so rows on both sides of it join one table.
            if (parts.isEmpty() || !parts.last().IsTable)
                parts.append(Part{true, {}, {}});
            parts.last().Rows.append(cells);
            continue;
        }
        // A line beginning with a backslash and a pipe is a paragraph that starts with the pipe;
        // the backslash is dropped.
        const QString plain = line.startsWith(QStringLiteral("\\|")) ? line.mid(1) : line;
        // A whitespace-only line counts as blank and closes the paragraph.
        if (line.trimmed().isEmpty()) {
            open = false;
            continue;
        }
        if (open) {
            parts.last().Text += QLatin1Char('\n') + plain;
        } else {
            parts.append(Part{false, plain, {}});
            open = true;
        }
    }
    return parts;
}

} // namespace

// Checks only that the office program is installed, not that a connection works.
QString WriterUnavailable() {
    if (!TDOfficeProcess::Installed())
        return QStringLiteral("LibreOffice Writer is not installed (%1 is missing): install "
                              "libreoffice-writer-nogui to run the Writer tests")
            .arg(TDOfficeProcess::SofficePath());
    return QString();
}

// If Connect throws, office stays empty and the next call tries again.
std::shared_ptr<TDWriterOffice> TestOffice() {
    std::shared_ptr<TDWriterOffice>& office = Shared();
    if (!office) {
        TDWriterConnectOptions options;
        options.AskRunningOffice = false; // never the user's own office
        // The office of the test run (CTest's fixture) when one listens, else one of these tests' own.
        QString pipe = qEnvironmentVariable("TARV_WRITER_PIPE");
#ifdef TARV_TEST_OFFICE_PIPE
        if (pipe.isEmpty())
            pipe = QStringLiteral(TARV_TEST_OFFICE_PIPE);
#endif
        // The environment variable wins over the compiled-in pipe; with neither, a pipe name
        // unique to this run is used.
        options.PipeName =
            pipe.isEmpty() ? TDOfficeProcess::UniquePipeName(QStringLiteral("tarv_nothing")) : pipe;
        office = TDWriterOffice::Connect(options);
    }
    return office;
}

// Each call makes a new TDWriterWord, but every one shares the single test office.
std::shared_ptr<TDWriterWord> TestWriterWord(bool officeScript) {
    TDWriterWordOptions options;
    options.OfficeScript = officeScript;
    options.FollowActiveDocument = false;
    options.Hidden = true;
    options.CloseOpened = true;
    return std::make_shared<TDWriterWord>(TestOffice(), options);
}

// Any UNO exception while building, storing or closing the document is rethrown as TDWordError.
void MakeWriterDocument(const QString& plainText, const QString& path,
                        const std::function<void(const Reference<css::text::XTextDocument>&)>& change) {
    const std::shared_ptr<TDWriterOffice> office = TestOffice();
    try {
        const Reference<css::lang::XComponent> component = office->Desktop()->loadComponentFromURL(
            rtl::OUString("private:factory/swriter"), rtl::OUString("_blank"), 0,
            Args({{"Hidden", css::uno::Any(true)}}));
        const Reference<css::text::XTextDocument> doc(component, UNO_QUERY_THROW);
        const Reference<css::text::XText> text = doc->getText();
        const Reference<css::lang::XMultiServiceFactory> factory(doc, UNO_QUERY_THROW);
        // A new document starts with one empty paragraph, so the first part goes into it without a
        // preceding break.
        bool emptyParagraph = true; // the paragraph at the end holds nothing yet
        for (const Part& part : Parts(plainText)) {
            if (!emptyParagraph)
                text->insertControlCharacter(text->getEnd(), css::text::ControlCharacter::PARAGRAPH_BREAK,
                                             false);
            if (part.IsTable) {
                // The widest row sets the column count, at least 1; rows [x, y] and [z] give 2
                // columns, and the missing second cell of row 2 is set to an empty string below.
                qsizetype columns = 1;
                for (const QStringList& row : part.Rows)
                    columns = qMax(columns, row.size());
                const Reference<css::text::XTextTable> table(
                    factory->createInstance(rtl::OUString("com.sun.star.text.TextTable")), UNO_QUERY_THROW);
                table->initialize(sal_Int32(part.Rows.size()), sal_Int32(columns));
                // A table goes in before the empty paragraph at the end, which stays behind it.
                text->insertTextContent(text->getEnd(),
                                        Reference<css::text::XTextContent>(table, UNO_QUERY_THROW), false);
                // n walks the names row by row with columns names per row, so for a 2×2 table
                // names 0 and 1 fill row 1 and names 2 and 3 fill row 2.
                const css::uno::Sequence<rtl::OUString> names = table->getCellNames();
                qsizetype n = 0;
                for (const QStringList& row : part.Rows) {
                    for (qsizetype c = 0; c < columns; ++c, ++n) {
                        const Reference<css::text::XText> cell(table->getCellByName(names[sal_Int32(n)]),
                                                               UNO_QUERY_THROW);
                        cell->setString(ToOU(c < row.size() ? row[c] : QString()));
                    }
                }
                // The paragraph after a table is empty again, so the next part needs no break
                // before it.
                emptyParagraph = true;
                continue;
            }
            // Newlines inside a paragraph become manual line breaks, not new paragraphs.
            const QStringList pieces = part.Text.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                if (i > 0)
                    text->insertControlCharacter(text->getEnd(), css::text::ControlCharacter::LINE_BREAK,
                                                 false);
                text->insertString(text->getEnd(), ToOU(pieces[i]), false);
            }
            emptyParagraph = false;
        }
        // change sees the finished text and runs before the store, so its edits are saved.
        if (change)
            change(doc);
        // Overwrite replaces an existing file at path; storeToURL leaves the document open, so it
        // is closed next.
        Reference<css::frame::XStorable>(doc, UNO_QUERY_THROW)
            ->storeToURL(UrlOf(path), Args({{"FilterName", css::uno::Any(ToOU(FilterOf(path)))},
                                            {"Overwrite", css::uno::Any(true)}}));
        Reference<css::util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
    } catch (const css::uno::Exception& e) {
        throw TDWordError(OfficeFailure(QStringLiteral("документ для теста"), e));
    }
}

QString WriterFileText(const QString& path) {
    const std::shared_ptr<TDWriterOffice> office = TestOffice();
    try {
        const Reference<css::lang::XComponent> component = office->Desktop()->loadComponentFromURL(
            UrlOf(path), rtl::OUString("_blank"), 0, Args({{"Hidden", css::uno::Any(true)}}));
        const Reference<css::text::XTextDocument> doc(component, UNO_QUERY_THROW);
        const QString text = ToQ(doc->getText()->getString());
        Reference<css::util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
        return text;
    } catch (const css::uno::Exception& e) {
        throw TDWordError(OfficeFailure(QStringLiteral("чтение документа"), e));
    }
}

// Calling this connects the shared office if no test has done so yet.
QString TestOfficePipe() {
    return TestOffice()->PipeName();
}

// Returns empty when the file is not a readable zip, when the member is missing, or when it cannot
// be opened.
QByteArray DocumentPart(const QString& path, const char* name) {
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, name, 0)) {
            out.resize(qsizetype(st.size));
            // The buffer is first sized from the zip entry and then shrunk to the byte count
            // zip_fread reports.
            out.resize(qsizetype(zip_fread(f, out.data(), st.size)));
            zip_fclose(f);
        }
    }
    zip_close(z);
    return out;
}

// Example: "все" and "всё" give 1; "все" and "вся" give -1; texts of lengths 3 and 4 give -1 with
// what set to "lengths 3 and 4".
int YoLettersChanged(const QString& before, const QString& after, QString* what) {
    if (before.size() != after.size()) {
        if (what)
            *what = QStringLiteral("lengths %1 and %2").arg(before.size()).arg(after.size());
        return -1;
    }
    int letters = 0;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        // Only small е to ё or capital Е to Ё count; any other difference at this position stops
        // the scan.
        const bool small = before[i] == QChar(0x0435) && after[i] == QChar(0x0451);
        const bool capital = before[i] == QChar(0x0415) && after[i] == QChar(0x0401);
        if (!small && !capital) {
            if (what)
                *what = before.mid(qMax<qsizetype>(0, i - 30), 60) + QStringLiteral(" -> ") +
                        after.mid(qMax<qsizetype>(0, i - 30), 60);
            return -1;
        }
        ++letters;
    }
    return letters;
}
