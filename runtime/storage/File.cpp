/*
 * Turns paths and URLs into one cleaned path per object and runs file-system operations on it.
 * Constructors and resolvePath end in setNativePath, which does the parsing; moveTo also changes
 * the path, taking it from its destination. The operations that need a path call requirePath first
 * and then look at the disk afresh, since nothing but the path is remembered. Recursive work for
 * copyTo and moveTo is done by copyTree and removeAny.
 */
#include "runtime/storage/File.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>

#include "runtime/core/Array.h"
#include "runtime/core/Error.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ReplacingFileWriter.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Paths.h"

namespace rt {

RT_REGISTER_CLASS(File, "rt.filesystem.File", "rt.events.EventDispatcher")

namespace {

// Builds the error without throwing it, so that a call site reads "throw missing(path)" and
// visibly ends there.
Error missing(const QString& path) {
    return IOError(QStringLiteral("Error #3003: File or directory does not exist: %1").arg(path), 3003);
}

// refused("not a folder", "/a/b") gives "Error #3001: not a folder: /a/b". The two-argument arg()
// fills both places in one pass, so a percent sign in a path is not taken for a place marker.
Error refused(const QString& what, const QString& path) {
    return IOError(QStringLiteral("Error #3001: %1: %2").arg(what, path), 3001);
}

// Works on the text alone: doubled slashes, "." and ".." are folded and a trailing slash is
// dropped, without looking at the disk. The path comparisons in copyTo and moveTo rely on this
// form.
QString clean(const QString& path) { return QDir::cleanPath(path); }

// Joins a relative path to a folder and refuses a result outside that folder.
QString inside(const QString& base, const QString& relative) {
    // The join is cleaned before the test so that ".." has already taken effect: with base /s/app,
    // "a/../b" gives /s/app/b and passes, while "../x" gives /s/x and is refused.
    QString joined = clean(base + QLatin1Char('/') + relative);
    QString root = clean(base);
    // The slash after root matters: without it /s/app2 would count as inside /s/app. The root "/"
    // is tested by itself because adding a slash would give "//", which a path such as /etc does
    // not start with.
    bool within = joined == root || root == QLatin1String("/") ||
                  joined.startsWith(root + QLatin1Char('/'));
    if (!within)
        throw ArgumentError(QStringLiteral("Error #2004: the path \"%1\" leaves the folder %2").arg(relative, root), 2004);
    return joined;
}

// mkpath also succeeds when the folder already exists, so callers can ask each time without
// checking first.
QString folderUnderRoot(const char* name) {
    QString dir = clean(Paths::storageRoot() + QLatin1Char('/') + QLatin1String(name));
    QDir().mkpath(dir);
    return dir;
}

// Shared by applicationStorageDirectory and the "app-storage:/" URLs, which must lead to the same
// folder.
QString storageDirectoryPath() { return folderUnderRoot("applicationStorage"); }

// Copies one file by writing it aside and renaming it into place.
void copyFile(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) throw refused(QStringLiteral("cannot read"), from);
    ReplacingFileWriter out(to);
    if (!out.open()) throw IOError(QStringLiteral("Error #3001: ") + out.errorString(), 3001);
    QByteArray chunk;
    // Reads pieces of up to 1 MiB, so a large file need not fit in memory. An empty chunk ends the
    // loop both at the end of the file and on a read error.
    while (!(chunk = in.read(1 << 20)).isEmpty())
        if (!out.write(chunk)) throw IOError(QStringLiteral("Error #3001: ") + out.errorString(), 3001);
    // Tells a read error from the end of the file. Without it, a source that fails halfway would
    // be committed as a shortened copy.
    if (in.error() != QFileDevice::NoError) throw refused(QStringLiteral("cannot read"), from);
    if (!out.commit()) throw IOError(QStringLiteral("Error #3001: ") + out.errorString(), 3001);
}

// Creates each folder before its entries and recurses until it meets plain files. isDir() follows
// links, so a link to a folder is copied as a real folder. A failure throws at once and leaves the
// entries copied so far.
void copyTree(const QString& from, const QString& to) {
    if (!QFileInfo(from).isDir()) return copyFile(from, to);
    if (!QDir().mkpath(to)) throw refused(QStringLiteral("cannot create the folder"), to);
    // NoDotAndDotDot is essential: ".." would send the recursion up into the parent. Hidden adds
    // the names that begin with a dot.
    const QStringList names = QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& n : names) copyTree(from + QLatin1Char('/') + n, to + QLatin1Char('/') + n);
}

