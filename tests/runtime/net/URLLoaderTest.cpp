/*
 * Runs URLLoader and URLStream against a scripted HTTP server and checks which events they
 * dispatch, in what order, and what data they hold afterwards. A test registers replies by path,
 * attaches a Recorder before calling load(), and then pumps until a condition on the Recorder or
 * the server holds, because a transfer makes progress only while the test pumps. Silence is
 * checked the other way round: pumpFor() gives a late event time to arrive before the lists are
 * read. The last two tests shut the network manager down under running transfers, so they also
 * cover who owns a loader while it loads.
 */
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "runtime/net/HTTPStatusEvent.h"
#include "runtime/net/NetworkAccess.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/ProgressEvent.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLStream.h"
#include "runtime/net/URLVariables.h"
#include "runtime/net/ValueBridge.h"
#include "runtime/core/Error.h"

#include <QUrl>

using namespace nettest;

namespace {

// Everything a loader or stream said, in order.
struct Recorder {
    // Holds names in arrival order. A Recorder attached to several dispatchers mixes their events
    // here and cannot tell the senders apart.
    QStringList events;
    // Parallel lists: entry i of both comes from the same progress event.
    QList<double> loaded, totals;
    // Stays 0 until a status event arrives, and a later one overwrites it.
    int status = 0;
    QString errorText;

    // The lambdas capture this, so the Recorder has to stay at its address for as long as the
    // dispatcher can still deliver events. Attach before load() so that nothing is missed.
    void attach(rt::EventDispatcher& d) {
        d.addEventListener(rt::Event::COMPLETE, [this](rt::Event&) { events << QStringLiteral("complete"); });
        d.addEventListener(rt::IOErrorEvent::IO_ERROR, [this](rt::Event& e) {
            events << QStringLiteral("ioError");
            errorText = static_cast<rt::IOErrorEvent&>(e).text;
        });
        d.addEventListener(rt::HTTPStatusEvent::HTTP_STATUS, [this](rt::Event& e) {
            events << QStringLiteral("httpStatus");
            status = static_cast<rt::HTTPStatusEvent&>(e).status;
        });
        // Progress is kept out of events on purpose: how many progress events a transfer yields
        // depends on timing, and exact comparisons such as {"httpStatus", "complete"} would
        // otherwise be unstable.
        d.addEventListener(rt::ProgressEvent::PROGRESS, [this](rt::Event& e) {
            auto& p = static_cast<rt::ProgressEvent&>(e);
            loaded << p.bytesLoaded;
            totals << p.bytesTotal;
        });
    }
    // Once true this stays true, since nothing clears events. A test that reuses its loader after
    // a completion must count the "complete" entries instead.
    bool ended() const { return events.contains(QStringLiteral("complete")) || events.contains(QStringLiteral("ioError")); }
};

// Repeats a to z, so index 25 is 'z' and index 26 is 'a' again. A lost or misplaced piece shows up
// in a comparison unless it shifts the text by a multiple of 26. The content is ASCII, so bytes
// and characters count the same and a cut at any position leaves valid UTF-8.
QByteArray bigBody(int size) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = char('a' + i % 26);
    return b;
}

}  // namespace

TEST(URLLoader, DeliversTextAsStringAndBinaryAsBytes) {
    FakeHttpServer server;
    const QByteArray persian = QStringLiteral("سلام دنیا").toUtf8();
    server.on("/text", FakeReply{200, persian});
    // The explicit length of 4 is needed because the data starts with a zero byte, where the
    // constructor without a length would stop.
    server.on("/bin", FakeReply{200, QByteArray("\x00\x01\xff\x7f", 4)});

    auto text = rt::make<rt::URLLoader>();
    // The variable rt does not get in the way of rt::make below: a name in front of :: is looked
    // up among namespaces and types, not variables.
    Recorder rt;
    rt.attach(*text);
    text->load(rt::make<rt::URLRequest>(server.url("/text")));
    auto bin = rt::make<rt::URLLoader>();
    // Set before load(), so the format is in place whenever the reply arrives.
    bin->dataFormat = rt::URLLoaderDataFormat::BINARY;
    Recorder rb;
    rb.attach(*bin);
    bin->load(rt::make<rt::URLRequest>(server.url("/bin")));

    // Both transfers run at the same time and may end in either order, so the wait covers the two
    // together.
    ASSERT_TRUE(pumpUntil([&] { return rt.ended() && rb.ended(); }));
    EXPECT_EQ(rt.events, (QStringList{"httpStatus", "complete"}));
    EXPECT_EQ(rt.status, 200);
    ASSERT_TRUE(text->data.isString());
    EXPECT_EQ(text->data.toString(), QStringLiteral("سلام دنیا"));
    auto bytes = rt::net::bytesOf(bin->data);
    // bytesOf() yields an optional; asserting here stops the test before an empty one is
    // dereferenced.
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, QByteArray("\x00\x01\xff\x7f", 4));
}

