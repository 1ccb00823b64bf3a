#pragma once
// The button of the pop-up windows: a caption, a frame of the button art, an optional picture
// and a click sound. Pages also place it in their own art and set it up in code. It shapes its
// caption and loads its picture only once it stands above stage y 1400, so a long list of
// buttons costs one position check per frame for each button still below the screen.
//
// Art: frames by look; the clip "txt_txt" holding the caption field "txt_txt", "sound_mc" (the
// click), a LightImage (the picture holder) and "back_mc", each optional.
#include <QStringList>

#include "runtime/core/Value.h"
#include "runtime/display/MovieClip.h"

namespace rt {
class Event;
class KeyboardEvent;
class TextField;
}  // namespace rt

class LightImage;

class PopButton : public rt::MovieClip {
    RT_OBJECT("popForm::PopButton")
public:
    /// Stage y above which a button renders its caption and picture.
    static constexpr double renderLine = 1400;
    /// The Space key also presses buttons registered for the back key.
    static inline bool debug_windowSpace = true;
    /// Captions that the device back key presses; nothing registers one.
    static QStringList backList;
    static void addBackTitleTrigger(const QString& title) { backList << title; }

    /// With all four arguments at their defaults the button is not set up (it keeps its art).
    ~PopButton() override;
    explicit PopButton(const QString& title = QStringLiteral(""), const rt::Value& id = rt::Value(0),
                       uint32_t frame = 1, const rt::Value& data = rt::Value::null());
    explicit PopButton(const rt::Symbol* art, const QString& title = QStringLiteral(""),
                       const rt::Value& id = rt::Value(0), uint32_t frame = 1,
                       const rt::Value& data = rt::Value::null());

    /// A PopButtonData as `data` overrides the title, identifier and frame and decides whether
    /// the button takes taps. A null imageURL means no picture; "" asks the holder for "".
    void setUp(const QString& title, const rt::Value& id = rt::Value(0), uint32_t frame = 1,
               const rt::Value& data = rt::Value::null(), const QString& imageURL = QString());

    rt::Value ID;
    QString title;
    rt::Ref<rt::TextField> txtTF;
    rt::Ref<rt::MovieClip> backMC;
    rt::Ref<rt::MovieClip> soundMC;
    /// The last non-empty caption, the one rendered.
    QString myTitle;
    QString buttonImageURL;
    /// The picture holder, found when the button is given a picture.
    rt::Ref<LightImage> myLightImage;

    /// Whether the caption and picture have been rendered since the last setUp.
    bool rendered() const { return rendered_; }

private:
    void checkStage();
    void listenOnStage();
    void unLoad(rt::Event& event);
    void checkBack(rt::KeyboardEvent& event);
    void controllTextOnStage();
    void controllPosition();
    void controllPosition2(rt::Event& event);
    void createElements();
    void playAsound(rt::Event& event);
    void onAddedToStage(rt::Event& event);
    void onAddedToStageForText(rt::Event& event);

    bool rendered_ = false;
    bool watching_ = false;
};
