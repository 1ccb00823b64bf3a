/*
 * Fades clips in or out and walks their timelines, one step per ENTER_FRAME event. The public
 * functions check the clip and hand it to one shared object, which keeps the list of running fades
 * and listens on the clips it drives. A fade that reaches its final alpha calls the caller's
 * function; one that is forgotten or whose clip leaves the stage does not. Timeline stepping has
 * no entry in the list: its whole state is the listener on the clip, so stopping a fade leaves a
 * step run going.
 */
#include "Tolvar/AnimData.h"

#include <cmath>
#include <vector>

#include "Tolvar/utils/NullReference.h"
#include "runtime/core/LiveObjects.h"
#include "runtime/display/MovieClip.h"

using tolvar::requireObject;

// Copied into the entry when a fade starts, so a change here affects later fades and not the
// running ones.
double AnimData::alphaV = 0.05;

namespace {

// The running fades, one entry per clip, and the listeners every faded or stepped clip carries.
class Fades : public rt::Object {
public:
    // The sign of fadeSpeed is the direction: above 0 the fade ends at alpha 1, below 0 at alpha
    // 0. The Ref holds the clip for as long as its entry exists.
    struct Fade {
        rt::Ref<rt::MovieClip> target;
        AnimData::Done function;
        double fadeSpeed;
    };

    static Fades& instance() {
        static rt::Ref<Fades> f = [] {
            auto made = rt::make<Fades>();
            rt::LiveObjects::lasting(made.get());  // one for the whole run
            return made;
        }();
        return *f;
    }

    void start(rt::MovieClip* clip, AnimData::Done onDone, double speed) {
        // Forgetting first keeps one entry per clip, which indexOf relies on because it returns
        // the first match.
        forget(clip);
        fades_.push_back({rt::Ref<rt::MovieClip>(clip), std::move(onDone), speed});
        clip->addEventListener(rt::Event::ENTER_FRAME, this, &Fades::anim);
        clip->addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &Fades::unLoad);
    }

    void forget(rt::MovieClip* clip) {
        const int i = indexOf(clip);
        if (i < 0) return;
        clip->removeEventListener(rt::Event::ENTER_FRAME, this, &Fades::anim);
        clip->removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &Fades::unLoad);
        // Later entries move down by one here, so an index must be looked up again after any
        // forget.
        fades_.erase(fades_.begin() + i);
    }

    void rewind(rt::MovieClip* clip) {
        dropSteppers(clip);
        clip->addEventListener(rt::Event::ENTER_FRAME, this, &Fades::rewFunc);
    }

    void forward(rt::MovieClip* clip) {
        dropSteppers(clip);
        clip->addEventListener(rt::Event::ENTER_FRAME, this, &Fades::forwFunc);
    }

private:
    int indexOf(const rt::MovieClip* clip) const {
        for (size_t i = 0; i < fades_.size(); ++i)
            if (fades_[i].target.get() == clip) return int(i);
        return -1;
    }

    void anim(rt::Event& e) {
        auto* clip = e.targetAs<rt::MovieClip>();
        const int i = indexOf(clip);
        if (i < 0) return;
        const double speed = fades_[size_t(i)].fadeSpeed;
        clip->setAlpha(clip->alpha() + speed);
        // Alpha is kept exactly, so twenty steps of 0.05 add up to a hair below 1; the tolerance
        // lets a fade end on the frame its steps say it does.
        constexpr double tolerance = 1e-9;
        // From alpha 0.98 a step of 0.05 overshoots to 1.03; done then sets exactly 1.
        if (speed > 0 && clip->alpha() >= 1 - tolerance) done(clip, 1);
        else if (speed < 0 && clip->alpha() <= tolerance) done(clip, 0);
    }

    // The fade is forgotten before its function runs, so the function may start a new fade of the
    // same clip.
    void done(rt::MovieClip* clip, double finalAlpha) {
        // forget erases the entry with its Ref, so this one holds the clip until the function has
        // returned.
        rt::Ref<rt::MovieClip> keep(clip);
        clip->setAlpha(finalAlpha);
        // Copied out before forget destroys the entry that owns it.
        AnimData::Done function = fades_[size_t(indexOf(clip))].function;
        forget(clip);
        if (function) function();
    }

    void unLoad(rt::Event& e) {
        if (auto* clip = e.currentTargetAs<rt::MovieClip>()) forget(clip);
    }

    // Both directions are removed before either is added; otherwise a clip could step back and on
    // in the same frame.
    void dropSteppers(rt::MovieClip* clip) {
        clip->removeEventListener(rt::Event::ENTER_FRAME, this, &Fades::forwFunc);
        clip->removeEventListener(rt::Event::ENTER_FRAME, this, &Fades::rewFunc);
    }

    void rewFunc(rt::Event& e) {
        auto* clip = e.currentTargetAs<rt::MovieClip>();
        if (!clip) return;
        clip->prevFrame();
        if (clip->currentFrame() == 1) clip->removeEventListener(rt::Event::ENTER_FRAME, this, &Fades::rewFunc);
    }

    void forwFunc(rt::Event& e) {
        auto* clip = e.currentTargetAs<rt::MovieClip>();
        if (!clip) return;
        clip->nextFrame();
        if (clip->currentFrame() == clip->totalFrames())
            clip->removeEventListener(rt::Event::ENTER_FRAME, this, &Fades::forwFunc);
    }

    std::vector<Fade> fades_;
};

}  // namespace

void AnimData::fadeIn(rt::MovieClip* clip, Done onDone, double speed) {
    // The sign of the caller's speed is ignored: -0.1 still raises alpha by 0.1 here and lowers it
    // by 0.1 in fadeOut.
    act(clip, std::move(onDone), speed == 0 ? alphaV : std::fabs(speed));
}

void AnimData::fadeOut(rt::MovieClip* clip, Done onDone, double speed) {
    act(clip, std::move(onDone), -(speed == 0 ? alphaV : std::fabs(speed)));
}

void AnimData::act(rt::MovieClip* clip, Done onDone, double signedSpeed) {
    Fades::instance().start(requireObject(clip), std::move(onDone), signedSpeed);
}

void AnimData::cansel(rt::MovieClip* clip) { deleteDataAbout(clip); }

void AnimData::deleteDataAbout(rt::MovieClip* clip) { Fades::instance().forget(requireObject(clip)); }

void AnimData::rewind(rt::MovieClip* clip) { Fades::instance().rewind(requireObject(clip)); }

void AnimData::forward(rt::MovieClip* clip) { Fades::instance().forward(requireObject(clip)); }
