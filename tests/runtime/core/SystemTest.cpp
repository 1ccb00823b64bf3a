/*
 * Checks the parts of the runtime that stand for the surrounding system: the log, the device
 * profile, the application object and the opening of links. Much of this is reached through static
 * functions or one application object, so whatever a test switches on, registers or installs is
 * undone before it ends. The log tests share a fixture that redirects each written line into a
 * list.
 */
#include <gtest/gtest.h>

#include "runtime/lang/Xml.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"

namespace {
struct CapturedLog : ::testing::Test {
    QStringList lines;
    void SetUp() override {
        rt::Log::setEnabled(true);
        // The sink captures this fixture, so it has to be taken out again in TearDown, before the
        // fixture and its list are destroyed.
        rt::Log::setSink([this](const QString& l) { lines << l; });
    }
    void TearDown() override {
        rt::Log::setSink(nullptr);
        rt::Log::setEnabled(false);
    }
};
}  // namespace

TEST_F(CapturedLog, TraceJoinsArgumentsAndMasksSecrets) {
    rt::trace(u"login", 3, rt::Value(), true);
    rt::Log::addSecret(u"s3cret-pass"_qs);
    rt::Log::addSecret(u"TICKET-1234-ABCD"_qs);
    rt::trace(u"<Password>s3cret-pass</Password><Ticket>TICKET-1234-ABCD</Ticket>");
    // The secrets are removed before the first ASSERT, which leaves the test function when it
    // fails and would otherwise leave them registered for later tests.
    rt::Log::removeSecret(u"s3cret-pass"_qs);
    rt::Log::removeSecret(u"TICKET-1234-ABCD"_qs);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], u"login 3 undefined true");
    EXPECT_FALSE(lines[1].contains(u"s3cret"_qs));
    EXPECT_FALSE(lines[1].contains(u"TICKET-1234"_qs));
}

TEST_F(CapturedLog, SilentWhenSwitchedOff) {
    // The sink stays in place, so an empty list shows that the switch alone stops the output.
    rt::Log::setEnabled(false);
    rt::trace(u"nothing");
    EXPECT_TRUE(lines.isEmpty());
}

TEST(Device, ProfilesReportTheMobileOsAndScreen) {
    EXPECT_TRUE(rt::Capabilities::os().toLower().contains(u"iph"_qs));
    // These are substring tests on the lower-cased name, so even a name such as "Darwin" would
    // fail, because it contains "win".
    for (const char* notThere : {"lin", "win", "mac"}) EXPECT_FALSE(rt::Capabilities::os().toLower().contains(QLatin1String(notThere)));
    EXPECT_EQ(rt::Capabilities::screenResolutionX(), 750);
    auto ipad = rt::DeviceProfile::byName(u"iPad"_qs);
    ASSERT_TRUE(ipad);
    // A tablet is at least 5 by 4 inches.
    EXPECT_GE(ipad->screenWidth / ipad->dpi, 5);
    EXPECT_LT(rt::DeviceProfile::iphone().screenWidth / rt::DeviceProfile::iphone().dpi, 5);
    EXPECT_FALSE(rt::DeviceProfile::byName(u"toaster"_qs));
}

TEST(Application, DescriptorKeysActivationAndExit) {
    auto* app = rt::NativeApplication::nativeApplication();
    EXPECT_EQ(app->applicationID(), u"ir.delmora.mobile.Delmora");
    EXPECT_TRUE(app->applicationDescriptorText().contains(u"<fullScreen>true</fullScreen>"_qs));
    auto descriptor = app->applicationDescriptor();
    EXPECT_EQ(descriptor->localName(), u"application");
    EXPECT_TRUE(descriptor->toXMLString().contains(u"<versionNumber>2.4.0</versionNumber>"_qs));

    QStringList seen;
    // The watcher is a dispatcher of its own, unrelated to the application object, yet it must
    // hear the application's activation changes: these events are broadcast, not sent to the
    // application's listeners alone.
    auto watcher = rt::make<rt::EventDispatcher>();
    auto deactivated = watcher->addEventListener(rt::Event::DEACTIVATE, [&](rt::Event&) { seen << "deactivate"; });
    auto activated = watcher->addEventListener(rt::Event::ACTIVATE, [&](rt::Event&) { seen << "activate"; });
    app->deactivate();
    app->deactivate();  // only a change is reported
    app->activate();
    EXPECT_EQ(seen, QStringList({"deactivate", "activate"}));
    watcher->removeEventListener(rt::Event::DEACTIVATE, deactivated);
    watcher->removeEventListener(rt::Event::ACTIVATE, activated);

    // This listener has priority 10 and stops the event, so "late" is never added. Because it also
    // prevents the default action, pressKey returns false.
    auto first = app->addEventListener(rt::KeyboardEvent::KEY_DOWN, [&](rt::Event& e) {
        auto& k = static_cast<rt::KeyboardEvent&>(e);
        seen << QStringLiteral("key %1").arg(k.keyCode);
        k.preventDefault();
        k.stopImmediatePropagation();
    }, false, 10);
    auto second = app->addEventListener(rt::KeyboardEvent::KEY_DOWN, [&](rt::Event&) { seen << "late"; });
    EXPECT_FALSE(app->pressKey(rt::Keyboard::BACK));
    EXPECT_EQ(seen.last(), QStringLiteral("key %1").arg(rt::Keyboard::BACK));
    // Both listeners capture local variables by reference and the application outlives this test,
    // so they must be removed here.
    app->removeEventListener(rt::KeyboardEvent::KEY_DOWN, first);
    app->removeEventListener(rt::KeyboardEvent::KEY_DOWN, second);

    int code = -1;
    // With a handler installed, exit passes the code to it and returns, which lets the test go on.
    // The handler refers to the local code and is therefore cleared before the test ends.
    app->setExitHandler([&](int c) { code = c; });
    app->exit(3);
    EXPECT_EQ(code, 3);
    app->setExitHandler(nullptr);
}

TEST(Application, NavigateToUrlIsRecordedInTests) {
    // Recording is on only around this call, and the address must be listed exactly as given, with
    // its query part.
    rt::Navigator::startRecording();
    rt::navigateToURL(u"https://store.example/app/id123?action=write-review"_qs);
    EXPECT_EQ(rt::Navigator::recorded(), QStringList({"https://store.example/app/id123?action=write-review"}));
    rt::Navigator::stopRecording();
}
