#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// Splits text into lines at CR, LF or CR LF; a last line without a line break counts, a final line
// break adds no empty line. Lines are kept as they stand.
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
