#pragma once
// A number badge: frame 1 is the badge hidden, the later frames bring it into view. A new number
// waits a random 0 to 49 frames (so that badges set together do not move in step), plays the
// clip back to frame 1, writes the number there and plays it forward again. Zero stays hidden
// unless asked for.
//
//   badge->setUp(12);                 // silent, zero hidden
//   badge->setUp(0, false, true);     // shows "0", with the badge tone
//
// The art holds the number's field in a clip named "title_txt". Leaving the stage ends the badge.
#include <memory>

#include "runtime/display/MovieClip.h"

class TextPutter;

class PopNumber : public rt::MovieClip {
    RT_OBJECT("delmora.displayElements::PopNumber")
public:
    PopNumber();
    explicit PopNumber(const rt::Symbol* art);
    ~PopNumber() override;

    void setUp(unsigned number = 0, bool silent = true, bool showZero = false);

    rt::Ref<rt::MovieClip> title_txt;
    std::unique_ptr<TextPutter> myTxt;
    bool forwarding = false;
    unsigned currentNum = 0;
    bool imSilent = true;
    bool show0 = false;
    unsigned randomSeed = 0;
    unsigned maxRandomSeed = 50;

protected:
    void anim();
    void unLoad();
};
