#include "core/contenthash.h"
#include "core/dictionaryimage.h"
#include "core/dictionaryset.h"
#include "core/dictionarysources.h"
#include "tests/core/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>
#include <thread>

namespace {

const QString kImage = QString::fromUtf8(kImageFileName);

// A word list of a set, by name.
struct ListOfSet {
    const char* Name;
    const TDWordList& (*Get)(const TDDictionarySet&);
};
const ListOfSet kLists[] = {
    {"Dictionary.EWords",
     [](const TDDictionarySet& s) -> const TDWordList& {
         return s.Dictionary.EWords();
     }},
    {"Dictionary.YoWords",
     [](const TDDictionarySet& s) -> const TDWordList& {
         return s.Dictionary.YoWords();
     }},
    {"Duals.UniqueDualEWords",
     [](const TDDictionarySet& s) -> const TDWordList& {
         return s.Duals.UniqueDualEWords();
     }},
    {"Duals.UniqueDualYoWords",
     [](const TDDictionarySet& s) -> const TDWordList& {
         return s.Duals.UniqueDualYoWords();
     }},
    {"Morphology.YoWords",
     [](const TDDictionarySet& s) -> const TDWordList& {
         return s.Morphology.YoWords();
     }},
    {"Morphology.MorphBases",
     [](const TDDictionarySet& s) -> const TDWordList& {
         return s.Morphology.MorphBases();
     }},
};

// Words that are in no list but look like those that are.
QStringList AbsentProbes(const QStringList& words) {
    QStringList out = {QString(),
                       QStringLiteral("ъ"),
                       QStringLiteral("ё"),
                       QStringLiteral("Ё"),
                       QStringLiteral("ЁЁЁ"),
                       QStringLiteral("xyz"),
                       QString(70000, QChar(0x0451))};
    for (qsizetype i = 0; i < words.size(); i += 53) {
        out << words[i] + QStringLiteral("ъ") << QStringLiteral("ъ") + words[i] << words[i].chopped(1);
    }
    return out;
}

// Every answer the two sets give, compared; the differences as text (empty when there are none).
// Each item of each list is looked up in its list as it stands, in capitals and unchanged as a
// lower-case key; the probes are looked up in every list.
QStringList Differences(const TDDictionarySet& a, const TDDictionarySet& b, const QStringList& probes) {
    QStringList out;
    auto differ = [&](const QString& what, const QString& x, const QString& y) {
        if (x != y && out.size() < 20)
            out << QStringLiteral("%1: %2 / %3").arg(what, x, y);
    };
    auto number = [](int n) {
        return QString::number(n);
    };
    for (const ListOfSet& list : kLists) {
        const TDWordList& la = list.Get(a);
        const TDWordList& lb = list.Get(b);
        const QString name = QString::fromUtf8(list.Name);
        differ(name + QStringLiteral(" Count"), number(la.Count()), number(lb.Count()));
        if (la.Count() != lb.Count())
            continue;
        for (int i = 0; i < la.Count(); ++i) {
            const QString w = la[i];
            differ(name + QStringLiteral(" Item ") + number(i), w, lb.Item(i));
            differ(name + QStringLiteral(" IndexOf ") + w, number(la.IndexOf(w)), number(lb.IndexOf(w)));
            const QString upper = w.toUpper();
            differ(name + QStringLiteral(" IndexOf ") + upper, number(la.IndexOf(upper)),
                   number(lb.IndexOf(upper)));
            differ(name + QStringLiteral(" IndexOfLower ") + w, number(la.IndexOfLower(w)),
                   number(lb.IndexOfLower(w)));
        }
        for (const QString& p : probes) {
            differ(name + QStringLiteral(" IndexOf ") + p, number(la.IndexOf(p)), number(lb.IndexOf(p)));
            differ(name + QStringLiteral(" IndexOfLower ") + p, number(la.IndexOfLower(p)),
                   number(lb.IndexOfLower(p)));
        }
    }
    // Morphology bases of every form and every word of the other lists.
    for (const TDWordList* words :
         {&a.Morphology.YoWords(), &a.Dictionary.YoWords(), &a.Duals.UniqueDualYoWords()}) {
        for (int i = 0; i < words->Count(); ++i) {
            const QString w = (*words)[i];
            differ(QStringLiteral("BaseOf ") + w, a.Morphology.BaseOf(w), b.Morphology.BaseOf(w));
        }
    }
    for (const QString& p : probes)
        differ(QStringLiteral("BaseOf ") + p, a.Morphology.BaseOf(p), b.Morphology.BaseOf(p));
    // The ambiguous words' levels and lines.
    differ(QStringLiteral("DefaultReplaceLevel"), a.Duals.DefaultReplaceLevel().join(QLatin1Char('|')),
           b.Duals.DefaultReplaceLevel().join(QLatin1Char('|')));
    for (int i = 0; i < a.Duals.UniqueDualEWords().Count() && i < b.Duals.UniqueDualEWords().Count(); ++i)
        differ(QStringLiteral("DefaultLevelAt ") + number(i), number(a.Duals.DefaultLevelAt(i)),
               number(b.Duals.DefaultLevelAt(i)));
    const QList<TDDualDetails> da = a.Duals.Details();
    const QList<TDDualDetails> db = b.Duals.Details();
    differ(QStringLiteral("Details size"), number(int(da.size())), number(int(db.size())));
    for (qsizetype i = 0; i < da.size() && i < db.size(); ++i) {
        auto text = [](const TDDualDetails& d) {
            return QStringLiteral("%1 %2 %3 %4")
                .arg(d.WordYo, d.WordE)
                .arg(d.ReplaceLevel)
                .arg(int(d.WordKind));
        };
        differ(QStringLiteral("Details ") + number(int(i)), text(da[i]), text(db[i]));
    }
    return out;
}

// All items of the lists of a set.
QStringList AllWords(const TDDictionarySet& set) {
    QStringList out;
    for (const ListOfSet& list : kLists) {
        for (int i = 0; i < list.Get(set).Count(); ++i)
            out << list.Get(set)[i];
    }
    return out;
}

// The three word files read as text, without any image.
void LoadAsText(TDDictionarySet& set, const QString& folder, const TDUserDictionaries& users = {}) {
    const QDir dir(folder);
    set.Morphology.LoadFromFile(dir.filePath(QString::fromUtf8(kMorphologyFileName)));
    set.Dictionary.LoadFromFile(dir.filePath(QString::fromUtf8(kUnambiguousFileName)));
    set.Duals.LoadFromFile(dir.filePath(QString::fromUtf8(kAmbiguousFileName)), false);
    for (const TDUserDictionary& user : users) {
        if (user.DictionaryKind == TDUserDictionary::kindUnambiguous)
            set.Dictionary.AppendFromFile(user.FullName);
        else if (user.DictionaryKind == TDUserDictionary::kindAmbiguous)
            set.Duals.LoadFromFile(user.FullName, true);
    }
}

// A small folder whose words try the corners: capitals and ё in every place, equal words that differ
// in case (the first must win), words with capitals whose lower-case form is their key, a string too
// long for one length unit, lines the loaders skip or cut, level texts that are no integers.
void WriteCornerFiles(const TestFolder& dir) {
    dir.WriteUtf8(QString::fromUtf8(kUnambiguousFileName),
                  QStringLiteral("ещё\nЁлка\nёлка\nЁЛКА\nПётр\nпётр\nёж\nЖёлудь\n\nеще\n") +
                      QString(40000, QChar(0x0451)) + QStringLiteral("\nqÉé"));
    dir.WriteUtf8(QString::fromUtf8(kAmbiguousFileName),
                  QStringLiteral("всё\t0\nВсё\t2\t1\nвсё\t-1\t2\n\nнёбо\tx\nсёла\t-2\t\n\"a\tb\"\t1\nосёл"));
    dir.WriteUtf8(QString::fromUtf8(kMorphologyFileName),
                  QStringLiteral("ёлка\tёлк\nЁлки\tёлк\nёлка\tдругая\nбез табуляции\nдлинная\t") +
                      QString(300, QChar(0x0431)) + QStringLiteral("\nПётр\tПётр"));
}

// Loads folder into a set with the cache in cacheFolder; the image message goes to messages.
void Load(TDDictionarySet& set, const QString& folder, const QString& cacheFolder, QStringList* messages,
          const TDUserDictionaries& users = {}) {
    set.SetImageCacheFolder(cacheFolder);
    set.SetOnImageMessage([messages](const QString& m) {
        if (messages)
            messages->append(m);
    });
    set.LoadDictionaries(folder, users, nullptr);
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

} // namespace

TEST(ContentHash, SameBytesSameValueHoweverSplit) {
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i)
        bytes.append(char(i * 7 + i / 13));
    const quint64 whole = TDContentHash::Of(bytes.constData(), bytes.size());
    for (int piece : {1, 3, 8, 31, 32, 33, 64, 999}) {
        TDContentHash h;
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            h.Add(bytes.constData() + at, qMin<qsizetype>(piece, bytes.size() - at));
        EXPECT_EQ(h.Result(), whole) << piece;
    }
    // Any change of a byte or of the length shows.
    QSet<quint64> seen = {whole};
    for (qsizetype at : {0, 1, 31, 32, 500, 998, 999}) {
        QByteArray changed = bytes;
        changed[at] = char(changed[at] ^ 1);
        seen.insert(TDContentHash::Of(changed.constData(), changed.size()));
    }
    for (qsizetype size : {0, 1, 32, 999})
        seen.insert(TDContentHash::Of(bytes.constData(), size));
    EXPECT_EQ(seen.size(), 1 + 7 + 4);
}

