/*
 * Collects a reply piece by piece in buffer_ and lets the caller read it while the rest is still
 * arriving. arrived() appends each piece and sends PROGRESS; finished() fetches the last piece
 * through arrived(), then sends HTTP_STATUS and COMPLETE or IO_ERROR. Reads go through take(),
 * which advances readPos_ and leaves the bytes in buffer_. As in URLLoader, a generation number
 * makes handlers of an earlier transfer return at once, and selfHold_ keeps the stream alive
 * during a transfer.
 */
#include "runtime/net/URLStream.h"

#include <QNetworkReply>

#include "runtime/core/Error.h"
#include "runtime/net/HTTPStatusEvent.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/net/NetworkAccess.h"
#include "runtime/events/ProgressEvent.h"
#include "runtime/net/ValueBridge.h"
#include "runtime/system/Log.h"

namespace rt {

URLStream::URLStream() = default;
URLStream::~URLStream() = default;

void URLStream::load(const Ref<URLRequest>& request) {
    close();
    // Only load() empties the buffer; close() leaves it, so bytes that had arrived can still be
    // read afterwards.
    buffer_.clear();
    readPos_ = 0;
    bytesLoaded_ = 0;
    if (!request) return;
    const quint64 generation = ++generation_;
    transfer_ = std::make_unique<Transfer>();
    transfer_->url = request->url;
    transfer_->reply = net::start(*request);
    selfHold_ = Ref<URLStream>(this);
    transfer_->abandoned = [this] { close(); };
    QObject::connect(transfer_->reply, &QNetworkReply::readyRead, transfer_->reply,
                     [this, generation] { arrived(generation); });
    QObject::connect(transfer_->reply, &QNetworkReply::finished, transfer_->reply,
                     [this, generation] { finished(generation); });
}

void URLStream::close() {
    ++generation_;
    transfer_.reset();
    selfHold_ = nullptr;
}

// True in a PROGRESS listener, but already false in listeners of HTTP_STATUS, COMPLETE and
// IO_ERROR, because finished() has moved transfer_ out by then.
bool URLStream::connected() const { return transfer_ != nullptr; }

void URLStream::arrived(quint64 generation) {
    if (generation != generation_ || !transfer_) return;
    QNetworkReply* reply = transfer_->reply;
    if (!net::succeeded(reply)) return;  // the error page is read by nobody
    const QByteArray piece = reply->readAll();
    if (piece.isEmpty()) return;
    // Once everything is read, the buffer starts over: after 100 bytes read in full, a piece of 20
    // leaves 20 bytes stored, not 120. Unread bytes are never moved.
    if (readPos_ > 0 && readPos_ == buffer_.size()) {
        buffer_.clear();
        readPos_ = 0;
    }
    buffer_.append(piece);
    bytesLoaded_ += double(piece.size());
    // A missing header converts to 0, which means an unknown total.
    const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    dispatchEvent(make<ProgressEvent>(ProgressEvent::PROGRESS, false, false, bytesLoaded_,
                                      total > 0 ? double(total) : 0.0));
}

void URLStream::finished(quint64 generation) {
    if (generation != generation_ || !transfer_) return;
    arrived(generation);  // whatever came with the end of the reply
    if (generation != generation_ || !transfer_) return;
    Ref<URLStream> hold(this);
    std::unique_ptr<Transfer> t = std::move(transfer_);
    selfHold_ = nullptr;
    QNetworkReply* reply = t->reply;

    const int status = net::httpStatus(reply);
    if (status != 0) {
        auto e = make<HTTPStatusEvent>(HTTPStatusEvent::HTTP_STATUS, false, false, status);
        e->responseURL = reply->url().toString();
        dispatchEvent(e);
        if (generation != generation_) return;
    }
    if (!net::succeeded(reply)) {
        const QString text = net::failureText(reply, t->url);
        trace(QStringLiteral("URLStream:"), text);
        dispatchEvent(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, text, IOErrorEvent::STREAM_ERROR));
        return;
    }
    dispatchEvent(make<Event>(Event::COMPLETE));
}

QByteArray URLStream::take(qsizetype length) {
    // Checked before readPos_ moves, so a read that fails consumes nothing. With 50 bytes stored
    // and readPos_ 10, take(15) returns bytes 10 to 24 and leaves 25 available.
    if (length > bytesAvailable()) throw EOFError(QStringLiteral("Error #2030: End of file was encountered."));
    QByteArray out = buffer_.mid(readPos_, length);
    readPos_ += length;
    return out;
}

void URLStream::readBytes(const Value& bytes, qsizetype offset, qsizetype length) {
    // The target is checked before take(), so a value of the wrong type costs no bytes.
    if (!net::bytesOf(bytes)) throw TypeError(QStringLiteral("readBytes needs a byte array"));
    net::writeBytesAt(bytes, offset, take(length == 0 ? bytesAvailable() : length));
}

// Here 0 gives an empty text, unlike readBytes(). A length that ends inside a multi-byte character
// does not decode that character properly.
QString URLStream::readUTFBytes(qsizetype length) { return QString::fromUtf8(take(length)); }

}  // namespace rt
