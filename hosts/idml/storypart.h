#pragma once

#include <QByteArray>
#include <QString>

#include <map>

// One XML part of a host document (a story file of an IDML package, or an ICML file) as loaded, with
// the changes written into it. The part is decoded once from UTF-8; positions in it are indices into
// Source(). A change replaces a stretch of the source by new text, so saving writes every other byte
// exactly as it was.
class TDStoryPart {
public:
    // A part of the given name (for messages) with its bytes. Throws TDError naming the part when the
    // bytes are not UTF-8 text.
    TDStoryPart(const QString& name, const QByteArray& bytes);
    TDStoryPart(const TDStoryPart&) = delete;
    TDStoryPart& operator=(const TDStoryPart&) = delete;

    // The part's name: its path inside the package, or the file name.
    const QString& Name() const { return fName; }
    // The bytes as loaded, and their text.
    const QByteArray& Bytes() const { return fBytes; }
    const QString& Source() const { return fSource; }

    // Replaces length characters of the source from pos by text (markup-escaped already).
    void SetPatch(qsizetype pos, qsizetype length, const QString& text);
    // Drops the change at pos, so that the source holds what it held there when loaded.
    void RemovePatch(qsizetype pos);
    // The part holds changes.
    bool Changed() const { return !fPatches.empty(); }

    // The part's bytes with every change: the loaded bytes untouched where nothing changed.
    QByteArray ToBytes() const;

private:
    struct Patch {
        qsizetype Length = 0;
        QString Text;
    };

    QString fName;
    QByteArray fBytes;
    QString fSource;
    std::map<qsizetype, Patch> fPatches; // by position in fSource
};
