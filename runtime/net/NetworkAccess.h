#pragma once
// The one network access manager of the main thread and the pieces URLLoader, URLStream and the
// web service share: turning a URLRequest into a running transfer and reading how it ended.
#include <QPointer>
#include <QString>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QByteArray;

namespace rt {
class URLRequest;
}

namespace rt::net {

/// Aborts a reply without telling anyone and lets it go: nobody may hear about a transfer that
/// was dropped, and its connection is closed, free for the next request. Does nothing when the
/// reply is already gone (the manager is shut down).
void abandon(QNetworkReply* reply);

/// A running transfer of a loader or stream. Ending it abandons the reply. The reply is watched:
/// the manager frees every reply when it shuts down, before some of their owners go, and then
/// calls `abandoned` of each transfer whose reply it freed, so that its owner lets go of it (and
/// of the hold that kept the owner alive while it loaded).
struct Transfer {
    Transfer();
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    QString url;
    QPointer<QNetworkReply> reply;
    std::function<void()> abandoned;
    bool droppedAtShutDown = false;
};

/// The manager, made on first use. It is shut down once, when the application quits or, at the
/// latest, while the application object goes: every reply still running is abandoned and the
/// manager with its network thread is freed while the application still stands.
QNetworkAccessManager* manager();
/// Shuts the manager down now (the next use makes a new one): every reply is abandoned, then
/// the owner of each transfer is told (Transfer::abandoned). Nobody hears an event of them.
void shutDown();

/// Starts the transfer a request describes. Failures of any kind (a bad address, no connection)
/// arrive later through the reply, never from here.
QNetworkReply* start(const URLRequest& request);
/// Starts a POST of `body` with extra headers; `timeoutMs` 0 takes the default idle timeout.
QNetworkReply* post(const QString& url, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers,
                    double timeoutMs);

/// How many transfers of the manager are on their way: sent and not yet ended or abandoned.
int runningReplies();

/// The reply's HTTP status, 0 when there is none (no connection, a file address).
int httpStatus(const QNetworkReply* reply);
/// Whether the transfer delivered content: no network error and, for HTTP, a 2xx status.
bool succeeded(const QNetworkReply* reply);
/// Whether a failed transfer found no host by the name its address gives.
bool hostNotFound(const QNetworkReply* reply);
/// "Error #2032: Stream Error. URL: <address> (<cause>)" for a failed transfer.
QString failureText(const QNetworkReply* reply, const QString& url);

}  // namespace rt::net
