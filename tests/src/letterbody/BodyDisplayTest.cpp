// The body of an opened letter on the application's screen at both device profiles: the busy
// state, the percentage while the server renders, the PDF in the web view over the display and
// the error text; the web view leaving the screen whenever it must (the tab hidden, a pop-up open,
// something over the display, the display removed) and coming back after; a stored body compared
// with a checked-in picture.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include "Hints.h"
#include "Lang.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/pages/BodyDisplay.h"
#include "delmora/pages/BodyManager.h"
#include "delmora/pages/BodyStorageManager.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuTypes.h"
#include "runtime/media/StageWebView.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/text/TextField.h"
#include "src/letterbody/PanelScreenSupport.h"

using lettertest::runFor;
using lettertest::runUntil;

namespace {

// Runs the letter body display inside the signed-in application, with a letter server whose
// behaviour the tests switch between modes. A test opens the display at a device profile, hands it
// a letter, and waits until the hint, the busy indicator or the web view reaches the expected
// state. The web view and the managers for requests and storage are reached through static
// members, so their state outlives a single display. For that reason the teardown unloads the
// display, replaces the last request and puts the server back to normal before the application
// itself is taken down. Bodies already in storage are shown from there, and the others are fetched
// first.
struct BodyDisplayTest : lettertest::PanelScreenTest {
    void TearDown() override {
        if (body) body->unLoad();
        body = nullptr;
        BodyManager::getThisRefer(QStringLiteral("none"), nullptr, nullptr, nullptr);
        BodyManager::lastRequestCompleted = true;
        lettertest::renderBodies(QStringLiteral("normal"));
        PanelScreenTest::TearDown();
    }
    // Starts the application anew at the profile, so a test that loops over profiles has to unload
    // the application at the end of each pass. The function is void because ASSERT_GE leaves it
    // with a plain return.
    void open(const rt::DeviceProfile& profile) {
        startSignedIn(profile);
        body = addPanel<BodyDisplay>(QStringLiteral("delmora.pages.BodyDisplay"));
        body->setUp(rt::Rectangle(0, 0, area.width, area.height));
        letters = lettertest::inbox(8);
        ASSERT_GE(letters.size(), 8u);
    }
    /// A letter whose body is not stored yet.
    rt::Ref<InboxModel> unstored(int i) {
        // Clearing the stored entry forces the display to ask the server; with a body left by an
        // earlier run it would skip the busy state and the percentage.
        BodyStorageManager::bodyStorage()->data()->set(letters[size_t(i)]->letterGlobalCode(), rt::Value::undefined());
        return letters[size_t(i)];
    }
    // The view is shared by all displays, so existing is not enough: it has to be on this test's
    // stage.
    bool viewShown() const { return BodyDisplay::webView && BodyDisplay::webView->stage() == stage.get(); }
    QString hint() const { return body->hintText->text(); }

    rt::Ref<BodyDisplay> body;
    std::vector<rt::Ref<InboxModel>> letters;
};

QString t(const char* key) { return Lang::t(QLatin1String(key)); }

/// The share of a picture's pixels that are dark, as printed text is.
double darkShare(const QImage& image) {
    // A fixed 32-bit format makes the pixels comparable whatever the picture came in, and a grey
    // value below 110 counts as dark.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int dark = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) dark += qGray(rgb.pixel(x, y)) < 110;
    // A null picture has no pixels, so it gives 0 instead of dividing by zero.
    return rgb.isNull() ? 0 : dark / double(rgb.width() * rgb.height());
}

}  // namespace

