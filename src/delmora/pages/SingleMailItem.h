#pragma once
// One row of a letter list: the letter as a bitmap drawn by the list's renderer. A tap opens the
// letter; a sideways swipe slides it away over a strip of buttons (a right swipe: fast referral,
// refer, more; a left swipe: fast archive, fast signature), and a tap on a button sends the letter
// with that action. Only one row is open and one shown selected at a time: rows tell each other
// through one shared dispatcher. The click that ends a swipe is never a tap.
//
// A row hears the shared dispatcher and the stage only while it is on the stage.
#include <functional>

#include "runtime/display/Sprite.h"

namespace rt {
class Bitmap;
class Event;
class EventDispatcher;
class MouseEvent;
}  // namespace rt
class InboxModel;
class MaildButtonInterface;
class MainButtonInterface2;
class SingleMailInterFace;

class SingleMailItem : public rt::Sprite {
    RT_OBJECT("delmora.pages::SingleMailItem")
public:
    static inline const QString CLOSE_OTHERS = QStringLiteral("CLOSE_OTHERS");
    static inline const QString DISELECT_OTHERS = QStringLiteral("DISELECT_OTHERS");
    static constexpr double minNumToScroll = 40;
    static constexpr double buttonsLastPose = -50;
    static constexpr double maxSlidePose = buttonsLastPose + 486;
    static constexpr double animSpeed = 2;
    static constexpr double maximomShadowAlpha = 0.5;

    SingleMailItem(unsigned index, rt::Ref<InboxModel> mail, bool slideOptions = true, rt::Ref<SingleMailInterFace> renderer = nullptr);
    ~SingleMailItem() override;

    /// Shared by every row of every list.
    static rt::EventDispatcher& globalDispatcher();
    /// The renderer of the row built last; rows redraw themselves with it.
    static rt::Ref<SingleMailInterFace> singleMailInterface;
    static MaildButtonInterface& buttonInterface();
    static MainButtonInterface2& buttonInterface2();

    void imSelected(rt::MouseEvent* event = nullptr, bool force = false);
    void imSelected2();

    unsigned I = 0;
    rt::Ref<InboxModel> myMail;
    rt::Ref<rt::Sprite> slideMC, shadowMC, buttonsMC, selectMC, myMask, myMask2;
    rt::Ref<rt::Bitmap> letterBitmap, rightButtons, leftButtons;
    unsigned mode = 0;
    double MouseX0 = 0;
    double currentPose = 0;
    bool justScrollOver = false;
    unsigned scrollTimeOuterId = 0;

private:
    void checkForSlide();
    void scrollAnim();
    void scrollEnds();
    void clicked(rt::MouseEvent& event);
    void deselectThis();
    void closeAllOtherLinks();
    void buildDecorations();
    void managePlaceAndShadows();
    void canselScrollIsJustEndOnTime(int ms = 0);
    void scrollOverFalse();
    void listenForFrames(bool on);
    void addedToStage();
    void removedFromStage();
    void dispatchScrollEvent(const QString& type, bool bubbles);

    bool decorated_ = false;
    bool framesOn_ = false;
    bool stageUpOn_ = false;
};
