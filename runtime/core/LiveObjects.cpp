/*
 * Keeps a mutex-guarded map from each registered object to its order of making, filled and emptied
 * by Object's constructor and destructor. Marks and objects draw numbers from one counter, so
 * comparing the two tells which came later.
 */
#include "runtime/core/LiveObjects.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

#include "runtime/core/Object.h"

namespace rt {

namespace {
struct Register {
    std::mutex lock;
    std::unordered_map<const Object*, quint64> made;  // object -> order of making
    quint64 next = 1;
};
// Never freed: objects held by statics are freed after every other static has gone.
Register& reg() {
    static Register* r = new Register;
    return *r;
}

QString classOf(const Object* o) {
    const char* mangled = typeid(*o).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence the free() below; on failure the
    // mangled name serves.
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString out = QString::fromLatin1(status == 0 && name ? name : mangled);
    std::free(name);
    return out;
}
}  // namespace

void LiveObjects::track(bool on) {
    std::lock_guard<std::mutex> g(reg().lock);
    on_.store(on);
    if (!on) reg().made.clear();
}

quint64 LiveObjects::mark() {
    std::lock_guard<std::mutex> g(reg().lock);
    return reg().next++;
}

QStringList LiveObjects::systemObjectsSince(quint64 mark) {
    std::lock_guard<std::mutex> g(reg().lock);
    QStringList out;
    for (const auto& [object, order] : reg().made) {
        // With a mark of 5, the next object gets 6 and is listed, while one numbered 4 is skipped.
        if (order <= mark) continue;
        const QString name = classOf(object);
        if (!name.startsWith(QLatin1String("rt::"))) out.append(name);
    }
    out.sort();
    return out;
}

// Erasing is enough, because an object is registered only in its constructor.
void LiveObjects::lasting(const Object* object) {
    std::lock_guard<std::mutex> g(reg().lock);
    reg().made.erase(object);
}

void LiveObjects::added(const Object* object) {
    std::lock_guard<std::mutex> g(reg().lock);
    // The flag is tested again under the lock, since track(false) may have cleared the map after
    // the caller's test.
    if (on_.load()) reg().made.emplace(object, reg().next++);
}

void LiveObjects::removed(const Object* object) {
    std::lock_guard<std::mutex> g(reg().lock);
    reg().made.erase(object);
}

}  // namespace rt
