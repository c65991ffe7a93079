#pragma once

#include "core/textencoding.h"
#include "core/types.h"

#include <QByteArray>

// The UTF-8 content test of a document: feUTF8 when one of the first 100 lines is plausible UTF-8
// (see ScanUtf8Lines), else feNone. A leading UTF-8 byte-order mark that counts passes.
TDFileEncoding Utf8ContentTest(const QByteArray& bytes);
