#pragma once
// A reply or a failure of the SOAP client: RESULT carries the reply as one Array, NO_CONNECTTION a
// problem code and a hint, CONNECTED says the service description has loaded. The token tells
// which request the event belongs to.
#include <QString>

#include "runtime/core/Array.h"
#include "runtime/events/Event.h"
#include "runtime/net/soap/AsyncToken.h"

class WebEvent : public rt::Event {
    RT_OBJECT("webService::WebEvent")
public:
    static inline const QString CONNECTED = QStringLiteral("CONNECTED");
    static inline const QString NO_CONNECTTION = QStringLiteral("NO_CONNECTTION");
    static inline const QString RESULT = QStringLiteral("RESULT");

    /// The server was not reached (nothing listens, no host by that name, the connection was
    /// cut), or it refused with words of its own that are not about the login.
    static constexpr unsigned error_connection_problem = 0;
    /// The server did not accept the ticket or the sign-in.
    static constexpr unsigned error_loginProblem = 1;
    /// The operation was not done: the server refused without a word, answered with an error
    /// page, or sent a reply that cannot be read.
    static constexpr unsigned error_not_done = 2;

    explicit WebEvent(QString type, rt::Ref<rt::Array> pureData = {}, rt::Ref<rt::AsyncToken> token = {},
                      unsigned connectionProblemCode = 0, QString problemHint = QStringLiteral(""));

    unsigned connectionProblemCode;
    rt::Ref<rt::AsyncToken> token;
    /// The reply, for RESULT; null otherwise.
    rt::Ref<rt::Array> pureData;
    /// What explains a failure to the user: the server's own words (its fault's detail, else its
    /// fault string), or the sentence saying that its reply could not be read; "" otherwise.
    /// Never a technical description: those go to the log.
    QString problemHint;

    rt::Ref<rt::Event> clone() const override;
};
