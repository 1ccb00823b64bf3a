/*
 * Plays one address at a time: a local file is opened directly, while a web address is first
 * downloaded whole into a temporary file and then opened the same way. The state runs from Idle
 * through Fetching (web only) and Opening to Open and Ended. Player signals and most status events
 * are queued and carry the generation_ they were made in; close and fail raise it, so news of an
 * earlier address is dropped. selfHold_ keeps a working stream alive without outside references.
 * Listeners and the client may call play or close, so code that continues after calling them
 * compares generation_ first.
 */
#include "runtime/media/NetStream.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <cmath>

#include "runtime/core/Error.h"
#include "runtime/core/Function.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/ProgressEvent.h"
#include "runtime/media/AsyncErrorEvent.h"
#include "runtime/media/MediaBackend.h"
#include "runtime/media/NetConnection.h"
#include "runtime/media/NetStatusEvent.h"
#include "runtime/media/NetStreamClient.h"
#include "runtime/media/SoundMixer.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLStream.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

namespace rt {

// Made when the first file is opened and reused for later ones. serial counts the frames received
// and imageSerial names the one image was converted from, so a difference means the picture is out
// of date.
struct NetStream::Player {
    QMediaPlayer media;
    QVideoSink sink;
    std::unique_ptr<QAudioOutput> audio;
    QVideoFrame frame;
    quint64 serial = 0;
    mutable QImage image;
    mutable quint64 imageSerial = 0;
    // Last, so that it goes first: no signal reaches the stream while the rest is torn down.
    QObject context;
};

NetStream::NetStream(NetConnection* connection)
    : connection_(connection), transform_(make<SoundTransform>()) {
    // The callback holds a bare this, so the destructor has to remove it by this handle.
    mixerHandle_ = SoundMixer::addChangeListener([this] { applyVolume(); });
}

NetStream::~NetStream() {
    SoundMixer::removeChangeListener(mixerHandle_);
    stopFetch();
    if (player_) {
        // Disconnected before stop, because stopping can emit signals whose handlers would queue
        // work for a stream already being destroyed.
        QObject::disconnect(&player_->media, nullptr, &player_->context, nullptr);
        QObject::disconnect(&player_->sink, nullptr, &player_->context, nullptr);
        player_->media.stop();
    }
    if (!fetchedPath_.isEmpty()) QFile::remove(fetchedPath_);
}

// Without a client of its own the stream answers as its own client, so the callbacks are then
// looked up on the stream itself.
Object* NetStream::client() const { return client_ ? client_.get() : const_cast<NetStream*>(this); }

void NetStream::setClient(Object* client) {
    // A stream that is its own client must not hold itself.
    client_ = client == this ? nullptr : Ref<Object>(client);
}

// ---- playing ---------------------------------------------------------------------------------------

void NetStream::play(const QString& url) {
    // Also raises generation_, so whatever is still queued for the previous address is dropped;
    // everything below belongs to the new one.
    close();
    url_ = url;
    paused_ = false;
    metaSent_ = false;
    selfHold_ = Ref<NetStream>(this);  // a stream at work finishes it, as the device's does
    trace(QStringLiteral("stream plays"), url);

    if (MediaBackend::isWebAddress(url)) {
        state_ = State::Fetching;
        report(QStringLiteral("NetStream.Play.Start"));
        fetch_ = make<URLStream>();
        fetch_->addEventListener(ProgressEvent::PROGRESS, this, &NetStream::fetchProgress);
        fetch_->addEventListener(Event::COMPLETE, this, &NetStream::fetchComplete);
        fetch_->addEventListener(IOErrorEvent::IO_ERROR, this, &NetStream::fetchFailed);
        // Set before load, since fetchProgress appends each piece to this path.
        fetchedPath_ = File::createTempFile()->nativePath();
        fetch_->load(make<URLRequest>(url));
        return;
    }
    const QString path = MediaBackend::localPath(url);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        state_ = State::Opening;
        const quint64 g = generation_;
        // Failing from the event loop lets listeners added after play returns still hear of it;
        // the generation test skips it if another play or close came first.
        later([g, url](NetStream& s) {
            if (s.generation_ == g) s.fail(QStringLiteral("no file at ") + url);
        });
        return;
    }
    // A local file counts as fully loaded from the start.
    bytesTotal_ = bytesLoaded_ = double(QFileInfo(path).size());
    report(QStringLiteral("NetStream.Play.Start"));
    openFile(path);
}

