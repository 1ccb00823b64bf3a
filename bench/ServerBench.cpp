// The stand-in server answering 1,000 inbox page requests (GetInboxByFolder, 10 letters a page,
// every page of a 300-letter inbox in turn), posted as raw SOAP over loopback: one request at
// a time, and eight in flight. What is measured is the server's work: checking the ticket and
// position, querying the store and writing the reply.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include "BenchProcesses.h"

namespace {

constexpr int kRequests = 1000;
constexpr int kLetters = 300;
constexpr int kPageSize = 10;

// Turns this thread's event loop until done() holds or the time runs out; the replies are
// delivered here, so blocking instead would mean they never arrive. The condition is tested before
// the clock, so one that came true in the last turn still counts. False means timeout.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Both strings go in as they are, without escaping, so params must already be well-formed XML. The
// default namespace on the operation element also covers the parameters inside it.
QByteArray envelope(const QString& op, const QString& params) {
    return (QStringLiteral("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><") + op +
            QStringLiteral(" xmlns=\"http://tempuri.org/\">") + params + QStringLiteral("</") + op +
            QStringLiteral("></s:Body></s:Envelope>"))
        .toUtf8();
}

// The server, a receiver's session with a full inbox, and a client to post with.
class ServerSetting {
public:
    // Built on first use and never deleted, so both benchmarks share one server and the inbox is
    // filled once, outside the timed loops.
    static ServerSetting& get() {
        static auto* s = new ServerSetting;
        return *s;
    }
    // The ticket is the last thing the constructor sets, so it stays empty if the server, a send
    // or the final sign-in failed.
    bool ready() const { return !receiverTicket_.isEmpty(); }

    /// Posts and answers the reply's body; empty on a failure.
    QByteArray post(const QByteArray& body) {
        QByteArray out;
        bool done = false;
        QNetworkReply* reply = send(body);
        // The signal comes from the event loop, not from inside send(), so connecting after the
        // post misses nothing.
        QObject::connect(reply, &QNetworkReply::finished, [&] {
            out = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
            done = true;
            // The reply is still emitting its signal here, so its deletion waits for the event
            // loop.
            reply->deleteLater();
        });
        pumpUntil([&] { return done; });
        return out;
    }
    // The caller must release the reply with deleteLater() once it has finished.
    QNetworkReply* send(const QByteArray& body) {
        QNetworkRequest request{QUrl(endpoint_)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
        return net_.post(request, body);
    }
    QByteArray page(int index) const {
        return envelope(QStringLiteral("GetInboxByFolder"),
                        QStringLiteral("<ticket>%1</ticket><employeePositionId>%2</employeePositionId><folderId/>"
                                       "<pageIndex>%3</pageIndex><pageSize>%4</pageSize><fromDate/><toDate/>")
                            .arg(receiverTicket_, receiverPosition_)
                            .arg(index)
                            .arg(kPageSize));
    }

private:
    ServerSetting() {
        if (server_.address.isEmpty()) return;
        endpoint_ = QStringLiteral("http://") + server_.address + QStringLiteral("/services/MobileAppService.svc");
        static const QRegularExpression demo(QStringLiteral("password (\\S+)"));
        const QString password = demo.match(server_.printed).captured(1);

        // With no opening bracket in the pattern, a prefixed element matches too. At least one
        // character is required, so an empty ticket or a failed post yields an empty string.
        static const QRegularExpression ticket(QStringLiteral("Ticket>([^<]+)<"));
        auto signIn = [&](const char* user) {
            const QByteArray r = post(envelope(QStringLiteral("SignIn"),
                                               QStringLiteral("<applicationId>bench</applicationId><credentials><Password>%1</Password>"
                                                              "<Username>%2</Username></credentials>")
                                                   .arg(password, QString::fromLatin1(user))));
            return ticket.match(QString::fromUtf8(r)).captured(1);
        };
        // maryam's default position (4) writes to ali's (1) until ali's inbox holds the letters.
        const QString sender = signIn("maryam");
        for (int i = 0; i < kLetters; ++i) {
            const QByteArray r = post(envelope(
                QStringLiteral("SendLetter"),
                QStringLiteral("<ticket>%1</ticket><employeePositionId>4</employeePositionId><letter><Letter><Subject>نامه آزمایشی شماره %2"
                               "</Subject></Letter><FirstReceiver><LetterReceiverModel><Code>P-1</Code></LetterReceiverModel>"
                               "</FirstReceiver><SyncFirstReceiver>true</SyncFirstReceiver></letter><isAutoSave>false</isAutoSave>"
                               "<followUp>false</followUp>")
                    .arg(sender)
                    .arg(i)));
            if (r.isEmpty()) return;
        }
        receiverPosition_ = QStringLiteral("1");
        receiverTicket_ = signIn("ali");
    }

    // Members are built in this order, before the constructor's body, which already posts through
    // net_ to the address server_ holds.
    benchapp::OfficeServer server_;
    QNetworkAccessManager net_;
    QString endpoint_;
    QString receiverTicket_;
    QString receiverPosition_;
};

// Rounded up so a part-filled last page would count: (300 + 10 - 1) / 10 = 30, giving page indexes
// 0 to 29.
const int kPages = (kLetters + kPageSize - 1) / kPageSize;

void BM_InboxPagesOneAtATime(benchmark::State& state) {
    auto& s = ServerSetting::get();
    if (!s.ready()) {
        state.SkipWithError("officeserver did not start or fill the inbox");
        return;
    }
    for (auto _ : state) {
        // The 1,000 requests make 33 rounds of the 30 pages and then pages 0 to 9. A failed post
        // returns an empty body, which lacks the item count, so one test catches both kinds of
        // failure.
        for (int i = 0; i < kRequests; ++i)
            if (!s.post(s.page(i % kPages)).contains("<itemCount>")) {
                state.SkipWithError("a page failed");
                return;
            }
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_InboxPagesOneAtATime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_InboxPagesEightInFlight(benchmark::State& state) {
    auto& s = ServerSetting::get();
    if (!s.ready()) {
        state.SkipWithError("officeserver did not start or fill the inbox");
        return;
    }
    for (auto _ : state) {
        int sent = 0, answered = 0, failed = 0;
        // A std::function, because the handler inside has to call it again by name.
        std::function<void()> next = [&] {
            QNetworkReply* reply = s.send(s.page(sent++ % kPages));
            // The reply is captured by value since that local is gone when the signal fires; the
            // counters outlive the call and are shared by reference.
            QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
                if (reply->error() != QNetworkReply::NoError || !reply->readAll().contains("<itemCount>")) ++failed;
                ++answered;
                reply->deleteLater();
                // Each answer starts one more request, keeping eight open until the 1,000th is
                // sent, after 992 answers; the last eight start none.
                if (sent < kRequests) next();
            });
        };
        for (int i = 0; i < 8; ++i) next();
        pumpUntil([&] { return answered == kRequests; });
        // Comparing the count as well catches a wait that timed out with no reply marked as
        // failed.
        if (failed || answered != kRequests) {
            state.SkipWithError("a page failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}
// Wall-clock time is used because the waiting for replies is part of what is measured.
BENCHMARK(BM_InboxPagesEightInFlight)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
