#include "runtime/display/Loader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QNetworkReply>
#include <QUrl>
#include <memory>

#include "runtime/core/Error.h"
#include "runtime/display/Bitmap.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/display/ImageCodec.h"
#include "runtime/net/NetworkAccess.h"
#include "runtime/net/URLRequest.h"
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
    auto over = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, url, done, over] {
        if (*over) return;
        *over = true;
        if (net::succeeded(reply)) done(reply->readAll(), QString());
        else done(QByteArray(), net::failureText(reply, url));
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
    const quint64 serial = loadSerial_;
    Ref<Loader> self(this);
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();

    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        cancelFetch_ = fetcher()(url, [self, serial](const QByteArray& bytes, const QString& error) {
            if (self->loadSerial_ != serial) return;  // closed or replaced meanwhile
            self->cancelFetch_ = nullptr;
            self->pending_ = Clock::schedule(0, [self, bytes, error] {
                self->pending_ = 0;
                self->finish(bytes, error);
            });
        });
        return;
    }

    // A "file:" URL or a native path; relative paths start at the application's folder.
    QString path = scheme == QLatin1String("file") ? address.toLocalFile() : url;
    if (QDir::isRelativePath(path)) path = QDir(Paths::applicationDirectory()).filePath(path);
    pending_ = Clock::schedule(0, [self, path, url] {
        self->pending_ = 0;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) self->finish(QByteArray(), notFound(url));
        else self->finish(f.readAll(), QString());
    });
}

void Loader::loadBytes(const QByteArray& bytes) {
    close();
    info_->url_.clear();
    Ref<Loader> self(this);
    pending_ = Clock::schedule(0, [self, bytes] {
        self->pending_ = 0;
        self->finish(bytes, QString());
    });
}

void Loader::close() {
    ++loadSerial_;
    if (pending_) Clock::cancel(pending_);
    pending_ = 0;
    if (cancelFetch_) {
        auto cancel = std::move(cancelFetch_);
        cancelFetch_ = nullptr;
        cancel();
    }
}

void Loader::unload() {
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

void Loader::finish(const QByteArray& bytes, const QString& error) {
    Ref<Loader> keep(this);
    if (!error.isEmpty()) {
        fail(error.startsWith(QLatin1String("Error #")) ? error : notFound(info_->url_) + QStringLiteral(" (") + error + QLatin1Char(')'), 2035);
        return;
    }
    bool transparent = false;
    QString why;
    const QImage image = ImageCodec::decode(bytes, &transparent, &why);
    if (image.isNull()) {
        trace(QStringLiteral("Loader: picture not decoded: ") + why);
        fail(QStringLiteral("Error #2124: Loaded file is an unknown type."), 2124);
        return;
    }
    unload();
    auto bitmap = make<Bitmap>(make<BitmapData>(image, transparent).get());
    info_->content_ = bitmap;
    info_->contentType_ = QStringLiteral("image/") + ImageCodec::sniff(bytes);
    info_->bytesLoaded_ = info_->bytesTotal_ = bytes.size();
    info_->width_ = image.width();
    info_->height_ = image.height();
    addChild(bitmap.get());
    send(*info_, make<Event>(Event::INIT));
    send(*info_, make<Event>(Event::COMPLETE));
}

RT_REGISTER_CLASS(Loader, "rt.display::Loader", "rt.display::DisplayObjectContainer")

}  // namespace rt
