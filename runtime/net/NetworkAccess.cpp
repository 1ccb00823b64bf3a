#include "runtime/net/NetworkAccess.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <algorithm>
#include <vector>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include "runtime/net/URLRequest.h"
#include "runtime/net/URLVariables.h"
#include "runtime/net/ValueBridge.h"

namespace rt::net {

void abandon(QNetworkReply* reply) {
    if (!reply) return;
    // Aborting emits finished (and maybe errorOccurred): every signal a reply offers its users is
    // cut first. Only those: an HTTP reply hands its abort (and its upload) to the network thread
    // by signals of its own class, and with those cut the connection would stay busy for good,
    // waiting for a body or a reply nobody reads. Six such connections to one server and no
    // request to it goes out again.
    const QMetaObject& offered = QNetworkReply::staticMetaObject;
    for (int i = QObject::staticMetaObject.methodCount(); i < offered.methodCount(); ++i)
        if (const QMetaMethod m = offered.method(i); m.methodType() == QMetaMethod::Signal)
            QObject::disconnect(reply, m, nullptr, QMetaMethod());
    reply->abort();
    reply->deleteLater();
}

namespace {

// Every transfer alive, so that a shutdown can tell their owners.
std::vector<Transfer*>& liveTransfers() {
    static auto* live = new std::vector<Transfer*>;  // never destroyed: transfers may end at exit
    return *live;
}

}  // namespace

Transfer::Transfer() { liveTransfers().push_back(this); }

Transfer::~Transfer() {
    auto& live = liveTransfers();
    live.erase(std::find(live.begin(), live.end(), this));
    abandon(reply);
}

namespace {

QPointer<QNetworkAccessManager>& theManager() {
    static QPointer<QNetworkAccessManager> nam;
    return nam;
}

QUrl toUrl(const QString& address) {
    // Native paths are files; anything else is taken as written, so a malformed address fails
    // as a transfer and the caller hears about it through its error event.
    if (address.startsWith(QLatin1Char('/'))) return QUrl::fromLocalFile(address);
    return QUrl(address, QUrl::StrictMode);
}

void applyTimeout(QNetworkRequest& req, double ms) {
    if (ms <= 0) ms = URLRequest::defaultIdleTimeout();
    req.setTransferTimeout(int(ms));
}

}  // namespace

QNetworkAccessManager* manager() {
    QPointer<QNetworkAccessManager>& nam = theManager();
    if (!nam) {
        QCoreApplication* app = QCoreApplication::instance();
        nam = new QNetworkAccessManager(app);
        nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        QObject::connect(app, &QCoreApplication::aboutToQuit, nam, &shutDown);
        static const bool atTeardown = (qAddPostRoutine(&shutDown), true);
        Q_UNUSED(atTeardown);
    }
    return nam;
}

// Left to the application object's own teardown, the manager would go after the event loop of
// its network thread can no longer free what the running transfers hold.
void shutDown() {
    QNetworkAccessManager* nam = theManager();
    if (!nam) return;
    for (Transfer* t : liveTransfers())
        if (t->reply && t->reply->manager() == nam) t->droppedAtShutDown = true;
    for (QNetworkReply* reply : nam->findChildren<QNetworkReply*>()) abandon(reply);
    delete nam;
    // An owner that lets go may free other owners and their transfers, or start new ones: the
    // list is searched again after each call.
    for (;;) {
        const auto& live = liveTransfers();
        auto next = std::find_if(live.begin(), live.end(), [](const Transfer* t) { return t->droppedAtShutDown; });
        if (next == live.end()) break;
        Transfer* t = *next;
        t->droppedAtShutDown = false;
        if (std::function<void()> tell = std::move(t->abandoned)) tell();
    }
}

QNetworkReply* start(const URLRequest& r) {
    QString address = r.url;
    const bool isPost = r.method.compare(URLRequestMethod::POST, Qt::CaseInsensitive) == 0;
    QByteArray body;
    QString contentType = r.contentType;
    if (auto* vars = r.data.as<URLVariables>()) {
        const QString query = vars->toString();
        if (isPost) {
            body = query.toUtf8();
            if (contentType.isEmpty()) contentType = QStringLiteral("application/x-www-form-urlencoded");
        } else if (!query.isEmpty()) {
            address += (address.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + query;
        }
    } else if (auto bytes = bytesOf(r.data)) {
        body = *bytes;
        if (contentType.isEmpty()) contentType = QStringLiteral("application/octet-stream");
    } else if (!r.data.isNullish()) {
        if (isPost) {
            body = r.data.toString().toUtf8();
            if (contentType.isEmpty()) contentType = QStringLiteral("application/x-www-form-urlencoded");
        } else {
            address += (address.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + r.data.toString();
        }
    }

    QNetworkRequest req(toUrl(address));
    applyTimeout(req, r.idleTimeout);
    for (const URLRequestHeader& h : r.requestHeaders) req.setRawHeader(h.name.toUtf8(), h.value.toUtf8());
    if (isPost) {
        req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        return manager()->post(req, body);
    }
    return manager()->get(req);
}

QNetworkReply* post(const QString& url, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers,
                    double timeoutMs) {
    QNetworkRequest req(toUrl(url));
    applyTimeout(req, timeoutMs);
    for (const auto& h : headers) req.setRawHeader(h.first, h.second);
    return manager()->post(req, body);
}

int runningReplies() {
    QNetworkAccessManager* nam = theManager();
    if (!nam) return 0;
    const QList<QNetworkReply*> replies = nam->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    return int(std::count_if(replies.begin(), replies.end(), [](const QNetworkReply* r) { return r->isRunning(); }));
}

int httpStatus(const QNetworkReply* reply) {
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool succeeded(const QNetworkReply* reply) {
    const int status = httpStatus(reply);
    if (status != 0) return status >= 200 && status < 300 && reply->error() == QNetworkReply::NoError;
    return reply->error() == QNetworkReply::NoError;
}

bool hostNotFound(const QNetworkReply* reply) { return reply->error() == QNetworkReply::HostNotFoundError; }

QString failureText(const QNetworkReply* reply, const QString& url) {
    const int status = httpStatus(reply);
    QString cause;
    if (status != 0 && (status < 200 || status >= 300)) {
        cause = QStringLiteral("HTTP %1").arg(status);
    } else if (reply->error() == QNetworkReply::OperationCanceledError ||
               reply->error() == QNetworkReply::TimeoutError) {
        cause = QStringLiteral("timed out");
    } else {
        cause = reply->errorString();
    }
    return QStringLiteral("Error #2032: Stream Error. URL: %1 (%2)").arg(url, cause);
}

}  // namespace rt::net
