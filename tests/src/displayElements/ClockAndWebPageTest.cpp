// The clock, the version label and the web page, driven by frame ticks on a device stage and
// against the stand-in server.
#include <utility>

#include <QRegularExpression>

#include "Constants.h"
#include "ElementFixture.h"
#include "Tolvar/DevicePrefrence.h"
#include "Tolvar/UnicodeStatic.h"
#include "clock/Clock.h"
#include "contents/PageData.h"
#include "delmora/displayElements/VersionMC.h"
#include "delmora/pages/HTMLPage.h"
#include "runtime/lang/Date.h"
#include "runtime/lang/Xml.h"
#include "runtime/media/StageWebView.h"
#include "src/support/SoapTestSupport.h"

using elementtest::ElementTest;
using elementtest::tick;
using rt::Ref;

namespace {

// ---- the clock ----------------------------------------------------------------------------------

struct ClockTest : ElementTest {
    Ref<Clock> clock;
    // The base SetUp comes first: placed() needs the loaded art and the page that it makes.
    void SetUp() override {
        ElementTest::SetUp();
        // The device's own time here, not the fixed one of the screen pictures.
        fixedTime = std::exchange(Clock::timeSource, nullptr);
        clock = placed<Clock>(QStringLiteral("clock.Clock"), 384, 400);
        // The tests use these parts without asking again. A fatal failure in SetUp skips the test
        // body, while TearDown still runs and puts the time source back.
        ASSERT_TRUE(clock && clock->secMC && clock->minMC && clock->houMC && clock->pmMC);
    }
    // The time sources are static and outlive the test. The frame test gives rt::Date a lambda
    // that refers to its own local variable, which is gone once the body returns, so that source
    // is dropped before anything else is taken down.
    void TearDown() override {
        rt::Date::setNowSource({});
        Clock::timeSource = fixedTime;
        ElementTest::TearDown();
    }
    std::function<double()> fixedTime;
    /// Rotations come back in (-180, 180]; the table gives them in [0, 360).
    static double turned(double rotation) { return rotation < 0 ? rotation + 360 : rotation; }
};

// showTime() is called directly with no tick in between, so a frame update cannot put the device's
// time over the case's.
TEST_F(ClockTest, HandsStandWhereTheLocalTimeSays) {
    // Seconds are shown by frame, not by rotation. Frames count from 1, so second 0 is frame 1 and
    // second 59 is frame 60.
    ASSERT_EQ(clock->secMC->totalFrames(), 60);
    struct Case {
        int h, m, s;
        double hour, minute;
        int secondFrame;
        bool afternoon;
    };
    // The hour hand turns 30 degrees an hour and half a degree a minute, and ignores seconds:
    // 12:30:30 gives 0 + 15 = 15. The minute hand turns 6 degrees a minute and a tenth of a degree
    // a second: 180 + 3 = 183. The afternoon mark is on from 12:00:00.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 1, false},        {12, 30, 30, 15, 183, 31, true},  {11, 59, 59, 359.5, 359.9, 60, false},
        {23, 15, 0, 337.5, 90, 1, true},  {6, 0, 45, 180, 4.5, 46, false},  {12, 0, 0, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1:%2:%3").arg(c.h).arg(c.m).arg(c.s).toStdString());
        clock->showTime(rt::Date(2026, 11, 17, c.h, c.m, c.s));
        EXPECT_NEAR(turned(clock->houMC->rotation()), c.hour, 1e-9);
        EXPECT_NEAR(turned(clock->minMC->rotation()), c.minute, 1e-9);
        EXPECT_EQ(clock->secMC->currentFrame(), c.secondFrame);
        EXPECT_EQ(clock->pmMC->visible(), c.afternoon);
    }
}

TEST_F(ClockTest, FollowsTheDeviceTimeEveryFrameUntilItLeavesTheStage) {
    double now = rt::Date(2026, 11, 17, 14, 20, 10).time();
    // The source holds now by reference, so adding to it later moves the device's time without
    // setting a new source.
    rt::Date::setNowSource([&now] { return now; });
    tick();
    EXPECT_EQ(clock->secMC->currentFrame(), 11);
    // 20 minutes and 10 seconds make 120 + 1 degrees. That is below 180, so the rotation needs no
    // turned().
    EXPECT_NEAR(clock->minMC->rotation(), 121, 1e-9);
    EXPECT_TRUE(clock->pmMC->visible());
    // Times are in milliseconds: five seconds on is second 15, which is frame 16.
    now += 5000;
    tick();
    EXPECT_EQ(clock->secMC->currentFrame(), 16);
    // The fixture's Ref keeps the clock alive off the stage, so its frame can still be read. The
    // time then goes on to second 20, and a clock still listening would show frame 21.
    page->removeChild(clock.get());
    now += 5000;
    tick();
    EXPECT_EQ(clock->secMC->currentFrame(), 16) << "stopped for good";
}

// ---- the version label --------------------------------------------------------------------------

TEST(ClearXMLTest, FirstElementLosesItsAttributesAndNothingElseChanges) {
    struct Case {
        const char* name;
        QString text;
        QString version;
    };
    const Case cases[] = {
        {"a default namespace", QStringLiteral(R"(<application xmlns="urn:x:1"><versionNumber>2.4.0</versionNumber></application>)"),
         QStringLiteral("2.4.0")},
        {"two attributes", QStringLiteral(R"(<application xmlns="urn:x:1" a="b"><versionNumber>1.2</versionNumber></application>)"),
         QStringLiteral("1.2")},
        {"no attributes", QStringLiteral("<application><versionNumber>3</versionNumber></application>"), QStringLiteral("3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The version is looked up by its plain name, which shows both that the text still parses
        // after the cut and that the element is found without naming a namespace.
        auto xml = VersionMC::clearXML(c.text);
        EXPECT_EQ(xml->child(QStringLiteral("versionNumber"))->toString(), c.version);
    }
}

TEST_F(ElementTest, VersionLabelShowsTheDescriptorsVersion) {
    // No tick comes between placing the label and reading it, so the text has to be there when
    // placed() returns.
    auto label = placed<VersionMC>(QStringLiteral("delmora.displayElements.VersionMC"));
    ASSERT_TRUE(label && label->versinTF);
    // Checked first, because two empty strings would pass the comparison that follows.
    EXPECT_FALSE(label->versinTF->text().isEmpty());
    EXPECT_EQ(label->versinTF->text(), UnicodeStatic::arabicNumber(DevicePrefrence::appVersion()));
    // If arabicNumber() handed its input back unchanged, both sides above would still agree; this
    // check catches that.
    EXPECT_FALSE(label->versinTF->text().contains(QRegularExpression(QStringLiteral("[0-9]")))) << "in Persian digits";
}

// ---- the web page -------------------------------------------------------------------------------

struct WebPageTest : ElementTest {
    // Read when the fixture is constructed, before any test body changes the static address. Each
    // test has a new fixture, so the value is saved anew.
    QString savedIP = Constants::IP;
    void TearDown() override {
        Constants::IP = savedIP;
        ElementTest::TearDown();
    }
    static Ref<PageData> record(const QString& path) {
        auto data = rt::make<PageData>();
        data->id = QStringLiteral("rahnama");
        data->content = path;
        return data;
    }
};

TEST_F(WebPageTest, AddressIsTheServersRootAndThePath) {
    struct Case {
        QString ip, expected;
    };
    const Case cases[] = {
        {QStringLiteral("10.1.1.5:8080"), QStringLiteral("http://10.1.1.5:8080/files/guide/index.html")},
        {QStringLiteral("https://office.example"), QStringLiteral("https://office.example/files/guide/index.html")},
    };
    for (const Case& c : cases) {
        Constants::IP = c.ip;
        EXPECT_EQ(HTMLPage::addressOf(*record(QStringLiteral("/files/guide/index.html"))), c.expected);
    }
}

TEST_F(WebPageTest, WebViewFollowsThePageAndGoesWithIt) {
    // Nothing here waits for an answer from this address; the test looks at where the view stands
    // and how long it lives.
    Constants::IP = QStringLiteral("127.0.0.1:9");
    auto webPage = rt::make<HTMLPage>();
    page->addChild(webPage.get());
    webPage->setUp(record(QStringLiteral("/files/guide/index.html")));
    ASSERT_TRUE(webPage->sw);
    EXPECT_EQ(webPage->sw->stage(), stage.get());
    // The view port is in stage coordinates, so the page's bounds are asked for relative to the
    // stage and not to its parent.
    EXPECT_EQ(webPage->sw->viewPort(), webPage->getBounds(stage.get()));

    for (double x : {-120.0, 40.0, 0.0}) {  // as a page animation moves it
        webPage->setX(x);
        // The view takes up the new position on a frame, not in setX() itself.
        tick();
        EXPECT_EQ(webPage->sw->viewPort(), webPage->getBounds(stage.get())) << x;
    }
    // A second reference keeps the view alive once the page lets go of it, so it can be asked
    // whether it was disposed of.
    Ref<rt::StageWebView> view = webPage->sw;
    page->removeChild(webPage.get());
    EXPECT_EQ(webPage->sw, nullptr);
    EXPECT_TRUE(view->isDisposed());
    EXPECT_EQ(view->stage(), nullptr);

    page->addChild(webPage.get());
    webPage->setUp(record(QStringLiteral("/files/guide/index.html")));
    // The old view is still held, so a new one cannot happen to get the same address in memory.
    EXPECT_NE(webPage->sw, view) << "a new view each time";
}

TEST_F(WebPageTest, ShowsTheGuideTheServerServes) {
    // Declared before the page, so it is destroyed after it and is still there while the view
    // loads.
    soaptest::OfficeServer server;
    ASSERT_TRUE(server.running());
    Constants::IP = server.address;
    auto webPage = rt::make<HTMLPage>();
    page->addChild(webPage.get());
    webPage->setUp(record(QStringLiteral("/files/guide/index.html")));
    // Loading is asynchronous. The title starts empty, so a title that is not empty is the sign
    // that the document has arrived.
    EXPECT_TRUE(soaptest::pumpUntil([&] { return !webPage->sw->title().isEmpty(); }));
    EXPECT_EQ(webPage->sw->title(), QString::fromUtf16(u"راهنمای دلمورا"));
    EXPECT_EQ(webPage->sw->location(), QStringLiteral("http://") + server.address + QStringLiteral("/files/guide/index.html"));
    // Taking the page off the stage disposes of its view while the server is still running.
    page->removeChild(webPage.get());
}

}  // namespace
