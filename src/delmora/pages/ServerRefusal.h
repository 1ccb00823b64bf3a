#pragma once
// Telling a refusal from a lost connection after a request failed. A server that refused says
// why (a fault's text, or that the work was not done): its words are shown as they are, and the
// request is not worth repeating. Without a word the server was not reached: that is the
// no-connection hint, and a request that matters may be sent again.
#include <QString>

class WebServiceCaller;

struct ServerRefusal {
    /// The server's words for the caller's last failure; empty when the server was not reached,
    /// and for a sign-in refused without a word (the login manager signs the user out).
    static QString textOf(const WebServiceCaller& caller);
    /// Whether the last failure was a lost connection.
    static bool connectionLost(const WebServiceCaller& caller);
    /// The server's words, or the no-connection hint.
    static void show(const WebServiceCaller& caller);
};
