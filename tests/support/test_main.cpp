#include <gtest/gtest.h>

#include <QGuiApplication>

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
    return RUN_ALL_TESTS();
}
