#pragma once
// Reads a reply while it arrives: PROGRESS after each piece, then COMPLETE or IO_ERROR. The
// bytes that have arrived and not been read yet are `bytesAvailable`; readBytes takes them.
// A reply whose status is not 2xx is an IO_ERROR and delivers no bytes. close() ends the
// transfer and no event follows. A stream stays alive while it loads.
#include <QByteArray>
#include <memory>

#include "runtime/events/EventDispatcher.h"
#include "runtime/net/URLRequest.h"

namespace rt::net {
struct Transfer;
}  // namespace rt::net

namespace rt {

class URLStream : public EventDispatcher {
    RT_OBJECT("rt.net::URLStream")
public:
    URLStream();
    ~URLStream() override;

    void load(const Ref<URLRequest>& request);
    void close();

    /// Whether a transfer is running.
    bool connected() const;
    qsizetype bytesAvailable() const { return buffer_.size() - readPos_; }
    /// Moves `length` bytes (all available ones for 0) into the byte array `bytes` at `offset`.
    /// Throws EOFError when fewer bytes are available.
    void readBytes(const Value& bytes, qsizetype offset = 0, qsizetype length = 0);
    /// Reads `length` bytes as UTF-8 text; throws EOFError when fewer are available.
    QString readUTFBytes(qsizetype length);

private:
    using Transfer = net::Transfer;
    QByteArray take(qsizetype length);
    void arrived(quint64 generation);
    void finished(quint64 generation);

    std::unique_ptr<Transfer> transfer_;
    quint64 generation_ = 0;
    QByteArray buffer_;
    qsizetype readPos_ = 0;
    double bytesLoaded_ = 0;
    Ref<URLStream> selfHold_;
};

}  // namespace rt
