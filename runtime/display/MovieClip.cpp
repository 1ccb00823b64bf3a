#include "runtime/display/MovieClip.h"

#include <algorithm>
#include <cmath>

#include "runtime/art/Symbol.h"
#include "runtime/core/Error.h"
#include "runtime/display/DisplayTicker.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/time/Clock.h"

namespace rt {

namespace {

struct Timelines {
    std::vector<WeakRef<MovieClip>> playing;  // in the order they started playing
    std::vector<WeakRef<MovieClip>> pendingFirstScript;
    quint64 advancedTick = 0;  // the frame tick whose timeline step has run
};
Timelines& timelines() {
    static Timelines t;
    return t;
}

// A frame script that throws is reported and the timeline goes on, as the original runtime
// reports an uncaught error and keeps playing.
void runScript(const std::function<void()>& script) {
    try {
        script();
    } catch (const Error& e) {
        trace(QStringLiteral("Error in a frame script: ") + e.toString());
    }
}

// Where we are in the frame cycle: 2 × tick while a tick's listeners run, one more once its
// timeline step is done.
quint64 phaseNow() {
    const quint64 tick = Clock::frameCount();
    return 2 * tick + (timelines().advancedTick == tick ? 1 : 0);
}

}  // namespace

MovieClip::MovieClip() {
    DisplayTicker::install();
    touch();
}

MovieClip::MovieClip(const Symbol* art) : MovieClip() {
    if (art) art->buildInto(this);
}

MovieClip::~MovieClip() = default;

void MovieClip::touch() { touchPhase_ = phaseNow(); }

QString MovieClip::currentLabel() const {
    QString found;
    for (const auto& l : labels_)
        if (l.frame <= currentFrame_) found = l.name;
    return found;
}

QString MovieClip::currentFrameLabel() const {
    for (const auto& l : labels_)
        if (l.frame == currentFrame_) return l.name;
    return QString();
}

void MovieClip::startPlaying() {
    if (playing_) return;
    playing_ = true;
    touch();
    // A flag rather than a search of the list: screens start hundreds of clips in one frame.
    if (!listed_) {
        listed_ = true;
        timelines().playing.emplace_back(this);
    }
}

void MovieClip::play() { startPlaying(); }

void MovieClip::stop() { playing_ = false; }

int MovieClip::resolve(const Value& frame) const {
    if (frame.isString()) {
        const QString label = frame.toString();
        for (const auto& l : labels_)
            if (l.name == label) return l.frame;
        double n = Value::stringToNumber(label);
        if (!std::isnan(n)) return int(n);
        trace(QStringLiteral("ArgumentError: Error #2109: Frame label %1 not found in scene.").arg(label));
        return 0;
    }
    double n = frame.toNumber();
    if (std::isnan(n)) return 0;
    return int(std::clamp(std::trunc(n), -1e9, 1e9));
}

void MovieClip::gotoAndPlay(const Value& frame, const QString&) {
    int f = resolve(frame);
    if (f == 0 && frame.isString()) return;
    go(f);
    startPlaying();
}

void MovieClip::gotoAndStop(const Value& frame, const QString&) {
    int f = resolve(frame);
    if (f == 0 && frame.isString()) return;
    stop();
    go(f);
}

void MovieClip::nextFrame() {
    stop();
    if (currentFrame_ < totalFrames()) go(currentFrame_ + 1);
}

void MovieClip::prevFrame() {
    stop();
    if (currentFrame_ > 1) go(currentFrame_ - 1);
}

void MovieClip::go(int frame) {
    touch();
    frame = std::clamp(frame, 1, std::max(1, totalFrames()));
    if (frame != currentFrame_) enter(frame);
}

void MovieClip::enter(int frame) {
    Ref<MovieClip> keep(this);
    currentFrame_ = frame;
    entered_ = true;
    // What the frame shows changes through its parts, which report their own areas.
    countDisplayChange();
    showFrame(frame);
    auto it = scripts_.find(frame);
    if (it != scripts_.end() && currentFrame_ == frame) {
        const std::function<void()> script = it->second;  // the script may replace itself
        runScript(script);
    }
}

void MovieClip::showFrame(int frame) {
    if (frameShower_) frameShower_(frame);
}

void MovieClip::stopAllMovieClips() {
    stop();
    std::vector<DisplayObject*> todo;
    for (const auto& c : *childList()) todo.push_back(c.get());
    while (!todo.empty()) {
        DisplayObject* o = todo.back();
        todo.pop_back();
        if (auto* clip = dynamic_cast<MovieClip*>(o)) clip->stop();
        if (const auto* kids = o->childList())
            for (const auto& c : *kids) todo.push_back(c.get());
    }
}

void MovieClip::addFrameScript(int frameIndex, std::function<void()> script) {
    const int frame = frameIndex + 1;
    if (!script) {
        scripts_.erase(frame);
        return;
    }
    scripts_[frame] = std::move(script);
    if (frame == currentFrame_ && !entered_) timelines().pendingFirstScript.emplace_back(this);
}

void MovieClip::setTimeline(int totalFrames, std::vector<FrameLabel> labels) {
    totalFrames_ = std::max(1, totalFrames);
    std::stable_sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    labels_ = std::move(labels);
    if (currentFrame_ > totalFrames_) currentFrame_ = totalFrames_;
    if (totalFrames_ > 1) startPlaying();
    else playing_ = false;
}

void MovieClip::advancePlayingClips() {
    Timelines& t = timelines();
    const quint64 tick = Clock::frameCount();
    const quint64 listenersPhase = 2 * tick;

    // Scripts of the frame a clip was created on.
    if (!t.pendingFirstScript.empty()) {
        const auto pending = std::move(t.pendingFirstScript);
        t.pendingFirstScript.clear();
        for (const auto& w : pending) {
            Ref<MovieClip> clip = w.lock();
            if (!clip || clip->entered_) continue;
            clip->entered_ = true;
            auto it = clip->scripts_.find(clip->currentFrame_);
            if (it != clip->scripts_.end()) {
                const std::function<void()> script = it->second;
                runScript(script);
            }
        }
    }

    const auto playing = t.playing;
    t.playing.clear();
    std::vector<WeakRef<MovieClip>> still;
    for (const auto& w : playing) {
        Ref<MovieClip> clip = w.lock();
        if (!clip) continue;
        if (!clip->playing_) {
            clip->listed_ = false;
            continue;
        }
        still.push_back(w);
        if (clip->touchPhase_ == listenersPhase) continue;  // sent or started during this tick
        const int total = clip->totalFrames();
        if (total <= 1) continue;
        clip->enter(clip->currentFrame_ >= total ? 1 : clip->currentFrame_ + 1);
    }
    // Clips that started playing during the step were added to the list meanwhile.
    for (const auto& w : t.playing)
        if (std::none_of(still.begin(), still.end(), [&](const auto& s) { return s.unsafeGet() == w.unsafeGet(); }))
            still.push_back(w);
    t.playing = std::move(still);
    t.advancedTick = tick;
}

RT_REGISTER_CLASS(MovieClip, "rt.display::MovieClip", "rt.display::Sprite")

}  // namespace rt