TEST(URLLoader, ProgressRisesToTheAnnouncedTotalBeforeComplete) {
    FakeHttpServer server;
    FakeReply slow{200, bigBody(300000)};
    slow.pieces = 3;
    // Three pieces 150 ms apart leave more than the 100 ms signal interval between arrivals, so an
    // intermediate progress event has room to appear before the final one.
    slow.pieceDelayMs = 150;  // progress signals come at most every 100 ms
    server.on("/big", slow);
    auto loader = rt::make<rt::URLLoader>();
    Recorder r;
    r.attach(*loader);
    loader->load(rt::make<rt::URLRequest>(server.url("/big")));
    ASSERT_TRUE(pumpUntil([&] { return r.ended(); }));

    ASSERT_EQ(r.events.last(), QStringLiteral("complete"));
    // With a single report the sortedness check below would pass trivially; two are the least that
    // can show a rise. Equal neighbours are still accepted as sorted.
    ASSERT_GE(r.loaded.size(), 2);
    EXPECT_TRUE(std::is_sorted(r.loaded.begin(), r.loaded.end()));
    EXPECT_EQ(r.loaded.last(), 300000);
    for (double t : r.totals) EXPECT_EQ(t, 300000);
}

TEST(URLLoader, UnknownTotalIsReportedAsZero) {
    FakeHttpServer server;
    FakeReply open{200, bigBody(5000)};
    // Without an announced length the client cannot know the total while the body is still
    // arriving.
    open.mode = FakeReply::Mode::NoLength;
    open.pieces = 2;
    open.pieceDelayMs = 150;
    server.on("/open", open);
    auto loader = rt::make<rt::URLLoader>();
    Recorder r;
    r.attach(*loader);
    loader->load(rt::make<rt::URLRequest>(server.url("/open")));
    ASSERT_TRUE(pumpUntil([&] { return r.ended(); }));
    ASSERT_EQ(r.events.last(), QStringLiteral("complete"));
    ASSERT_FALSE(r.totals.isEmpty());
    // Just the first report is pinned to 0; what later ones say once the end is known is left
    // open. The assertion above keeps first() from being called on an empty list.
    EXPECT_EQ(r.totals.first(), 0);
    EXPECT_EQ(loader->data.toString().size(), 5000);
}

TEST(URLLoader, StatusOutsideTwoHundredsIsAnErrorNeverContent) {
    for (int status : {404, 500, 503, 403}) {
        // Server, loader and Recorder are new for each status, so events of an earlier round
        // cannot satisfy ended() in the next.
        FakeHttpServer server;
        server.on("/x", FakeReply{status, "<html>error page</html>"});
        auto loader = rt::make<rt::URLLoader>();
        Recorder r;
        r.attach(*loader);
        loader->load(rt::make<rt::URLRequest>(server.url("/x")));
        ASSERT_TRUE(pumpUntil([&] { return r.ended(); })) << status;
        // The full list is compared, so a "complete" before or after the error would fail the test
        // too.
        EXPECT_EQ(r.events, (QStringList{"httpStatus", "ioError"})) << status;
        EXPECT_EQ(r.status, status);
        EXPECT_TRUE(r.loaded.isEmpty()) << "an error page is no progress";
        EXPECT_TRUE(loader->data.isUndefined());
        EXPECT_TRUE(r.errorText.contains(QString::number(status))) << str(r.errorText);
    }
}

