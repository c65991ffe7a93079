// InCopy and InDesign files: the input is an ICML file, or (first byte odd) the story part of a small
// IDML package with a few other entries (one named like a folder but holding data). What opens is
// patched («е» becomes «ё» wherever a story takes it), written and read back: the stories read back
// hold the patched text, the file differs from the original only in those letters, and every other
// entry of a package is there byte for byte.

#include "core/error.h"
#include "fuzz/fuzzing.h"
#include "hosts/idml/storyfile.h"
#include "hosts/story/scripterror.h"

#include <zip.h>

#include <QFile>
#include <QRegularExpression>

namespace {

const char kDesignmap[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Document xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" DOMVersion=\"8.0\" "
    "Self=\"d\">\n\t<idPkg:Story src=\"Stories/Story_u1.xml\"/>\n</Document>\n";

struct Entry {
    const char* Name;
    QByteArray Data;
};

// Writes a ZIP archive of the entries, in order; false when libzip refuses.
bool WriteZip(const QString& path, const QList<Entry>& entries) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    for (const Entry& e : entries) {
        zip_source_t* src = zip_source_buffer(zip, e.Data.constData(), zip_uint64_t(e.Data.size()), 0);
        const zip_int64_t i = zip_file_add(zip, e.Name, src, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(src);
            zip_discard(zip);
            return false;
        }
        zip_set_file_compression(zip, zip_uint64_t(i), i == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    return zip_close(zip) == 0;
}

// The entries of an archive by name, unpacked.
QHash<QString, QByteArray> ReadZip(const QString& path) {
    QHash<QString, QByteArray> entries;
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    FUZZ_CHECK(zip, "the package written opens");
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(zip, zip_uint64_t(i), 0, &st);
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(i), 0);
        FUZZ_CHECK(f, "an entry written unpacks");
        FUZZ_CHECK(st.size == 0 || zip_fread(f, data.data(), st.size) == zip_int64_t(st.size),
                   "an entry written reads whole");
        zip_fclose(f);
        entries.insert(QString::fromUtf8(st.name), data);
    }
    zip_discard(zip);
    return entries;
}

// Every text of a story file: the stories, their footnotes and table cells, in order.
QList<std::shared_ptr<TDStoryModel>> Texts(const TDStoryFile& file) {
    QList<std::shared_ptr<TDStoryModel>> texts;
    for (const std::shared_ptr<TDStoryModel>& story : file.Stories()) {
        texts.append(story);
        for (const TDStoryModel::Footnote& f : story->Footnotes())
            texts.append(f.Text);
        for (const TDStoryModel::TableCell& c : story->TableCells())
            texts.append(c.Text);
    }
    return texts;
}

// The bytes with every «е», «ё», «Е» and «Ё» written as a character reference made the letter (a letter
// that is changed is written as itself), then every «ё» and «Ё» (in UTF-8) made «е» and «Е».
QByteArray WithoutYo(const QByteArray& bytes) {
    static const QRegularExpression reference(
        QStringLiteral("&#(?:x0*(435|451|415|401)|0*(1077|1105|1045|1025));"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = QString::fromLatin1(bytes);
    QString out;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).sliced(at, m.capturedStart() - at);
        const int code = m.captured(1).isEmpty() ? m.captured(2).toInt() : m.captured(1).toInt(nullptr, 16);
        out += QString::fromLatin1(QString(QChar(code)).toUtf8());
        at = m.capturedEnd();
    }
    out += QStringView(text).sliced(at);
    return out.toLatin1().replace("\xD1\x91", "\xD0\xB5").replace("\xD0\x81", "\xD0\x95");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const bool idml = data[0] & 1;
    const QByteArray part = InputBytes(data + 1, size - 1);
    QString source;
    if (idml) {
        source = ScratchFile(QStringLiteral("in.idml"));
        const QList<Entry> entries = {
            {"mimetype", QByteArray("application/vnd.adobe.indesign-idml-package")},
            {"designmap.xml", QByteArray(kDesignmap)},
            {"Stories/", QByteArray()},
            {"Resources/data/", QByteArray("данные, не папка")},
            {"Stories/Story_u1.xml", part},
        };
        if (!WriteZip(source, entries))
            return 0;
    } else {
        source = WriteScratch(QStringLiteral("in.icml"), part);
    }
    std::shared_ptr<TDStoryFile> file;
    try {
        file = TDStoryFile::Open(source);
    } catch (const TDError&) {
        return 0;
    }

    // «е» becomes «ё» wherever the story takes the letter.
    QStringList expected;
    for (const std::shared_ptr<TDStoryModel>& text : Texts(*file)) {
        for (qsizetype i = 0; i < text->Text().size(); ++i) {
            const QChar c = text->Text()[i];
            if (c != u'е' && c != u'Е')
                continue;
            try {
                text->ReplaceText(i, 1, c == u'е' ? QStringLiteral("ё") : QStringLiteral("Ё"));
            } catch (const TDScriptError&) {
            }
        }
        expected.append(text->Text());
    }
    const QString target = ScratchFile(idml ? QStringLiteral("out.idml") : QStringLiteral("out.icml"));
    try {
        file->SaveAs(target);
    } catch (const TDError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        FUZZ_CHECK(false, "a document that opened is saved");
    }

    std::shared_ptr<TDStoryFile> again;
    try {
        again = TDStoryFile::Open(target);
    } catch (const TDError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        FUZZ_CHECK(false, "a saved document opens");
    }
    QStringList read;
    for (const std::shared_ptr<TDStoryModel>& text : Texts(*again))
        read.append(text->Text());
    FUZZ_CHECK_SAME_LINES(read, expected, "the texts read back are the patched texts");

    if (idml) {
        const QHash<QString, QByteArray> before = ReadZip(source);
        const QHash<QString, QByteArray> after = ReadZip(target);
        FUZZ_CHECK(before.size() == after.size(), "the package keeps its entries");
        for (auto it = before.begin(); it != before.end(); ++it) {
            FUZZ_CHECK(after.contains(it.key()), "every entry is written back under its name");
            if (it.key() == QLatin1String("Stories/Story_u1.xml"))
                FUZZ_CHECK_SAME_BYTES(WithoutYo(after.value(it.key())), WithoutYo(it.value()),
                                      "the story differs only in the letters");
            else
                FUZZ_CHECK_SAME_BYTES(after.value(it.key()), it.value(), "another entry is copied");
        }
    } else {
        QFile in(source), out(target);
        FUZZ_CHECK(in.open(QIODevice::ReadOnly) && out.open(QIODevice::ReadOnly), "the files read");
        FUZZ_CHECK_SAME_BYTES(WithoutYo(out.readAll()), WithoutYo(in.readAll()),
                              "the file differs only in the letters");
    }
    return 0;
}