TEST_F(BodyDisplayTest, ShowsTheBusyStateThePercentageThePdfAndTheErrorAtBothProfiles) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        open(profile);
        // Chosen before the letter is set, so that the request never finishes by itself and the
        // busy state and the percentage last long enough to be looked at.
        lettertest::renderBodies(QStringLiteral("endless"));
        body->setUp2(unstored(0), false);
        EXPECT_TRUE(body->preLoaderMC->visible());
        ASSERT_TRUE(dynamic_cast<PreLoaderDM*>(body->preLoaderMC.get())) << "the application's one busy indicator";
        EXPECT_TRUE(body->preLoaderMC->isPlaying());
        EXPECT_TRUE(body->hintMC->visible());
        EXPECT_EQ(hint(), QStringLiteral(""));
        roottest::tick(3);
        // Kept as the reference for the comparison with the PDF screen at the end of the pass.
        const QImage busyScreen = look(QStringLiteral("body-loading"));

        ASSERT_TRUE(runUntil([&] { return !hint().isEmpty(); }));
        EXPECT_EQ(hint(), QString::fromUtf16(u"٪۲۵")) << "the percent sign, then the number in Persian digits, no space";
        roottest::tick(3);
        look(QStringLiteral("body-percent"));

        // The same request is still running, so the change of mode turns it into a failure without
        // a new call from the display.
        lettertest::renderBodies(QStringLiteral("failing"));
        ASSERT_TRUE(runUntil([&] { return !body->preLoaderMC->visible(); }));
        EXPECT_TRUE(body->hintMC->visible());
        EXPECT_FALSE(viewShown());
        roottest::tick(3);
        look(QStringLiteral("body-error"));

        // The reload button asks again: the busy state first, then the PDF over the display.
        lettertest::renderBodies(QStringLiteral("normal"));
        body->reLoad();
        EXPECT_TRUE(body->preLoaderMC->visible());
        // The view can be on the stage before its document is read, so the page count is awaited
        // as well.
        ASSERT_TRUE(runUntil([&] { return viewShown() && BodyDisplay::webView->pdfPageCount() > 0; }));
        EXPECT_FALSE(body->hintMC->visible());
        EXPECT_FALSE(body->preLoaderMC->visible());
        EXPECT_FALSE(body->preLoaderMC->isPlaying()) << "a hidden indicator stops turning";
        roottest::tick(2);
        const rt::Rectangle port = BodyDisplay::webView->viewPort();
        EXPECT_EQ(port, body->getBounds(stage.get())) << "the view lies over the display";
        // The screen over the display now shows the letter's text, where the busy state showed a
        // white sheet with a spinner.
        const rt::Rectangle screenArea = Constants::stageRealSize;  // the whole screen, in stage coordinates
        // The screenshot is in image pixels and the view port in stage units. The port's corner is
        // taken relative to the screen's own corner, which need not be 0, and then scaled, so that
        // the same region can be cut out of both pictures.
        const double scale = busyScreen.width() / screenArea.width;
        const QRect region(int((port.x - screenArea.x) * scale), int((port.y - screenArea.y) * scale), int(port.width * scale),
                           int(port.height * scale));
        // Under 0.2 percent dark pixels while busy and over 1 percent with the PDF: the gap
        // between the limits is what tells printed text from a spinner.
        EXPECT_LT(darkShare(busyScreen.copy(region)), 0.002);
        EXPECT_GT(darkShare(look(QStringLiteral("body-pdf")).copy(region)), 0.01);
        App::ME->unLoad();
    }
}

