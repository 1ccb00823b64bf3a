/*
 * Checks the device facts and the store rating flow of DevicePrefrence. DeviceTest swaps in device
 * profiles to test tablet and platform detection, and descriptor tests read the application's own
 * XML. RatingTest builds on it with a local StoreServer and a recording Navigator, so that a
 * rating can be followed from the stored id or the lookup request to the page opened and the
 * callback run. Switches, addresses and shared objects are process-wide state, which the fixtures
 * reset around each test.
 */
#include <gtest/gtest.h>

#include "StoreServer.h"
#include "Tolvar/DevicePrefrence.h"
#include "runtime/lang/Xml.h"
#include "runtime/lang/XmlList.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/NativeApplication.h"
#include "support/QStringPrinter.h"
#include "support/StorageTestSupport.h"

namespace {

// Runs with the device profile and the device facts' switches it was given, and puts them back.
class DeviceTest : public ::testing::Test {
protected:
    // bigScreen holds the remembered tablet answer, with -1 for not yet computed. Left set, it
    // would decide isTablet for the next test whatever its profile.
    void TearDown() override {
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::iphone());
        DevicePrefrence::bigScreen = -1;
        DevicePrefrence::fake_not_ios = false;
        DevicePrefrence::fake_its_not_tablet = false;
    }
    // Changes size, density and system text on top of the iPhone profile, and forgets the tablet
    // answer so that it is computed again for the new screen.
    static void useProfile(int width, int height, double dpi, const QString& os = rt::DeviceProfile::iphone().os) {
        rt::DeviceProfile p = rt::DeviceProfile::iphone();
        p.screenWidth = width;
        p.screenHeight = height;
        p.dpi = dpi;
        p.os = os;
        rt::DeviceProfile::setCurrent(p);
        DevicePrefrence::bigScreen = -1;
    }
};

}  // namespace

TEST_F(DeviceTest, ATabletHasAtLeastFiveByFourInches) {
    struct Case {
        int w, h;
        double dpi;
        bool tablet;
    } cases[] = {
        {600, 350, 100, false},    // 6 × 3.5 in: too low
        {500, 400, 100, true},     // 5 × 4 in
        {499, 400, 100, false},    // just under 5 in wide
        {750, 1334, 326, false},   // the phone profile
        {1536, 2048, 264, true},   // the tablet profile
    };
    // Inches are pixels divided by dpi, and both sides must be long enough: 499 / 100 is 4.99 and
    // fails. The phone's short side is 750 / 326, about 2.3 in; the tablet measures about 5.8 by
    // 7.8 in.
    for (const Case& c : cases) {
        useProfile(c.w, c.h, c.dpi);
        EXPECT_EQ(DevicePrefrence::isTablet(), c.tablet) << c.w << "x" << c.h << " at " << c.dpi;
    }
}

TEST_F(DeviceTest, TheTabletAnswerIsKeptForTheRun) {
    useProfile(1536, 2048, 264);
    ASSERT_TRUE(DevicePrefrence::isTablet());
    rt::DeviceProfile p = rt::DeviceProfile::iphone();
    // Set directly and not through useProfile, which would reset bigScreen and so hide whether the
    // answer is remembered.
    rt::DeviceProfile::setCurrent(p);
    EXPECT_TRUE(DevicePrefrence::isTablet()) << "computed once";
    // The switch wins even over an answer already remembered as true.
    DevicePrefrence::fake_its_not_tablet = true;
    EXPECT_FALSE(DevicePrefrence::isTablet());
}

TEST_F(DeviceTest, PlatformsFromTheOperatingSystemText) {
    struct Case {
        const char16_t* os;
        bool ios, android, pc;
    } cases[] = {
        {u"iPhone OS 16.6 iPhone10,4", true, false, false},
        {u"IPHONE OS 12", true, false, false},
        {u"Linux 5.10.43 (armv8)", false, true, false},
        {u"Windows 10", false, false, true},
        {u"Mac OS 13.4", false, false, true},
    };
    // The second case shows that the case of the letters does not matter, and "Linux" alone is
    // enough for Android. Mac OS counts as a PC although its name also ends in OS.
    for (const Case& c : cases) {
        useProfile(750, 1334, 326, QString::fromUtf16(c.os));
        SCOPED_TRACE(QString::fromUtf16(c.os).toStdString());
        EXPECT_EQ(DevicePrefrence::isIOS(), c.ios);
        EXPECT_EQ(DevicePrefrence::isAndroid(), c.android);
        EXPECT_EQ(DevicePrefrence::isItPC(), c.pc);
    }
    useProfile(750, 1334, 326);
    // Overrides the system text, which still names an iPhone here.
    DevicePrefrence::itIsNotIOS();
    EXPECT_FALSE(DevicePrefrence::isIOS());
}

