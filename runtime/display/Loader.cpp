/*
 * Starts loads, hands reading and decoding to a work queue and brings the result back in a clock
 * task. A load first calls close, then shares one Decoding between the worker that fills it and
 * the clock task that waits for it and passes it to finish. For an http or https address the
 * Decoding is made only when the fetch ends. loadSerial_, pending_ and cancelFetch_ describe the
 * current load and are reset through close. finish either replaces the content and sends INIT and
 * COMPLETE, or sends IO_ERROR.
 */
#include "runtime/display/Loader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QNetworkReply>
#include <QUrl>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "runtime/core/Error.h"
#include "runtime/display/Bitmap.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/display/ImageCodec.h"
#include "runtime/net/NetworkAccess.h"
#include "runtime/net/URLRequest.h"
#include "runtime/storage/WorkQueue.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"

namespace rt {

namespace {

// Fetches an address through the network layer: a failed transfer or a status other than 2xx
// is an error.
std::function<void()> fetchOverNetwork(const QString& url, Loader::Done done) {
    QNetworkReply* reply = net::start(URLRequest(url));
    // Shared by the finished handler and the cancel function: whichever runs first settles the
    // transfer, and the other returns at once.
    auto over = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, url, done, over] {
        if (*over) return;
        *over = true;
        if (net::succeeded(reply)) done(reply->readAll(), QString());
        else done(QByteArray(), net::failureText(reply, url));
        // Deletion waits for the event loop, because the reply is still emitting its signal here.
        reply->deleteLater();
    });
    return [reply = QPointer<QNetworkReply>(reply), over] {
        if (*over) return;
        *over = true;
        net::abandon(reply);
    };
}

Loader::Fetcher& fetcher() {
    static Loader::Fetcher f = fetchOverNetwork;
    return f;
}

QString notFound(const QString& url) { return QStringLiteral("Error #2035: URL Not Found. URL: ") + url; }

// Decodes the pictures that come as bytes (from the network, or given), in order.
WorkQueue& decoders() {
    static WorkQueue queue(QStringLiteral("pictures"));
    return queue;
}

// Results arrive from the clock, outside any caller: a listener's error is reported, not thrown
// into the event loop.
void send(LoaderInfo& info, const Ref<Event>& event) {
    try {
        info.dispatchEvent(event);
    } catch (const Error& e) {
        trace(QStringLiteral("Error in a Loader listener: ") + e.toString());
    }
}
}  // namespace

// A picture read and decoded on another thread, waited for by the clock task that delivers it.
struct Loader::Decoding {
    void decode(const QByteArray& data) {
        bool transparent = false;
        QString why;
        QImage decoded = ImageCodec::decode(data, &transparent, &why);
        // Decoding is already over at this point, so the lock is held only while the results are
        // handed across.
        std::lock_guard lock(mutex);
        bytes = data;
        image = std::move(decoded);
        isTransparent = transparent;
        whyNot = why;
        done = true;
        ready.notify_all();
    }
    void fail(const QString& text) {
        std::lock_guard lock(mutex);
        error = text;
        done = true;
        ready.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex);
        // The predicate covers a worker that finished before the wait began: done is already true
        // and no notification is needed.
        ready.wait(lock, [this] { return done; });
    }

    // Guards the fields below until done is set. Each Decoding is filled once, by decode or by
    // fail, so finish can read it without the lock after wait has returned.
    std::mutex mutex;
    std::condition_variable ready;
    bool done = false;
    QString error;  // the bytes could not be had
    QByteArray bytes;
    QImage image;   // null when the bytes are no picture
    bool isTransparent = false;
    QString whyNot;
};

Loader::Loader() : info_(makePart<LoaderInfo>(this, this)) {}

Loader::~Loader() {
    if (pending_) Clock::cancel(pending_);
    if (cancelFetch_) cancelFetch_();
}

void Loader::setRemoteFetcher(Fetcher f) { fetcher() = f ? std::move(f) : Fetcher(fetchOverNetwork); }

void Loader::load(const URLRequest& request) { load(request.url); }

