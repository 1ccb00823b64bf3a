#include <gtest/gtest.h>

#include <QGuiApplication>

#include "clock/Clock.h"
#include "runtime/lang/Date.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"
#include "support/TestEnv.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    rt::Paths::setStorageRoot(testenv::storageRoot());
    rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
    rt::Clock::useVirtualTime();
    // The clocks of the art show ten past ten on a weekday morning, so that pictures of the
    // screens they stand on compare; a test of a clock's own time sets it aside.
    Clock::timeSource = [] { return rt::Date(2026, 1, 9, 10, 10, 0, 0).time(); };
    return RUN_ALL_TESTS();
}
