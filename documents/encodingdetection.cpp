/*
 * Tests whether bytes are UTF-8 by byte-order mark or early lines.
 */
#include "documents/encodingdetection.h"

TDFileEncoding Utf8ContentTest(const QByteArray& bytes) {
    if (EffectiveByteOrderMark(bytes) == bomUtf8)
        return feUTF8;
    return ScanUtf8Lines(bytes, 100, true).FirstPlausibleLine >= 0 ? feUTF8 : feNone;
}