void removeAny(const QString& path) {
    QFileInfo info(path);
    // A link to a folder also reports isDir(), so isSymLink() is tested too: the link itself is
    // removed and the folder it points to keeps its contents.
    bool ok = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
    if (!ok) throw refused(QStringLiteral("cannot delete"), path);
}

}  // namespace

File::File() = default;

File::File(const QString& pathOrUrl) { setNativePath(pathOrUrl); }

// Chooses the form by prefix and assigns path_ only after the conversion has worked, so a throw
// leaves the earlier path in place. An empty string is accepted and clears the path.
void File::setNativePath(const QString& pathOrUrl) {
    if (pathOrUrl.isEmpty()) {
        path_.clear();
        return;
    }
    if (pathOrUrl.contains(QChar(0))) throw ArgumentError(QStringLiteral("Error #2004: a path cannot hold a NUL character"), 2004);
    if (pathOrUrl.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        QUrl url(pathOrUrl);
        if (!url.isValid() || !url.isLocalFile())
            throw ArgumentError(QStringLiteral("Error #2004: not a file URL: %1").arg(pathOrUrl), 2004);
        path_ = clean(url.toLocalFile());
    } else if (pathOrUrl.startsWith(QLatin1String("app:/"))) {
        // The 5 characters of "app:/" are cut off, and percent escapes are decoded before inside()
        // runs, so that "%2e%2e/x" is judged as "../x".
        path_ = inside(Paths::applicationDirectory(), QUrl::fromPercentEncoding(pathOrUrl.mid(5).toUtf8()));
    } else if (pathOrUrl.startsWith(QLatin1String("app-storage:/"))) {
        // The prefix is 13 characters long: "app-storage:/a%20b.txt" becomes "a b.txt" in the
        // storage folder.
        path_ = inside(storageDirectoryPath(), QUrl::fromPercentEncoding(pathOrUrl.mid(13).toUtf8()));
    } else if (pathOrUrl.startsWith(QLatin1Char('/'))) {
        path_ = clean(pathOrUrl);
    } else {
        throw ArgumentError(QStringLiteral("Error #2004: not an absolute path or a file URL: %1").arg(pathOrUrl), 2004);
    }
}

Ref<File> File::applicationDirectory() { return make<File>(clean(Paths::applicationDirectory())); }
Ref<File> File::applicationStorageDirectory() { return make<File>(storageDirectoryPath()); }
Ref<File> File::documentsDirectory() { return make<File>(folderUnderRoot("Documents")); }
Ref<File> File::desktopDirectory() { return make<File>(folderUnderRoot("Desktop")); }

Ref<File> File::createTempFile() {
    QTemporaryFile tmp(folderUnderRoot("tmp") + QStringLiteral("/tmpXXXXXX"));
    // tmp is destroyed on return and would otherwise delete the file that the returned object
    // names. Qt replaces the XXXXXX with characters that make an unused name, and open() creates
    // the file.
    tmp.setAutoRemove(false);
    if (!tmp.open()) throw refused(QStringLiteral("cannot create a temporary file"), folderUnderRoot("tmp"));
    return make<File>(tmp.fileName());
}

Ref<Array> File::getRootDirectories() { return Array::of({Value(make<File>(QStringLiteral("/")))}); }

// Keeps an empty path from reaching Qt, where QDir takes an empty string for the current
// directory.
void File::requirePath() const {
    if (path_.isEmpty()) throw ArgumentError(QStringLiteral("Error #2004: the file has no path"), 2004);
}

Ref<File> File::resolvePath(const QString& path) const {
    requirePath();
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return make<File>(path);
    if (path.contains(QChar(0))) throw ArgumentError(QStringLiteral("Error #2004: a path cannot hold a NUL character"), 2004);
    // Whatever is not absolute counts as a name below path_, even text such as "app:/x", which is
    // not read as a URL here.
    return make<File>(inside(path_, path));
}

bool File::exists() const { return !path_.isEmpty() && QFileInfo::exists(path_); }
bool File::isDirectory() const { return !path_.isEmpty() && QFileInfo(path_).isDir(); }

double File::size() const {
    requirePath();
    QFileInfo info(path_);
    if (!info.exists()) throw missing(path_);
    // A double holds sizes beyond 4 GiB, and whole numbers stay exact up to 2^53.
    return info.isDir() ? 0 : double(info.size());
}

QString File::name() const { return path_ == QLatin1String("/") ? QString() : QFileInfo(path_).fileName(); }

// "archive.tar.gz" gives "gz", ".profile" gives "profile", and "name." gives an empty string.
QString File::extension() const {
    QString n = name();
    int dot = n.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : n.mid(dot + 1);
}