void NetStream::openFile(const QString& path) {
    MediaBackend::prepare();
    state_ = State::Opening;
    // The signals are connected only when the player is made; connecting on every play would
    // handle each signal several times.
    if (!player_) {
        player_ = std::make_unique<Player>();
        Player* p = player_.get();
        p->media.setVideoSink(&p->sink);
        // What the player reports is handled from the event loop, after the call that caused it
        // has returned, and only while the file it is about is still the stream's.
        QObject::connect(&p->media, &QMediaPlayer::mediaStatusChanged, &p->context,
                         [this](QMediaPlayer::MediaStatus s) {
                             // Read while the signal fires, not in the queued call, where it would
                             // always match and let news of a replaced file through.
                             const quint64 g = generation_;
                             later([g, s](NetStream& n) {
                                 if (n.generation_ == g) n.statusChanged(int(s));
                             });
                         });
        QObject::connect(&p->media, &QMediaPlayer::errorOccurred, &p->context,
                         [this](QMediaPlayer::Error, const QString& text) {
                             const quint64 g = generation_;
                             later([g, text](NetStream& n) {
                                 // One broken file may be reported both here and as InvalidMedia;
                                 // the first fail raises generation_, so the listeners hear of it
                                 // once.
                                 if (n.generation_ == g && (n.state_ == State::Opening || n.state_ == State::Open)) n.fail(text);
                             });
                         });
        QObject::connect(&p->sink, &QVideoSink::videoFrameChanged, &p->context, [this, p](const QVideoFrame& f) {
            if (!f.isValid()) return;  // the player lets go of its last picture when it stops
            // Viewers are told while the old frame is still in place; then the frame is swapped
            // and serial raised, which makes frameImage convert anew. With no viewers the
            // conversion waits until someone asks for the picture.
            for (DisplayObject* v : viewers_) v->willRepaint();
            p->frame = f;
            ++p->serial;
            DisplayObject::countDisplayChange();
            // Turned into a picture here, on the main thread, not where the stage is drawn.
            if (!viewers_.empty()) frameImage();
        });
    }
    // Checked at each opening, so a device found after recheckAudioOutput is used from the next
    // file on. Without an output the player runs silently.
    if (MediaBackend::hasAudioOutput() && !player_->audio) {
        player_->audio = std::make_unique<QAudioOutput>();
        player_->media.setAudioOutput(player_->audio.get());
    }
    applyVolume();
    player_->media.setSource(QUrl::fromLocalFile(path));
    // setSource can fail before it returns; the failure is still told from the event loop, like
    // all others, and playback is not started.
    if (player_->media.error() != QMediaPlayer::NoError) {
        const quint64 g = generation_;
        const QString why = player_->media.errorString();
        later([g, why](NetStream& s) {
            if (s.generation_ == g) s.fail(why);
        });
        return;
    }
    player_->media.play();
    // A pause during the download could only set paused_, as there was no file to pause yet; it
    // takes effect here.
    if (paused_) player_->media.pause();
}

void NetStream::statusChanged(int status) {
    if (!player_) return;
    Ref<NetStream> keep(this);
    switch (QMediaPlayer::MediaStatus(status)) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        // A file can report both statuses, and buffering can recur; leaving Opening on the first
        // makes the metadata go out once.
        if (state_ == State::Opening) sendMetaData();
        break;
    case QMediaPlayer::EndOfMedia:
        if (state_ == State::Open) reachedEnd();
        break;
    case QMediaPlayer::InvalidMedia:
        if (state_ == State::Opening || state_ == State::Open) fail(QStringLiteral("the file cannot be decoded"));
        break;
    default: break;
    }
}

