#include <gtest/gtest.h>

#include <QGuiApplication>

#include "support/TestEnv.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testenv::storageRoot();
    return RUN_ALL_TESTS();
}
