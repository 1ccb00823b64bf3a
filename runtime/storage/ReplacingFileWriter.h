#pragma once
// Writes a file's new content next to it under a temporary name and renames it over the file
// only when every byte reached the disk, so a failed or interrupted write (a full disk, a size
// limit, a crash) leaves the old content whole and no partial file behind.
//
// Every write and the final sync are checked; a short write is a failure. Plain data only: it is
// used on worker threads as well as on the main thread.
#include <QString>

namespace rt {

class ReplacingFileWriter {
public:
    explicit ReplacingFileWriter(QString target);
    /// Removes the temporary file unless commit() succeeded.
    ~ReplacingFileWriter();
    ReplacingFileWriter(const ReplacingFileWriter&) = delete;
    ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

    /// Creates the temporary file (and missing folders above the target).
    bool open();
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    /// Syncs the temporary file and renames it over the target.
    bool commit();
    /// What failed, with the target's path.
    QString errorString() const { return error_; }

    /// The whole content in one go; answers the error text, empty on success.
    static QString replace(const QString& target, const QByteArray& bytes);

private:
    bool failWith(const QString& what, int err);
    void discard();

    QString target_;
    QString temp_;
    int fd_ = -1;
    bool failed_ = false;
    QString error_;
};

}  // namespace rt
