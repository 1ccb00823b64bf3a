#pragma once
// Listener registration and dispatch with capture, target and bubble phases.
//
//   button->addEventListener(MouseEvent::CLICK, this, &LoginPage::onLogin);
//   button->removeEventListener(MouseEvent::CLICK, this, &LoginPage::onLogin);
//
// A listener is a member function of an rt::Object (removable by the same object and member), an
// rt::Function value, or a plain handler removable by the handle it returns. A second registration
// of the same listener for the same type and phase is ignored. Higher priorities run first; equal
// priorities in registration order. Listeners added during a dispatch wait for the next one;
// listeners removed during a dispatch are not called afterwards.
//
// Lifetime: a registration holds its owner alive, so an object that listens on a longer-lived
// dispatcher finishes its work after its creator dropped it. It holds the owner weakly when asked
// (useWeakReference), when the owner is the dispatcher, the object it sends for, a display ancestor
// or an owner of the dispatcher as a part (rt::makePart), and on a dispatcher kept for the run
// (rt::makeLasting), so that no object keeps itself alive through what it hears. A listener whose
// owner is gone is skipped and dropped: nothing is ever called on a destroyed object.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "runtime/core/Function.h"
#include "runtime/events/Event.h"

namespace rt {

namespace detail {
void logListenerTypeMismatch(const Event& e, const QString& expected);
template <class T> Object* ownerObject(T* owner) {
    if constexpr (std::is_base_of_v<Object, T>) return owner;
    else return nullptr;  // owners that are not runtime objects must remove their listeners
}
}  // namespace detail

class EventDispatcher : public Object {
    RT_OBJECT("rt.events::EventDispatcher")
public:
    using Handler = std::function<void(Event&)>;
    using Handle = quint64;
    struct Listener;  // one registration (defined in the .cpp)

    /// `target` stands for the dispatcher in the events it sends (a helper dispatching for another
    /// object); null means the dispatcher itself.
    explicit EventDispatcher(Object* target = nullptr);
    ~EventDispatcher() override;

    template <class T, class E>
    void addEventListener(const QString& type, T* owner, void (T::*method)(E&), bool useCapture = false,
                          int priority = 0, bool useWeakReference = false);
    template <class T>
    void addEventListener(const QString& type, T* owner, void (T::*method)(), bool useCapture = false,
                          int priority = 0, bool useWeakReference = false);
    template <class T, class E>
    void removeEventListener(const QString& type, T* owner, void (T::*method)(E&), bool useCapture = false);
    template <class T>
    void removeEventListener(const QString& type, T* owner, void (T::*method)(), bool useCapture = false);

    /// A function value as listener; it gets the event as its one argument.
    void addEventListener(const QString& type, const Ref<Function>& fn, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false);
    void removeEventListener(const QString& type, const Ref<Function>& fn, bool useCapture = false);

    /// A plain handler; keep the handle to remove it.
    Handle addEventListener(const QString& type, Handler handler, bool useCapture = false, int priority = 0);
    void removeEventListener(const QString& type, Handle handle, bool useCapture = false);

    /// Sends the event through its phases. An event object that was dispatched before is cloned
    /// first. Answers false when a listener prevented the default action.
    bool dispatchEvent(const Ref<Event>& event);
    bool hasEventListener(const QString& type) const;
    /// Whether this object or an ancestor listens for the type.
    bool willTrigger(const QString& type) const;

    /// The next object of the capture and bubble path (the display parent); none by default.
    virtual EventDispatcher* eventParent() const { return nullptr; }

    /// Sends a broadcast event (enter-frame, activate, deactivate) to every dispatcher that
    /// listens for its type, on or off the display list, in the order they started listening.
    static void broadcast(const QString& type);
    static bool isBroadcastType(const QString& type);

protected:
    /// Called after a listener was added; subclasses that react to listeners (a field locking its
    /// scroller while something listens for mouse events) override it.
    virtual void listenerAdded(const QString& type, bool useCapture) {}

private:
    struct Identity {
        const void* owner = nullptr;
        std::array<char, 16> method{};
        const std::type_info* methodType = nullptr;
        const Function* function = nullptr;
        Handle handle = 0;
        bool sameAs(const Identity& o) const;
    };
    template <class M> static Identity identityOf(const void* owner, M method);

    void add(const QString& type, Identity id, Handler call, Object* owner, bool useCapture, int priority,
             bool useWeakReference, Ref<Function> fn = {});
    void remove(const QString& type, const Identity& id, bool useCapture);
    bool isSelfOrAncestor(const Object* owner) const;
    void invoke(Event& e, EventPhase phase);

    struct Table;
    std::unique_ptr<Table> table_;
    WeakRef<Object> target_;
    bool hasTarget_ = false;
};

template <class M>
EventDispatcher::Identity EventDispatcher::identityOf(const void* owner, M method) {
    static_assert(sizeof(M) <= 16);
    Identity id;
    id.owner = owner;
    std::memcpy(id.method.data(), &method, sizeof(M));
    id.methodType = &typeid(M);
    return id;
}

template <class T, class E>
void EventDispatcher::addEventListener(const QString& type, T* owner, void (T::*method)(E&), bool useCapture,
                                       int priority, bool useWeakReference) {
    static_assert(std::is_base_of_v<Event, E>, "listeners take an event");
    Handler call = [owner, method](Event& e) {
        if (auto* typed = dynamic_cast<E*>(&e)) (owner->*method)(*typed);
        else detail::logListenerTypeMismatch(e, E::staticClassName());
    };
    add(type, identityOf(owner, method), std::move(call), detail::ownerObject(owner), useCapture, priority, useWeakReference);
}

template <class T>
void EventDispatcher::addEventListener(const QString& type, T* owner, void (T::*method)(), bool useCapture,
                                       int priority, bool useWeakReference) {
    Handler call = [owner, method](Event&) { (owner->*method)(); };
    add(type, identityOf(owner, method), std::move(call), detail::ownerObject(owner), useCapture, priority, useWeakReference);
}

template <class T, class E>
void EventDispatcher::removeEventListener(const QString& type, T* owner, void (T::*method)(E&), bool useCapture) {
    remove(type, identityOf(owner, method), useCapture);
}

template <class T>
void EventDispatcher::removeEventListener(const QString& type, T* owner, void (T::*method)(), bool useCapture) {
    remove(type, identityOf(owner, method), useCapture);
}

}  // namespace rt
