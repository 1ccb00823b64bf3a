#pragma once
// The event object of the dispatch model: a type, bubbling and cancel flags, the phase it is in
// and the objects it was dispatched on and is now at. Subclasses add their fields and override
// clone(); the base clone copies only type, bubbles and cancelable, as the original does.
#include "runtime/core/Value.h"

namespace rt {

class EventDispatcher;

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event : public Object {
    RT_OBJECT("rt.events::Event")
public:
    Event(QString type, bool bubbles = false, bool cancelable = false)
        : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

    static inline const QString ACTIVATE = QStringLiteral("activate");
    static inline const QString ADDED = QStringLiteral("added");
    static inline const QString ADDED_TO_STAGE = QStringLiteral("addedToStage");
    static inline const QString CANCEL = QStringLiteral("cancel");
    static inline const QString CHANGE = QStringLiteral("change");
    static inline const QString CLOSE = QStringLiteral("close");
    static inline const QString COMPLETE = QStringLiteral("complete");
    static inline const QString DEACTIVATE = QStringLiteral("deactivate");
    static inline const QString ENTER_FRAME = QStringLiteral("enterFrame");
    static inline const QString EXIT_FRAME = QStringLiteral("exitFrame");
    static inline const QString INIT = QStringLiteral("init");
    static inline const QString OPEN = QStringLiteral("open");
    static inline const QString REMOVED = QStringLiteral("removed");
    static inline const QString REMOVED_FROM_STAGE = QStringLiteral("removedFromStage");
    static inline const QString RESIZE = QStringLiteral("resize");
    static inline const QString SELECT = QStringLiteral("select");
    static inline const QString SOUND_COMPLETE = QStringLiteral("soundComplete");
    static inline const QString UNLOAD = QStringLiteral("unload");

    const QString& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }
    EventPhase eventPhase() const { return phase_; }
    /// The object the event was dispatched on (for a dispatcher built with a target: that target).
    Object* target() const { return target_.get(); }
    /// The object whose listener is running.
    Object* currentTarget() const { return currentTarget_.get(); }
    template <class T> T* targetAs() const { return dynamic_cast<T*>(target()); }
    template <class T> T* currentTargetAs() const { return dynamic_cast<T*>(currentTarget()); }

    void stopPropagation() { stopped_ = true; }
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    void preventDefault() { if (cancelable_) prevented_ = true; }
    bool isDefaultPrevented() const { return prevented_; }

    virtual Ref<Event> clone() const { return make<Event>(type_, bubbles_, cancelable_); }
    /// "[Event type="complete" bubbles=false cancelable=false eventPhase=2]"
    QString toString() const override;

protected:
    /// Helper for subclasses' toString: "[Name type=... a=... b=...]".
    QString formatToString(const QString& name, const QStringList& extra = {}) const;

private:
    friend class EventDispatcher;
    QString type_;
    bool bubbles_;
    bool cancelable_;
    EventPhase phase_ = EventPhase::None;
    Ref<Object> target_;
    Ref<Object> currentTarget_;
    bool stopped_ = false;
    bool stoppedNow_ = false;
    bool prevented_ = false;
    bool dispatched_ = false;
};

}  // namespace rt
