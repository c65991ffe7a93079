#include "core/userdictionary.h"

#include "core/error.h"
#include "core/textencoding.h"

#include <QFile>
#include <QRegularExpression>

quint8 DictionaryKindOfFirstLine(const QString& firstLine) {
    QString folded = firstLine;
    for (QChar& c : folded) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    if (folded == QLatin1String(";context"))
        return TDUserDictionary::kindContextRules;
    if (firstLine.contains(QLatin1Char('\t')))
        return TDUserDictionary::kindAmbiguous;
    return TDUserDictionary::kindUnambiguous;
}

quint8 DictionaryKindOfFile(const QString& fileName) {
    // The first line as the dictionary loader will read it (DecodeText: a byte-order mark is not part
    // of the line). A first line is short; only the start of the file is read.
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    QByteArray head = f.read(64 * 1024);
    if (f.error() != QFileDevice::NoError)
        return 0;
    // A head cut inside a line is cut back to its last line break, so that no UTF-8 sequence is split.
    if (!f.atEnd()) {
        const qsizetype eol = qMax(head.lastIndexOf('\n'), head.lastIndexOf('\r'));
        if (eol > 0)
            head.truncate(eol + 1);
    }
    try {
        QString text = DecodeText(head, fileName);
        const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
        if (end >= 0)
            text.truncate(end);
        return DictionaryKindOfFirstLine(text);
    } catch (const TDError&) {
        return 0;
    }
}
