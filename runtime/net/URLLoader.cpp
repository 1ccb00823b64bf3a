/*
 * Runs one download at a time and reports it through events. load() drops a running transfer,
 * starts a new one and connects the reply to progressed() and finished(); finished() detaches the
 * transfer, sends HTTP_STATUS if there was a status, then either IO_ERROR or the converted body
 * with COMPLETE. Both handlers carry the generation they were connected with, and load() and
 * close() raise generation_, so a handler of an older transfer returns without effect. While a
 * transfer runs, selfHold_ keeps the loader alive.
 */
#include "runtime/net/URLLoader.h"

#include <QNetworkReply>

#include "runtime/net/HTTPStatusEvent.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/net/NetworkAccess.h"
#include "runtime/events/ProgressEvent.h"
#include "runtime/net/URLVariables.h"
#include "runtime/net/ValueBridge.h"
#include "runtime/system/Log.h"

namespace rt {

URLLoader::URLLoader(const Ref<URLRequest>& request) {
    if (request) load(request);
}

URLLoader::~URLLoader() = default;

void URLLoader::load(const Ref<URLRequest>& request) {
    close();
    bytesLoaded = bytesTotal = 0;
    if (!request) return;
    const quint64 generation = ++generation_;
    transfer_ = std::make_unique<Transfer>();
    transfer_->url = request->url;
    transfer_->reply = net::start(*request);
    selfHold_ = Ref<URLLoader>(this);
    // When the manager shuts down it frees the reply, so finished() will not come; close() then
    // releases selfHold_, which would otherwise keep the loader alive for good.
    transfer_->abandoned = [this] { close(); };
    QObject::connect(transfer_->reply, &QNetworkReply::downloadProgress, transfer_->reply,
                     [this, generation](qint64 r, qint64 t) { progressed(generation, r, t); });
    QObject::connect(transfer_->reply, &QNetworkReply::finished, transfer_->reply,
                     [this, generation] { finished(generation); });
}

void URLLoader::close() {
    ++generation_;
    transfer_.reset();
    selfHold_ = nullptr;  // may be the last hold: touch nothing after this
}

void URLLoader::progressed(quint64 generation, qint64 received, qint64 total) {
    if (generation != generation_ || !transfer_) return;
    if (!net::succeeded(transfer_->reply)) return;  // an error page's bytes are no progress
    bytesLoaded = double(received);
    // Qt reports -1 for an unknown size, which becomes 0 here.
    bytesTotal = total > 0 ? double(total) : 0;
    dispatchEvent(make<ProgressEvent>(ProgressEvent::PROGRESS, false, false, bytesLoaded, bytesTotal));
}

void URLLoader::finished(quint64 generation) {
    if (generation != generation_ || !transfer_) return;
    // Clearing selfHold_ below may drop the last outside reference, and the listeners may drop
    // theirs.
    Ref<URLLoader> hold(this);
    // Moved out before any event, so a listener that calls load() fills an empty transfer_ and
    // does not end the one being read here.
    std::unique_ptr<Transfer> t = std::move(transfer_);
    selfHold_ = nullptr;
    QNetworkReply* reply = t->reply;

    const int status = net::httpStatus(reply);
    if (status != 0) {
        auto e = make<HTTPStatusEvent>(HTTPStatusEvent::HTTP_STATUS, false, false, status);
        e->responseURL = reply->url().toString();
        for (const auto& h : reply->rawHeaderPairs())
            e->responseHeaders.append({QString::fromUtf8(h.first), QString::fromUtf8(h.second)});
        dispatchEvent(e);
        if (generation != generation_) return;  // a listener closed or reloaded
    }

    if (!net::succeeded(reply)) {
        const QString text = net::failureText(reply, t->url);
        trace(QStringLiteral("URLLoader:"), text);
        dispatchEvent(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, text, IOErrorEvent::STREAM_ERROR));
        return;
    }

    const QByteArray body = reply->readAll();
    bytesLoaded = double(body.size());
    // With no announced size, a body of 500 bytes raises the total from 0 to 500; an announced 800
    // would stay.
    if (bytesTotal < bytesLoaded) bytesTotal = bytesLoaded;
    if (dataFormat == URLLoaderDataFormat::BINARY) data = net::makeBytes(body);
    else if (dataFormat == URLLoaderDataFormat::VARIABLES) data = Value(make<URLVariables>(QString::fromUtf8(body)));
    else data = Value(body.isEmpty() ? QStringLiteral("") : QString::fromUtf8(body));
    dispatchEvent(make<Event>(Event::COMPLETE));
}

}  // namespace rt
