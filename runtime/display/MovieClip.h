#pragma once
// A sprite with a timeline of frames: a playhead that stays or advances one frame per frame
// tick (looping at the end), labels, and scripts that run each time the playhead enters their
// frame, by playing or by a goto.
//
// What a frame shows comes from the art library: it describes the timeline with setTimeline()
// and is told of every frame the playhead enters through showFrame(), where it swaps the
// frame's children. Children that live across frames keep their identity.
//
// In a frame tick the playing clips advance after the ENTER_FRAME listeners; a clip sent
// somewhere by a goto (or started) in those listeners stays there for this tick, so the frame it
// was sent to is the one drawn.
#include <functional>
#include <map>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/display/FrameLabel.h"
#include "runtime/display/Sprite.h"

namespace rt {

class Symbol;

class MovieClip : public Sprite {
    RT_OBJECT("rt.display::MovieClip")
public:
    MovieClip();
    /// A clip showing a library symbol: its children, timeline and frame scripts are in place
    /// when this constructor returns, before a subclass's constructor body runs (see Symbol).
    explicit MovieClip(const Symbol* art);
    ~MovieClip() override;

    virtual int totalFrames() const { return totalFrames_; }
    int currentFrame() const { return currentFrame_; }
    /// The label of the current frame or of the nearest labelled frame before it; empty if none.
    QString currentLabel() const;
    /// The label of exactly the current frame; empty if it has none.
    QString currentFrameLabel() const;
    /// Every label in timeline order.
    std::vector<FrameLabel> currentLabels() const { return labels_; }
    bool isPlaying() const { return playing_; }

    virtual void play();
    virtual void stop();
    /// `frame` is a frame number (cut to a whole number and kept within 1 .. totalFrames) or a
    /// label; an unknown label is logged and changes nothing.
    virtual void gotoAndPlay(const Value& frame, const QString& scene = QString());
    virtual void gotoAndStop(const Value& frame, const QString& scene = QString());
    /// One frame on (or back) and stop; never past either end.
    virtual void nextFrame();
    virtual void prevFrame();
    /// Stops this clip and every clip inside it.
    void stopAllMovieClips();

    /// Runs `script` whenever the playhead enters frame `frameIndex + 1`; an empty function
    /// removes the frame's script. A script for the frame the clip stands on at creation runs at
    /// the next frame tick.
    void addFrameScript(int frameIndex, std::function<void()> script);

    // ---- for the art library --------------------------------------------------------------------

    /// Describes the timeline; a clip of more than one frame starts playing.
    void setTimeline(int totalFrames, std::vector<FrameLabel> labels = {});
    /// What to do when the playhead enters a frame (besides the frame's script).
    void setFrameShower(std::function<void(int)> shower) { frameShower_ = std::move(shower); }

    /// One frame tick of every playing clip (the display's frame hook calls it).
    static void advancePlayingClips();

protected:
    /// The playhead entered `frame`; the default hands it to the frame shower.
    virtual void showFrame(int frame);

private:
    int resolve(const Value& frame) const;
    void go(int frame);
    void enter(int frame);
    void touch();
    void startPlaying();

    int totalFrames_ = 1;
    int currentFrame_ = 1;
    bool playing_ = false;
    bool listed_ = false;   // in the list of clips the frame tick advances
    bool entered_ = false;  // the current frame's script has had its turn
    quint64 touchPhase_ = 0;
    std::vector<FrameLabel> labels_;
    std::map<int, std::function<void()>> scripts_;
    std::function<void(int)> frameShower_;
};

}  // namespace rt
