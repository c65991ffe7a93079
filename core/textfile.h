#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// The one line splitter: calls line(start, length) for each line of text, in order. Lines end at CR,
// LF or CR LF; a last line without a line break counts, a final line break adds no empty line.
template <class Line> void ForEachLine(QStringView text, Line&& line) {
    const qsizetype n = text.size();
    qsizetype start = 0;
    // The next CR and the next LF (-1: none is left), each found by the library's fast search and kept
    // while it lies ahead: a text with one kind of line break looks for the other once.
    qsizetype cr = text.indexOf(u'\r');
    qsizetype lf = text.indexOf(u'\n');
    while (cr >= 0 || lf >= 0) {
        const qsizetype end = cr < 0 ? lf : lf < 0 ? cr : qMin(cr, lf);
        line(start, end - start);
        start = end + 1;
        if (end == cr && start < n && text[start] == QLatin1Char('\n'))
            ++start;
        if (cr >= 0 && cr < start)
            cr = text.indexOf(u'\r', start);
        if (lf >= 0 && lf < start)
            lf = text.indexOf(u'\n', start);
    }
    if (start < n)
        line(start, n - start);
}

// Splits text into lines (ForEachLine). Lines are kept as they stand.
QStringList SplitLines(const QString& text);

// Reads a whole text file into lines, decoded as DecodeText (core/textencoding.h) decides. Throws
// TDError naming the file when it cannot be read or its encoding cannot be told.
QStringList ReadTextFileLines(const QString& fileName);

// windows-1251 bytes to text.
QString DecodeWindows1251(const QByteArray& bytes);
// The same into out, which has room for bytes.size() characters; returns the end of what was written.
QChar* DecodeWindows1251To(QByteArrayView bytes, QChar* out);
// Text to windows-1251; a character windows-1251 cannot hold becomes "?", and the index of the first
// such character goes to firstUnmappable (-1 when there is none).
QByteArray EncodeWindows1251(const QString& text, qsizetype* firstUnmappable = nullptr);
// The same into out, which has room for text.size() bytes; returns the end of what was written.
char* EncodeWindows1251To(QStringView text, char* out, qsizetype* firstUnmappable = nullptr);
