#pragma once

#include "hosts/story/storydocument.h"

#include <QString>
#include <memory>

class TDXmlPart;

// A host document read from its exchange file: an IDML package (InDesign) or an ICML file (InCopy).
// Its stories fill the in-memory host; a changed letter is written into the part it came from, and
// saving writes a new file in which only those letters differ. The file that was opened is never
// written.
class TDStoryFile : public TDStoryDocument {
public:
    enum class Kind { Idml, Icml };

    // What a file may hold; larger parts are refused before they are read.
    struct Limits {
        qint64 MaxPartBytes = qint64(64) << 20;   // one story part (or the ICML file), unpacked
        qint64 MaxTotalBytes = qint64(256) << 20; // all story parts of a package together
    };

    // The kind of document a file name's extension (.idml, .icml, any letter case) names, or none.
    static bool KindOfName(const QString& fileName, Kind& kind);
    // The name a save writes by default: «Name (ё).idml» beside the file.
    static QString YoFileName(const QString& fileName);

    // Reads a file. Throws TDError naming the file (and the part of a package) when it cannot be read,
    // is not a document of its kind, lacks a story part that the package lists, holds broken XML or a
    // part above the limits.
    static std::shared_ptr<TDStoryFile> Open(const QString& fileName, const Limits& limits);
    static std::shared_ptr<TDStoryFile> Open(const QString& fileName);
    ~TDStoryFile() override;

    Kind FileKind() const { return fKind; }
    // The file it was read from.
    const QString& SourceFileName() const { return fSourceFileName; }
    // Some letter differs from the file as read.
    bool Modified() const;

    // Writes the document with its changes to a new file: an ICML file as it was read with the changed
    // letters; an IDML package with its "mimetype" entry first and stored, every other entry as it was
    // except the changed stories. The file is written whole or not at all; the file that was opened is
    // refused. Throws TDError naming the file.
    void SaveAs(const QString& fileName) const;

private:
    struct Package;

    TDStoryFile() = default;
    void ReadIcml(const Limits& limits);
    void ReadIdml(const Limits& limits);
    void SaveIcml(const QString& fileName) const;
    void SaveIdml(const QString& fileName) const;

    Kind fKind = Kind::Icml;
    QString fSourceFileName;
    QList<std::shared_ptr<TDXmlPart>> fParts;
    std::unique_ptr<Package> fPackage; // the open package (IDML only)
};
