/*
 * Loads the standard word dictionaries, the morphological image, the context rules and the user
 * dictionaries of a folder into one set, and finds the folder and the cache file for its image.
 * For the three word files, LoadWordDictionaries first tries a prebuilt image whose recorded
 * checksum matches the text files; failing that, it reads the text and writes a new image for the
 * next start. LoadDictionaries runs the whole sequence once and marks the set loaded only at its
 * end.
 */
#include "core/dictionaryset.h"

#include "core/appfolders.h"
#include "core/contenthash.h"
#include "core/dictionaryimage.h"
#include "core/dictionarysources.h"

#include <QDir>
#include <QFileInfo>

const char* const kUnambiguousFileName = "словарь_однозначные.txt";
const char* const kAmbiguousFileName = "словарь_неоднозначные.txt";
const char* const kMorphologyFileName = "словарь_морфология.txt";
const char* const kRulesFileName = "словарь_уточнения.txt";
const char* const kImageFileName = "словари.img";
const char* const kMorphImageFileName = "морфология.img";
const char* const kMorphLicenceFileName = "LICENSE.opencorpora.txt";

namespace {

// Why an image found was not used, for the message.
QString ImageProblemText(const QString& image, TDDictionaryImage::Status status, const QString& detail) {
    // Status::Missing never reaches here because the caller filters it out; Corrupt and any other
    // status fall to the default text, which carries the detail from Open.
    const QString name = QDir::toNativeSeparators(image);
    switch (status) {
    case TDDictionaryImage::Status::Stale:
        return QStringLiteral("Образ словарей %1 устарел: текстовые словари изменены после его создания.")
            .arg(name);
    case TDDictionaryImage::Status::WrongVersion:
        return QStringLiteral("Образ словарей %1 создан другой версией программы.").arg(name);
    default:
        return QStringLiteral("Образ словарей %1 повреждён (%2).").arg(name, detail);
    }
}

} // namespace

void TDDictionarySet::LoadWordDictionaries(const QString& folder,
                                           const std::function<void(const QString&)>& onMissing) {
    const QDir dir(folder);
    auto path = [&](const char* name) {
        return dir.filePath(QString::fromUtf8(name));
    };
    const QString unambiguous = path(kUnambiguousFileName);
    auto reportMissing = [&] {
        if (onMissing)
            onMissing(QStringLiteral("Не удаётся найти файл  ") + QDir::toNativeSeparators(unambiguous));
    };

    // The image beside the files, then the one in the cache; the first that matches the files wins.
    const TDDictionarySources sources = TDDictionarySources::Read(folder);
    // Order matters: the image beside the files is tried before the cached one, and the same order
    // decides where a new image is written.
    QStringList images = {path(kImageFileName)};
    const QString cached = CachedImagePath(folder);
    if (!cached.isEmpty())
        images.append(cached);
    QString problem;
    // When a file that is there cannot be read, no image is even tried: the text path runs so that
    // the loaders report the file.
    if (sources.Readable) {
        for (const QString& candidate : images) {
            TDDictionaryImage::Status status;
            QString detail;
            const std::shared_ptr<const TDDictionaryImage> image =
                TDDictionaryImage::Open(candidate, sources.Hash, &status, &detail);
            // All three dictionaries share one mapped image; each SetBase empties its dictionary
            // first, so nothing read earlier stays in front of the image's words.
            if (image) {
                Morphology.SetBase(image);
                Dictionary.SetBase(image);
                Duals.SetBase(image);
                fImageFile = candidate;
                // The image records whether the unambiguous file existed when it was built, so its
                // absence is reported just as the text path does.
                if (!image->UnambiguousPresent())
                    reportMissing();
                return;
            }
            // A missing image is not a problem worth a message; of the others only the first is
            // kept, so the folder's image is the one named.
            if (status != TDDictionaryImage::Status::Missing && problem.isEmpty())
                problem = ImageProblemText(candidate, status, detail);
        }
    }

    Morphology.LoadFromFile(path(kMorphologyFileName));
    if (!Dictionary.LoadFromFile(unambiguous))
        reportMissing();
    // Append false empties the ambiguous dictionary first, which also drops any image it held.
    Duals.LoadFromFile(path(kAmbiguousFileName), false);

    // An image for the next start.
    QString written;
    QString error;
    // No image is built when no word file exists, when a file could not be read, or when folder is
    // not a directory. The first writable candidate wins, and error keeps the reason of the last
    // failure.
    if (sources.Readable && sources.AnyPresent && QFileInfo(folder).isDir()) {
        const QByteArray bytes =
            TDDictionaryImage::Build(Dictionary, Duals, Morphology, sources.Hash, sources.UnambiguousPresent);
        for (const QString& candidate : images) {
            if (TDDictionaryImage::WriteFile(candidate, bytes, &error)) {
                written = candidate;
                break;
            }
        }
    }
    // Shown only when an image was there but unusable; writing a first image where none existed is
    // silent.
    if (!problem.isEmpty() && fOnImageMessage) {
        fOnImageMessage(
            problem + QStringLiteral(" Словари прочитаны из текстовых файлов; ") +
            (written.isEmpty()
                 ? QStringLiteral("новый образ записать не удалось: %1.").arg(error)
                 : QStringLiteral("новый образ записан в %1.").arg(QDir::toNativeSeparators(written))));
    }
}

