/*
 * Keeps a file's content in a ByteArray between open and close, while mode_ decides which calls
 * are allowed. Synchronous streams touch the disk inside open and close; asynchronous ones post
 * jobs that work on captured values and report through toMainThread, where the buffer changes and
 * events are sent. Each job captures a raw `this`, so hold() must come before posting and letGo()
 * when it reports. Jobs of one asynchronous opening share its cancellation flag.
 */
#include "runtime/storage/FileStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "runtime/core/Error.h"
#include "runtime/storage/File.h"
#include "runtime/storage/FileMode.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/ProgressEvent.h"
#include "runtime/storage/ReplacingFileWriter.h"
#include "runtime/storage/WorkQueue.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

namespace rt {

RT_REGISTER_CLASS(FileStream, "rt.filesystem.FileStream", "rt.events.EventDispatcher")

namespace {

// The largest piece of a background read, and so the step between PROGRESS events: a file of 150
// KiB normally reports 65536, 131072 and 153600 bytes loaded.
constexpr qint64 kChunk = 64 * 1024;

Error ioError(const QString& message, int id = 3001) { return IOError(message, id); }

// Both run on the worker as well as on the main thread: plain data in, an error text out.
QString replaceContent(const QString& path, const QByteArray& bytes) {
    QString error = ReplacingFileWriter::replace(path, bytes);
    // An empty text means success and is passed on as it is, because callers test for isEmpty();
    // the prefix goes only onto a real failure.
    return error.isEmpty() ? error : QStringLiteral("Error #3001: ") + error;
}

QString appendContent(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray native = QFile::encodeName(path);
    // O_APPEND makes the system put each write at the current end, even if the file has grown
    // meanwhile. With empty `bytes` the loop below is skipped, so the call merely creates or opens
    // the file, which is what open() uses as its check.
    int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return QStringLiteral("Error #3001: cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    QString error;
    while (left > 0) {
        // write() may take fewer bytes than offered: if 60 of 100 are taken, p moves on by 60 and
        // the next call offers 40. EINTR means that nothing was written, so the same piece is
        // offered again.
        ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 does not set errno, so EIO supplies the text.
            error = QStringLiteral("Error #3001: cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(n < 0 ? errno : EIO)));
            break;
        }
        p += n;
        left -= n;
    }
    // close() can report a write error that was delayed until now. An earlier error is kept, since
    // it says what failed first.
    if (::close(fd) != 0 && error.isEmpty())
        error = QStringLiteral("Error #3001: cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return error;
}

}  // namespace

// The buffer exists from the start because position(), endian() and bytesAvailable() use it even
// before a file is opened.
FileStream::FileStream() : buffer_(make<ByteArray>()) {}

FileStream::~FileStream() {
    // close() clears mode_, so this holds only for a stream dropped while still open for writing.
    // An Error is logged because an exception must not leave a destructor. The write happens on
    // the spot, even for a stream opened with openAsync.
    if (writes() && pending_ == 0) {
        try {
            commitNow();
        } catch (const Error& e) {
            Log::write(QStringLiteral("FileStream: content lost when the stream was dropped: ") + e.message());
        }
    }
}

// The match is exact, so "Read" is refused. Mode::None is never returned, which lets it stand for
// a closed stream alone.
FileStream::Mode FileStream::parseMode(const QString& fileMode) {
    if (fileMode == FileMode::READ) return Mode::Read;
    if (fileMode == FileMode::WRITE) return Mode::Write;
    if (fileMode == FileMode::APPEND) return Mode::Append;
    if (fileMode == FileMode::UPDATE) return Mode::Update;
    throw ArgumentError(QStringLiteral("Error #2008: Parameter fileMode must be one of the accepted values."), 2008);
}

void FileStream::open(const Ref<File>& file, const QString& fileMode) {
    if (!file || file->nativePath().isEmpty()) throw ArgumentError(QStringLiteral("Error #2007: Parameter file must be non-null."), 2007);
    // The arguments are checked before the earlier file is closed, so a bad call leaves the stream
    // as it was. mode_ is set only at the end, so a later failure leaves it closed.
    Mode mode = parseMode(fileMode);
    // For a synchronous writer this commits the old content before the read below, which matters
    // when the same file is opened again.
    if (mode_ != Mode::None) close();
    QString path = file->nativePath();
    QFileInfo info(path);
    if (info.isDir()) throw ioError(QStringLiteral("Error #3001: %1 is a folder").arg(path));
    QByteArray content;
    if (mode == Mode::Read || mode == Mode::Update) {
        // Only Read needs an existing file; Update goes on with empty content.
        if (mode == Mode::Read && !info.exists())
            throw ioError(QStringLiteral("Error #3003: File or directory does not exist: %1").arg(path), 3003);
        if (info.exists()) {
            QFile in(path);
            if (!in.open(QIODevice::ReadOnly)) throw ioError(QStringLiteral("Error #3001: cannot read %1: %2").arg(path, in.errorString()));
            content = in.readAll();
        }
    }
    // Writers check now that they will be able to write, so open fails as the caller expects.
    // (The new content is written aside at close; no temporary file waits in the folder.)
    if (mode == Mode::Write || mode == Mode::Update) {
        ReplacingFileWriter probe(path);
        if (!probe.open()) throw ioError(QStringLiteral("Error #3001: ") + probe.errorString());
    } else if (mode == Mode::Append) {
        QDir().mkpath(info.absolutePath());
        QString error = appendContent(path, QByteArray());  // creates the file, proves it writable
        if (!error.isEmpty()) throw ioError(error);
    }
    buffer_ = ByteArray::fromBytes(std::move(content));
    buffer_->setEndian(endian());
    mode_ = mode;
    async_ = false;
    path_ = path;
}

// Does not look at the disk itself: a folder or a missing file is reported later by an event, not
// by a throw. Write and Append post no job here, so their first disk access comes at close().
void FileStream::openAsync(const Ref<File>& file, const QString& fileMode) {
    if (!file || file->nativePath().isEmpty()) throw ArgumentError(QStringLiteral("Error #2007: Parameter file must be non-null."), 2007);
    Mode mode = parseMode(fileMode);
    if (mode_ != Mode::None) close();
    // Taken before buffer_ is replaced, because endian() asks the buffer.
    QString keepEndian = endian();
    buffer_ = make<ByteArray>();
    buffer_->setEndian(keepEndian);
    mode_ = mode;
    async_ = true;
    path_ = file->nativePath();
    // A new flag for each opening: jobs of an earlier one hold their own pointer to the old flag
    // and are not revived by this one.
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    if (mode == Mode::Read || mode == Mode::Update) startAsyncRead();
}

void FileStream::startAsyncRead() {
    // Comes before post() because the caller may drop its last reference while the job still uses
    // `this`.
    hold();
    // The path, the mode test and the flag are copied here so that the worker does not read
    // members the main thread may change.
    QString path = path_;
    bool mustExist = mode_ == Mode::Read;
    auto cancelled = cancelled_;
    WorkQueue::files().post([this, path, mustExist, cancelled] {
        QString error;
        QFile in(path);
        QFileInfo info(path);
        if (info.isDir()) {
            error = QStringLiteral("Error #3001: %1 is a folder").arg(path);
        } else if (!info.exists()) {
            // For Update a missing file is no error: nothing is loaded and COMPLETE follows with
            // an empty buffer.
            if (mustExist) error = QStringLiteral("Error #3003: File or directory does not exist: %1").arg(path);
        } else if (!in.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("Error #3001: cannot read %1: %2").arg(path, in.errorString());
        } else {
            double total = double(in.size());
            double loaded = 0;
            // Tested before each piece, so a cancelled read stops after the piece in hand.
            while (!cancelled->load()) {
                QByteArray chunk = in.read(kChunk);
                if (chunk.isEmpty()) break;
                loaded += double(chunk.size());
                WorkQueue::toMainThread([this, cancelled, chunk, loaded, total] {
                    // Tested again here because this delivery may have been queued before close()
                    // set the flag. `chunk` and `loaded` are captured by value, so each event
                    // carries its own figures although the worker has moved on.
                    if (cancelled->load()) return;
                    buffer_->data().append(chunk);
                    dispatchEvent(make<ProgressEvent>(ProgressEvent::PROGRESS, false, false, loaded, total));
                });
            }
            if (in.error() != QFileDevice::NoError) error = QStringLiteral("Error #3001: cannot read %1: %2").arg(path, in.errorString());
        }
        WorkQueue::toMainThread([this, cancelled, error] {
            // letGo() runs before the cancellation test so that the count stays balanced. `keep`
            // may be the last reference, and it keeps the stream alive while the event is sent.
            Ref<FileStream> keep = letGo();
            if (cancelled->load()) return;
            if (!error.isEmpty()) fail(error);
            else dispatchEvent(make<Event>(Event::COMPLETE));
        });
    });
}

void FileStream::close() {
    if (mode_ == Mode::None) return;
    if (!async_) {
        if (mode_ == Mode::Read) mode_ = Mode::None;
        else commitNow();  // clears the mode first, so a failure leaves the stream closed
        return;
    }
    Mode mode = mode_;
    // Cleared at once: reads and writes are refused while the job runs, and a second close()
    // returns without posting another.
    mode_ = Mode::None;
    QString path = path_;
    // A copy that shares its bytes until one side changes, so the job keeps this content even if
    // the stream is opened again and buffer_ is replaced.
    QByteArray bytes = buffer_->data();
    auto cancelled = cancelled_;
    if (mode == Mode::Read) cancelled->store(true);  // nothing more to read
    hold();
    // After Read neither branch applies, but the job still runs so that CLOSE arrives as an event,
    // as it does for writers.
    WorkQueue::files().post([this, mode, path, bytes, cancelled] {
        QString error;
        if (mode == Mode::Write || mode == Mode::Update) error = replaceContent(path, bytes);
        else if (mode == Mode::Append) error = appendContent(path, bytes);
        WorkQueue::toMainThread([this, error] {
            Ref<FileStream> keep = letGo();
            if (!error.isEmpty()) fail(error);
            else dispatchEvent(make<Event>(Event::CLOSE));
        });
    });
}

void FileStream::commitNow() {
    Mode mode = mode_;
    // Cleared before the write, so that after a throw the destructor does not try the same write
    // again.
    mode_ = Mode::None;
    const QByteArray& bytes = buffer_->data();
    QString error = mode == Mode::Append                         ? appendContent(path_, bytes)
                    : mode == Mode::Write || mode == Mode::Update ? replaceContent(path_, bytes)
                                                                  : QString();
    if (!error.isEmpty()) throw ioError(error);
}

// Only the first job in flight sets selfHold_: openAsync for reading followed by an early close()
// takes pending_ from 0 to 1 to 2 with a single self-reference.
void FileStream::hold() {
    if (pending_++ == 0) selfHold_ = Ref<FileStream>(this);
}

// Going from 2 to 1 returns an extra reference; going from 1 to 0 hands over selfHold_ itself, so
// the stream stops keeping itself alive. The caller must store the result while it still uses the
// stream, as dropping it can destroy the object.
Ref<FileStream> FileStream::letGo() {
    if (--pending_ == 0) return std::move(selfHold_);
    return Ref<FileStream>(this);
}

// Runs on the main thread after a job has failed, when no caller is left to catch an exception.
void FileStream::fail(const QString& message) {
    Log::write(QStringLiteral("FileStream: ") + message);
    dispatchEvent(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, message, 3001));
}

// Does not wait for an asynchronous read: the buffer holds just the bytes that have arrived so
// far.
ByteArray& FileStream::readable() {
    if (mode_ != Mode::Read && mode_ != Mode::Update)
        throw ioError(QStringLiteral("Error #2029: This FileStream object is not open for reading."), 2029);
    return *buffer_;
}

// Accepts Append, which readable() refuses.
ByteArray& FileStream::writable() {
    if (!writes()) throw ioError(QStringLiteral("Error #2029: This FileStream object is not open for writing."), 2029);
    return *buffer_;
}

// The reads below pass the mode check first and then move the position kept in buffer_, so
// consecutive calls continue where the last one stopped.
void FileStream::readBytes(ByteArray& dest, uint32_t offset, uint32_t length) { readable().readBytes(dest, offset, length); }
QString FileStream::readUTFBytes(uint32_t length) { return readable().readUTFBytes(length); }
QString FileStream::readUTF() { return readable().readUTF(); }
Value FileStream::readObject() { return readable().readObject(); }
bool FileStream::readBoolean() { return readable().readBoolean(); }
int FileStream::readByte() { return readable().readByte(); }
unsigned FileStream::readUnsignedByte() { return readable().readUnsignedByte(); }
int FileStream::readShort() { return readable().readShort(); }
int FileStream::readInt() { return readable().readInt(); }
unsigned FileStream::readUnsignedInt() { return readable().readUnsignedInt(); }
double FileStream::readDouble() { return readable().readDouble(); }

// The writes below change memory only, so a disk error shows up at close() and not here. In Update
// mode they share one position with the reads: after readInt() a write begins at byte 4.
void FileStream::writeBytes(const ByteArray& src, uint32_t offset, uint32_t length) { writable().writeBytes(src, offset, length); }
void FileStream::writeUTFBytes(const QString& s) { writable().writeUTFBytes(s); }
void FileStream::writeUTF(const QString& s) { writable().writeUTF(s); }
void FileStream::writeObject(const Value& v) { writable().writeObject(v); }
void FileStream::writeBoolean(bool v) { writable().writeBoolean(v); }
void FileStream::writeByte(int v) { writable().writeByte(v); }
void FileStream::writeShort(int v) { writable().writeShort(v); }
void FileStream::writeInt(int v) { writable().writeInt(v); }
void FileStream::writeUnsignedInt(unsigned v) { writable().writeUnsignedInt(v); }
void FileStream::writeDouble(double v) { writable().writeDouble(v); }

}  // namespace rt
