#pragma once

// What the package targets share: a package made in memory around the input (the input is its main
// text part), and the round trip every reader must hold: «ё» written over every «е» (and back), the
// package written and read again holds exactly the patched text.

#include "core/error.h"
#include "documents/document.h"
#include "documents/packagedocument.h"
#include "fuzz/fuzzing.h"

#include <QList>
#include <QPair>

#include <zip.h>

// A ZIP archive in memory holding the entries in order (the first one stored).
inline QByteArray MakeZip(const QList<QPair<QString, QByteArray>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(target);
    zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        zip_source_t* data =
            zip_source_buffer(zip, entries[i].second.constData(), zip_uint64_t(entries[i].second.size()), 0);
        const zip_int64_t index = zip_file_add(zip, entries[i].first.toUtf8().constData(), data, 0);
        zip_set_file_compression(zip, zip_uint64_t(index), i == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    zip_close(zip);
    QByteArray bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_open(target) == 0) {
        zip_source_stat(target, &st);
        bytes.resize(qsizetype(st.size));
        zip_source_read(target, bytes.data(), st.size);
        zip_source_close(target);
    }
    zip_source_free(target);
    zip_error_fini(&error);
    return bytes;
}

inline QChar FuzzSwapped(QChar c) {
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

// Loads the package, swaps е and ё everywhere in its text, writes it, loads the result: it must hold
// the swapped text (a zipped FB2 that would read in another encoding may be refused instead).
inline void PackageRoundTrip(const QByteArray& package, TDPackageKind kind) {
    TDDocument doc;
    try {
        doc.LoadPackageBytes(package, kind, QStringLiteral("fuzz"));
    } catch (const TDError&) {
        return;
    }
    QStringList expected = doc.CommonFile().Lines();
    for (int line = 0; line < expected.size(); ++line) {
        for (qsizetype pos = 0; pos < expected[line].size(); ++pos) {
            const QChar c = FuzzSwapped(expected[line][pos]);
            if (c == expected[line][pos])
                continue;
            if (doc.Package())
                doc.Package()->SetChar(line, pos, c);
            doc.CommonFile().SetChar(line, pos, c);
            expected[line][pos] = c;
        }
    }
    FUZZ_CHECK_SAME_LINES(doc.CommonFile().Lines(), expected, "the text holds the patched letters");
    QByteArray written;
    try {
        written = doc.PackageBytes();
    } catch (const TDError& e) {
        // A zipped FB2 whose new letters would make it read in another encoding is refused, not written.
        if (kind == TDPackageKind::Fb2Zip &&
            e.Message().contains(QStringLiteral("нельзя записать с новыми буквами")))
            return;
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        FUZZ_CHECK(false, "the patched package is written");
    }
    TDDocument again;
    try {
        again.LoadPackageBytes(written, kind, QStringLiteral("fuzz"));
    } catch (const TDError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        FUZZ_CHECK(false, "the patched package loads");
    }
    FUZZ_CHECK_SAME_LINES(again.CommonFile().Lines(), expected, "the patched package reads back as patched");
}
