#pragma once
// The row under a letter's notes that takes a new one: a Persian typing box and the send button,
// which gives way to a busy indicator while the note travels.
#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"

namespace rt {
class TextField;
}
class PopButton;
class PreLoaderDM;

class YaddashtSend : public rt::MovieClip {
    RT_OBJECT("delmora.pages::YaddashtSend")
public:
    YaddashtSend();
    explicit YaddashtSend(const rt::Symbol* art);

    /// Captions the button, attaches the Persian editor to the box and makes the busy indicator.
    void setUp(const rt::Rectangle& area);
    /// What is typed.
    QString text() const;
    /// The note is on its way: the indicator in place of the button.
    void wait();
    /// The button back; with `clear` the typed text goes too.
    void reset(bool clear);

    rt::Ref<rt::MovieClip> backMC;
    rt::Ref<rt::TextField> inputTF;
    rt::Ref<PopButton> sendBTN;
    rt::Ref<PreLoaderDM> preLoaderMC;
};
