#include "runtime/events/EventDispatcher.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "runtime/events/Parts.h"

#include <QHash>
#include <algorithm>

#include "runtime/core/Error.h"
#include "runtime/core/LiveObjects.h"
#include "runtime/system/Log.h"

namespace rt {

namespace detail {
void logListenerTypeMismatch(const Event& e, const QString& expected) {
    trace(QStringLiteral("TypeError: a listener for \"%1\" expects %2 but got %3")
              .arg(e.type(), expected, e.className()));
}
}  // namespace detail

struct EventDispatcher::Listener {
    Identity id;
    Handler call;
    Ref<Function> function;
    Ref<Object> strongOwner;  // keeps the owner alive while registered
    WeakRef<Object> owner;    // tells whether the owner still exists
    bool hasOwner = false;
    int priority = 0;
    quint64 order = 0;
    bool removed = false;
    // An owner that lived on the stack or inside another object can be gone while still held:
    // its counts went with it, so the hold is dropped without touching it.
    ~Listener() {
        if (hasOwner && owner.expired()) strongOwner.leak();
    }
};

using ListenerList = std::vector<std::shared_ptr<EventDispatcher::Listener>>;

struct EventDispatcher::Table {
    QHash<QString, ListenerList> bubble;  // target and bubble phases
    QHash<QString, ListenerList> capture;
    ListenerList& list(const QString& type, bool useCapture) { return useCapture ? capture[type] : bubble[type]; }
};

namespace {
quint64 nextOrder = 1;
EventDispatcher::Handle nextHandle = 1;

// Dispatchers listening for broadcast types, in the order they started listening. Held strongly:
// an object that listens for frames keeps running until it stops listening.
struct BroadcastTable {
    QHash<QString, std::vector<Ref<EventDispatcher>>> byType;
};
BroadcastTable& broadcasts() {
    static BroadcastTable t;
    return t;
}

// The owner of each dispatcher made as a part, and the dispatchers kept for the whole run. Never
// freed: parts held by statics go last.
struct PartOwners {
    std::mutex lock;
    std::unordered_map<const EventDispatcher*, WeakRef<Object>> byPart;
    std::unordered_set<const EventDispatcher*> holdingNone;
    bool holdsNone(const EventDispatcher* d) {
        std::lock_guard<std::mutex> g(lock);
        return holdingNone.count(d) != 0;
    }
    const Object* ownerOf(const EventDispatcher* part) {
        std::lock_guard<std::mutex> g(lock);
        auto it = byPart.find(part);
        return it == byPart.end() ? nullptr : it->second.unsafeGet();
    }
};
PartOwners& partOwners() {
    static auto* p = new PartOwners;
    return *p;
}
std::atomic<bool> anyParts{false};
}  // namespace

void setPartOf(EventDispatcher& part, Object* owner) {
    PartOwners& parts = partOwners();
    std::lock_guard<std::mutex> g(parts.lock);
    if (owner) parts.byPart[&part] = WeakRef<Object>(owner);
    else parts.byPart.erase(&part);
    anyParts.store(true);
}

void setLasting(EventDispatcher& dispatcher) {
    LiveObjects::lasting(&dispatcher);
    PartOwners& parts = partOwners();
    std::lock_guard<std::mutex> g(parts.lock);
    parts.holdingNone.insert(&dispatcher);
    anyParts.store(true);
}

bool EventDispatcher::Identity::sameAs(const Identity& o) const {
    if (handle || o.handle) return handle == o.handle;
    if (function || o.function) return function && o.function && function->sameAs(*o.function);
    return owner == o.owner && methodType && o.methodType && *methodType == *o.methodType && method == o.method;
}

EventDispatcher::EventDispatcher(Object* target) : table_(std::make_unique<Table>()) {
    if (target) {
        target_.reset(target);
        hasTarget_ = true;
    }
}

EventDispatcher::~EventDispatcher() {
    if (!anyParts.load(std::memory_order_relaxed)) return;
    PartOwners& parts = partOwners();
    std::lock_guard<std::mutex> g(parts.lock);
    parts.byPart.erase(this);
    parts.holdingNone.erase(this);
}

bool EventDispatcher::isBroadcastType(const QString& type) {
    return type == Event::ENTER_FRAME || type == Event::EXIT_FRAME || type == Event::ACTIVATE ||
           type == Event::DEACTIVATE;
}

bool EventDispatcher::isSelfOrAncestor(const Object* owner) const {
    if (!owner) return false;
    if (hasTarget_ && owner == target_.unsafeGet()) return true;
    // The display ancestors of this dispatcher, then those of the owner it is a part of, and so
    // on; the bound stops a chain of parts that was made to loop.
    const EventDispatcher* d = this;
    for (int step = 0; d && step < 64; ++step) {
        for (const EventDispatcher* p = d; p; p = p->eventParent())
            if (p == owner) return true;
        if (!anyParts.load(std::memory_order_relaxed)) return false;
        const Object* holder = partOwners().ownerOf(d);
        if (holder == owner) return true;
        d = dynamic_cast<const EventDispatcher*>(holder);
    }
    return false;
}

void EventDispatcher::add(const QString& type, Identity id, Handler call, Object* owner, bool useCapture,
                          int priority, bool useWeakReference, Ref<Function> fn) {
    ListenerList& list = table_->list(type, useCapture);
    for (auto li = list.begin(); li != list.end(); ++li) {
        if ((*li)->removed || !(*li)->id.sameAs(id)) continue;
        // The entry of an owner that is gone (a weak one never removed) no longer counts: a new
        // object made at the same address registers anew.
        if ((*li)->hasOwner && (*li)->owner.expired()) {
            (*li)->removed = true;
            list.erase(li);
            break;
        }
        return;  // already registered: one call per dispatch
    }

    auto l = std::make_shared<Listener>();
    l->id = id;
    l->call = std::move(call);
    l->function = std::move(fn);
    l->priority = priority;
    l->order = nextOrder++;
    if (owner) {
        l->hasOwner = true;
        l->owner.reset(owner);
        const bool holdsNone = anyParts.load(std::memory_order_relaxed) && partOwners().holdsNone(this);
        if (!useWeakReference && !holdsNone && !isSelfOrAncestor(owner)) l->strongOwner = Ref<Object>(owner);
    }
    auto at = std::upper_bound(list.begin(), list.end(), l, [](const auto& a, const auto& b) {
        return a->priority > b->priority;
    });
    list.insert(at, std::move(l));

    if (!useCapture && isBroadcastType(type)) {
        auto& holders = broadcasts().byType[type];
        if (std::none_of(holders.begin(), holders.end(), [this](const auto& d) { return d.get() == this; }))
            holders.emplace_back(this);
    }
    listenerAdded(type, useCapture);
}

void EventDispatcher::remove(const QString& type, const Identity& id, bool useCapture) {
    auto& map = useCapture ? table_->capture : table_->bubble;
    auto it = map.find(type);
    if (it == map.end()) return;
    ListenerList& list = *it;
    for (auto li = list.begin(); li != list.end(); ++li) {
        if ((*li)->removed || !(*li)->id.sameAs(id)) continue;
        (*li)->removed = true;
        list.erase(li);
        break;
    }
    if (list.empty()) {
        map.erase(it);
        if (!useCapture && isBroadcastType(type)) {
            auto& holders = broadcasts().byType[type];
            // Dropping the hold may free this object; erase by position after finding it.
            auto h = std::find_if(holders.begin(), holders.end(), [this](const auto& d) { return d.get() == this; });
            if (h != holders.end()) {
                Ref<EventDispatcher> keep = *h;  // released after the table is consistent
                holders.erase(h);
            }
        }
    }
}

void EventDispatcher::addEventListener(const QString& type, const Ref<Function>& fn, bool useCapture,
                                       int priority, bool useWeakReference) {
    if (!fn) return;
    Identity id;
    id.function = fn.get();
    Function* f = fn.get();
    add(type, id,
        [f](Event& e) {
            try {
                f->call({Value(&e)});
            } catch (const Error& err) {  // a listener of the wrong event class, as the original reports it
                trace(err.toString());
            }
        },
        nullptr, useCapture, priority, useWeakReference, fn);
}

void EventDispatcher::removeEventListener(const QString& type, const Ref<Function>& fn, bool useCapture) {
    if (!fn) return;
    Identity id;
    id.function = fn.get();
    remove(type, id, useCapture);
}

EventDispatcher::Handle EventDispatcher::addEventListener(const QString& type, Handler handler, bool useCapture,
                                                          int priority) {
    Identity id;
    id.handle = nextHandle++;
    add(type, id, std::move(handler), nullptr, useCapture, priority, false);
    return id.handle;
}

void EventDispatcher::removeEventListener(const QString& type, Handle handle, bool useCapture) {
    Identity id;
    id.handle = handle;
    remove(type, id, useCapture);
}

bool EventDispatcher::hasEventListener(const QString& type) const {
    auto b = table_->bubble.find(type);
    if (b != table_->bubble.end() && !b->empty()) return true;
    auto c = table_->capture.find(type);
    return c != table_->capture.end() && !c->empty();
}

bool EventDispatcher::willTrigger(const QString& type) const {
    for (const EventDispatcher* d = this; d; d = d->eventParent())
        if (d->hasEventListener(type)) return true;
    return false;
}

void EventDispatcher::invoke(Event& e, EventPhase phase) {
    auto& map = phase == EventPhase::Capturing ? table_->capture : table_->bubble;
    auto it = map.find(e.type());
    if (it == map.end() || it->empty()) return;
    const ListenerList snapshot = *it;  // listeners added now wait for the next dispatch
    e.phase_ = phase;
    e.currentTarget_ = Ref<Object>(hasTarget_ && phase == EventPhase::AtTarget ? e.target_.get() : this);
    bool pruned = false;
    for (const auto& l : snapshot) {
        if (l->removed) continue;
        Ref<Object> owner;
        if (l->hasOwner) {
            owner = l->owner.lock();
            if (!owner) {  // its owner is gone: never call it again
                l->removed = true;
                pruned = true;
                continue;
            }
        }
        l->call(e);
        if (e.stoppedNow_) break;
    }
    if (pruned) {
        auto again = map.find(e.type());
        if (again != map.end())
            again->erase(std::remove_if(again->begin(), again->end(), [](const auto& l) { return l->removed; }),
                         again->end());
    }
}

bool EventDispatcher::dispatchEvent(const Ref<Event>& incoming) {
    if (!incoming) return true;
    Ref<Event> event = incoming->dispatched_ ? incoming->clone() : incoming;
    Event& e = *event;
    e.dispatched_ = true;
    Ref<EventDispatcher> self(this);
    Ref<Object> target = hasTarget_ ? target_.lock() : Ref<Object>(this);
    if (!target) target = Ref<Object>(this);
    e.target_ = target;

    // The path is fixed when dispatch starts: ancestors nearest first.
    std::vector<Ref<EventDispatcher>> path;
    for (EventDispatcher* p = eventParent(); p; p = p->eventParent()) path.emplace_back(p);

    for (auto it = path.rbegin(); it != path.rend() && !e.stopped_; ++it) (*it)->invoke(e, EventPhase::Capturing);
    if (!e.stopped_) invoke(e, EventPhase::AtTarget);
    if (e.bubbles_)
        for (auto it = path.begin(); it != path.end() && !e.stopped_; ++it) (*it)->invoke(e, EventPhase::Bubbling);

    e.phase_ = EventPhase::None;
    e.currentTarget_ = nullptr;
    return !e.prevented_;
}

void EventDispatcher::broadcast(const QString& type) {
    auto it = broadcasts().byType.find(type);
    if (it == broadcasts().byType.end()) return;
    const std::vector<Ref<EventDispatcher>> snapshot = *it;
    for (const auto& d : snapshot) {
        if (!d->hasEventListener(type)) continue;
        // Broadcasts reach the listening object only, never its ancestors.
        auto e = make<Event>(type);
        e->dispatched_ = true;
        e->target_ = Ref<Object>(d.get());
        d->invoke(*e, EventPhase::AtTarget);
    }
}

}  // namespace rt