// The real dictionaries: the image the program makes answers every lookup as the text files do.
TEST(DictionaryImage, AnswersAsTheTextFilesOnTheStandardDictionaries) {
    TestFolder dir;
    const QDir source(QStringLiteral(TARV_SOURCE_DIR "/data/dictionaries"));
    for (const char* name : {kUnambiguousFileName, kAmbiguousFileName, kMorphologyFileName, kRulesFileName})
        ASSERT_TRUE(QFile::copy(source.filePath(QString::fromUtf8(name)), dir.Path(QString::fromUtf8(name))));

    QStringList messages;
    TDDictionarySet text; // no image yet: the text files are read, and an image is made
    Load(text, dir.Dir(), dir.Path(QStringLiteral("cache")), &messages);
    EXPECT_TRUE(text.ImageFile().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(dir.Path(kImage)));
    TDDictionarySet image;
    Load(image, dir.Dir(), dir.Path(QStringLiteral("cache")), &messages);
    ASSERT_EQ(image.ImageFile(), dir.Path(kImage));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(image.Dictionary.EWords().Count(), 100000);

    const QStringList probes = AbsentProbes(AllWords(text));
    EXPECT_EQ(Differences(text, image, probes), QStringList());
}

// The image the build put beside the programs matches the files copied there.
TEST(DictionaryImage, TheBuildMakesAnUpToDateImage) {
    const QString folder = QStringLiteral(TARV_DICT_DIR);
    TDDictionaryImage::Status status;
    const auto image = TDDictionaryImage::Open(QDir(folder).filePath(kImage),
                                               TDDictionarySources::Read(folder).Hash, &status);
    ASSERT_TRUE(image) << int(status);
    EXPECT_TRUE(image->UnambiguousPresent());
}

