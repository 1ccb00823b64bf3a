/*
 * Fills a hidden temporary file beside the target and swaps it in by rename. The calls go open(),
 * write() as often as needed, then commit(); write() and commit() return false when no descriptor
 * is open or an earlier step has failed. fd_ and temp_ record what still has to be cleaned up, and
 * discard() releases both, from failWith() as well as from the destructor.
 */
#include "runtime/storage/ReplacingFileWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

ReplacingFileWriter::ReplacingFileWriter(QString target) : target_(std::move(target)) {}

ReplacingFileWriter::~ReplacingFileWriter() { discard(); }

bool ReplacingFileWriter::failWith(const QString& what, int err) {
    failed_ = true;
    error_ = QStringLiteral("cannot write %1: %2 (%3)").arg(target_, what, QString::fromLocal8Bit(std::strerror(err)));
    discard();
    return false;
}

void ReplacingFileWriter::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.isEmpty()) ::unlink(QFile::encodeName(temp_).constData());
    temp_.clear();
}

bool ReplacingFileWriter::open() {
    QFileInfo info(target_);
    if (info.isDir()) {
        failed_ = true;
        error_ = QStringLiteral("cannot write %1: it is a folder").arg(target_);
        return false;
    }
    QDir().mkpath(info.absolutePath());
    // The temporary file shares the target's folder because rename() cannot cross filesystems. For
    // /data/a.txt the pattern is /data/.a.txt.XXXXXX, and mkstemp() overwrites the X's in place,
    // so the buffer afterwards holds the real name.
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) return failWith(QStringLiteral("no temporary file"), errno);
    temp_ = QFile::decodeName(pattern);
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat st {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(target_).constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // The mask can be read only by setting it, hence the second call that puts it back. With a
        // mask of 022 a new file gets 0644 instead of the 0600 mkstemp() gave it.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd_, mode);
    return true;
}

bool ReplacingFileWriter::write(const char* data, qint64 size) {
    if (failed_ || fd_ < 0) return false;
    while (size > 0) {
        ssize_t n = ::write(fd_, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return failWith(QStringLiteral("write failed"), errno);
        }
        if (n == 0) return failWith(QStringLiteral("write made no progress"), EIO);
        // The system may take part of the data: if 4 of 10 bytes were accepted, the next round
        // offers the remaining 6.
        data += n;
        size -= n;
    }
    return true;
}

bool ReplacingFileWriter::commit() {
    if (failed_ || fd_ < 0) return false;
    if (::fsync(fd_) != 0) return failWith(QStringLiteral("sync failed"), errno);
    int fd = fd_;
    // Cleared before close(), so that failWith() does not close the same descriptor number a
    // second time.
    fd_ = -1;
    if (::close(fd) != 0) return failWith(QStringLiteral("close failed"), errno);
    if (::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(target_).constData()) != 0)
        return failWith(QStringLiteral("rename failed"), errno);
    temp_.clear();
    // Make the rename itself durable.
    int dir = ::open(QFile::encodeName(QFileInfo(target_).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

QString ReplacingFileWriter::replace(const QString& target, const QByteArray& bytes) {
    ReplacingFileWriter w(target);
    if (w.open() && w.write(bytes) && w.commit()) return QString();
    return w.errorString();
}

}  // namespace rt