QString File::url() const {
    if (path_.isEmpty()) return QString();
    return QString::fromUtf8(QUrl::fromLocalFile(path_).toEncoded());
}

Ref<File> File::parent() const {
    // Stopping at the root lets a loop that climbs by parent() come to an end, since the root's
    // own absolutePath() is "/" again.
    if (path_.isEmpty() || path_ == QLatin1String("/")) return {};
    return make<File>(QFileInfo(path_).absolutePath());
}

Value File::modificationDate() const {
    requirePath();
    QFileInfo info(path_);
    if (!info.exists()) throw missing(path_);
    return Value(Date::fromTime(double(info.lastModified().toMSecsSinceEpoch())));
}

void File::createDirectory() const {
    requirePath();
    QFileInfo info(path_);
    if (info.exists() && !info.isDir()) throw refused(QStringLiteral("a file is in the way"), path_);
    if (!QDir().mkpath(path_)) throw refused(QStringLiteral("cannot create the folder"), path_);
}

void File::copyTo(const File& dest, bool overwrite) const {
    requirePath();
    dest.requirePath();
    if (!exists()) throw missing(path_);
    if (dest.path_ == path_) throw refused(QStringLiteral("a file cannot be copied onto itself"), path_);
    // Copying /a to /a/b would make copyTree meet its own output while it walks the source. With
    // the added slash, /ab remains a valid target.
    if (isDirectory() && dest.path_.startsWith(path_ + QLatin1Char('/')))
        throw refused(QStringLiteral("a folder cannot be copied into itself"), dest.path_);
    QFileInfo target(dest.path_);
    if (target.exists()) {
        if (!overwrite) throw refused(QStringLiteral("the target exists"), dest.path_);
        // A file replaces a file by rename (see copyFile); anything else is cleared first.
        if (isDirectory() || target.isDir()) removeAny(dest.path_);
    }
    QDir().mkpath(QFileInfo(dest.path_).absolutePath());
    copyTree(path_, dest.path_);
}

void File::moveTo(const File& dest, bool overwrite) {
    requirePath();
    dest.requirePath();
    if (!exists()) throw missing(path_);
    // Must come before the overwrite branch, which would delete the source when both paths are the
    // same.
    if (dest.path_ == path_) return;
    if (QFileInfo::exists(dest.path_)) {
        if (!overwrite) throw refused(QStringLiteral("the target exists"), dest.path_);
        removeAny(dest.path_);
    }
    // rename() does not create missing folders, so a move into a new folder needs this first.
    QDir().mkpath(QFileInfo(dest.path_).absolutePath());
    if (!QDir().rename(path_, dest.path_)) {
        // Another file system: copy, then delete the source.
        copyTree(path_, dest.path_);
        // Reached only when copyTree has not thrown, so a failed copy keeps the source.
        removeAny(path_);
    }
    // Changed last: after a throw this object still names the source.
    path_ = dest.path_;
}

void File::deleteFile() const {
    requirePath();
    QFileInfo info(path_);
    // exists() follows links and is false for a broken one; isSymLink() lets such a link be
    // deleted all the same.
    if (!info.exists() && !info.isSymLink()) throw missing(path_);
    if (info.isDir() && !info.isSymLink()) {
        // rmdir refuses a folder that has entries, which keeps this method from deleting contents.
        if (!QDir().rmdir(path_)) throw refused(QStringLiteral("the folder is not empty"), path_);
        return;
    }
    if (!QFile::remove(path_)) throw refused(QStringLiteral("cannot delete"), path_);
}

void File::deleteDirectory(bool deleteDirectoryContents) const {
    requirePath();
    QFileInfo info(path_);
    if (!info.exists()) throw missing(path_);
    if (!info.isDir()) throw refused(QStringLiteral("not a folder"), path_);
    if (deleteDirectoryContents) {
        if (!QDir(path_).removeRecursively()) throw refused(QStringLiteral("cannot delete"), path_);
    } else if (!QDir().rmdir(path_)) {
        throw refused(QStringLiteral("the folder is not empty"), path_);
    }
}

Ref<Array> File::getDirectoryListing() const {
    requirePath();
    QFileInfo info(path_);
    if (!info.exists()) throw missing(path_);
    if (!info.isDir()) throw refused(QStringLiteral("not a folder"), path_);
    QStringList names = QDir(path_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    std::sort(names.begin(), names.end());  // by code units: the same order on every machine
    auto list = make<Array>();
    // For the root the base is empty, so an entry becomes /etc and not //etc.
    QString base = path_ == QLatin1String("/") ? QString() : path_;
    for (const QString& n : names) list->push(Value(make<File>(base + QLatin1Char('/') + n)));
    return list;
}

}  // namespace rt
