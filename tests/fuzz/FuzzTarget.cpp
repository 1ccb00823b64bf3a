/*
 * Collects named targets as static objects register them, looks one up by name or as the sole
 * entry, and prepares the process-wide Qt and runtime state they run in.
 */
#include "FuzzTarget.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstring>
#include <vector>

#include "runtime/system/DeviceProfile.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"

namespace fuzz {

namespace {
struct Entry {
    const char* name;
    Target target;
};
// Registrations in other source files run during static initialisation in no fixed order, so the
// vector is built on first call.
std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

Registration::Registration(const char* name, Target target) { registry().push_back({name, target}); }

Target find(const char* name) {
    for (const Entry& e : registry())
        if (std::strcmp(e.name, name) == 0) return e.target;
    return nullptr;
}

Target only() { return registry().size() == 1 ? registry().front().target : nullptr; }

void setUpEnvironment() {
    static bool done = false;
    if (done) return;
    done = true;
    // Must precede the application's construction, when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps referring to argc and argv, so they are static to outlive this call.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Made once and kept for the life of the process, as a test program's application is.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    static QTemporaryDir* storage = new QTemporaryDir;
    (void)app;
    rt::Paths::setStorageRoot(storage->path());
    rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
    rt::Clock::useVirtualTime();
}

QString seedDir() { return QStringLiteral(FUZZ_SEED_DIR); }

}  // namespace fuzz
