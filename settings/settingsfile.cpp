/*
 * Maps TDSettings to an INI file through SimpleIni and back. Read loads the file into a fresh
 * CSimpleIniA and pulls each value with a default, so a missing file or key gives the defaults.
 * Write loads the existing file first, so sections it does not know survive, then overwrites its
 * own keys and rebuilds the dictionary sections. It replaces the file in one step through
 * QSaveFile. Static helpers choose the file's location, move a file left beside the executable,
 * and turn stored bounds into window geometry.
 */
#include "settings/settingsfile.h"

#include "core/appfolders.h"
#include "core/error.h"
#include "core/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <cerrno>
#include <string>

namespace {

// Every string read is cut to this many UTF-16 units.
constexpr int kMaxValueLength = 2047;
// Caps the file-mode recent documents, both when read and when written (file_a to file_j).
constexpr int kMaxRecentDocuments = 10;
// Read matches it as a section-name prefix in any letter case; Write names its sections with it
// plus "\" and an index.
const char* const kUserDictionaries = "UserDictionaries";

std::string Utf8(const QString& s) {
    return s.toStdString();
}

// Returns def only when the key is absent; a key present with an empty value gives an empty
// string.
QString GetString(const CSimpleIniA& ini, const char* section, const char* key,
                  const QString& def = QString()) {
    const char* v = ini.GetValue(section, key, nullptr);
    if (!v)
        return def;
    return QString::fromUtf8(v).left(kMaxValueLength);
}

// Surrounding spaces are allowed, so " 12 " gives 12. Text that is not a whole integer, such as
// "12px", gives def.
int GetInt(const CSimpleIniA& ini, const char* section, const char* key, int def) {
    const char* v = ini.GetValue(section, key, nullptr);
    if (!v)
        return def;
    bool ok = false;
    const int n = QString::fromUtf8(v).trimmed().toInt(&ok);
    return ok ? n : def;
}

// Any nonzero integer is true, so "2" is true. A value that is not a number, such as "yes", gives
// def.
bool GetBool(const CSimpleIniA& ini, const char* section, const char* key, bool def) {
    return GetInt(ini, section, key, def ? 1 : 0) != 0;
}

void SetString(CSimpleIniA& ini, const char* section, const char* key, const QString& value) {
    ini.SetValue(section, key, Utf8(value).c_str());
}

void SetInt(CSimpleIniA& ini, const char* section, const char* key, int value) {
    ini.SetValue(section, key, std::to_string(value).c_str());
}

// Sections whose names begin with "UserDictionaries" (any letter case), in file order.
std::list<CSimpleIniA::Entry> UserDictionarySections(const CSimpleIniA& ini) {
    CSimpleIniA::TNamesDepend all;
    ini.GetAllSections(all);
    // GetAllSections gives no defined order, so sorting by load order keeps the dictionaries in
    // file order.
    all.sort(CSimpleIniA::Entry::LoadOrder());
    std::list<CSimpleIniA::Entry> out;
    for (const CSimpleIniA::Entry& e : all) {
        if (QString::fromUtf8(e.pItem).startsWith(QLatin1String(kUserDictionaries), Qt::CaseInsensitive))
            out.push_back(e);
    }
    return out;
}

// A missing file leaves ini empty, which is how every default comes about. An existing file that
// cannot be opened or parsed throws with the file name.
void LoadInto(CSimpleIniA& ini, const QString& fileName) {
    QFile f(fileName);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly))
        throw TDError(
            QStringLiteral("Не удаётся прочитать файл настроек %1: %2").arg(fileName, f.errorString()));
    const QByteArray data = f.readAll();
    if (ini.LoadData(data.constData(), size_t(data.size())) < 0)
        throw TDError(QStringLiteral("Не удаётся разобрать файл настроек %1").arg(fileName));
}

// Keys MRU1 to MRU4 are read, and empty or absent ones are skipped, so gaps close up: MRU1=a,
// MRU3=c gives [a, c]. Duplicates are not removed.
QStringList ReadMru4(const CSimpleIniA& ini, const char* section) {
    QStringList out;
    for (int k = 1; k <= 4; ++k) {
        const QString v = GetString(ini, section, ("MRU" + std::to_string(k)).c_str());
        if (!v.isEmpty())
            out.append(v);
    }
    return out;
}

// Writes at most the first four names. Keys past the list's end are deleted, so a shorter list
// leaves no old entries behind.
void WriteMru4(CSimpleIniA& ini, const char* section, const QStringList& names) {
    for (int k = 1; k <= 4; ++k) {
        const std::string key = "MRU" + std::to_string(k);
        if (names.size() >= k)
            SetString(ini, section, key.c_str(), names[k - 1]);
        else
            ini.Delete(section, key.c_str());
    }
}

} // namespace

