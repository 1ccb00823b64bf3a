#pragma once
// A file or folder by path, and the device's well-known folders.
//
// The application-storage, documents and desktop folders lie under one storage root
// (rt::Paths::storageRoot(), a temporary folder in tests) and exist once asked for; the
// application folder holds the shipped Data/. Paths are absolute native paths; a "file:" URL is
// taken too, and so are "app:/" and "app-storage:/" URLs relative to those two folders.
//
// resolvePath of a relative path never climbs out of the folder it is resolved in: a name taken
// from a server (a download's file name) cannot reach another folder. An absolute path resolves
// to itself, since the caller asked for that place.
//
// Failures throw: an IOError for a missing file, an existing target or a refused operation, an
// ArgumentError for a path that cannot be a file.
#include "runtime/events/EventDispatcher.h"

namespace rt {

class Array;

class File : public EventDispatcher {
    RT_OBJECT("rt.filesystem::File")
public:
    /// A file object without a path.
    File();
    /// A native path or a URL as above; a relative path or another kind of URL is refused.
    explicit File(const QString& pathOrUrl);

    static Ref<File> applicationDirectory();
    static Ref<File> applicationStorageDirectory();
    static Ref<File> documentsDirectory();
    static Ref<File> desktopDirectory();
    /// A new empty file in the storage root's temporary folder.
    static Ref<File> createTempFile();
    static Ref<Array> getRootDirectories();
    static QString separator() { return QStringLiteral("/"); }

    Ref<File> resolvePath(const QString& path) const;

    bool exists() const;
    bool isDirectory() const;
    /// Bytes of a file (0 for a folder); a missing file throws.
    double size() const;
    QString name() const;
    /// The text after the last dot of the name, without the dot; null when there is none.
    QString extension() const;
    QString nativePath() const { return path_; }
    void setNativePath(const QString& path);
    /// "file:///..." with the path's special characters escaped.
    QString url() const;
    /// The containing folder; null for the root or a file without a path.
    Ref<File> parent() const;
    /// The time of the last change, as a Date; a missing file throws.
    Value modificationDate() const;

    /// Creates the folder and any missing folders above it; an existing folder is fine.
    void createDirectory() const;
    /// Copies a file or a whole folder. An existing target is an error unless `overwrite`; a file
    /// copied over another is written aside and renamed into place, so a failed copy leaves the
    /// old target as it was.
    void copyTo(const File& dest, bool overwrite = false) const;
    /// Moves a file or folder; afterwards this object names the new place.
    void moveTo(const File& dest, bool overwrite = false);
    /// Deletes a file, or an empty folder.
    void deleteFile() const;
    void deleteDirectory(bool deleteDirectoryContents = false) const;
    /// The folder's entries as File objects, sorted by name.
    Ref<Array> getDirectoryListing() const;

    QString toString() const override { return QStringLiteral("[object File]"); }

private:
    void requirePath() const;
    QString path_;
};

}  // namespace rt