TEST(DictionaryImage, AnswersAsTheTextFilesOnCornerCases) {
    TestFolder dir;
    WriteCornerFiles(dir);
    TDDictionarySet text;
    LoadAsText(text, dir.Dir());
    EXPECT_EQ(text.Dictionary.YoWords().IndexOf(QStringLiteral("ЁЛКА")), 1); // the first of equal ones

    TDDictionarySet first;
    Load(first, dir.Dir(), dir.Path(QStringLiteral("cache")), nullptr);
    TDDictionarySet image;
    Load(image, dir.Dir(), dir.Path(QStringLiteral("cache")), nullptr);
    ASSERT_FALSE(image.ImageFile().isEmpty());
    QStringList probes = AbsentProbes(AllWords(text));
    probes << QStringLiteral("ПЁТР") << QStringLiteral("петр") << QStringLiteral("QÉÉ")
           << QStringLiteral("qéé") << QString(40000, QChar(0x0401)) << QString(40000, QChar(0x0435));
    EXPECT_EQ(Differences(text, image, probes), QStringList());
    EXPECT_EQ(image.Dictionary.EWords().IndexOf(QString(40000, QChar(0x0415))), 10);
}

// User dictionaries come behind the image's words as they come behind the text files' words.
TEST(DictionaryImage, UserDictionariesFollowTheImage) {
    TestFolder dir;
    WriteCornerFiles(dir);
    const TDUserDictionaries users = {
        {dir.WriteUtf8(QStringLiteral("u1.txt"), QStringLiteral("пришёл\nЁЛКА\nПРИШЁЛ\nзвездолёт")), 1, true,
         false},
        {dir.WriteUtf8(QStringLiteral("u2.txt"), QStringLiteral("ВСЁ\t1\nнёба\t-1\t1")), 2, true, false},
    };
    TDDictionarySet text;
    LoadAsText(text, dir.Dir(), users);
    TDDictionarySet first;
    Load(first, dir.Dir(), dir.Path(QStringLiteral("cache")), nullptr, users);
    TDDictionarySet image;
    Load(image, dir.Dir(), dir.Path(QStringLiteral("cache")), nullptr, users);
    ASSERT_FALSE(image.ImageFile().isEmpty());

    EXPECT_EQ(Differences(text, image, AbsentProbes(AllWords(text))), QStringList());
    EXPECT_EQ(Differences(text, first, AbsentProbes(AllWords(text))), QStringList());
    // The user's words are numbered on from the image's, the word the image has is not added again.
    const int standard = 12;
    EXPECT_EQ(image.Dictionary.YoWords().Count(), standard + 2);
    EXPECT_EQ(image.Dictionary.YoWords().IndexOf(QStringLiteral("пришёл")), standard);
    EXPECT_EQ(image.Dictionary.EWords().IndexOf(QStringLiteral("ЗВЕЗДОЛЕТ")), standard + 1);
    EXPECT_EQ(image.Dictionary.YoWords().IndexOf(QStringLiteral("ёлка")), 1);
    const int duals = image.Duals.UniqueDualEWords().Count();
    EXPECT_EQ(image.Duals.UniqueDualEWords().IndexOf(QStringLiteral("неба")), duals - 1);
    EXPECT_EQ(image.Duals.DefaultLevelAt(duals - 1), -1);
    EXPECT_EQ(image.Duals.Details().last().WordKind, wkAllowableYo);
}