void Loader::load(const QString& url) {
    close();
    info_->url_ = url;
    // Read after close has raised the counter, so it identifies this load; a later close or load
    // makes the two differ.
    const quint64 serial = loadSerial_;
    Ref<Loader> self(this);
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();

    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        cancelFetch_ = fetcher()(url, [self, serial](const QByteArray& bytes, const QString& error) {
            if (self->loadSerial_ != serial) return;  // closed or replaced meanwhile
            // The fetch is over, so a later close must not call its cancel function.
            self->cancelFetch_ = nullptr;
            auto decoding = std::make_shared<Decoding>();
            // A failed fetch leaves nothing to decode, so the Decoding is completed here and the
            // clock task will not have to wait.
            if (!error.isEmpty()) decoding->fail(error);
            else decoders().post([decoding, bytes] { decoding->decode(bytes); });
            self->deliver(decoding);
        });
        return;
    }

    // A "file:" URL or a native path; relative paths start at the application's folder. Read on
    // the queue of the file streams, after any write to the file asked for before.
    QString path = scheme == QLatin1String("file") ? address.toLocalFile() : url;
    if (QDir::isRelativePath(path)) path = QDir(Paths::applicationDirectory()).filePath(path);
    // Held by shared pointer because close can cancel the clock task while the worker is still
    // running; the worker then fills a Decoding that nobody reads.
    auto decoding = std::make_shared<Decoding>();
    WorkQueue::files().post([decoding, path, url] {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) decoding->fail(notFound(url));
        else decoding->decode(f.readAll());
    });
    deliver(decoding);
}

void Loader::loadBytes(const QByteArray& bytes) {
    close();
    // Bytes given directly have no address, so the one from an earlier load is removed.
    info_->url_.clear();
    auto decoding = std::make_shared<Decoding>();
    decoders().post([decoding, bytes] { decoding->decode(bytes); });
    deliver(decoding);
}

void Loader::deliver(const std::shared_ptr<Decoding>& decoding) {
    Ref<Loader> self(this);
    pending_ = Clock::schedule(0, [self, decoding] {
        // Cleared before finish, whose listeners may start another load: that load stores its own
        // task here, and its close must not try to cancel the task now running.
        self->pending_ = 0;
        // Blocks the clock's thread until the worker is done, which keeps the moment of delivery
        // independent of decoding speed.
        decoding->wait();
        self->finish(*decoding);
    });
}

void Loader::close() {
    // Makes a fetch callback that still arrives after cancelling harmless: it captured 4, say,
    // finds 5 here and returns without delivering.
    ++loadSerial_;
    if (pending_) Clock::cancel(pending_);
    pending_ = 0;
    if (cancelFetch_) {
        // Moved out and cleared before the call, so a close reached from inside the cancel
        // function finds nothing left to cancel.
        auto cancel = std::move(cancelFetch_);
        cancelFetch_ = nullptr;
        cancel();
    }
}

void Loader::unload() {
    // The picture may have been moved to another parent since it was loaded; then it stays there
    // and only the reference is dropped.
    if (DisplayObject* old = info_->content_.get(); old && old->parent() == this) removeChild(old);
    info_->content_ = nullptr;
    info_->contentType_.clear();
    info_->width_ = info_->height_ = 0;
    info_->bytesLoaded_ = info_->bytesTotal_ = 0;
}

void Loader::unloadAndStop(bool) {
    close();
    unload();
}

void Loader::fail(const QString& text, int errorID) {
    trace(QStringLiteral("Loader: ") + text);
    send(*info_, make<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, text, errorID));
}

void Loader::finish(const Decoding& decoded) {
    // A listener may release the last outside reference to this loader, so one is held until the
    // function ends.
    Ref<Loader> keep(this);
    const QString& error = decoded.error;
    if (!error.isEmpty()) {
        // Text that already starts with "Error #", such as that of notFound, passes unchanged.
        // Other text is wrapped: "timed out" becomes the 2035 message with the address, followed
        // by "(timed out)".
        fail(error.startsWith(QLatin1String("Error #")) ? error : notFound(info_->url_) + QStringLiteral(" (") + error + QLatin1Char(')'), 2035);
        return;
    }
    const QImage& image = decoded.image;
    if (image.isNull()) {
        // The decoder's own reason goes to the log only; listeners get the general 2124 text.
        trace(QStringLiteral("Loader: picture not decoded: ") + decoded.whyNot);
        fail(QStringLiteral("Error #2124: Loaded file is an unknown type."), 2124);
        return;
    }
    // Reached only with a decoded picture, so a failed load leaves the previous content on
    // display.
    unload();
    auto bitmap = make<Bitmap>(make<BitmapData>(image, decoded.isTransparent).get());
    info_->content_ = bitmap;
    info_->contentType_ = QStringLiteral("image/") + ImageCodec::sniff(decoded.bytes);
    info_->bytesLoaded_ = info_->bytesTotal_ = decoded.bytes.size();
    info_->width_ = image.width();
    info_->height_ = image.height();
    addChild(bitmap.get());
    send(*info_, make<Event>(Event::INIT));
    send(*info_, make<Event>(Event::COMPLETE));
}

RT_REGISTER_CLASS(Loader, "rt.display::Loader", "rt.display::DisplayObjectContainer")

}  // namespace rt
