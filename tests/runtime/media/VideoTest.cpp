/*
 * Plays a short generated clip through a network stream and checks the order of its messages, its
 * clock, its byte counts and the pixels a video draws. The fixture connects to null, builds the
 * stream on that connection and makes one recorder both its client and its listener. Most tests
 * start play, then pump the event loop until an entry turns up in the recorder's log. An old entry
 * also meets such a wait, so a test that expects a message twice clears the log in between.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "../net/NetTestSupport.h"
#include "support/MediaFixtures.h"
#include "runtime/core/Error.h"
#include "runtime/core/Function.h"
#include "runtime/display/BitmapData.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/media/AsyncErrorEvent.h"
#include "runtime/media/MediaBackend.h"
#include "runtime/media/NetConnection.h"
#include "runtime/media/NetStatusEvent.h"
#include "runtime/media/NetStream.h"
#include "runtime/media/NetStreamClient.h"
#include "runtime/media/StageVideoAvailabilityEvent.h"
#include "runtime/media/Video.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Clock.h"

namespace {

/// A second and a half at 10 frames a second: red, then green, then blue, half a second each.
QByteArray threeColours() {
    // Frames count from 0: 0 to 4 are red, 5 to 9 green and 10 to 14 blue, so a time in seconds
    // times 10 gives the frame and with it the colour to expect.
    return mediatest::mjpegAvi(160, 120, 10, 15, [](int f) {
        return f < 5 ? QColor(255, 0, 0) : f < 10 ? QColor(0, 255, 0) : QColor(0, 0, 255);
    });
}

QString videoFile() {
    static const QString path = mediatest::writeFile(QStringLiteral("colours.avi"), threeColours());
    return path;
}

/// Notes what the stream tells its client and its listeners, in order.
class Recorder : public rt::Object, public rt::NetStreamClient {
public:
    // Entries are matched whole, so their form matters: a status is its level, a space and its
    // code.
    QStringList log;
    rt::Ref<rt::Object> meta;
    void onMetaData(const rt::Value& info) override {
        log.append(QStringLiteral("onMetaData"));
        meta = info.ref<rt::Object>();
    }
    void onPlayStatus(const rt::Value& info) override {
        log.append(QStringLiteral("onPlayStatus ") + info.as<rt::Object>()->get(QStringLiteral("code")).toString());
    }
    // The handlers hold a plain pointer to this recorder, so it must outlive whatever the stream
    // still has to send.
    void listenTo(rt::NetStream& s) {
        s.addEventListener(rt::NetStatusEvent::NET_STATUS, [this](rt::Event& e) {
            auto& n = static_cast<rt::NetStatusEvent&>(e);
            log.append(n.level() + QLatin1Char(' ') + n.code());
        });
        s.addEventListener(rt::IOErrorEvent::IO_ERROR, [this](rt::Event&) { log.append(QStringLiteral("ioError")); });
        s.addEventListener(rt::AsyncErrorEvent::ASYNC_ERROR, [this](rt::Event& e) {
            log.append(QStringLiteral("asyncError ") + static_cast<rt::AsyncErrorEvent&>(e).text);
        });
    }
    bool saw(const QString& entry) const { return log.contains(entry); }
};

struct VideoTest : ::testing::Test {
    rt::Ref<rt::NetConnection> connection = rt::make<rt::NetConnection>();
    rt::Ref<rt::NetStream> stream;
    rt::Ref<Recorder> client = rt::make<Recorder>();

    // The stream is built on the connection, so connecting comes first; the listeners are in place
    // before a test can call play, so no early message is missed.
    void SetUp() override {
        rt::MediaBackend::setAudioOutputAllowed(false);
        connection->connect(rt::Value(nullptr));
        stream = rt::make<rt::NetStream>(connection.get());
        stream->setClient(client.get());
        client->listenTo(*stream);
    }
    void TearDown() override {
        // Members are destroyed in reverse order, the recorder before the stream, so the stream is
        // closed here while its listener still exists.
        stream->close();
        rt::MediaBackend::setAudioOutputAllowed(true);
    }
    bool waitFor(const QString& entry, int ms = 8000) {
        return nettest::pumpUntil([&] { return client->saw(entry); }, ms);
    }
};

// Draws on a white 320 by 240 bitmap and reads its middle, so white means the video painted
// nothing there.
uint32_t centre(rt::Video& video) {
    rt::BitmapData shot(320, 240, false, 0xFFFFFF);
    shot.draw(&video);
    return shot.getPixel(160, 120);
}

/// Whether two colours differ by at most 40 in every channel (the pictures went through JPEG).
bool near(uint32_t rgb, uint32_t expected) {
    // Shifts 0, 8 and 16 pick out blue, green and red. Each is cast to int before subtracting, as
    // an unsigned difference below zero would wrap: 0xFE against 0xFF gives -1, so 1, and passes.
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((rgb >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 40) return false;
    return true;
}

}  // namespace

TEST_F(VideoTest, AConnectionToNothingSucceedsAndOneToAServerFails) {
    QStringList codes;
    auto other = rt::make<rt::NetConnection>();
    for (auto* c : {connection.get(), other.get()})
        c->addEventListener(rt::NetStatusEvent::NET_STATUS, [&codes](rt::Event& e) {
            codes.append(static_cast<rt::NetStatusEvent&>(e).code());
        });
    other->connect(rt::Value(QStringLiteral("rtmp://example.invalid/live")));
    EXPECT_TRUE(codes.isEmpty());  // never from inside connect
    nettest::pumpFor(50);
    EXPECT_TRUE(connection->connected());
    EXPECT_FALSE(other->connected());
    EXPECT_TRUE(codes.contains(QStringLiteral("NetConnection.Connect.Failed")));
}

TEST_F(VideoTest, AFilePlaysToItsEndWithStatusMetaDataAndPlayStatusInOrder) {
    stream->play(videoFile());
    EXPECT_TRUE(client->log.isEmpty());
    ASSERT_TRUE(waitFor(QStringLiteral("onPlayStatus NetStream.Play.Complete"))) << client->log.join(u',').toStdString();

    const QStringList expected = {QStringLiteral("status NetStream.Play.Start"), QStringLiteral("onMetaData"),
                                  QStringLiteral("status NetStream.Buffer.Full"), QStringLiteral("status NetStream.Play.Stop"),
                                  QStringLiteral("onPlayStatus NetStream.Play.Complete")};
    EXPECT_EQ(client->log, expected) << client->log.join(u',').toStdString();
    ASSERT_TRUE(client->meta);
    EXPECT_NEAR(client->meta->get(QStringLiteral("duration")).toNumber(), 1.5, 0.05);
    EXPECT_EQ(client->meta->get(QStringLiteral("width")).toNumber(), 160);
    EXPECT_EQ(client->meta->get(QStringLiteral("height")).toNumber(), 120);
    // The clock stays at the end after completion and does not go back to 0.
    EXPECT_NEAR(stream->time(), 1.5, 0.05);
    EXPECT_EQ(stream->bytesLoaded(), QFile(videoFile()).size());
    EXPECT_EQ(stream->bytesTotal(), stream->bytesLoaded());
}

TEST_F(VideoTest, AVideoShowsTheCurrentPictureStretchedToItsBox) {
    auto video = rt::make<rt::Video>();
    video->attachNetStream(stream.get());
    stream->play(videoFile());
    ASSERT_TRUE(waitFor(QStringLiteral("onMetaData")));
    // Pausing right after the metadata keeps the clip in its red first half second, however long
    // the waits below take.
    stream->pause();
    ASSERT_TRUE(nettest::pumpUntil([&] { return video->videoWidth() > 0; }));
    EXPECT_EQ(video->videoWidth(), 160);
    EXPECT_EQ(video->videoHeight(), 120);
    EXPECT_EQ(video->width(), 320);  // the box, not the video
    EXPECT_EQ(video->height(), 240);
    EXPECT_TRUE(near(centre(*video), 0xFF0000)) << std::hex << centre(*video);

    // The point read below is 5 pixels in from the far corner; a picture left at 160 by 120 would
    // leave it white.
    rt::BitmapData corner(320, 240, false, 0xFFFFFF);
    corner.draw(video.get());
    EXPECT_TRUE(near(corner.getPixel(315, 235), 0xFF0000)) << "the picture fills the box";

    // 1.2 seconds is frame 12, which is blue. The stream is still paused, so the seek alone has to
    // bring the new picture.
    stream->seek(1.2);
    ASSERT_TRUE(nettest::pumpUntil([&] { return near(centre(*video), 0x0000FF); }, 3000));

    video->clear();
    EXPECT_EQ(centre(*video), 0xFFFFFFu);
    // Width changes only the horizontal scale: 300 / 320 = 0.9375, with the height left at 240.
    video->setWidth(300);
    EXPECT_DOUBLE_EQ(video->height(), 240);
    EXPECT_DOUBLE_EQ(video->scaleX(), 300.0 / 320.0);
}

TEST_F(VideoTest, PauseHoldsTheTimeSeekMovesItAndResumeGoesOn) {
    stream->play(videoFile());
    ASSERT_TRUE(waitFor(QStringLiteral("onMetaData")));
    stream->pause();
    ASSERT_TRUE(waitFor(QStringLiteral("status NetStream.Pause.Notify")));
    const double held = stream->time();
    nettest::pumpFor(300);
    EXPECT_DOUBLE_EQ(stream->time(), held);

    stream->seek(1.0);
    ASSERT_TRUE(waitFor(QStringLiteral("status NetStream.Seek.Notify")));
    // The margin is one frame, 0.1 seconds, and a little over.
    EXPECT_NEAR(stream->time(), 1.0, 0.11);
    stream->seek(40);  // kept within the stream
    EXPECT_LE(stream->time(), 1.5);
    // Back from the end, so that resuming has half a second left to play.
    stream->seek(1.0);

    stream->resume();
    ASSERT_TRUE(waitFor(QStringLiteral("status NetStream.Unpause.Notify")));
    ASSERT_TRUE(waitFor(QStringLiteral("onPlayStatus NetStream.Play.Complete")));
    EXPECT_FALSE(client->log.contains(QStringLiteral("ioError")));
}

TEST_F(VideoTest, AStreamThatEndedCanBeSentBackAndPlayedAgain) {
    stream->play(videoFile());
    ASSERT_TRUE(waitFor(QStringLiteral("onPlayStatus NetStream.Play.Complete")));
    // Without this the next wait would be met by the first completion.
    client->log.clear();
    stream->seek(0);
    EXPECT_NEAR(stream->time(), 0, 0.11);
    stream->resume();
    ASSERT_TRUE(waitFor(QStringLiteral("onPlayStatus NetStream.Play.Complete")));
    EXPECT_TRUE(client->saw(QStringLiteral("status NetStream.Play.Stop")));
}

TEST_F(VideoTest, WhatCannotBePlayedIsStreamNotFoundThenIOError) {
    nettest::FakeHttpServer server;
    server.on("/gone.avi", nettest::FakeReply{404, "not here"});
    struct Case {
        const char* what;
        QString url;
    } cases[] = {
        {"a missing file", mediatest::folder() + QStringLiteral("/none.avi")},
        {"bytes that are no video", mediatest::writeFile(QStringLiteral("noise.avi"), QByteArray(4000, 'x'))},
        {"a page that is not there", server.url(QStringLiteral("/gone.avi"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        client->log.clear();
        stream->play(c.url);
        ASSERT_TRUE(waitFor(QStringLiteral("ioError")));
        // indexOf gives -1 for a missing entry, which could pass the order check on its own, so
        // the check for 0 or more is needed as well.
        const int notFound = client->log.indexOf(QStringLiteral("error NetStream.Play.StreamNotFound"));
        EXPECT_GE(notFound, 0);
        EXPECT_LT(notFound, client->log.indexOf(QStringLiteral("ioError")));
        EXPECT_FALSE(client->saw(QStringLiteral("onMetaData")));
        nettest::pumpFor(100);
        EXPECT_EQ(client->log.count(QStringLiteral("ioError")), 1) << client->log.join(u',').toStdString();
    }
}

TEST_F(VideoTest, AWebAddressIsFetchedThenPlayed) {
    nettest::FakeHttpServer server;
    nettest::FakeReply reply{200, threeColours(), "video/x-msvideo"};
    // The pieces go out at about 0, 50 and 100 ms, so the body does not arrive in one go.
    reply.pieces = 3;
    reply.pieceDelayMs = 50;
    server.on("/clip.avi", reply);
    stream->play(server.url(QStringLiteral("/clip.avi")));
    ASSERT_TRUE(waitFor(QStringLiteral("onMetaData")));
    EXPECT_EQ(stream->bytesLoaded(), threeColours().size());
    EXPECT_EQ(stream->bytesTotal(), stream->bytesLoaded());
    ASSERT_TRUE(waitFor(QStringLiteral("onPlayStatus NetStream.Play.Complete")));
}

TEST_F(VideoTest, APlainObjectCanBeTheClientAndItsErrorsArriveAsAsyncError) {
    auto plain = rt::Object::create();
    plain->set(QStringLiteral("onMetaData"), rt::Value(rt::Function::of([](const rt::Args&) -> rt::Value {
                   throw rt::TypeError(QStringLiteral("the handler broke"));
               })));
    // The recorder is no longer the client but still listens, so errors and status go on reaching
    // its log.
    stream->setClient(plain.get());  // it has no onPlayStatus: that call is skipped
    stream->play(videoFile());
    ASSERT_TRUE(waitFor(QStringLiteral("asyncError TypeError: the handler broke")));
    ASSERT_TRUE(waitFor(QStringLiteral("status NetStream.Play.Stop")));
    EXPECT_TRUE(client->saw(QStringLiteral("status NetStream.Buffer.Full")));
}

TEST_F(VideoTest, AClosedStreamSaysNothingMore) {
    stream->play(videoFile());
    ASSERT_TRUE(waitFor(QStringLiteral("onMetaData")));
    stream->close();
    // Cleared after closing, so only what comes later counts. The 1800 ms outlast the whole 1.5
    // second clip, so a stream still running would have reported its end.
    client->log.clear();
    nettest::pumpFor(1800);
    EXPECT_TRUE(client->log.isEmpty()) << client->log.join(u',').toStdString();
    EXPECT_EQ(stream->time(), 0);
}

TEST(StageVideoTest, AListenerHearsOnceAfterRegisteringThatTheScreenHasNoVideoPlane) {
    auto stage = rt::make<rt::Stage>();
    QStringList heard;
    auto note = [&heard](rt::Event& e) { heard.append(static_cast<rt::StageVideoAvailabilityEvent&>(e).availability); };
    stage->addEventListener(rt::StageVideoAvailabilityEvent::STAGE_VIDEO_AVAILABILITY, note);
    // Registering does not call the listener; the news comes with the next clock step, even one of
    // 0 ms.
    EXPECT_TRUE(heard.isEmpty());
    rt::Clock::advance(0);
    EXPECT_EQ(heard, QStringList{rt::StageVideoAvailability::UNAVAILABLE});
    rt::Clock::advance(1000);
    EXPECT_EQ(heard.size(), 1);
    stage->addEventListener(rt::StageVideoAvailabilityEvent::STAGE_VIDEO_AVAILABILITY, note);
    rt::Clock::advance(0);
    // One from before plus one for each of the two registrations makes 3; adding the same function
    // object again counts as a second listener.
    EXPECT_EQ(heard.size(), 3) << "each new listener is told, and every listener hears it";
}