TEST(URLLoader, FailuresWithoutAReplyAreIOErrors) {
    FakeHttpServer server;
    server.on("/close", FakeReply{200, {}, {}, FakeReply::Mode::Close});
    server.on("/hang", FakeReply{200, {}, {}, FakeReply::Mode::Hang});
    struct Case {
        QString address;
        // Copied to the request. The hanging server needs a value other than 0 because nothing
        // else would end that transfer; the other three cases fail by themselves.
        double idleTimeout;
    };
    // A closed connection, a server that never answers (bounded by the idle timeout), nothing
    // listening, and an address that is no address.
    const Case cases[] = {{server.url("/close"), 0}, {server.url("/hang"), 300}, {QStringLiteral("http://127.0.0.1:1/x"), 0},
                          {QStringLiteral("no where"), 0}};
    for (const Case& c : cases) {
        auto loader = rt::make<rt::URLLoader>();
        Recorder r;
        r.attach(*loader);
        auto req = rt::make<rt::URLRequest>(c.address);
        req->idleTimeout = c.idleTimeout;
        loader->load(req);
        // This matters most for the malformed address, which could be rejected on the spot: the
        // failure must still wait until load() has returned, so that a caller is not re-entered
        // from its own call.
        EXPECT_TRUE(r.events.isEmpty()) << "nothing is dispatched from inside load()";
        ASSERT_TRUE(pumpUntil([&] { return r.ended(); }, 5000)) << str(c.address);
        // Compares the last event instead of the whole list, which leaves room for other events
        // before the failure. The count below then rules out a second error.
        EXPECT_EQ(r.events.last(), QStringLiteral("ioError")) << str(c.address);
        EXPECT_EQ(r.events.count(QStringLiteral("ioError")), 1);
    }
}

TEST(URLLoader, CloseSilencesTheTransferAndLoadAgainStartsAfresh) {
    FakeHttpServer server;
    FakeReply slow{200, "late"};
    slow.pieces = 2;
    slow.pieceDelayMs = 100;
    server.on("/slow", slow);
    server.on("/fast", FakeReply{200, "fast"});

    auto loader = rt::make<rt::URLLoader>();
    Recorder r;
    r.attach(*loader);
    loader->load(rt::make<rt::URLRequest>(server.url("/slow")));
    // Waits until the server has the request, so that close() hits a transfer under way and not
    // one that was still to be sent.
    ASSERT_TRUE(pumpUntil([&] { return server.count("/slow") == 1; }));
    loader->close();
    // The slow reply has two pieces 100 ms apart, so 300 ms is long enough for it to have
    // completed had close() not ended it.
    pumpFor(300);
    EXPECT_TRUE(r.events.isEmpty());

    // The same loader, again and again (a retrying download reuses its loader).
    for (int i = 0; i < 2; ++i) {
        loader->load(rt::make<rt::URLRequest>(server.url("/fast")));
        // ended() would already be true in the second round, so the completions are counted: 1
        // after the first load, 2 after the second.
        ASSERT_TRUE(pumpUntil([&] { return r.events.count(QStringLiteral("complete")) == i + 1; }));
    }
    EXPECT_EQ(server.count("/fast"), 2);
    EXPECT_EQ(loader->data.toString(), QStringLiteral("fast"));

    // load() while a transfer runs replaces it: only the second one completes.
    loader->load(rt::make<rt::URLRequest>(server.url("/slow")));
    // Nothing is pumped between the two calls, so the first transfer is replaced before any of its
    // events could be delivered.
    loader->load(rt::make<rt::URLRequest>(server.url("/fast")));
    ASSERT_TRUE(pumpUntil([&] { return r.events.count(QStringLiteral("complete")) == 3; }));
    // The replaced transfer gets time to report a fourth completion or to overwrite data with
    // "late"; the two checks below would notice either.
    pumpFor(300);
    EXPECT_EQ(r.events.count(QStringLiteral("complete")), 3);
    EXPECT_EQ(loader->data.toString(), QStringLiteral("fast"));
}

