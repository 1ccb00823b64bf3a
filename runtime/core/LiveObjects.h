#pragma once
// A register of the runtime objects alive, for tests that check that nothing outlives its use:
//
//   rt::LiveObjects::track(true);
//   const quint64 mark = rt::LiveObjects::mark();
//   ...                                                  // make a screen, use it, drop it
//   QStringList left = rt::LiveObjects::systemObjectsSince(mark);   // should be empty
//
// Off by default; then making or freeing an object costs one flag test.
#include <QStringList>
#include <atomic>

namespace rt {

class Object;

class LiveObjects {
public:
    /// Registers the objects made from now on (or stops registering and forgets them all).
    static void track(bool on);
    static bool tracking() { return on_.load(std::memory_order_relaxed); }
    /// Objects made after the mark are newer than it.
    static quint64 mark();
    /// The classes of the objects made after the mark and alive now, one entry per object, with
    /// the runtime's own classes left out.
    static QStringList systemObjectsSince(quint64 mark);
    /// An object kept for the whole run on purpose (a shared dispatcher held by a static): never
    /// reported.
    static void lasting(const Object* object);

private:
    friend class Object;
    static void added(const Object* object);
    static void removed(const Object* object);
    static inline std::atomic<bool> on_{false};
};

}  // namespace rt