void TDDictionarySet::LoadDictionaries(const QString& folder, const TDUserDictionaries& userDictionaries,
                                       const std::function<void(const QString&)>& onMissing,
                                       bool skipUnused) {
    // fLoaded is set only at the very end, so a throw from any step (a bad rule file, for one)
    // leaves the set unloaded and a later call runs the whole sequence again.
    if (fLoaded)
        return;
    const QDir dir(folder);
    auto path = [&](const char* name) {
        return dir.filePath(QString::fromUtf8(name));
    };

    // The standard files go first because SetBase and LoadFromFile with Append false empty the
    // dictionaries; the user files below all append behind them.
    LoadWordDictionaries(folder, onMissing);
    LoadMorphImage(folder);
    ContextRegs.LoadFromFile(path(kRulesFileName), false);

    for (const TDUserDictionary& user : userDictionaries) {
        if (skipUnused && !user.Use)
            continue;
        // Kinds other than these three are skipped.
        switch (user.DictionaryKind) {
        case TDUserDictionary::kindUnambiguous:
            Dictionary.AppendFromFile(user.FullName);
            break;
        case TDUserDictionary::kindAmbiguous:
            Duals.LoadFromFile(user.FullName, true);
            break;
        case TDUserDictionary::kindContextRules:
            ContextRegs.LoadFromFile(user.FullName, true);
            break;
        default:
            break;
        }
    }
    // Word forms repeat across the files (and bases across forms): one copy of each is enough.
    QSet<QString> pool;
    Morphology.Intern(pool);
    Dictionary.Intern(pool);
    Duals.Intern(pool);
    fLoaded = true;
}

void TDDictionarySet::LoadMorphImage(const QString& folder) {
    const QString path = QDir(folder).filePath(QString::fromUtf8(kMorphImageFileName));
    TDMorphImage::Status status;
    QString detail;
    Morph = TDMorphImage::Open(path, &status, &detail);
    // Morph is assigned even on failure, so it is null when there is no usable image; unlike the
    // word image, a missing morphological image is reported, since nothing replaces it.
    if (Morph || !fOnMorphMessage)
        return;
    const QString name = QDir::toNativeSeparators(path);
    QString why;
    switch (status) {
    case TDMorphImage::Status::Missing:
        why = QStringLiteral("Образ морфологии %1 не найден").arg(name);
        break;
    case TDMorphImage::Status::WrongVersion:
        why = QStringLiteral("Образ морфологии %1 создан другой версией программы").arg(name);
        break;
    default:
        why = QStringLiteral("Образ морфологии %1 повреждён (%2)").arg(name, detail);
        break;
    }
    fOnMorphMessage(why + QStringLiteral(": слова решаются без согласования."));
}

QString TDDictionarySet::CachedImagePath(const QString& folder) const {
    // A folder set through SetImageCacheFolder overrides the application cache folder; an empty
    // result means there is no cache image at all.
    const QString cache = fImageCacheFolder.isEmpty() ? TDAppFolders::CacheFolder() : fImageCacheFolder;
    if (cache.isEmpty())
        return QString();
    // One image per dictionary folder, named after the folder's full path.
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a folder that does not exist, so the absolute path is hashed
    // instead.
    const QByteArray key = (canonical.isEmpty() ? info.absoluteFilePath() : canonical).toUtf8();
    // The hash is written as 16 zero-padded hex digits, so a hash of 0xabc gives
    // "словари-0000000000000abc.img".
    const QString name = QStringLiteral("словари-%1.img")
                             .arg(TDContentHash::Of(key.constData(), key.size()), 16, 16, QLatin1Char('0'));
    return QDir(cache).filePath(name);
}

void TDDictionarySet::Clear() {
    // After Clear, LoadDictionaries runs its sequence again instead of returning at once.
    fImageFile.clear();
    Morph.reset();
    Dictionary.Clear();
    Duals.Clear();
    Morphology.Clear();
    ContextRegs.Clear();
    fLoaded = false;
}

TDDictionarySet& GlobalDictionaries() {
    // A function-local static, built on the first call and shared by every caller.
    static TDDictionarySet set;
    return set;
}

QString DictionaryFolder(const QString& exeDir) {
    const QString name = QString::fromUtf8(kUnambiguousFileName);
    const QDir dir(exeDir);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.absolutePath();
    const QString sub = QStringLiteral("Словари");
    const QString found = TDAppFolders::FindDataFile(exeDir, sub + QLatin1Char('/') + name);
    // When no copy is found, the "Словари" subfolder of exeDir is returned even though it lacks
    // the file.
    return found.isEmpty() ? dir.filePath(sub) : QFileInfo(found).absolutePath();
}