void NetStream::sendMetaData() {
    QMediaPlayer& m = player_->media;
    // The decoder reports some files it cannot read as loaded, with nothing in them.
    if (m.duration() <= 0 || (!m.hasVideo() && !m.hasAudio())) {
        fail(QStringLiteral("the file holds no playable video or sound"));
        return;
    }
    // Set before the client is called, so that its onMetaData can already seek, which is refused
    // while Opening.
    state_ = State::Open;
    metaSent_ = true;
    const QMediaMetaData meta = m.metaData();
    QSize size = meta.value(QMediaMetaData::Resolution).toSize();
    // Without a resolution in the metadata the frame's own size serves, which is 0 by 0 while no
    // frame has been decoded.
    if (!size.isValid() || size.isEmpty()) size = QSize(videoWidth(), videoHeight());
    Ref<Object> info = Object::create();
    // Milliseconds become seconds: 12500 gives 12.5.
    info->set(QStringLiteral("duration"), double(m.duration()) / 1000.0);
    info->set(QStringLiteral("width"), size.width());
    info->set(QStringLiteral("height"), size.height());
    const double rate = meta.value(QMediaMetaData::VideoFrameRate).toDouble();
    // Left out when unknown, so a client finds no framerate rather than 0.
    if (rate > 0) info->set(QStringLiteral("framerate"), rate);
    // A pause made while Opening could not ask for the picture, because showFirstPicture needs the
    // Open state reached just now.
    if (paused_) showFirstPicture();
    const quint64 g = generation_;
    callClient(QStringLiteral("onMetaData"), Value(info));
    if (generation_ == g) dispatchEvent(NetStatusEvent::of(QStringLiteral("NetStream.Buffer.Full")));
}

void NetStream::reachedEnd() {
    // Tells the listeners first and the client second, each time going on only if the stream was
    // not closed or given a new address meanwhile.
    state_ = State::Ended;
    const quint64 g = generation_;
    dispatchEvent(NetStatusEvent::of(QStringLiteral("NetStream.Play.Stop")));
    if (generation_ != g) return;
    Ref<Object> info = Object::create();
    info->set(QStringLiteral("code"), QStringLiteral("NetStream.Play.Complete"));
    info->set(QStringLiteral("level"), QStringLiteral("status"));
    callClient(QStringLiteral("onPlayStatus"), Value(info));
    // A handler may have resumed or sought back, which leaves Ended and needs the hold; only a
    // stream still at rest lets go of itself.
    if (generation_ == g && state_ == State::Ended && player_->media.playbackState() != QMediaPlayer::PlayingState) selfHold_ = nullptr;
}

void NetStream::fail(const QString& why) {
    // Needed because selfHold_ is cleared below and may be the last reference, while two events
    // are still to be sent.
    Ref<NetStream> keep(this);
    const QString text = QStringLiteral("Error #2032: Stream Error. URL: %1 (%2)").arg(url_, why);
    trace(QStringLiteral("stream failed:"), text);
    stopFetch();
    if (player_) player_->media.stop();
    state_ = State::Idle;
    // State and generation are settled before the events go out, so a listener can call play at
    // once without its new state being overwritten here.
    ++generation_;
    selfHold_ = nullptr;
    dispatchEvent(NetStatusEvent::of(QStringLiteral("NetStream.Play.StreamNotFound"), QStringLiteral("error")));
    dispatchEvent(make<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, text, IOErrorEvent::STREAM_ERROR));
}

void NetStream::pause() {
    if (state_ == State::Idle) return;
    paused_ = true;
    // While Fetching or after the end only the flag and the notice change; openFile applies the
    // flag when the download is complete.
    if (player_ && (state_ == State::Open || state_ == State::Opening)) {
        player_->media.pause();
        showFirstPicture();
    }
    report(QStringLiteral("NetStream.Pause.Notify"));
}

void NetStream::resume() {
    if (state_ == State::Idle) return;
    paused_ = false;
    if (player_ && (state_ == State::Open || state_ == State::Opening || state_ == State::Ended)) {
        if (state_ == State::Ended) {
            // Has to leave Ended, or the next end of the file would be ignored by statusChanged;
            // the hold dropped at the end is taken again.
            state_ = State::Open;
            selfHold_ = Ref<NetStream>(this);
        }
        player_->media.play();
    }
    report(QStringLiteral("NetStream.Unpause.Notify"));
}

void NetStream::togglePause() {
    if (paused_) resume();
    else pause();
}