TDSettings TDSettingsFile::Read(bool fileMode) const {
    // Not UTF-8 aware, with no repeated keys and no multi-line values. Values pass through as
    // bytes and are decoded as UTF-8 by GetString.
    CSimpleIniA ini(false, false, false);
    LoadInto(ini, fFileName);
    TDSettings s;

    for (const CSimpleIniA::Entry& section : UserDictionarySections(ini)) {
        TDUserDictionary d;
        d.FullName = GetString(ini, section.pItem, "filename");
        // Kind is 1 when absent or not a number.
        d.DictionaryKind = quint8(GetInt(ini, section.pItem, "kind", 1));
        d.Use = GetBool(ini, section.pItem, "use", false);
        // Found from the file system at read time, not stored.
        d.FileIsMissing = !QFileInfo(d.FullName).isFile();
        s.UserDictionaries.append(d);
    }

    if (fileMode) {
        // The keys that are there, file_a to file_z in order; gaps and other keys do not shift them.
        for (char k = 'a'; k <= 'z' && s.OpenedFiles.size() < kMaxRecentDocuments; ++k) {
            const std::string key = std::string("file_") + k;
            const QString name = GetString(ini, "OpenedFiles", key.c_str());
            if (!name.isEmpty() && !s.OpenedFiles.contains(name))
                s.OpenedFiles.append(name);
        }
    }

    // -1 marks a value that is absent; MainFormGeometry replaces it.
    s.MainFormLeft = GetInt(ini, "Size and Position", "MainFormLeft", -1);
    s.MainFormTop = GetInt(ini, "Size and Position", "MainFormTop", -1);
    s.MainFormWidth = GetInt(ini, "Size and Position", "MainFormWidth", -1);
    s.MainFormHeight = GetInt(ini, "Size and Position", "MainFormHeight", -1);
    s.LastOpenedWTRFolder = GetString(ini, "MRU", "LastOpenedWTRFolder");
    s.OpenedWTRFiles = ReadMru4(ini, "OpenedWTRFiles");
    s.OpenedWordDocuments = ReadMru4(ini, "OpenedWordDocuments");
    // "SeachOptions" is spelled the same in Read and Write. Changing it in only one place would
    // lose the stored search options.
    s.SearchWordsWithYo = GetBool(ini, "SeachOptions", "SearchWordsWithYo", true);
    s.SearchWordsWithRHyphen = GetBool(ini, "SeachOptions", "SearchWordsWithRHyphen", false);
    s.SearchAllText = GetBool(ini, "SeachOptions", "SearchAllText", false);
    s.DoSearchAfterOpen = GetBool(ini, "Main", "DoSearchAfterOpen", false);
    return s;
}

void TDSettingsFile::Write(const TDSettings& s, bool fileMode) const {
    CSimpleIniA ini(false, false, false);
    // The existing file is loaded so that unknown sections and keys are written back unchanged.
    LoadInto(ini, fFileName);

    WriteMru4(ini, "OpenedWordDocuments", s.OpenedWordDocuments);
    WriteMru4(ini, "OpenedWTRFiles", s.OpenedWTRFiles);
    SetInt(ini, "Size and Position", "MainFormLeft", s.MainFormLeft);
    SetInt(ini, "Size and Position", "MainFormTop", s.MainFormTop);
    SetInt(ini, "Size and Position", "MainFormWidth", s.MainFormWidth);
    SetInt(ini, "Size and Position", "MainFormHeight", s.MainFormHeight);
    SetString(ini, "MRU", "LastOpenedWTRFolder", s.LastOpenedWTRFolder);
    SetInt(ini, "Main", "DoSearchAfterOpen", s.DoSearchAfterOpen ? 1 : 0);
    SetInt(ini, "SeachOptions", "SearchWordsWithYo", s.SearchWordsWithYo ? 1 : 0);
    SetInt(ini, "SeachOptions", "SearchWordsWithRHyphen", s.SearchWordsWithRHyphen ? 1 : 0);
    SetInt(ini, "SeachOptions", "SearchAllText", s.SearchAllText ? 1 : 0);

    // Section names are copied first: deleting a section frees its name.
    std::list<std::string> old;
    // Every dictionary section is dropped, whatever its letter case or index, and the list is
    // renumbered from 0. Three old sections and two dictionaries leave "UserDictionaries\0" and
    // "UserDictionaries\1".
    for (const CSimpleIniA::Entry& e : UserDictionarySections(ini))
        old.emplace_back(e.pItem);
    for (const std::string& name : old)
        ini.Delete(name.c_str(), nullptr);
    for (int i = 0; i < s.UserDictionaries.size(); ++i) {
        const std::string section = std::string(kUserDictionaries) + "\\" + std::to_string(i);
        const TDUserDictionary& d = s.UserDictionaries[i];
        SetString(ini, section.c_str(), "filename", d.FullName);
        SetInt(ini, section.c_str(), "kind", d.DictionaryKind);
        SetInt(ini, section.c_str(), "use", d.Use ? 1 : 0);
    }

    if (fileMode) {
        // Exactly the list: keys of a longer earlier list go.
        ini.Delete("OpenedFiles", nullptr);
        // Keys run file_a, file_b and on; names past the tenth are not written.
        for (int i = 0; i < s.OpenedFiles.size() && i < kMaxRecentDocuments; ++i) {
            const std::string key = std::string("file_") + char('a' + i);
            SetString(ini, "OpenedFiles", key.c_str(), s.OpenedFiles[i]);
        }
    }

    std::string data;
    if (ini.Save(data) < 0)
        throw TDError(QStringLiteral("Не удаётся записать файл настроек %1").arg(fFileName));
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves the old settings intact. errno is cleared so that FileErrorText sees only what
    // these calls set.
    QSaveFile out(fFileName);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(data.data(), qint64(data.size())) != qint64(data.size()) || !out.commit()) {
        throw TDError(QStringLiteral("Не удаётся записать файл настроек %1: %2")
                          .arg(fFileName, FileErrorText(out, errno)));
    }
}