// An image that cannot be trusted is not used: the text files are read, the answers are right, the
// reason is told once, and a sound image is made for the next start.
TEST(DictionaryImage, DamagedOrStaleImageFallsBackToTheText) {
    struct Case {
        const char* name;
        std::function<void(const QString& folder, QByteArray& image)> spoil;
        const char* message;
    };
    const QString unambiguous = QString::fromUtf8(kUnambiguousFileName);
    const Case cases[] = {
        {"a source edited",
         [&](const QString& folder, QByteArray&) {
             QFile f(QDir(folder).filePath(unambiguous));
             f.open(QIODevice::Append);
             f.write("\nзвездолёт");
         },
         "устарел"},
        {"a source removed",
         [](const QString& folder, QByteArray&) {
             QFile::remove(QDir(folder).filePath(QString::fromUtf8(kMorphologyFileName)));
         },
         "устарел"},
        {"a flipped byte in the body",
         [](const QString&, QByteArray& b) { b[b.size() / 2] = char(b[b.size() / 2] ^ 0x10); }, "повреждён"},
        {"a flipped byte in the header", [](const QString&, QByteArray& b) { b[50] = char(b[50] ^ 1); },
         "повреждён"},
        {"truncated", [](const QString&, QByteArray& b) { b.chop(100); }, "обрезан"},
        {"longer", [](const QString&, QByteArray& b) { b.append("x"); }, "повреждён"},
        {"shorter than a header", [](const QString&, QByteArray& b) { b.truncate(10); }, "повреждён"},
        {"empty", [](const QString&, QByteArray& b) { b.clear(); }, "повреждён"},
        {"not an image", [](const QString&, QByteArray& b) { b = QByteArray(4096, 'x'); }, "не образ"},
        {"another version", [](const QString&, QByteArray& b) { b[8] = char(b[8] + 1); }, "другой версией"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder dir;
        WriteCornerFiles(dir);
        const QString cache = dir.Path(QStringLiteral("cache"));
        {
            TDDictionarySet maker;
            Load(maker, dir.Dir(), cache, nullptr);
        }
        QByteArray bytes = ReadAll(dir.Path(kImage));
        ASSERT_FALSE(bytes.isEmpty());
        c.spoil(dir.Dir(), bytes);
        WriteAll(dir.Path(kImage), bytes);

        TDDictionarySet text;
        LoadAsText(text, dir.Dir());
        QStringList messages;
        TDDictionarySet set;
        Load(set, dir.Dir(), cache, &messages);
        EXPECT_TRUE(set.ImageFile().isEmpty());
        EXPECT_EQ(Differences(text, set, AbsentProbes(AllWords(text))), QStringList());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.message))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(dir.Path(kImage))))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QStringLiteral("новый образ записан"))) << messages[0].toStdString();

        // The next start takes the new image and has nothing to say.
        messages.clear();
        TDDictionarySet next;
        Load(next, dir.Dir(), cache, &messages);
        EXPECT_EQ(next.ImageFile(), dir.Path(kImage));
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(Differences(text, next, AbsentProbes(AllWords(text))), QStringList());
    }
}

