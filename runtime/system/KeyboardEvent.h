#pragma once
// Key events and the key codes the system reacts to. On the desktop, Escape stands for the
// device's back key and Home for its home key.
#include "runtime/events/Event.h"

namespace rt {

struct Keyboard {
    static constexpr unsigned BACKSPACE = 8;
    static constexpr unsigned TAB = 9;
    static constexpr unsigned ENTER = 13;
    static constexpr unsigned ESCAPE = 27;
    static constexpr unsigned SPACE = 32;
    static constexpr unsigned PAGE_UP = 33;
    static constexpr unsigned PAGE_DOWN = 34;
    static constexpr unsigned HOME = 36;
    static constexpr unsigned LEFT = 37;
    static constexpr unsigned UP = 38;
    static constexpr unsigned RIGHT = 39;
    static constexpr unsigned DOWN = 40;
    static constexpr unsigned BACK = 0x01000016;
    static constexpr unsigned MENU = 0x01000012;
    static constexpr unsigned SEARCH = 0x0100001F;
    /// The soft keyboard's return key as a native editor reports it.
    static constexpr unsigned SOFT_RETURN = 0x0100000E;
};

class KeyboardEvent : public Event {
    RT_OBJECT("rt.events::KeyboardEvent")
public:
    static inline const QString KEY_DOWN = QStringLiteral("keyDown");
    static inline const QString KEY_UP = QStringLiteral("keyUp");

    KeyboardEvent(QString type, bool bubbles = true, bool cancelable = false, unsigned charCode = 0,
                  unsigned keyCode = 0)
        : Event(std::move(type), bubbles, cancelable), charCode(charCode), keyCode(keyCode) {}

    unsigned charCode;
    unsigned keyCode;
    bool shiftKey = false;
    bool ctrlKey = false;
    bool altKey = false;

    Ref<Event> clone() const override {
        auto e = make<KeyboardEvent>(type(), bubbles(), cancelable(), charCode, keyCode);
        e->shiftKey = shiftKey;
        e->ctrlKey = ctrlKey;
        e->altKey = altKey;
        return e;
    }
    QString toString() const override {
        return formatToString(QStringLiteral("KeyboardEvent"),
                              {QStringLiteral("charCode=%1").arg(charCode), QStringLiteral("keyCode=%1").arg(keyCode)});
    }
};

}  // namespace rt