TEST(URLLoader, LoadersClosedWhileTheServerHoldsTheirRequestsFreeTheirConnections) {
    // As many held requests as the client opens connections to one server: if closing a loader
    // left its connection waiting for the reply, no later request to that server would go out.
    FakeHttpServer server;
    server.on("/hang", FakeReply{200, {}, {}, FakeReply::Mode::Hang});
    server.on("/fast", FakeReply{200, "fast"});
    std::vector<rt::Ref<rt::URLLoader>> held;
    for (int i = 0; i < 6; ++i) {
        held.push_back(rt::make<rt::URLLoader>());
        held.back()->load(rt::make<rt::URLRequest>(server.url(QStringLiteral("/hang"))));
    }
    // All six requests must have reached the server first. Closing earlier might drop some that
    // never occupied a connection, and the test would prove nothing.
    ASSERT_TRUE(pumpUntil([&] { return server.count("/hang") == 6; }));
    for (const auto& loader : held) loader->close();
    EXPECT_TRUE(pumpUntil([&] { return server.openConnections() == 0; })) << "the closed transfers' connections end";

    // This seventh request goes to the same server, so it depends on a connection that the closed
    // loaders gave back.
    auto next = rt::make<rt::URLLoader>();
    Recorder r;
    r.attach(*next);
    next->load(rt::make<rt::URLRequest>(server.url(QStringLiteral("/fast"))));
    ASSERT_TRUE(pumpUntil([&] { return r.ended(); }));
    EXPECT_EQ(r.events.last(), QStringLiteral("complete"));
    EXPECT_EQ(next->data.toString(), QStringLiteral("fast"));
}

TEST(URLLoader, TransfersOnTheirWayAreCountedUntilTheyEndOrAreClosed) {
    FakeHttpServer server;
    server.on("/hang", FakeReply{200, {}, {}, FakeReply::Mode::Hang});
    server.on("/x", FakeReply{200, "done"});
    // The counter covers more than this test's own loaders, so the checks are made relative to its
    // value at the start.
    const int before = rt::net::runningReplies();
    auto hanging = rt::make<rt::URLLoader>();
    hanging->load(rt::make<rt::URLRequest>(server.url(QStringLiteral("/hang"))));
    auto answered = rt::make<rt::URLLoader>();
    Recorder r;
    r.attach(*answered);
    answered->load(rt::make<rt::URLRequest>(server.url(QStringLiteral("/x"))));
    // Read without pumping: a transfer counts from within load(), before the server has seen
    // anything.
    EXPECT_EQ(rt::net::runningReplies(), before + 2);
    ASSERT_TRUE(pumpUntil([&] { return r.ended(); }));
    EXPECT_EQ(rt::net::runningReplies(), before + 1) << "the answered one ended";
    hanging->close();
    // Again nothing is pumped, so close() itself has to take the transfer off the count.
    EXPECT_EQ(rt::net::runningReplies(), before) << "a closed one is no longer on its way";
}

TEST(URLLoader, AnUnheldLoaderStillFinishesItsWork) {
    FakeHttpServer server;
    server.on("/x", FakeReply{200, "done"});
    bool completed = false;
    {
        // This reference is gone at the closing brace, while the transfer has not yet been pumped.
        // From then on the running transfer must keep the loader alive, or the listener would
        // never run.
        auto loader = rt::make<rt::URLLoader>();
        loader->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { completed = true; });
        loader->load(rt::make<rt::URLRequest>(server.url("/x")));
    }
    EXPECT_TRUE(pumpUntil([&] { return completed; }));
}

