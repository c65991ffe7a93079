// RTF: load, write «ё» over every «е» (and back), write the source, load it again: the text must be
// the patched text. The dash rule the same way.

#include "core/error.h"
#include "documents/rtfdocument.h"
#include "fuzz/fuzzing.h"

namespace {

// Pairs е with ё and Е with Ё (U+0435/U+0451, U+0415/U+0401); any other character comes back
// unchanged, so two calls restore the original.
QChar Swapped(QChar c) {
    switch (c.unicode()) {
    case 0x0435:
        return QChar(0x0451);
    case 0x0451:
        return QChar(0x0435);
    case 0x0415:
        return QChar(0x0401);
    case 0x0401:
        return QChar(0x0415);
    default:
        return c;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TDRtfDocument doc;
    try {
        doc.Load(InputBytes(data, size));
    } catch (const TDError&) {
        return 0;
    }
    // expected receives the same edits as doc, which gives the check below an independent copy to
    // compare with.
    QStringList expected = doc.Lines();
    for (int line = 0; line < expected.size(); ++line) {
        for (qsizetype pos = 0; pos < expected[line].size(); ++pos) {
            const QChar c = Swapped(expected[line][pos]);
            // Only the four letters reach SetChar.
            if (c == expected[line][pos])
                continue;
            doc.SetChar(line, pos, c);
            expected[line][pos] = c;
        }
    }
    FUZZ_CHECK(doc.Lines() == expected, "the text holds the patched letters");

    TDRtfDocument again;
    try {
        // Loading doc.ToBytes() into a fresh document checks that the edits survive writing, not
        // only the in-memory lines.
        again.Load(doc.ToBytes());
    } catch (const TDError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        FUZZ_CHECK(false, "the patched RTF loads");
    }
    FUZZ_CHECK_SAME_LINES(again.Lines(), expected, "the patched RTF reads back as patched");

    // The dash rule runs on the patched doc, so its result is compared with doc.Lines(), not with
    // expected.
    doc.ApplyDashRule();
    TDRtfDocument dashed;
    try {
        dashed.Load(doc.ToBytes());
    } catch (const TDError&) {
        FUZZ_CHECK(false, "the RTF after the dash rule loads");
    }
    FUZZ_CHECK_SAME_LINES(dashed.Lines(), doc.Lines(), "the RTF after the dash rule reads back as written");
    return 0;
}