TEST_F(BodyDisplayTest, TheWebViewLeavesTheScreenWhileHiddenCoveredOrUnderAPopUpAndComesBack) {
    open(rt::DeviceProfile::iphone());
    body->setUp2(letters[1]);
    ASSERT_TRUE(runUntil([&] { return viewShown(); }));

    struct Case {
        const char* name;
        std::function<void()> cover;
        std::function<void()> uncover;
    };
    // A filled shape of the panel's size at the panel's place, added to the root after everything
    // else, so it lies over the display.
    rt::Ref<rt::Sprite> menu = rt::make<rt::Sprite>();
    menu->graphics()->beginFill(0x1F5C7A);
    menu->graphics()->drawRect(0, 0, area.width, area.height);
    menu->graphics()->endFill();
    menu->setX(area.x);
    menu->setY(area.y);
    // Each pair has to undo itself completely, because the cases run one after another on the same
    // display and each begins with the view shown.
    const Case cases[] = {
        {"the tab hidden", [&] { body->hide = true; }, [&] { body->hide = false; }},
        {"the large pop-up", [] { PopMenu1::popUp(QStringLiteral("x"), nullptr, nullptr); }, [] { PopMenu1::close(); }},
        {"a message", [] { Hints::show(t("no_internet")); }, [] { Hints::hide(); }},
        {"a menu over the display", [&] { root->addChild(menu.get()); }, [&] { root->removeChild(menu.get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.cover();
        // One frame is all the view gets to disappear. The ten frames after it make sure that it
        // does not come back while still covered.
        roottest::tick();
        EXPECT_FALSE(viewShown()) << "gone on the next frame";
        roottest::tick(10);
        EXPECT_FALSE(viewShown());
        c.uncover();
        // Coming back may take longer than leaving, up to 30 frames.
        ASSERT_GE(roottest::tickUntil([&] { return viewShown(); }, 30), 0) << "back once uncovered";
    }
}

/// A one-page letter body of fixed lines, as the server prints one.
QByteArray fixedBody() {
    // Made here with fixed lines, so that the picture compared with the checked-in one does not
    // depend on what a server prints.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&pdf);
    QFont font = p.font();
    font.setPointSize(14);
    p.setFont(font);
    // The PDF writer works at 1200 units to the inch by default, so 600 is a margin of half an
    // inch and the 8400 wide lines end within A4's width of about 9900. The twelve lines below
    // start at 1800 and step by 500, the last one at 7300.
    p.drawText(QRect(600, 600, 8400, 800), Qt::AlignRight, QString::fromUtf16(u"به نام خدا"));
    for (int line = 0; line < 12; ++line)
        p.drawText(QRect(600, 1800 + line * 500, 8400, 400), Qt::AlignRight,
                   QString::fromUtf16(u"متن نامه اداری، سطر ") + QString::number(line + 1));
    // Ending the painter completes the document in the buffer, so it has to happen before the
    // bytes are returned.
    p.end();
    return bytes;
}

TEST_F(BodyDisplayTest, AStoredBodyShowsOverTheDisplayLikeItsPictureAtBothProfiles) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        open(profile);
        // Stored under the same code that the letter gets below, so the display finds the body
        // without asking the server.
        BodyStorageManager::saveTheseBytes(rt::ByteArray::fromBytes(fixedBody()), QStringLiteral("fixed-body"));
        auto mail = rt::make<InboxModel>();
        mail->LetterCode = QStringLiteral("fixed-body");
        body->setUp2(mail);
        ASSERT_TRUE(runUntil([&] { return viewShown() && BodyDisplay::webView->pdfPageCount() > 0; }));
        // Lets the view be drawn before the screen is captured and compared with the profile's own
        // picture.
        roottest::tick(3);
        look(QStringLiteral("body-stored"));
        compareWithGolden(QStringLiteral("body-stored-") + profileName());
        App::ME->unLoad();
    }
}

TEST_F(BodyDisplayTest, RemovedDuringTheDownloadItStoresThePdfButShowsNothing) {
    open(rt::DeviceProfile::iphone());
    const rt::Ref<InboxModel> mail = unstored(2);
    body->setUp2(mail, false);
    // A percentage proves that the request is under way, so the removal falls in the middle of it
    // and not before it.
    ASSERT_TRUE(runUntil([&] { return !hint().isEmpty(); }));
    body->parent()->removeChild(body.get());
    // The request belongs to the manager and goes on without the display, so the body still
    // reaches the storage.
    ASSERT_TRUE(runUntil([&] { return BodyManager::lastRequestCompleted; }));
    EXPECT_TRUE(BodyStorageManager::loadThisRefer(mail->letterGlobalCode()));
    // Leaves time for a late answer to reach the display. The busy indicator must still be on, as
    // nothing may have changed the display since it left the stage.
    runFor(500);
    EXPECT_FALSE(viewShown());
    EXPECT_TRUE(body->preLoaderMC->visible()) << "the display heard nothing after it left";
}

TEST_F(BodyDisplayTest, WithoutALetterItOnlyResetsToTheBusyState) {
    open(rt::DeviceProfile::iphone());
    // A letter is shown first, so that the call with null has a visible web view to take away.
    body->setUp2(letters[3]);
    ASSERT_TRUE(runUntil([&] { return viewShown(); }));
    body->setUp2(nullptr);
    EXPECT_FALSE(viewShown());
    EXPECT_TRUE(body->preLoaderMC->visible());
    EXPECT_TRUE(body->hintMC->visible());
    // Long enough for a request, had one been made, to bring a percentage or a PDF; the hint has
    // to stay empty as well.
    runFor(3000);
    EXPECT_FALSE(viewShown()) << "nothing was asked for";
    EXPECT_EQ(hint(), QStringLiteral(""));
}