TEST(URLLoader, VariablesBecomeTheQueryOfAGetAndTheFormBodyOfAPost) {
    FakeHttpServer server;
    server.on("/lookup", FakeReply{200, "{}"});
    auto vars = rt::make<rt::URLVariables>();
    vars->set(QStringLiteral("bundleId"), rt::Value("ir.sample.app"));
    vars->set(QStringLiteral("q"), rt::Value(QStringLiteral("نامه & پاسخ")));

    auto get = rt::make<rt::URLRequest>(server.url("/lookup"));
    get->data = rt::Value(vars);
    auto post = rt::make<rt::URLRequest>(server.url("/lookup"));
    post->method = rt::URLRequestMethod::POST;
    post->data = rt::Value(vars);
    int done = 0;
    for (const auto& req : {get, post}) {
        auto loader = rt::make<rt::URLLoader>();
        loader->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { ++done; });
        loader->load(req);
    }
    ASSERT_TRUE(pumpUntil([&] { return done == 2; }));
    // Percent-encoding turns the '&' inside the value into %26, so it cannot be taken for the
    // separator between two variables. The expected text also fixes the order: bundleId, set
    // first, comes first.
    const QByteArray encoded = "bundleId=ir.sample.app&q=" + QUrl::toPercentEncoding(QStringLiteral("نامه & پاسخ"));
    QList<QByteArray> seen;
    for (const auto& r : server.requests()) seen << (r.method + " " + r.path + " " + r.body);
    // The trailing space is the separator before an empty body: a GET carries the variables in its
    // address alone. The POST below has them in the body and leaves its path bare.
    EXPECT_TRUE(seen.contains("GET /lookup?" + encoded + " ")) << seen.join('\n').toStdString();
    EXPECT_TRUE(seen.contains("POST /lookup " + encoded)) << seen.join('\n').toStdString();

    // Parsing the encoded text again shows that encoding and decoding are inverse to each other,
    // the escaped '&' included.
    rt::URLVariables back{QString::fromLatin1(encoded)};
    EXPECT_EQ(back.get(QStringLiteral("q")).toString(), QStringLiteral("نامه & پاسخ"));
}

TEST(URLStream, HandsOverBytesAsTheyArriveAndReadsThemOnce) {
    FakeHttpServer server;
    FakeReply pdf{200, bigBody(90000)};
    pdf.pieces = 3;
    pdf.pieceDelayMs = 60;
    server.on("/body.pdf", pdf);
    auto stream = rt::make<rt::URLStream>();
    Recorder r;
    r.attach(*stream);
    QByteArray collected;
    stream->addEventListener(rt::ProgressEvent::PROGRESS, [&](rt::Event&) {
        // Takes at most 10 bytes per progress event, so part of the body is read during the
        // transfer and the larger part stays buffered. The conversion back with toUtf8() is
        // lossless because the body is ASCII.
        if (stream->bytesAvailable() >= 10) collected += stream->readUTFBytes(10).toUtf8();
    });
    stream->load(rt::make<rt::URLRequest>(server.url("/body.pdf")));
    // The stream counts as connected directly after load(), before any reply; it is no longer so
    // once "complete" has been dispatched.
    EXPECT_TRUE(stream->connected());
    ASSERT_TRUE(pumpUntil([&] { return r.ended(); }));
    ASSERT_EQ(r.events.last(), QStringLiteral("complete"));
    EXPECT_FALSE(stream->connected());
    EXPECT_EQ(r.totals.last(), 90000);
    EXPECT_EQ(r.loaded.last(), 90000);

    rt::Value rest = rt::net::makeBytes({});
    const qsizetype remaining = stream->bytesAvailable();
    // A length of 0 asks for all that is left, as the check for zero remaining bytes confirms.
    stream->readBytes(rest, 0, 0);
    EXPECT_EQ(stream->bytesAvailable(), 0);
    // What the listener took plus the rest must be the body in order, with no byte twice. Three
    // progress events, for example, would collect 30 bytes and leave 89970, together 90000.
    EXPECT_EQ(collected + *rt::net::bytesOf(rest), bigBody(90000).left(collected.size() + remaining));
    EXPECT_EQ(collected.size() + remaining, 90000);
    // The buffer is empty by now, so asking for even one byte has to throw instead of returning a
    // short text.
    EXPECT_THROW(stream->readUTFBytes(1), rt::Error);
}

TEST(URLStream, AnErrorStatusDeliversNoBytes) {
    FakeHttpServer server;
    server.on("/missing.pdf", FakeReply{404, "not here"});
    auto stream = rt::make<rt::URLStream>();
    Recorder r;
    r.attach(*stream);
    stream->load(rt::make<rt::URLRequest>(server.url("/missing.pdf")));
    ASSERT_TRUE(pumpUntil([&] { return r.ended(); }));
    EXPECT_EQ(r.events, (QStringList{"httpStatus", "ioError"}));
    EXPECT_TRUE(r.loaded.isEmpty());
    // The 8 bytes of the error page must not be offered to a reader as if they were the document.
    EXPECT_EQ(stream->bytesAvailable(), 0);
}

