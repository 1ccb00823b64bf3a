#pragma once
// The whole application on the shipped art, page table and texts, started as the device starts
// it and driven to its home screen; screens compared with checked-in pictures of
// tests/src/golden/ (DELMORA_UPDATE_GOLDEN=1 writes them anew after a deliberate change; each
// screen is also written to /tmp/delmora-NAME.png to look at).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "DelmoraMain.h"
#include "Tolvar/soundPlayer/SoundPlayer.h"
#include "runtime/system/Paths.h"
#include "support/RootTestSupport.h"
#include "support/TestEnv.h"

namespace apptest {

struct AppScreenTest : roottest::RootTest {
    void SetUp() override {
        RootTest::SetUp();
        // The sound player keeps the stage it is first set up with for the whole program; it is
        // given one of its own here, so that it never keeps a test's stage and windows alive.
        static const bool soundReady = [] {
            SoundPlayer::setUp(rt::make<rt::Stage>().get(), true, false);
            return true;
        }();
        (void)soundReady;
        writeShippedData();
        // The shipped version address never resolves; the tests keep the check off the network.
        writeConfig(QStringLiteral("<config><version_controll_url>http://127.0.0.1:9/</version_controll_url></config>"));
    }
    /// The shipped page table, with `extraPages` (page elements) added at its end, and the
    /// entries' icons it names in the application folder.
    void writeShippedData(const QString& extraPages = {}) {
        QFile shipped(testenv::sourceDir() + QStringLiteral("/Data/data.xml"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        writeData(QString::fromUtf8(shipped.readAll()).replace(QStringLiteral("</pages>"), extraPages + QStringLiteral("</pages>")));
        const QString icons = QStringLiteral("/Data/art/icons/");
        QDir().mkpath(rt::Paths::applicationDirectory() + icons);
        for (const QString& f : QDir(testenv::sourceDir() + icons).entryList(QDir::Files))
            QFile::copy(testenv::sourceDir() + icons + f, rt::Paths::applicationDirectory() + icons + f);
    }
    /// The application, past its intro. A program runs one root: one started earlier in the
    /// test is unloaded first, so that it no longer answers the device keys on the new one's behalf.
    rt::Ref<DelmoraMain> start() {
        if (App::ME) App::ME->unLoad();
        auto root = stage->createMainTimeline(QStringLiteral("DelmoraMain")).cast<DelmoraMain>();
        roottest::tick(40);
        return root;
    }
    static QString golden(const QString& name) {
        return testenv::sourceDir() + QStringLiteral("/tests/src/golden/") + name + QStringLiteral(".png");
    }
    void compareWithGolden(const QString& name) {
        pictures::expectLikeGolden(screenshot(QStringLiteral("/tmp/delmora-") + name + QStringLiteral(".png")), golden(name), 2000);
    }
};

}  // namespace apptest
