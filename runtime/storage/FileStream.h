#pragma once
// Reads and writes one file, synchronously (open) or on the storage worker (openAsync).
//
// The content is held in memory between open and close. Reading: open loads the whole file;
// openAsync loads it on the worker and sends PROGRESS as bytes arrive, then COMPLETE once all are
// available (bytesAvailable grows meanwhile). Writing: WRITE and UPDATE put the new content in
// place at close, by writing a temporary file next to the target and renaming it over the
// target, so a failed or interrupted write leaves the old content whole; APPEND adds the new
// bytes to the end at close. A synchronous failure throws an IOError; an asynchronous one sends
// IO_ERROR instead of COMPLETE or CLOSE. An asynchronous stream sends CLOSE once close() has
// finished its work. A stream with work in flight stays alive until that work has reported.
#include <atomic>
#include <memory>

#include "runtime/events/EventDispatcher.h"
#include "runtime/storage/ByteArray.h"

namespace rt {

class File;

class FileStream : public EventDispatcher {
    RT_OBJECT("rt.filesystem::FileStream")
public:
    FileStream();
    /// A stream still open for writing puts its content in place, as close() would.
    ~FileStream() override;

    void open(const Ref<File>& file, const QString& fileMode);
    void openAsync(const Ref<File>& file, const QString& fileMode);
    void close();

    uint32_t bytesAvailable() const { return buffer_->bytesAvailable(); }
    uint32_t position() const { return buffer_->position(); }
    void setPosition(uint32_t p) { buffer_->setPosition(p); }
    QString endian() const { return buffer_->endian(); }
    void setEndian(const QString& e) { buffer_->setEndian(e); }

    /// `length` 0 reads everything available.
    void readBytes(ByteArray& dest, uint32_t offset = 0, uint32_t length = 0);
    QString readUTFBytes(uint32_t length);
    QString readUTF();
    Value readObject();
    bool readBoolean();
    int readByte();
    unsigned readUnsignedByte();
    int readShort();
    int readInt();
    unsigned readUnsignedInt();
    double readDouble();

    /// `length` 0 writes everything from `offset` to the end of src.
    void writeBytes(const ByteArray& src, uint32_t offset = 0, uint32_t length = 0);
    void writeUTFBytes(const QString& s);
    void writeUTF(const QString& s);
    void writeObject(const Value& v);
    void writeBoolean(bool v);
    void writeByte(int v);
    void writeShort(int v);
    void writeInt(int v);
    void writeUnsignedInt(unsigned v);
    void writeDouble(double v);

private:
    enum class Mode { None, Read, Write, Append, Update };
    static Mode parseMode(const QString& fileMode);
    ByteArray& readable();
    ByteArray& writable();
    bool writes() const { return mode_ == Mode::Write || mode_ == Mode::Append || mode_ == Mode::Update; }
    void commitNow();
    void startAsyncRead();
    void hold();
    Ref<FileStream> letGo();
    void fail(const QString& message);

    Ref<ByteArray> buffer_;
    Mode mode_ = Mode::None;
    bool async_ = false;
    QString path_;
    // Cancels what the worker still has to deliver for this opening.
    std::shared_ptr<std::atomic<bool>> cancelled_;
    int pending_ = 0;
    Ref<FileStream> selfHold_;
};

}  // namespace rt
