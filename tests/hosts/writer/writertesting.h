#pragma once

#include "core/runoptions.h"
#include "hosts/writer/writeruno.h"

#include <com/sun/star/text/XTextDocument.hpp>

#include <QString>

#include <functional>
#include <memory>
#include <ostream>

class TDWriterOffice;
class TDWriterWord;
struct TDWriterWordOptions;

// The office the Writer tests share: the one listening on $TARV_WRITER_PIPE, else on the pipe of CTest's
// fixture (TARV_TEST_OFFICE_PIPE), else one started on first use and stopped when the tests end. Throws
// TDWordError when there is none.
std::shared_ptr<TDWriterOffice> TestOffice();

// Why the Writer tests cannot run here (LibreOffice Writer is not installed); empty when they can.
QString WriterUnavailable();

// Makes a document in the office from plain text in the simulated Word's format (a blank line between
// paragraphs, a line break inside a paragraph is a manual line break, "| a | b |" is a table row, rows
// in a row make one table), lets change() work on it (formatting, footnotes), and stores it as path in the
// format of its extension (.odt, .docx, .doc). Throws TDWordError.
void MakeWriterDocument(
    const QString& plainText, const QString& path,
    const std::function<void(const css::uno::Reference<css::text::XTextDocument>&)>& change = {});

// The Word operations on the test office with documents hidden, not following the office's active
// document and closed when they go; officeScript off, they do everything call by call.
std::shared_ptr<TDWriterWord> TestWriterWord(bool officeScript = true);

// The text of a document file read back through the office (paragraphs separated by line feeds).
QString WriterFileText(const QString& path);

// One part of a document package (.docx, .odt: "word/document.xml", "content.xml"); empty when missing.
QByteArray DocumentPart(const QString& path, const char* name);

// Where two texts of the same length differ, only «е» became «ё» (or «Е» «Ё»): the number of such
// letters, or -1 when they differ otherwise (with a note of the first difference in what).
int YoLettersChanged(const QString& before, const QString& after, QString* what = nullptr);

// The pipe of the office the tests share (for the programs they start).
QString TestOfficePipe();

// Strings print as text in failure messages.
// The options of a Word run in these tests: words already written with «ё» are searched too.
inline TDRunOptions WordRunOptions() {
    TDRunOptions options;
    options.SearchWordsWithYo = true;
    return options;
}

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