// A folder the image cannot be written to: the image goes to the cache and is used from there.
TEST(DictionaryImage, RebuildsIntoTheCacheWhenTheFolderCannotTakeIt) {
    TestFolder dir;
    WriteCornerFiles(dir);
    ASSERT_TRUE(QDir(dir.Dir()).mkdir(kImage)); // a folder in the image's place: nothing can be written there
    TestFolder cacheDir;
    const QString cache = cacheDir.Path(QStringLiteral("nested/cache"));
    QStringList messages;
    TDDictionarySet first;
    Load(first, dir.Dir(), cache, &messages);
    EXPECT_TRUE(first.ImageFile().isEmpty());
    EXPECT_TRUE(messages.isEmpty()); // there was no image to complain about
    const QString cached = first.CachedImagePath(dir.Dir());
    EXPECT_TRUE(cached.startsWith(cache)) << cached.toStdString();
    ASSERT_TRUE(QFileInfo(cached).isFile());

    TDDictionarySet second;
    Load(second, dir.Dir(), cache, &messages);
    EXPECT_EQ(second.ImageFile(), cached);
    EXPECT_TRUE(messages.isEmpty());
    TDDictionarySet text;
    LoadAsText(text, dir.Dir());
    EXPECT_EQ(Differences(text, second, AbsentProbes(AllWords(text))), QStringList());

    // Another folder has its own image in the cache.
    TestFolder other;
    other.WriteUtf8(QString::fromUtf8(kUnambiguousFileName), QStringLiteral("ёж"));
    EXPECT_NE(second.CachedImagePath(other.Dir()), cached);
}

