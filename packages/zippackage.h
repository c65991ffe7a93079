#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

// A ZIP package (an office document, an e-book, an InDesign package, a zipped FB2) opened read-only.
// Its entries are read whole under limits that are checked before anything is unpacked, and the package
// is written anew with some entries changed: "mimetype" first and stored, every other entry in its
// place, packed as before, and copied as it is packed (not unpacked and packed again) unless it changed.
class TDZipPackage {
public:
    // What an entry that is read may be; checked against the sizes the archive states, before unpacking.
    struct Limits {
        qint64 MaxEntryBytes = qint64(128) << 20; // one entry, unpacked
        qint64 MaxTotalBytes = qint64(256) << 20; // all the entries read, together
        // Unpacked size to packed size: deflate cannot reach more than about 1032, so an entry that
        // claims more is damaged or made to exhaust memory (a "zip bomb").
        qint64 MaxRatio = 1100;
    };

    // One entry as the archive lists it.
    struct Entry {
        QString Name;          // as UTF-8 (or guessed from the archive's code page)
        QByteArray RawName;    // as stored
        qint64 Size = 0;       // unpacked, as stated
        qint64 PackedSize = 0; // as stored
        bool Stored = false;   // not compressed
        bool Encrypted = false;
        bool IsFolder = false;
    };

    // Opens a package from its bytes; shownName names it in messages. Throws TDError when the bytes are
    // not a ZIP archive or the archive is damaged.
    static std::unique_ptr<TDZipPackage> Open(QByteArray bytes, const QString& shownName,
                                              const Limits& limits);
    static std::unique_ptr<TDZipPackage> Open(QByteArray bytes, const QString& shownName);
    ~TDZipPackage();
    TDZipPackage(const TDZipPackage&) = delete;
    TDZipPackage& operator=(const TDZipPackage&) = delete;

    // The name the package goes by in messages.
    const QString& ShownName() const { return fShownName; }
    // The entries, in the archive's order.
    const QList<Entry>& Entries() const { return fEntries; }
    // The index of the entry of that name (exact), or -1.
    int Find(const QString& name) const;

    // Reads an entry whole. Throws TDError naming the entry when it is encrypted, larger than the limits
    // allow, or damaged (a wrong checksum, fewer or more bytes than stated).
    QByteArray Read(int index);
    // The same by name; throws TDError when there is no entry of that name.
    QByteArray Read(const QString& name);

    // The package anew, as bytes: the entries in their order with "mimetype" first and stored; an entry
    // named in replaced holds those bytes (packed as the entry was: stored or deflated), every other
    // entry is copied as it is packed, with its time and attributes. A "mimetype" in replaced that the
    // package lacks is added first. Throws TDError when libzip fails.
    QByteArray Write(const QHash<QString, QByteArray>& replaced) const;

private:
    TDZipPackage() = default;

    QByteArray fBytes; // the archive, which libzip reads in place
    QString fShownName;
    Limits fLimits;
    struct Archive;
    std::unique_ptr<Archive> fArchive;
    QList<Entry> fEntries;
    QHash<QString, int> fIndex;
    qint64 fTotalRead = 0;
};