// When there is no configuration folder, the name falls back to the one beside the executable. The
// mkpath result is not checked here.
QString TDSettingsFile::DefaultFileName(const QString& executablePath) {
    const QString config = TDAppFolders::ConfigFolder();
    if (config.isEmpty()) // no home folder: where earlier versions kept them
        return OldFileName(executablePath);
    QDir().mkpath(config);
    // completeBaseName drops only the last suffix: "/usr/bin/tarv" gives "tarv.ini", and "a.b.exe"
    // gives "a.b.ini".
    return QDir(config).filePath(QFileInfo(executablePath).completeBaseName() + QStringLiteral(".ini"));
}

QString TDSettingsFile::OldFileName(const QString& executablePath) {
    const QFileInfo exe(executablePath);
    return exe.absoluteDir().filePath(exe.completeBaseName() + QStringLiteral(".ini"));
}

QString TDSettingsFile::MoveOldFile(const QString& oldName, const QString& newName, QString* message) {
    message->clear();
    // Nothing is moved when there is no old name, the new file already exists, the old one is not
    // a file, or both names resolve to the same path. The new name is then used and message stays
    // empty.
    if (oldName.isEmpty() || QFileInfo::exists(newName) || !QFileInfo(oldName).isFile() ||
        QFileInfo(oldName).absoluteFilePath() == QFileInfo(newName).absoluteFilePath())
        return newName;
    const QString from = QDir::toNativeSeparators(oldName);
    const QString to = QDir::toNativeSeparators(newName);
    QFile old(oldName);
    errno = 0;
    if (!QDir().mkpath(QFileInfo(newName).absolutePath()) || !old.copy(newName)) {
        // NoError here means copy() never ran, so mkpath is what failed.
        const QString reason = old.error() == QFileDevice::NoError
                                   ? QStringLiteral("не удалось создать папку")
                                   : FileErrorText(old, errno);
        *message = QStringLiteral("Файл настроек %1 не удалось перенести в %2 (%3); настройки читаются из "
                                  "прежнего места.")
                       .arg(from, to, reason);
        return oldName;
    }
    // The copy already succeeded, so newName is returned even when removing the old file fails;
    // only the message differs.
    if (QFile::remove(oldName))
        *message = QStringLiteral("Настройки перенесены в папку пользователя: %1 теперь хранится как %2.")
                       .arg(from, to);
    else
        *message = QStringLiteral("Настройки скопированы в папку пользователя: %2. Прежний файл %1 удалить "
                                  "не удалось; программа его больше не читает.")
                       .arg(from, to);
    return newName;
}

// If either the width or the height is -1, both come from defaultSize. If either the left or the
// top is -1, the window is centred by its current size, not the stored one. Example: a 1920×1080
// screen and current 484×444 give left 718, top 318.
QRect TDSettingsFile::MainFormGeometry(const TDSettings& s, const QSize& screen, const QSize& current,
                                       const QSize& defaultSize) {
    int width = s.MainFormWidth;
    int height = s.MainFormHeight;
    if (width == -1 || height == -1) {
        width = defaultSize.width();
        height = defaultSize.height();
    }
    int left = s.MainFormLeft;
    int top = s.MainFormTop;
    if (left == -1 || top == -1) {
        left = (screen.width() - current.width()) / 2;
        top = (screen.height() - current.height()) / 2;
    }
    return QRect(left, top, width, height);
}