TEST_F(DeviceTest, ClearXMLDropsTheRootAttributesSoChildrenReadByPlainName) {
    const QString text = u"<application xmlns=\"urn:x:application:2\" minimumPatchVersion=\"0\"><name>Office</name>"
                         "<versionNumber>1.2.3</versionNumber></application>"_qs;
    // The default xmlns puts the children into its namespace too, so a lookup by plain name finds
    // none of them.
    EXPECT_EQ(rt::XML::parse(text)->child(u"name"_qs)->length(), 0) << "the namespace hides the children";
    rt::Ref<rt::XML> cleared = DevicePrefrence::clearXML(text);
    // Both the namespace declaration and the ordinary attribute minimumPatchVersion are gone, so
    // code that needs a root attribute must read it before clearing.
    EXPECT_EQ(cleared->attributes()->length(), 0);
    EXPECT_EQ(cleared->namespaceURI(), u""_qs);
    EXPECT_EQ(cleared->child(u"name"_qs)->toString(), u"Office"_qs);

    EXPECT_EQ(DevicePrefrence::clearXML(u"<a><b>x</b></a>"_qs)->child(u"b"_qs)->toString(), u"x"_qs)
        << "a root without attributes stays as it is";
}

TEST_F(DeviceTest, TheDescriptorNamesTheApplication) {
    EXPECT_EQ(DevicePrefrence::appID(), u"ir.delmora.mobile.Delmora"_qs);
    EXPECT_EQ(DevicePrefrence::appName(), u"Delmora"_qs);
    EXPECT_EQ(DevicePrefrence::appVersion(), u"2.4.0"_qs);
    EXPECT_TRUE(DevicePrefrence::isFullScreen());
    EXPECT_EQ(DevicePrefrence::appDescriptor()->child(u"filename"_qs)->toString(), u"Delmora"_qs);
}

// ---- rating -------------------------------------------------------------------------------------

namespace {

// Points both store addresses at test hosts and records page openings. The lookup goes to the
// local server; store.test is only compared as text in the recorded addresses.
class RatingTest : public DeviceTest {
protected:
    void SetUp() override {
        // The store id and the rated mark are kept on disk, so an earlier test or run could
        // otherwise skip the lookup or already count as rated.
        rt::SharedObject::getLocal(u"MyGlobalStorage"_qs, u"/"_qs)->clear();
        rt::SharedObject::getLocal(u"myIdCode"_qs, u"/"_qs)->clear();
        savedLookup_ = DevicePrefrence::storeLookupAddress;
        savedPage_ = DevicePrefrence::storePageAddress;
        DevicePrefrence::storeLookupAddress = server.address();
        DevicePrefrence::storePageAddress = u"http://store.test"_qs;
        rt::Navigator::startRecording();
    }
    void TearDown() override {
        rt::Navigator::stopRecording();
        DevicePrefrence::storeLookupAddress = savedLookup_;
        DevicePrefrence::storePageAddress = savedPage_;
        // The override hides the base TearDown, so it is called here to restore the profile and
        // the switches.
        DeviceTest::TearDown();
    }

    // The failure callback comes first and the success callback second; calls keeps the order and
    // number of what ran.
    void rank() {
        DevicePrefrence::rankThisApp([this] { calls << u"failed"_qs; }, [this] { calls << u"done"_qs; });
    }
    static rt::Value storedId() {
        return rt::SharedObject::getLocal(u"myIdCode"_qs, u"/"_qs)->data()->get(u"id"_qs);
    }

    StoreServer server;
    QStringList calls;

private:
    QString savedLookup_, savedPage_;
};

}  // namespace

