#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/types.h"

// The document line list (fCommonFile): one string per line of the document, markup included, and
// the encoding the lines were last read with. The analyser reads the lines, the replacement changes
// letters in them (SetChar), saving writes them.
//
// A list read from bytes holds the decoded text in one buffer, and its lines share that buffer (each
// line is a counted holder of it, pointing at its own characters) rather than strings of their own: no
// line is copied, and a line kept beyond the list (a context, a caption) keeps the buffer alive and
// stays valid. Letters are changed in the buffer itself (SetChar), so every line and every copy of one
// shows the new letters; a line changed through its own QString gets a copy of its own first.
class TDCommonFile {
public:
    TDCommonFile() = default;
    TDCommonFile(TDCommonFile&&) noexcept = default;
    TDCommonFile& operator=(TDCommonFile&&) noexcept = default;
    // A copy would share the buffer and see its changes: a copy of the lines is what one wants instead.
    TDCommonFile(const TDCommonFile&) = delete;
    TDCommonFile& operator=(const TDCommonFile&) = delete;

    // The lines.
    const QStringList& Lines() const { return fLines; }
    // Number of lines.
    qsizetype Count() const { return fLines.size(); }
    // The text the lines were read from, line breaks included, with every letter SetChar wrote; empty
    // when the lines are strings of their own (SetLines).
    const QString& Text() const { return fText; }
    // The encoding the lines were read with; windows-1251 for a list that was never read.
    TDFileEncoding Encoding() const { return fEncoding; }

    // Replaces the character at pos of line with c (no line grows or shrinks). Both must be in range.
    void SetChar(qsizetype line, qsizetype pos, QChar c);

    // Replaces the content with bytes read as UTF-8: a leading byte-order mark is skipped. The caller
    // has checked that the bytes are well-formed UTF-8.
    void ReadAsUtf8(QByteArray bytes);
    // Replaces the content with bytes read as windows-1251, unless they begin with a byte-order mark
    // that counts (EffectiveByteOrderMark: UTF-8, or UTF-16 LE or BE followed by plausible UTF-16
    // text): then they are read in that encoding, without the mark.
    void ReadAsWindows1251(QByteArray bytes);
    // Replaces the content with text already decoded with encoding, which the list takes as its buffer
    // (text shares its characters with no other string).
    void SetDecodedText(QString text, TDFileEncoding encoding);
    // A buffer of size characters, not yet written, for a whole document's text (SetDecodedText).
    static QString FreshText(qsizetype size);
    // Replaces the content with strings of their own.
    void SetLines(const QStringList& lines, TDFileEncoding encoding);
    // Empties the list; it then counts as never read.
    void Clear();

private:
    // Takes text (never shared with another string) as the buffer and makes the lines views into it.
    void SetText(QString text, TDFileEncoding encoding);

    QString fText;              // the decoded text the lines share; empty when they are strings of their own
    QChar* fWritable = nullptr; // fText's characters, written by SetChar
    QStringList fLines;
    bool fViews = false; // the lines share fText
    TDFileEncoding fEncoding = feWin1251;
};