void NetStream::seek(double seconds) {
    // Before the metadata has arrived a seek is ignored and sends no notice.
    if (!player_ || (state_ != State::Open && state_ != State::Ended)) return;
    const qint64 duration = player_->media.duration();
    // Negative, infinite and NaN times all go to the start, and fractions of a millisecond are cut
    // off. In a file of 10000 ms, 2.5 gives 2500 and 12.5 is held to 10000.
    qint64 ms = std::isfinite(seconds) && seconds > 0 ? qint64(seconds * 1000.0) : 0;
    if (duration > 0) ms = std::min(ms, duration);
    if (state_ == State::Ended) {
        // Back inside the stream: it waits, paused, where it was sent.
        state_ = State::Open;
        paused_ = true;
        selfHold_ = Ref<NetStream>(this);
        player_->media.pause();
    }
    player_->media.setPosition(ms);
    report(QStringLiteral("NetStream.Seek.Notify"));
}

void NetStream::close() {
    // Silences the reports already queued; close sends no event of its own.
    ++generation_;
    stopFetch();
    if (player_) {
        player_->media.stop();
        // Emptying the source makes the player let go of the fetched file before it is deleted
        // below. The player itself stays for the next play.
        player_->media.setSource(QUrl());
    }
    if (!fetchedPath_.isEmpty()) {
        QFile::remove(fetchedPath_);
        fetchedPath_.clear();
    }
    state_ = State::Idle;
    bytesLoaded_ = bytesTotal_ = 0;
    // Comes last because it may release the final reference and destroy the stream.
    selfHold_ = nullptr;
}

double NetStream::time() const {
    if (!player_ || state_ == State::Idle || state_ == State::Fetching) return 0;
    // An ended stream reports its full length, whatever position the player holds by then.
    if (state_ == State::Ended) return double(player_->media.duration()) / 1000.0;
    return double(player_->media.position()) / 1000.0;
}

void NetStream::showFirstPicture() {
    // A stream paused before its first picture was decoded would show nothing until it plays
    // again; going to where it is makes the decoder hand over that picture.
    if (state_ == State::Open && player_->serial == 0) player_->media.setPosition(player_->media.position());
}

// ---- the picture and the volume ----------------------------------------------------------------------

const QImage& NetStream::frameImage() const {
    static const QImage none;
    if (!player_) return none;
    // Converts at most once per frame: with serial 8 and imageSerial 7 the first call converts and
    // the next returns the kept picture. The reference handed out shows the new picture after a
    // later conversion, so copy it to keep one.
    if (player_->imageSerial != player_->serial) {
        player_->image = player_->frame.isValid() ? player_->frame.toImage() : QImage();
        player_->imageSerial = player_->serial;
    }
    return player_->image;
}

quint64 NetStream::frameSerial() const { return player_ ? player_->serial : 0; }

void NetStream::addViewer(DisplayObject* video) {
    // The pointer is not owned: a viewer has to be removed before it is destroyed, since every new
    // frame calls it. One added twice has to be removed twice.
    if (video) viewers_.push_back(video);
}

void NetStream::removeViewer(DisplayObject* video) {
    const auto it = std::find(viewers_.begin(), viewers_.end(), video);
    if (it != viewers_.end()) viewers_.erase(it);
}

int NetStream::videoWidth() const { return player_ && player_->frame.isValid() ? player_->frame.width() : 0; }
int NetStream::videoHeight() const { return player_ && player_->frame.isValid() ? player_->frame.height() : 0; }

void NetStream::setSoundTransform(const Ref<SoundTransform>& transform) {
    if (!transform) return;
    // Copied, so later changes to the caller's object have no effect until it is set again.
    transform_ = transform->clone();
    applyVolume();
}

void NetStream::applyVolume() {
    if (!player_ || !player_->audio) return;
    // The output has a single volume, so the two mixer gains are averaged: gains of 1 and 0.5 with
    // a volume of 0.5 give 0.375. A volume above 1 counts as 1.
    const double mixer = (SoundMixer::leftGain() + SoundMixer::rightGain()) / 2;
    player_->audio->setVolume(float(std::clamp(transform_->volume, 0.0, 1.0) * mixer));
}