TEST_F(RatingTest, AKnownStoreIdOpensThePageWithoutARequest) {
    EXPECT_FALSE(DevicePrefrence::isRankedBefor());
    // The rating uses this stored id in place of asking the store.
    rt::SharedObject::getLocal(u"myIdCode"_qs, u"/"_qs)->data()->set(u"id"_qs, 55501);
    rank();
    EXPECT_EQ(calls, QStringList{u"done"_qs}) << "at once";
    EXPECT_EQ(rt::Navigator::recorded(), QStringList{u"http://store.test/app/id55501"_qs});
    EXPECT_TRUE(DevicePrefrence::isRankedBefor());
    // A stray request would arrive only later, so the event loop gets time before the list is
    // checked.
    storagetest::settle(50);
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(RatingTest, TheLookupFindsTheIdKeepsItAndOpensThePage) {
    server.answer(200, R"({"resultCount":1,"results":[{"trackId":987654321,"trackName":"x"}]})");
    rank();
    ASSERT_TRUE(storagetest::waitUntil([&] { return !calls.isEmpty(); }));
    EXPECT_EQ(calls, QStringList{u"done"_qs});
    ASSERT_EQ(server.requests.size(), 1);
    // The lookup asks by the plain application id, without the "air." prefix used for the Android
    // store.
    EXPECT_EQ(server.requests[0], u"GET /lookup?bundleId=ir.delmora.mobile.Delmora HTTP/1.1"_qs);
    EXPECT_EQ(rt::Navigator::recorded(), QStringList{u"http://store.test/app/id987654321"_qs});
    EXPECT_EQ(storedId().toNumber(), 987654321);
    EXPECT_TRUE(DevicePrefrence::isRankedBefor());

    // Kept across a restart: the next rating asks nothing.
    rt::SharedObject::releaseAll();
    calls.clear();
    rank();
    EXPECT_EQ(calls, QStringList{u"done"_qs});
    EXPECT_EQ(server.requests.size(), 1);
}

// Covers an empty result, a refused request and a count that promises a result the list does not
// hold. Each reports failure once; the first also checks that no id is stored, no page opens and
// the application does not count as rated.
TEST_F(RatingTest, ALookupWithoutResultsOrWithoutAConnectionFails) {
    server.answer(200, R"({"resultCount":0,"results":[]})");
    rank();
    ASSERT_TRUE(storagetest::waitUntil([&] { return !calls.isEmpty(); }));
    EXPECT_EQ(calls, QStringList{u"failed"_qs});
    EXPECT_TRUE(storedId().isNullish());
    EXPECT_TRUE(rt::Navigator::recorded().isEmpty());
    EXPECT_FALSE(DevicePrefrence::isRankedBefor());

    calls.clear();
    server.answer(503, "busy");
    rank();
    ASSERT_TRUE(storagetest::waitUntil([&] { return !calls.isEmpty(); }));
    EXPECT_EQ(calls, QStringList{u"failed"_qs});

    calls.clear();
    server.answer(200, R"({"resultCount":1,"results":[]})");
    rank();
    ASSERT_TRUE(storagetest::waitUntil([&] { return !calls.isEmpty(); }));
    EXPECT_EQ(calls, QStringList{u"failed"_qs}) << "a count without a result has no id to open";
}

TEST_F(RatingTest, AnUnreadableAnswerEndsTheFlowQuietly) {
    server.answer(200, "<html>maintenance</html>");
    rank();
    // Neither callback runs for an answer that is not JSON, so the test waits for the request
    // itself and then leaves time for a late callback. A caller must not rely on hearing back in
    // this case.
    ASSERT_TRUE(storagetest::waitUntil([&] { return server.requests.size() == 1; }));
    storagetest::settle(100);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(rt::Navigator::recorded().isEmpty());
}

TEST_F(RatingTest, OtherPlatformsOpenTheirStoreWithoutCallingBack) {
    DevicePrefrence::itIsNotIOS();
    rank();
    // The market address puts "air." before the application id.
    EXPECT_EQ(rt::Navigator::recorded(), QStringList{u"market://details?id=air.ir.delmora.mobile.Delmora"_qs});
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(DevicePrefrence::isRankedBefor());
    rt::SharedObject::releaseAll();
    EXPECT_TRUE(DevicePrefrence::isRankedBefor()) << "written to disk at once";

    DevicePrefrence::openDeveloperPageForIOS();
    // Still the one address recorded by rank above, so the developer page opened nothing.
    EXPECT_EQ(rt::Navigator::recorded().size(), 1) << "the developer page is an iOS page";
}
