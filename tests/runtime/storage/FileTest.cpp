/*
 * Checks rt::File against a real file system: how paths and URLs resolve, and what listing,
 * deleting, copying and moving do on disk. The fixture gives a test a temporary folder twice, as
 * the File object base and as plain path text through at(). Tests act through File but mostly
 * prepare and inspect the disk with Qt's own classes, through put() and contentOf(), so an error
 * in File can't confirm itself. Within a test the steps build on each other, since later checks
 * depend on what earlier ones left on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "runtime/core/Array.h"
#include "runtime/core/Error.h"
#include "runtime/storage/File.h"
#include "runtime/system/Paths.h"
#include "support/StorageTestSupport.h"
#include "support/TestEnv.h"

using rt::File;

namespace {

// Makes the parent folders first, because QFile won't create them. The bytes are on disk when this
// returns, as the QFile closes on leaving scope. A failed ASSERT here ends only this helper, and
// the test goes on.
void put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The marker text keeps a file that can't be opened apart from an empty one, which gives an empty
// array.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Keeps the order of the listing, so a comparison of the names also checks the sorting. The
// entries must all be File objects.
QStringList names(const rt::Ref<rt::Array>& files) {
    QStringList out;
    for (const rt::Value& v : files->items()) out << v.as<File>()->name();
    return out;
}

// Each test works in a fresh folder of its own.
struct FileTest : ::testing::Test {
    // QTemporaryDir replaces the X's with random characters and removes the folder with the
    // fixture. It doesn't create missing parents, so the storage root has to exist already.
    QTemporaryDir dir{testenv::storageRoot() + QStringLiteral("/filetest-XXXXXX")};
    rt::Ref<File> base;
    void SetUp() override { base = rt::make<File>(dir.path()); }
    // Joins text without tidying it: an empty rel leaves a slash at the end, so a caller that
    // compares paths has to clean the result first.
    QString at(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }
};

}  // namespace

TEST_F(FileTest, WellKnownFoldersLieUnderTheStorageRoot) {
    const QString root = QDir::cleanPath(rt::Paths::storageRoot());
    for (const auto& folder : {File::applicationStorageDirectory(), File::documentsDirectory(), File::desktopDirectory()}) {
        // The added slash makes this a test for a real subfolder. Without it, a sibling such as
        // /x/root2 would pass as lying under /x/root.
        EXPECT_TRUE(folder->nativePath().startsWith(root + QLatin1Char('/'))) << folder->nativePath().toStdString();
        EXPECT_TRUE(folder->isDirectory());
    }
    EXPECT_NE(File::applicationStorageDirectory()->nativePath(), File::documentsDirectory()->nativePath());
    EXPECT_TRUE(File::applicationDirectory()->resolvePath(u"Data/application.xml"_qs)->exists());
    auto tmp = File::createTempFile();
    EXPECT_TRUE(tmp->exists());
    EXPECT_EQ(tmp->size(), 0);
    EXPECT_EQ(File::getRootDirectories()->at(0).as<File>()->nativePath(), u"/");
}

TEST_F(FileTest, ResolvedPathsStayInTheirFolder) {
    struct Case {
        const char* relative;
        const char* expected;  // relative to the base, or null when refused
    };
    // What counts is where the path ends up, not whether it contains dots. In "a/./b/../c.pdf" the
    // step into b is undone, leaving a/c.pdf, while "a/../../x" enters a, returns to the base and
    // then climbs above it, so it is refused.
    const Case cases[] = {
        {"a/b.txt", "a/b.txt"},
        {"a/./b/../c.pdf", "a/c.pdf"},
        {"", ""},
        {"offlines/srvimga.jpgQid7", "offlines/srvimga.jpgQid7"},
        {"..", nullptr},
        {"../sibling", nullptr},
        {"a/../../x", nullptr},
        {"a/../..", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        if (!c.expected) {
            EXPECT_THROW(base->resolvePath(QString::fromUtf8(c.relative)), rt::Error);
            continue;
        }
        // For the empty path at() gives the base with a slash at the end, and cleanPath removes it
        // to match the native form.
        QString want = QDir::cleanPath(at(QString::fromUtf8(c.expected)));
        EXPECT_EQ(base->resolvePath(QString::fromUtf8(c.relative))->nativePath(), want);
    }
    // An absolute path or a file URL names the place the caller asked for.
    EXPECT_EQ(base->resolvePath(u"/etc/hosts"_qs)->nativePath(), u"/etc/hosts");
    EXPECT_EQ(base->resolvePath(u"file:///var/tmp/x%20y"_qs)->nativePath(), u"/var/tmp/x y");
}

TEST_F(FileTest, NamesUrlsAndConstruction) {
    auto pdf = base->resolvePath(u"نامه ها/Letter 1.Final.PDF"_qs);
    EXPECT_EQ(pdf->name(), u"Letter 1.Final.PDF");
    // Only the part after the last dot counts, and its case is kept: not "Final.PDF" and not
    // "pdf".
    EXPECT_EQ(pdf->extension(), u"PDF");
    // A name without a dot gives a null string, which is stricter than an empty one.
    EXPECT_TRUE(base->resolvePath(u"README"_qs)->extension().isNull());
    EXPECT_EQ(pdf->parent()->name(), u"نامه ها");
    EXPECT_EQ(pdf->parent()->parent()->nativePath(), base->nativePath());
    // The root has no parent, so a loop that climbs through parent() ends on a null reference.
    EXPECT_FALSE(rt::make<File>(u"/"_qs)->parent());

    // The URL is escaped and leads back to the same file.
    QString url = pdf->url();
    EXPECT_TRUE(url.startsWith(u"file:///"_qs));
    EXPECT_FALSE(url.contains(QLatin1Char(' ')));
    EXPECT_FALSE(url.contains(u"نامه"_qs));
    EXPECT_EQ(rt::make<File>(url)->nativePath(), pdf->nativePath());

    // The constructor has no base folder to complete a relative path with, and a URL of another
    // scheme names no local file.
    for (const char* bad : {"relative/path", "http://server/a.pdf", "C:relative"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(rt::make<File>(QString::fromUtf8(bad)), rt::Error);
    }
    EXPECT_EQ(rt::make<File>(u"app:/Data/application.xml"_qs)->nativePath(),
              File::applicationDirectory()->resolvePath(u"Data/application.xml"_qs)->nativePath());
    EXPECT_EQ(rt::make<File>(u"app-storage:/DB/saves2"_qs)->nativePath(),
              File::applicationStorageDirectory()->resolvePath(u"DB/saves2"_qs)->nativePath());
    // The scheme forms obey the same rule as resolvePath: a path can't climb out of the folder
    // that the scheme stands for.
    EXPECT_THROW(rt::make<File>(u"app-storage:/../escape"_qs), rt::Error);
    // A File made without a path has no place to resolve from.
    EXPECT_THROW(rt::make<File>()->resolvePath(u"x"_qs), rt::Error);
}

TEST_F(FileTest, FoldersListingsAndDeletion) {
    // Neither a nor a/b exists yet, so this also shows that missing parents are created.
    auto deep = base->resolvePath(u"a/b/c"_qs);
    deep->createDirectory();
    deep->createDirectory();  // again: fine
    EXPECT_TRUE(deep->isDirectory());
    put(at(u"a/file.txt"_qs), "12345");
    put(at(u"a/B.txt"_qs), "");
    put(at(u"a/.hidden"_qs), "h");
    EXPECT_THROW(base->resolvePath(u"a/file.txt"_qs)->createDirectory(), rt::Error) << "a file is in the way";

    auto a = base->resolvePath(u"a"_qs);
    // Hidden entries are included, folders are mixed with files, and names sort by character code:
    // '.' comes before 'B', and 'B' before 'b', which puts B.txt ahead of b.
    EXPECT_EQ(names(a->getDirectoryListing()), QStringList({".hidden", "B.txt", "b", "file.txt"}));
    EXPECT_EQ(base->resolvePath(u"a/file.txt"_qs)->size(), 5);
    EXPECT_EQ(a->size(), 0);
    EXPECT_THROW(base->resolvePath(u"a/file.txt"_qs)->getDirectoryListing(), rt::Error);

    // A modification date is a Date of the file's time.
    rt::Value when = base->resolvePath(u"a/file.txt"_qs)->modificationDate();
    // Accepts either form of the value, an object that wraps the time or a bare number, and takes
    // the milliseconds from it.
    double ms = when.isObject() ? *when.object()->primitiveNumber() : when.toNumber();
    EXPECT_NEAR(ms, double(QFileInfo(at(u"a/file.txt"_qs)).lastModified().toMSecsSinceEpoch()), 1);

    // deleteFile takes files and empty folders only.
    EXPECT_THROW(a->deleteFile(), rt::Error);
    base->resolvePath(u"a/b/c"_qs)->deleteFile();
    EXPECT_FALSE(QFileInfo::exists(at(u"a/b/c"_qs)));
    base->resolvePath(u"a/B.txt"_qs)->deleteFile();
    EXPECT_THROW(base->resolvePath(u"a/B.txt"_qs)->deleteFile(), rt::Error) << "already gone";
    // At this point a still holds .hidden, file.txt and the empty folder b. Only the call that
    // passes true may remove them with it.
    EXPECT_THROW(a->deleteDirectory(), rt::Error) << "not empty";
    EXPECT_TRUE(a->exists());
    a->deleteDirectory(true);
    EXPECT_FALSE(a->exists());

    // Resolving a path doesn't need the file to exist. The errors come when its size, date or
    // listing is asked for.
    auto gone = base->resolvePath(u"nothing"_qs);
    EXPECT_FALSE(gone->exists());
    EXPECT_THROW(gone->size(), rt::Error);
    EXPECT_THROW(gone->modificationDate(), rt::Error);
    EXPECT_THROW(gone->getDirectoryListing(), rt::Error);
}

TEST_F(FileTest, CopyAndMove) {
    // The two contents differ, so each later check can tell which file survived.
    put(at(u"updatedSaves"_qs), "new database");
    put(at(u"saves2"_qs), "old database");
    auto updated = base->resolvePath(u"updatedSaves"_qs);
    auto saves = base->resolvePath(u"saves2"_qs);

    EXPECT_THROW(saves->copyTo(*updated), rt::Error) << "no overwrite";
    EXPECT_EQ(contentOf(at(u"updatedSaves"_qs)), "new database");
    updated->copyTo(*saves, true);
    EXPECT_EQ(contentOf(at(u"saves2"_qs)), "new database");
    // Overwriting is allowed here, yet a file copied onto itself must still be refused, since
    // clearing the target would destroy the source.
    EXPECT_THROW(saves->copyTo(*saves, true), rt::Error);
    EXPECT_THROW(base->resolvePath(u"missing"_qs)->copyTo(*base->resolvePath(u"x"_qs)), rt::Error);

    // Folders copy whole, into missing parents.
    put(at(u"tree/one.txt"_qs), "1");
    put(at(u"tree/sub/two.txt"_qs), "2");
    auto tree = base->resolvePath(u"tree"_qs);
    tree->copyTo(*base->resolvePath(u"copies/tree"_qs));
    EXPECT_EQ(contentOf(at(u"copies/tree/sub/two.txt"_qs)), "2");
    // A folder copied into itself would keep meeting its own copy, so the target may not lie
    // inside the source.
    EXPECT_THROW(tree->copyTo(*base->resolvePath(u"tree/inner"_qs)), rt::Error);
    // A folder over a file, with overwrite.
    put(at(u"target"_qs), "file");
    tree->copyTo(*base->resolvePath(u"target"_qs), true);
    EXPECT_EQ(contentOf(at(u"target/one.txt"_qs)), "1");
    // Looks for hidden regular files directly in the test folder, where target lies. Leftovers
    // deeper down would not be seen.
    EXPECT_TRUE(QDir(dir.path()).entryList(QStringList() << u".*"_qs, QDir::Files | QDir::Hidden).isEmpty())
        << "no temporary copies are left behind";

    // moveTo renames, refuses an existing target without overwrite, and follows the file.
    auto moving = base->resolvePath(u"copies/tree/one.txt"_qs);
    EXPECT_THROW(moving->moveTo(*saves), rt::Error);
    moving->moveTo(*saves, true);
    EXPECT_EQ(contentOf(at(u"saves2"_qs)), "1");
    EXPECT_FALSE(QFileInfo::exists(at(u"copies/tree/one.txt"_qs)));
    // The File object itself now carries the target's path, so later calls on it act on the moved
    // file.
    EXPECT_EQ(moving->nativePath(), saves->nativePath());
    // The folder moved exists only as a parent to be created. The tree is still complete, because
    // the earlier steps copied it.
    tree->moveTo(*base->resolvePath(u"moved/tree"_qs));
    EXPECT_EQ(contentOf(at(u"moved/tree/sub/two.txt"_qs)), "2");
}
