/*
 * Checks that WAVE bytes become 16-bit stereo frames at 44,100 Hz, that sounds load from disk and
 * from a local fake server, and that playing channels keep time, loop, stop and complete. Loading
 * is driven by pumping the event loop, while playback is moved on by advancing the clock by hand,
 * so positions and end times can be compared exactly. Listeners write what they hear into small
 * records that the assertions read afterwards. The mixer and the audio output switch are shared by
 * the whole process, so tests that mute the mixer raise it again and the fixture stops what still
 * plays.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

#include "../net/NetTestSupport.h"
#include "support/MediaFixtures.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/ProgressEvent.h"
#include "runtime/media/AudioOutput.h"
#include "runtime/media/MediaBackend.h"
#include "runtime/media/Sound.h"
#include "runtime/media/SoundData.h"
#include "runtime/media/SoundMixer.h"
#include "runtime/media/WaveReader.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/Endian.h"
#include "runtime/system/Log.h"
#include "runtime/time/Clock.h"

using mediatest::WaveShape;

namespace {

/// Frames of a SoundData as (left, right) pairs.
std::vector<qint16> samplesOf(const rt::SoundData& d) {
    // Two values a frame, left then right: frame n sits at 2n and 2n + 1, and the tests index the
    // result by that rule.
    std::vector<qint16> out(size_t(d.frames()) * 2);
    d.read(0, d.frames(), out.data());
    return out;
}

/// A second of a constant level on each side.
WaveShape level(double left, double right) {
    WaveShape s;
    // The second argument is the channel, 0 for the left. A mono shape therefore carries the left
    // level alone, which the reader tests below rely on.
    s.sample = [left, right](qint64, int c) { return c == 0 ? left : right; };
    return s;
}

struct Loaded {
    rt::Ref<rt::Sound> sound;
    QStringList events;
    QString errorText;
    // Stays -1 until an error is heard. Zero could not stand for "none", because content that
    // cannot be decoded is reported with error 0.
    int errorID = -1;
};

/// Loads the address and pumps until the sound completes or fails.
std::shared_ptr<Loaded> load(const QString& url, bool wait = true) {
    auto l = std::make_shared<Loaded>();
    l->sound = rt::make<rt::Sound>();
    // Capturing the shared pointer instead would close a ring of record, sound and listener, and
    // none of the three would be freed. The bare pointer is valid only while the returned record
    // is alive, so a caller must keep the record as long as events can still arrive.
    Loaded* heard = l.get();  // lives as long as the sound it listens to
    for (const QString& type : {rt::Event::OPEN, rt::Event::COMPLETE, rt::ProgressEvent::PROGRESS})
        l->sound->addEventListener(type, [heard](rt::Event& e) { heard->events.append(e.type()); });
    l->sound->addEventListener(rt::IOErrorEvent::IO_ERROR, [heard](rt::Event& e) {
        heard->events.append(e.type());
        heard->errorText = static_cast<rt::IOErrorEvent&>(e).text;
        heard->errorID = static_cast<rt::IOErrorEvent&>(e).errorID;
    });
    // Started only after the listeners are in place, so an event sent early in the load is
    // recorded too.
    l->sound->load(rt::make<rt::URLRequest>(url));
    // Without the wait the sound comes back in mid-load, and the caller has to pump the event loop
    // before more of it can arrive.
    if (wait) {
        EXPECT_TRUE(nettest::pumpUntil([&] {
            return l->events.contains(rt::Event::COMPLETE) || l->events.contains(rt::IOErrorEvent::IO_ERROR);
        }));
    }
    return l;
}

struct SoundTest : ::testing::Test {
    // Nothing is heard from the tests, even on a machine with a loudspeaker.
    void SetUp() override { rt::MediaBackend::setAudioOutputAllowed(false); }
    // Channels left playing by a test belong to the shared mixer, so they are stopped here rather
    // than left to run into the next test. The output switch is put back for tests outside this
    // fixture.
    void TearDown() override {
        rt::SoundMixer::stopAll();
        rt::MediaBackend::setAudioOutputAllowed(true);
    }

    // One second long, so positions on it run from 0 to 1000 ms. The unequal levels, 0.5 and
    // -0.25, would show up sides that were swapped.
    QString secondFile(const QString& name = QStringLiteral("second.wav")) {
        return mediatest::writeFile(name, mediatest::wave(level(0.5, -0.25)));
    }
};

/// Notes the clock's time of each SOUND_COMPLETE of the channel.
void completions(const rt::Ref<rt::SoundChannel>& ch, QList<int>* into) {
    // The list is held by its address and must outlive the last moment at which the channel could
    // complete. Storing times instead of a count lets a test check when the end came, as well as
    // how often.
    ch->addEventListener(rt::Event::SOUND_COMPLETE, [into](rt::Event&) { into->append(rt::getTimer()); });
}

/// Loads two seconds of sound that the server sends in four pieces a fifth of a second apart,
/// and waits for the first of them.
std::shared_ptr<Loaded> startSlowSound(nettest::FakeHttpServer& server) {
    WaveShape shape = level(0.2, 0.2);
    // 88,200 frames at 44,100 a second make 2000 ms, of which a quarter of the file's bytes is
    // about 500 ms.
    shape.frames = 88200;
    nettest::FakeReply reply{200, mediatest::wave(shape), "audio/wav"};
    reply.pieces = 4;
    reply.pieceDelayMs = 200;
    server.on("/slow.wav", reply);
    auto l = load(server.url(QStringLiteral("/slow.wav")), false);
    // A length above zero means the header has been read and some frames are in, while later
    // pieces are normally still on their way. Tests that need an unfinished sound assert that
    // themselves.
    EXPECT_TRUE(nettest::pumpUntil([&] { return l->sound->length() > 0; }));
    return l;
}

}  // namespace

// ---- reading WAVE files ------------------------------------------------------------------------

TEST(WaveReaderTest, ReadsEveryUncompressedLayoutAsStereoAt44k) {
    // The same half second is written in different sample formats, widths, channel counts and
    // rates, and has to come out alike. An 8-bit step spans 256 of the 16-bit ones, hence the
    // tolerance of 300 there; the finer formats may be off by one rounding step.
    struct Case {
        int format, bits, channels, rate;
        int tolerance;  // in 16-bit steps: what the source's resolution allows
    } cases[] = {
        {1, 8, 2, 44100, 300}, {1, 16, 2, 44100, 1}, {1, 24, 2, 44100, 1}, {1, 32, 2, 44100, 1},
        {3, 32, 2, 44100, 1},  {3, 64, 2, 44100, 1}, {1, 16, 1, 44100, 1}, {1, 16, 2, 22050, 1},
        {1, 16, 2, 48000, 1},  {1, 16, 2, 8000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << ", " << c.bits << " bits, " << c.channels
                                        << " channels, " << c.rate << " Hz");
        WaveShape shape = level(0.5, -0.25);
        shape.format = c.format;
        shape.bits = c.bits;
        shape.channels = c.channels;
        shape.rate = c.rate;
        // Half the rate is half a second of source: 4000 frames at 8000 Hz have to become 4000 ×
        // 44100 / 8000 = 22,050 output frames.
        shape.frames = c.rate / 2;  // half a second
        rt::WaveReader reader;
        rt::SoundData out;
        EXPECT_EQ(reader.feed(mediatest::wave(shape), true, out), rt::WaveReader::Status::Done);
        EXPECT_NEAR(double(out.frames()), 22050.0, 1.0);
        const auto s = samplesOf(out);
        // Full scale is 32768, so 0.5 gives 16384 and -0.25 gives -8192. A mono source is heard on
        // both sides, so its right side repeats the left level.
        const int right = c.channels == 1 ? 16384 : -8192;
        // The first and last frames are where a resampler would run out of neighbours, so a level
        // that fades or jumps at the edges would show here.
        for (size_t frame : {size_t(0), size_t(out.frames() / 2), size_t(out.frames() - 1)}) {
            EXPECT_NEAR(s[frame * 2], 16384, c.tolerance) << "left of frame " << frame;
            EXPECT_NEAR(s[frame * 2 + 1], right, c.tolerance) << "right of frame " << frame;
        }
    }
}

TEST(WaveReaderTest, ResamplingIsTheSameWhetherTheFileArrivesWholeOrInPieces) {
    // A ramp at 22,050 Hz: every second output frame is a source frame, the ones between lie
    // halfway, wherever the pieces of the file happen to end.
    WaveShape shape;
    // Exactly half the output rate, so 2000 source frames must become 4000.
    shape.rate = 22050;
    shape.channels = 1;
    shape.frames = 2000;
    shape.sample = [](qint64 f, int) { return double(f) / 4000.0; };
    const QByteArray file = mediatest::wave(shape);

    rt::WaveReader whole;
    rt::SoundData all;
    whole.feed(file, true, all);

    rt::WaveReader pieces;
    rt::SoundData some;
    // The reader is handed the file from its start each time, seven bytes longer than before, and
    // has to remember how far it got. Seven is odd, so the cuts also fall inside header fields and
    // in the middle of 16-bit samples.
    for (qsizetype n = 7; n < file.size(); n += 7) pieces.feed(file.left(n), false, some);
    EXPECT_EQ(pieces.feed(file, true, some), rt::WaveReader::Status::Done);

    EXPECT_EQ(samplesOf(all), samplesOf(some));
    const auto s = samplesOf(all);
    ASSERT_EQ(all.frames(), 4000);
    // Output frame 2k begins at index 4k, because a frame takes two values. For k = 500 it holds
    // 32767 × 500 / 4000, about 4096, and the frame after it lies half a source step higher. 1998
    // is the last k with a source frame after it to interpolate towards.
    for (int k : {0, 1, 500, 1998}) {
        EXPECT_NEAR(s[size_t(4 * k)], 32767.0 * k / 4000.0, 1) << "frame " << 2 * k;
        EXPECT_NEAR(s[size_t(4 * k + 2)], 32767.0 * (k + 0.5) / 4000.0, 1) << "frame " << 2 * k + 1;
    }
}

TEST(WaveReaderTest, SaysWhatItCannotReadAndWhenItNeedsMore) {
    using Status = rt::WaveReader::Status;
    WaveShape muLaw = level(0.5, 0.5);
    muLaw.format = 7;
    muLaw.bits = 8;
    WaveShape noChannels = level(0.1, 0.1);
    QByteArray broken = mediatest::wave(noChannels);
    // The rest of the header stays as it was, so the missing channels are the one thing wrong with
    // this file.
    broken[22] = 0;  // the channel count
    const QByteArray good = mediatest::wave(level(0.1, 0.1));
    // The length of 24 is passed because the text contains zero bytes, at which a plain C string
    // would end. The data chunk follows straight after the file header, so its four bytes arrive
    // before anything has said how to read them.
    QByteArray dataFirst = QByteArray("RIFF\x10\0\0\0WAVEdata\x04\0\0\0abcd", 24);

    // The end flag decides what a short file means: the same 30 bytes are a file still arriving
    // when it is false, and a broken one when it is true. A foreign file and an unreadable
    // encoding have statuses of their own, apart from damage.
    struct Case {
        const char* what;
        QByteArray file;
        bool atEnd;
        Status expected;
    } cases[] = {
        {"an MP3 file", QByteArray("ID3\x03\0\0\0\0\0\0more", 14), true, Status::NotWave},
        {"mu-law samples", mediatest::wave(muLaw), true, Status::Unsupported},
        {"no channels", broken, true, Status::Broken},
        {"samples before the format", dataFirst, true, Status::Broken},
        {"the first 30 bytes of a good file", good.left(30), false, Status::NeedMore},
        {"the first 30 bytes and no more", good.left(30), true, Status::Broken},
        {"eight bytes", QByteArray("RIFF\0\0\0\0", 8), false, Status::NeedMore},
    };
    for (const Case& c : cases) {
        rt::WaveReader reader;
        rt::SoundData out;
        EXPECT_EQ(reader.feed(c.file, c.atEnd, out), c.expected) << c.what;
        // Whatever the status, no half-read frames may be left in the output.
        EXPECT_EQ(out.frames(), 0) << c.what;
    }
}

TEST(WaveReaderTest, OpenEndedDataIsReadToTheEndOfTheFile) {
    WaveShape shape = level(0.25, 0.25);
    shape.openEnded = true;
    shape.frames = 1000;
    const QByteArray file = mediatest::wave(shape);
    rt::WaveReader reader;
    rt::SoundData out;
    // All the samples are already here, yet the reader answers Reading: with open-ended data only
    // the end flag can say that nothing more follows.
    EXPECT_EQ(reader.feed(file, false, out), rt::WaveReader::Status::Reading);
    EXPECT_EQ(out.frames(), 1000);
    // The same bytes are passed again with the flag set. The count must stay at 1000, or frames
    // already taken would have been added a second time.
    EXPECT_EQ(reader.feed(file, true, out), rt::WaveReader::Status::Done);
    EXPECT_EQ(out.frames(), 1000);
}

// ---- loading -------------------------------------------------------------------------------------

TEST_F(SoundTest, LoadsAFileWithOpenProgressThenComplete) {
    const QString path = secondFile();
    auto l = load(path);
    // Asserted rather than expected, since first() and last() may not be called on an empty list.
    ASSERT_FALSE(l->events.isEmpty());
    EXPECT_EQ(l->events.first(), rt::Event::OPEN);
    EXPECT_TRUE(l->events.contains(rt::ProgressEvent::PROGRESS));
    EXPECT_EQ(l->events.last(), rt::Event::COMPLETE);
    EXPECT_EQ(l->events.count(rt::Event::COMPLETE), 1);
    EXPECT_DOUBLE_EQ(l->sound->length(), 1000);
    EXPECT_EQ(l->sound->bytesLoaded(), QFile(path).size());
    EXPECT_EQ(l->sound->bytesTotal(), QFile(path).size());
    EXPECT_EQ(l->sound->url(), path);
}

// A second load on the same object is ignored. The other file lasts 4410 / 44100 s = 100 ms, so a
// length still at 1000 and a single COMPLETE show that it never took over; the pumping gives it
// the chance to do so.
TEST_F(SoundTest, ASoundLoadsOnce) {
    auto l = load(secondFile());
    WaveShape shortOne = level(0.1, 0.1);
    shortOne.frames = 4410;
    l->sound->load(rt::make<rt::URLRequest>(mediatest::writeFile(QStringLiteral("tenth.wav"), mediatest::wave(shortOne))));
    nettest::pumpFor(100);
    EXPECT_DOUBLE_EQ(l->sound->length(), 1000);
    EXPECT_EQ(l->events.count(rt::Event::COMPLETE), 1);
}

TEST_F(SoundTest, CompressedSoundsAreDecodedByThePlatform) {
    WaveShape shape;
    shape.format = 7;  // mu-law: a WAVE file the reader leaves to the platform's decoder
    shape.bits = 8;
    shape.channels = 1;
    shape.rate = 8000;
    shape.frames = 8000;
    shape.sample = [](qint64, int) { return 0.5; };
    auto l = load(mediatest::writeFile(QStringLiteral("mulaw.wav"), mediatest::wave(shape)));
    ASSERT_EQ(l->events.last(), rt::Event::COMPLETE) << l->errorText.toStdString();
    // The platform's decoder may hand over a few frames more or less than the 8000 encoded ones,
    // so the length has 2 ms of play.
    EXPECT_NEAR(l->sound->length(), 1000, 2);

    auto bytes = rt::make<rt::ByteArray>();
    EXPECT_EQ(l->sound->extract(*bytes, 10, 4410), 10);
    // The write left the position behind the samples, so it is set back before they are read. The
    // two values are the left and right of the first frame taken, alike because the source is
    // mono.
    bytes->setPosition(0);
    EXPECT_NEAR(bytes->readFloat(), 0.5, 0.02);  // mu-law keeps about 1 % at this level
    EXPECT_NEAR(bytes->readFloat(), 0.5, 0.02);
}

TEST_F(SoundTest, FailuresArriveAsIOErrorAndLeaveASilentSoundOfNoLength) {
    nettest::FakeHttpServer server;
    server.on("/missing.mp3", nettest::FakeReply{404, "not here"});
    WaveShape badHeader = level(0.1, 0.1);
    QByteArray damaged = mediatest::wave(badHeader);
    damaged[22] = 0;

    // Two kinds of failure are told apart by number: a source that cannot be fetched gives
    // STREAM_ERROR, while one that arrived but holds no usable sound gives 0. An empty file counts
    // as fetched.
    struct Case {
        const char* what;
        QString url;
        int errorID;
    } cases[] = {
        {"a missing file", mediatest::folder() + QStringLiteral("/none.wav"), rt::IOErrorEvent::STREAM_ERROR},
        {"a page that is not there", server.url(QStringLiteral("/missing.mp3")), rt::IOErrorEvent::STREAM_ERROR},
        {"bytes that are no sound", mediatest::writeFile(QStringLiteral("noise.mp3"), QByteArray(5000, 'x')), 0},
        {"a damaged WAVE header", mediatest::writeFile(QStringLiteral("damaged.wav"), damaged), 0},
        {"an empty file", mediatest::writeFile(QStringLiteral("empty.wav"), QByteArray()), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto l = load(c.url);
        ASSERT_FALSE(l->events.isEmpty());
        EXPECT_EQ(l->events.last(), rt::IOErrorEvent::IO_ERROR);
        EXPECT_FALSE(l->events.contains(rt::Event::COMPLETE));
        EXPECT_EQ(l->errorID, c.errorID);
        EXPECT_FALSE(l->errorText.isEmpty());
        EXPECT_EQ(l->sound->length(), 0);

        // Playing it is allowed and stays silent at 0 for good.
        auto ch = l->sound->play();
        QList<int> done;
        completions(ch, &done);
        // Five seconds would carry a real channel past its end. One without sound stays at 0 and
        // never reports completion, so code that waits for SOUND_COMPLETE gets no answer after a
        // failed load.
        rt::Clock::advance(5000);
        EXPECT_EQ(ch->position(), 0);
        EXPECT_TRUE(done.isEmpty());
    }
}

// ---- channels on the clock -----------------------------------------------------------------------

TEST_F(SoundTest, AChannelKeepsTimeOnTheClockAndCompletesOnce) {
    auto l = load(secondFile());
    // Taken before play(), so the differences below are clock time since the start, whatever
    // earlier tests added to the clock.
    const int started = rt::getTimer();
    auto ch = l->sound->play();
    QList<int> done;
    completions(ch, &done);

    rt::Clock::advance(400);
    EXPECT_DOUBLE_EQ(ch->position(), 400);
    EXPECT_TRUE(ch->isPlaying());
    // The clock now stands 1100 ms after the start, but the listener notes 1000: inside one long
    // advance the completion is sent at the moment the sound ends, not when the advance is over.
    rt::Clock::advance(700);
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done.first() - started, 1000);
    EXPECT_DOUBLE_EQ(ch->position(), 1000);
    EXPECT_FALSE(ch->isPlaying());
    rt::Clock::advance(3000);
    EXPECT_EQ(done.size(), 1);
}

// Stopping freezes the position at 100 + 250 = 350 ms, whether the channel is stopped itself or
// through the mixer. The 2000 ms that follow would have reached the end had it still been running.
TEST_F(SoundTest, AStoppedChannelStaysWhereItWasAndSendsNothing) {
    auto l = load(secondFile());
    struct Case {
        const char* what;
        std::function<void(rt::SoundChannel&)> stop;
    } cases[] = {
        {"stop", [](rt::SoundChannel& c) { c.stop(); }},
        {"the mixer's stopAll", [](rt::SoundChannel&) { rt::SoundMixer::stopAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ch = l->sound->play(100);
        QList<int> done;
        completions(ch, &done);
        rt::Clock::advance(250);
        c.stop(*ch);
        rt::Clock::advance(2000);
        EXPECT_DOUBLE_EQ(ch->position(), 350);
        EXPECT_TRUE(done.isEmpty());
        ch->stop();  // again: harmless
        EXPECT_DOUBLE_EQ(ch->position(), 350);
    }
}

TEST_F(SoundTest, LoopsStartAgainAtTheStartTimeAndCompleteAfterTheLast) {
    auto l = load(secondFile());
    const int started = rt::getTimer();
    auto ch = l->sound->play(250, 2);  // 750 ms, three times
    QList<int> done;
    completions(ch, &done);
    rt::Clock::advance(800);
    // The first pass ended at 750 ms, so 800 is 50 ms into the second, and that pass starts again
    // from 250: 250 + 50 = 300.
    EXPECT_DOUBLE_EQ(ch->position(), 300);
    rt::Clock::advance(1400);
    // After 2200 ms two passes, 1500 ms, are over and the third is 700 ms in: 250 + 700 = 950.
    // Nothing is sent at the joins between passes.
    EXPECT_DOUBLE_EQ(ch->position(), 950);
    EXPECT_TRUE(done.isEmpty());
    rt::Clock::advance(100);
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done.first() - started, 2250);
}

// Completion is held back until the clock next runs, even by 0 ms, so a listener added after
// play() returns still hears it. The position is brought back to the sound's length, 1000, not
// left at 5000.
TEST_F(SoundTest, AStartPastTheEndCompletesSoonButNotInsidePlay) {
    auto l = load(secondFile());
    auto ch = l->sound->play(5000);
    QList<int> done;
    completions(ch, &done);
    EXPECT_TRUE(done.isEmpty());
    rt::Clock::advance(0);
    EXPECT_EQ(done.size(), 1);
    EXPECT_DOUBLE_EQ(ch->position(), 1000);
}

TEST_F(SoundTest, AChannelWaitsWhereASoundStillArrivingEndsThenGoesOn) {
    nettest::FakeHttpServer server;
    auto l = startSlowSound(server);
    ASSERT_GT(l->sound->length(), 0);
    // If the whole sound were already here there would be nothing to wait for, so the test stops
    // rather than pass for the wrong reason.
    ASSERT_LT(l->sound->length(), 2000);
    EXPECT_TRUE(l->sound->isBuffering());

    auto ch = l->sound->play();
    QList<int> done;
    completions(ch, &done);
    rt::Clock::advance(10000);  // far past what has arrived
    const double waitedAt = ch->position();
    EXPECT_GT(waitedAt, 0);
    EXPECT_LT(waitedAt, 2000);
    EXPECT_TRUE(done.isEmpty());
    EXPECT_TRUE(ch->isPlaying());

    ASSERT_TRUE(nettest::pumpUntil([&] { return l->events.contains(rt::Event::COMPLETE); }));
    EXPECT_DOUBLE_EQ(l->sound->length(), 2000);
    const int resumed = rt::getTimer();
    rt::Clock::advance(100);
    EXPECT_DOUBLE_EQ(ch->position(), waitedAt + 100);  // on from where it waited, not a jump
    rt::Clock::advance(3000);
    ASSERT_EQ(done.size(), 1);
    // The remaining time counts from the resumption: a channel that had waited at 500 ms would
    // complete 1500 ms after it.
    EXPECT_EQ(done.first() - resumed, int(2000 - waitedAt));
}

TEST_F(SoundTest, ASoundLetGoWhileItLoadsIsFreed) {
    nettest::FakeHttpServer server;
    auto l = startSlowSound(server);
    ASSERT_TRUE(l->sound->isBuffering());
    rt::WeakRef<rt::Sound> watch(l->sound);
    // Drops the one strong reference the test holds. The record itself stays alive, so the
    // listeners' bare pointer would still be good if a late event did come.
    l->sound = nullptr;
    EXPECT_TRUE(watch.expired()) << "its stream's listeners do not keep it";
    nettest::pumpFor(1000);  // the rest of the file arrives for nobody
    EXPECT_FALSE(l->events.contains(rt::Event::COMPLETE));
}

// ---- samples and transforms ----------------------------------------------------------------------

TEST_F(SoundTest, ExtractWritesFloatPairsInTheTargetsByteOrderAndContinues) {
    WaveShape shape;
    shape.frames = 1000;
    // The right side is the left with its sign turned, so swapped channels or a byte order mixed
    // up between writing and reading cannot pass.
    shape.sample = [](qint64 f, int c) { return (c == 0 ? 1.0 : -1.0) * double(f) / 1000.0; };
    auto l = load(mediatest::writeFile(QStringLiteral("ramp.wav"), mediatest::wave(shape)));

    for (const QString& order : {rt::Endian::BIG, rt::Endian::LITTLE}) {
        SCOPED_TRACE(order.toStdString());
        auto bytes = rt::make<rt::ByteArray>();
        bytes->setEndian(order);
        bytes->writeUTFBytes(QStringLiteral("head"));  // samples go at the position
        // A frame is two floats of four bytes, so 100 frames take 800 bytes after the four of
        // "head". The explicit start also moves the sound's reading place, which lets the second
        // byte order begin afresh on the same sound.
        EXPECT_EQ(l->sound->extract(*bytes, 100, 500), 100);
        EXPECT_EQ(bytes->length(), 4u + 800u);
        EXPECT_EQ(bytes->position(), 804u);
        EXPECT_EQ(l->sound->extract(*bytes, 1000), 400);  // on from frame 600, up to the end
        EXPECT_EQ(bytes->length(), 4u + 800u + 3200u);

        bytes->setPosition(4);
        EXPECT_NEAR(bytes->readFloat(), 0.5, 1e-4);
        EXPECT_NEAR(bytes->readFloat(), -0.5, 1e-4);
        bytes->setPosition(4 + 800);
        EXPECT_NEAR(bytes->readFloat(), 0.6, 1e-4);
    }
    // A start past the last frame is no error: nothing is written and 0 comes back, which a caller
    // can take as the end.
    auto none = rt::make<rt::ByteArray>();
    EXPECT_EQ(l->sound->extract(*none, 10, 5000), 0);
    EXPECT_EQ(none->length(), 0u);
}

TEST_F(SoundTest, TransformsAreHandedOutAndTakenAsCopies) {
    auto l = load(secondFile());
    auto ch = l->sound->play(0, 0, rt::make<rt::SoundTransform>(0.5, -1));
    auto t = ch->soundTransform();
    EXPECT_DOUBLE_EQ(t->volume, 0.5);
    t->volume = 0.1;  // a copy: the channel keeps its own
    EXPECT_DOUBLE_EQ(ch->soundTransform()->volume, 0.5);
    // Taking a transform copies it as well, so the change to 0.9 that follows does not reach the
    // channel, which keeps the 0.1 it was given.
    ch->setSoundTransform(t);
    t->volume = 0.9;
    EXPECT_DOUBLE_EQ(ch->soundTransform()->volume, 0.1);

    rt::SoundMixer::setSoundTransform(rt::make<rt::SoundTransform>(0));
    EXPECT_DOUBLE_EQ(rt::SoundMixer::soundTransform()->volume, 0);
    EXPECT_DOUBLE_EQ(rt::SoundMixer::leftGain(), 0);
    // The mixer's transform outlives the test and the fixture does not reset it. Left at 0 it
    // would mute what later tests render.
    rt::SoundMixer::setSoundTransform(rt::make<rt::SoundTransform>(1));
    EXPECT_DOUBLE_EQ(rt::SoundMixer::rightGain(), 1);
}

TEST(SoundTransformTest, PanTakesFromTheOtherSide) {
    struct Case {
        double volume, pan, left, right;
    } cases[] = {{1, 0, 1, 1}, {0.5, 0, 0.5, 0.5}, {1, -1, 1, 0}, {1, 1, 0, 1}, {0.8, 0.5, 0.4, 0.8}, {2, 0, 1, 1}, {-1, 0, 0, 0}};
    for (const Case& c : cases) {
        rt::SoundTransform t(c.volume, c.pan);
        EXPECT_DOUBLE_EQ(t.leftGain(), c.left) << c.volume << " " << c.pan;
        EXPECT_DOUBLE_EQ(t.rightGain(), c.right) << c.volume << " " << c.pan;
    }
}

TEST_F(SoundTest, AMachineWithoutSpeakersSaysSoOnceAndPlaysOn) {
    rt::MediaBackend::setAudioOutputAllowed(true);
    rt::MediaBackend::recheckAudioOutput();
    if (rt::MediaBackend::hasAudioOutput()) GTEST_SKIP() << "this machine has an audio device";
    rt::MediaBackend::recheckAudioOutput();

    QStringList lines;
    rt::Log::setEnabled(true);
    rt::Log::setSink([&](const QString& line) { lines.append(line); });
    auto l = load(secondFile());
    auto a = l->sound->play();
    auto b = l->sound->play(500);
    rt::Clock::advance(600);
    // The sink refers to a local list, so it has to be taken away before the test returns.
    rt::Log::setSink(nullptr);
    rt::Log::setEnabled(false);

    EXPECT_EQ(lines.filter(QStringLiteral("no audio output device")).size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(a->position(), 600);
    // Begun at 500 ms, this channel needs only 500 of the 600 ms and rests at its end. Time is
    // kept without a device to play on.
    EXPECT_DOUBLE_EQ(b->position(), 1000);
}

TEST(AudioOutputTest, TheDeviceHearsTheSoundFromTheStartLoopedAtTheChannelsAndMixersGain) {
    auto data = std::make_shared<rt::SoundData>();
    std::vector<qint16> ramp;
    // Frame i holds i × 1000 on the left and the negative on the right, so a rendered value tells
    // which frame and which gain produced it.
    for (qint16 i = 0; i < 10; ++i) ramp.insert(ramp.end(), {qint16(i * 1000), qint16(-i * 1000)});
    data->append(ramp.data(), 10);

    rt::AudioOutput out(data, 6, 1);  // frames 6..9, then once more
    out.setGains(0.5, 1);
    std::vector<qint16> got(16);
    // Frames 6, 7 and 8: the left is halved, so 6000 becomes 3000, and the right passes unchanged
    // at a gain of 1.
    EXPECT_EQ(out.render(got.data(), 3), 3);
    EXPECT_EQ(std::vector<qint16>(got.begin(), got.begin() + 6), (std::vector<qint16>{3000, -6000, 3500, -7000, 4000, -8000}));

    // Still loading: what is missing is silence, and the sound goes on once it arrives.
    EXPECT_EQ(out.render(got.data(), 4), 1);
    EXPECT_EQ(std::vector<qint16>(got.begin(), got.begin() + 8), (std::vector<qint16>{4500, -9000, 0, 0, 0, 0, 0, 0}));
    // Until now the end was unknown, so the output could not go back to frame 6 and filled up with
    // silence. Marking the data complete is what allows the loop.
    data->setComplete();
    EXPECT_EQ(out.render(got.data(), 8), 4);  // the loop from frame 6, then the end
    EXPECT_EQ(got[0], 3000);
    EXPECT_EQ(got[6], 4500);
    EXPECT_EQ(got[8], 0);
    // Zero frames from completed data mean the end, whereas a short count earlier only meant that
    // data was still missing.
    EXPECT_EQ(out.render(got.data(), 8), 0);

    rt::AudioOutput muted(data, 0, 0);
    rt::SoundMixer::setSoundTransform(rt::make<rt::SoundTransform>(0));
    // Muting does not hold the sound up: all eight frames are counted as played. Unmuted, index 2,
    // the left of frame 1, would be 1000.
    EXPECT_EQ(muted.render(got.data(), 8), 8);
    EXPECT_EQ(got[2], 0);
    rt::SoundMixer::setSoundTransform(rt::make<rt::SoundTransform>(1));
}

// A stream held by a static leaves the mixer's listeners in its destructor, at exit.
TEST(SoundMixerAtExit, AStaticLeavingTheMixerAtExitFindsItStillThere) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: the holder is made first
    EXPECT_EXIT(
        {
            struct Holder {
                // Statics are destroyed in reverse order of construction. The holder is made
                // before its process first uses the mixer, so its destructor runs after an
                // ordinary static of the mixer would be gone, and removing the listener still has
                // to work.
                int handle = 0;
                ~Holder() { rt::SoundMixer::removeChangeListener(handle); }
            };
            static Holder holder;
            holder.handle = rt::SoundMixer::addChangeListener([] {});
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