// A stale image in a folder that cannot be written is reported once: the next start finds the fresh
// image in the cache. (Runs only where permissions hold, that is not as root.)
TEST(DictionaryImage, StaleImageInAReadOnlyFolderIsReportedOnce) {
    TestFolder dir;
    WriteCornerFiles(dir);
    const QString cache =
        dir.Path(QStringLiteral("../") + QFileInfo(dir.Dir()).fileName() + QStringLiteral("-cache"));
    {
        TDDictionarySet maker;
        Load(maker, dir.Dir(), cache, nullptr);
    }
    dir.WriteUtf8(QString::fromUtf8(kAmbiguousFileName), QStringLiteral("всё\t1"));
    QFile::setPermissions(dir.Dir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool writable = QFileInfo(dir.Dir()).isWritable() ||
                          QFile(dir.Path(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
    if (writable) {
        QFile::setPermissions(dir.Dir(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::remove(dir.Path(QStringLiteral("probe")));
        GTEST_SKIP() << "the folder stays writable for this user";
    }
    QStringList messages;
    TDDictionarySet first;
    Load(first, dir.Dir(), cache, &messages);
    TDDictionarySet second;
    Load(second, dir.Dir(), cache, &messages);
    QFile::setPermissions(dir.Dir(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("устарел")));
    EXPECT_EQ(second.ImageFile(), second.CachedImagePath(dir.Dir()));
    EXPECT_EQ(second.Duals.DefaultLevelAt(0), 1);
    QDir(cache).removeRecursively();
}

// Without the unambiguous dictionary the image says so, and the set warns as it does for the text.
TEST(DictionaryImage, MissingUnambiguousDictionaryIsReportedFromTheImageToo) {
    TestFolder dir;
    dir.WriteUtf8(QString::fromUtf8(kAmbiguousFileName), QStringLiteral("всё\t0"));
    for (int start = 0; start < 2; ++start) {
        QStringList warnings;
        TDDictionarySet set;
        set.SetImageCacheFolder(dir.Path(QStringLiteral("cache")));
        set.LoadDictionaries(dir.Dir(), {}, [&](const QString& m) { warnings << m; });
        EXPECT_EQ(set.ImageFile().isEmpty(), start == 0);
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("Не удаётся найти файл  ")));
        EXPECT_EQ(set.Duals.UniqueDualEWords().Count(), 1);
    }
}

// An image whose checksums are right but whose numbers point anywhere is refused or read safely: every
// byte of a small image is changed in turn and the image sealed again, then everything is read
// (the sanitizers catch a read outside the image).
TEST(DictionaryImage, NoOffsetIsTrustedBlindly) {
    TestFolder dir;
    dir.WriteUtf8(QString::fromUtf8(kUnambiguousFileName), QStringLiteral("ещё\nЁлка"));
    dir.WriteUtf8(QString::fromUtf8(kAmbiguousFileName), QStringLiteral("всё\t1\t2"));
    dir.WriteUtf8(QString::fromUtf8(kMorphologyFileName), QStringLiteral("ёлка\tёлк"));
    TDDictionarySet text;
    LoadAsText(text, dir.Dir());
    const QByteArray good = TDDictionaryImage::Build(text.Dictionary, text.Duals, text.Morphology, 42, true);
    const QStringList keys = {QStringLiteral("еще"), QStringLiteral("елка"), QStringLiteral("всё"),
                              QStringLiteral("ёлка"), QStringLiteral("нет")};
    int refused = 0;
    for (qsizetype at = 0; at < good.size(); ++at) {
        for (char value : {char(0xFF), char(0x00), char(0x80)}) {
            QByteArray bytes = good;
            bytes[at] = value;
            TDDictionaryImage::Seal(bytes);
            TDDictionaryImage::Status status;
            const auto image = TDDictionaryImage::FromBytes(bytes, 42, &status);
            if (!image) {
                ++refused;
                continue;
            }
            for (int l = 0; l < TDDictionaryImage::kListCount; ++l) {
                const auto list = TDDictionaryImage::List(l);
                for (int i = -1; i <= image->Count(list); ++i)
                    (void)image->Item(list, i).size();
                for (const QString& k : keys)
                    (void)image->IndexOfLower(list, k);
            }
            for (int v = 0; v < TDDictionaryImage::kIntsCount; ++v) {
                for (int i = -1; i <= image->Count(TDDictionaryImage::Ints(v)); ++i)
                    (void)image->Value(TDDictionaryImage::Ints(v), i);
            }
        }
    }
    EXPECT_GT(refused, 0);
    // Unsealed, any change is refused.
    QByteArray flipped = good;
    flipped[flipped.size() - 1] = char(flipped[flipped.size() - 1] ^ 1);
    TDDictionaryImage::Status status;
    EXPECT_FALSE(TDDictionaryImage::FromBytes(flipped, 42, &status));
    EXPECT_EQ(status, TDDictionaryImage::Status::Corrupt);
    EXPECT_FALSE(TDDictionaryImage::FromBytes(good, 43, &status));
    EXPECT_EQ(status, TDDictionaryImage::Status::Stale);
    EXPECT_TRUE(TDDictionaryImage::FromBytes(good, 42, &status));
}

// Once loaded, the set is only read: two threads looking up at once get what one thread gets.
TEST(DictionaryImage, LookupsFromTwoThreads) {
    TestFolder dir;
    WriteCornerFiles(dir);
    const TDUserDictionaries users = {
        {dir.WriteUtf8(QStringLiteral("u1.txt"), QStringLiteral("пришёл\nзвездолёт")), 1, true, false}};
    for (int start = 0; start < 2; ++start) { // from text, then from the image
        TDDictionarySet set;
        Load(set, dir.Dir(), dir.Path(QStringLiteral("cache")), nullptr, users);
        EXPECT_EQ(set.ImageFile().isEmpty(), start == 0);
        QStringList words = AllWords(set);
        words << AbsentProbes(words);
        auto lookUp = [&](QList<int>& out) {
            for (int round = 0; round < 20; ++round) {
                for (const QString& w : words) {
                    for (const ListOfSet& list : kLists)
                        out.append(list.Get(set).IndexOf(w));
                    out.append(int(set.Morphology.BaseOf(w).size()));
                }
            }
        };
        QList<int> expected;
        lookUp(expected);
        QList<int> one;
        QList<int> two;
        std::thread a([&] { lookUp(one); });
        std::thread b([&] { lookUp(two); });
        a.join();
        b.join();
        EXPECT_EQ(one, expected);
        EXPECT_EQ(two, expected);
    }
}
