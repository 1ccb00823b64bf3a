#pragma once
// The SOAP service on Qt's HTTP server: the description at ".svc?singleWsdl" (and "?wsdl"),
// operations posted to ".svc", and the files it hands out as paths, served from its own folder
// under "/files/".
//
// Every operation is checked in one order before its handler runs: the ticket names a live
// session, the user name is the session's, the position is one of the user's; then the other
// parameters are read by their types. A failed check or a bad value is a SOAP fault.
#include <QHash>
#include <QList>
#include <functional>
#include <memory>

#include "OfficeStore.h"
#include "ServiceSchema.h"
#include "SoapMessage.h"

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;
class QHostAddress;

namespace office {

/// What a handler gets: the parameters by name, already read by type, and the caller.
struct Call {
    QHash<QString, WireValue> params;
    std::optional<OfficeStore::Session> session;
    qint64 positionId = 0;
};

/// A handler's answer: the result, and for a page the count of all records.
struct Answer {
    WireValue result;
    WireValue itemCount;
    /// Raw HTTP to send instead (test operations that misbehave on purpose).
    std::optional<std::pair<int, QByteArray>> raw;
};

class OfficeService {
public:
    OfficeService(OfficeStore& store, QString filesDir, bool withTestOperations);
    ~OfficeService();

    /// Answers 0 when the address cannot be bound.
    quint16 listen(const QHostAddress& address, quint16 port);

    QHttpServerResponse description(const QHttpServerRequest& request) const;
    QHttpServerResponse post(const QHttpServerRequest& request);
    QHttpServerResponse file(const QString& path) const;

private:
    using Handler = std::function<Answer(Call&)>;
    void addHandlers();
    void checkSession(const OperationDef& op, const XmlElement& body, Call& call);

    OfficeStore& store_;
    QString filesDir_;
    bool testOperations_;
    QList<OperationDef> operations_;
    QHash<QString, Handler> handlers_;
    /// Tickets of the test sign-in names, with the name signed in under.
    QHash<QString, QString> testSessions_;
    std::unique_ptr<QHttpServer> http_;
};

}  // namespace office
