#pragma once
// The one network access manager of the main thread and the pieces URLLoader, URLStream and the
// web service share: turning a URLRequest into a running transfer and reading how it ended.
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QByteArray;

namespace rt {
class URLRequest;
}

namespace rt::net {

/// A running transfer of a loader or stream. Ending it aborts the reply without telling anyone:
/// nobody may hear about a transfer that was closed.
struct Transfer {
    QString url;
    QNetworkReply* reply = nullptr;
    ~Transfer();
};

QNetworkAccessManager* manager();

/// Starts the transfer a request describes. Failures of any kind (a bad address, no connection)
/// arrive later through the reply, never from here.
QNetworkReply* start(const URLRequest& request);
/// Starts a POST of `body` with extra headers; `timeoutMs` 0 takes the default idle timeout.
QNetworkReply* post(const QString& url, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers,
                    double timeoutMs);

/// The reply's HTTP status, 0 when there is none (no connection, a file address).
int httpStatus(const QNetworkReply* reply);
/// Whether the transfer delivered content: no network error and, for HTTP, a 2xx status.
bool succeeded(const QNetworkReply* reply);
/// "Error #2032: Stream Error. URL: <address> (<cause>)" for a failed transfer.
QString failureText(const QNetworkReply* reply, const QString& url);

}  // namespace rt::net