// ---- web addresses ---------------------------------------------------------------------------------

void NetStream::fetchProgress(ProgressEvent& e) {
    if (!fetch_) return;
    auto piece = make<ByteArray>();
    if (fetch_->bytesAvailable() > 0) fetch_->readBytes(Value(piece));
    QFile f(fetchedPath_);
    // A short write, as on a full disk, ends the stream like a failed open does; fail also stops
    // the download.
    if (!f.open(QIODevice::Append) || f.write(piece->data()) != qint64(piece->length())) {
        fail(QStringLiteral("the stream could not be stored on this device"));
        return;
    }
    bytesLoaded_ += double(piece->length());
    // The announced total may be missing or too small, so it is never less than what has arrived:
    // 0 announced with 4096 loaded gives 4096.
    bytesTotal_ = std::max(e.bytesTotal, bytesLoaded_);
}

void NetStream::fetchComplete() {
    Ref<NetStream> keep(this);
    if (fetch_ && fetch_->bytesAvailable() > 0) {
        // Bytes not yet read when the download completes are stored through the same path as the
        // others. That can fail and leave the state Idle, hence the test after it.
        ProgressEvent last(ProgressEvent::PROGRESS, false, false, bytesLoaded_, bytesTotal_);
        fetchProgress(last);
        if (state_ != State::Fetching) return;
    }
    stopFetch();
    bytesTotal_ = bytesLoaded_;
    // The temporary file stays while the player reads it; close or the destructor removes it.
    openFile(fetchedPath_);
}

void NetStream::fetchFailed(IOErrorEvent& e) {
    stopFetch();
    fail(e.text);
}

void NetStream::stopFetch() {
    if (!fetch_) return;
    // Listeners go before the close, so closing cannot call back into the stream. Without a
    // running download the method does nothing, so callers need not check.
    fetch_->removeEventListener(ProgressEvent::PROGRESS, this, &NetStream::fetchProgress);
    fetch_->removeEventListener(Event::COMPLETE, this, &NetStream::fetchComplete);
    fetch_->removeEventListener(IOErrorEvent::IO_ERROR, this, &NetStream::fetchFailed);
    fetch_->close();
    fetch_ = nullptr;
}

// ---- reporting ---------------------------------------------------------------------------------------

void NetStream::later(std::function<void(NetStream&)> f) {
    // Runs f from the event loop with the stream held for the length of the call. The weak
    // reference lets a stream that is no longer needed go, and f is then dropped.
    QTimer::singleShot(0, QCoreApplication::instance(), [weak = WeakRef<NetStream>(this), f = std::move(f)] {
        if (Ref<NetStream> s = weak.lock()) f(*s);
    });
}

void NetStream::report(const QString& code, const QString& level) {
    // Taken at the time of the call: two plays in a row queue two starts, but the second play has
    // raised generation_, so only its own is sent.
    const quint64 g = generation_;
    later([g, code, level](NetStream& s) {
        if (s.generation_ == g) s.dispatchEvent(NetStatusEvent::of(code, level));
    });
}

void NetStream::callClient(const QString& name, const Value& info) {
    // Held during the call, since the handler may set another client.
    Ref<Object> target(client());
    try {
        // A typed client is called directly and its properties are not searched; for others a
        // function of that name is called if there is one.
        if (auto* typed = dynamic_cast<NetStreamClient*>(target.get())) {
            if (name == QLatin1String("onMetaData")) typed->onMetaData(info);
            else if (name == QLatin1String("onPlayStatus")) typed->onPlayStatus(info);
            return;
        }
        if (auto* fn = target->get(name).as<Function>()) fn->call({info});
    } catch (const Error& e) {
        trace(QStringLiteral("the stream's client failed in"), name, e.toString());
        // An Error thrown by the client becomes an event on the stream instead of escaping into
        // the event loop, and the caller carries on.
        dispatchEvent(make<AsyncErrorEvent>(AsyncErrorEvent::ASYNC_ERROR, false, false, e.toString(), e.name()));
    }
}

RT_REGISTER_CLASS(NetStream, "rt.net::NetStream", "rt.events::EventDispatcher")

}  // namespace rt