TEST(URLStream, CloseDuringADownloadEndsItSilently) {
    FakeHttpServer server;
    FakeReply slow{200, bigBody(40000)};
    slow.pieces = 4;
    slow.pieceDelayMs = 80;
    server.on("/slow", slow);
    auto stream = rt::make<rt::URLStream>();
    Recorder r;
    r.attach(*stream);
    // Closes the stream from inside its own progress dispatch, so the stream has to tolerate
    // losing its transfer while it is still notifying listeners.
    stream->addEventListener(rt::ProgressEvent::PROGRESS, [&](rt::Event&) { stream->close(); });
    stream->load(rt::make<rt::URLRequest>(server.url("/slow")));
    ASSERT_TRUE(pumpUntil([&] { return !r.loaded.isEmpty(); }));
    // The remaining three pieces would take 3 x 80 = 240 ms, so within 400 ms any further progress
    // or completion would have been recorded.
    pumpFor(400);
    EXPECT_EQ(r.loaded.size(), 1);
    EXPECT_FALSE(r.ended());
    EXPECT_FALSE(stream->connected());
}

// The application quits with transfers in flight: the manager goes first, its replies with it.
// Nobody hears of them, the loader and stream let go of them afterwards without touching a freed
// reply, and the next transfer runs on a new manager.
TEST(URLLoader, TransfersInFlightWhenTheManagerShutsDownAreDroppedSafely) {
    FakeHttpServer server;
    server.on("/hang", FakeReply{200, {}, {}, FakeReply::Mode::Hang});
    server.on("/fast", FakeReply{200, "fast"});
    auto loader = rt::make<rt::URLLoader>();
    auto stream = rt::make<rt::URLStream>();
    // One Recorder serves both objects, so a single emptiness check after the shutdown covers the
    // loader and the stream.
    Recorder r;
    r.attach(*loader);
    r.attach(*stream);
    loader->load(rt::make<rt::URLRequest>(server.url("/hang")));
    stream->load(rt::make<rt::URLRequest>(server.url("/hang")));
    ASSERT_TRUE(pumpUntil([&] { return server.count("/hang") == 2; }));

    rt::net::shutDown();
    pumpFor(200);
    EXPECT_TRUE(r.events.isEmpty());
    stream->close();
    // The same loader is used again on purpose: its old transfer must be forgotten completely.
    // ended() works for the wait because nothing has been recorded so far.
    loader->load(rt::make<rt::URLRequest>(server.url("/fast")));
    ASSERT_TRUE(pumpUntil([&] { return r.ended(); }));
    EXPECT_EQ(r.events.last(), QStringLiteral("complete"));
    EXPECT_EQ(loader->data.toString(), QStringLiteral("fast"));
}

// A loader or stream that nobody holds lives while it loads; once the manager shuts down its
// transfer is over, so it is freed, and silently.
TEST(URLLoader, LoadersThatOnlyTheirTransferHeldAreFreedWhenTheManagerShutsDown) {
    FakeHttpServer server;
    server.on("/hang", FakeReply{200, {}, {}, FakeReply::Mode::Hang});
    // Declared outside the block because the listeners point at it and the loader and stream
    // outlive their local references.
    Recorder r;
    rt::WeakRef<rt::URLLoader> loader;
    rt::WeakRef<rt::URLStream> stream;
    {
        auto l = rt::make<rt::URLLoader>();
        auto s = rt::make<rt::URLStream>();
        r.attach(*l);
        r.attach(*s);
        l->load(rt::make<rt::URLRequest>(server.url("/hang")));
        s->load(rt::make<rt::URLRequest>(server.url("/hang")));
        loader = l;
        stream = s;
    }
    ASSERT_TRUE(pumpUntil([&] { return server.count("/hang") == 2; }));
    // The references returned by lock() are temporaries that die with this statement, so the check
    // itself does not prolong either life.
    ASSERT_TRUE(loader.lock() && stream.lock()) << "a transfer at work holds its owner";

    rt::net::shutDown();
    // Nothing is pumped in between, so shutDown() itself must release the owners, not some later
    // turn of the event loop.
    EXPECT_FALSE(loader.lock());
    EXPECT_FALSE(stream.lock());
    pumpFor(100);
    EXPECT_TRUE(r.events.isEmpty());
}
