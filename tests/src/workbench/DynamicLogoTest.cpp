// The organisation's logo: fitted and centred in its box, decoded as a picture only, and left as
// it is when there is no configuration or the file is no picture.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include "delmora/displayElements/DynamicLogo.h"
#include "netManager/urlSaver/URLSaver.h"
#include "netManager/urlSaver/URLSaverEvent.h"
#include "runtime/display/Bitmap.h"
#include "webService/types/ClientConfigurationModel.h"
#include "src/displayElements/ElementFixture.h"
#include "webServiceManager/WebManager.h"
#include "webServiceManager/WebManagerDispatcher.h"
#include "webServiceManager/WebManagerEvent.h"

using elementtest::ElementTest;
using elementtest::tick;

namespace {

struct DynamicLogoTest : ElementTest {
    // The directory and its files are deleted with the fixture, so the files outlive the whole
    // test body.
    QTemporaryDir dir;
    rt::Ref<DynamicLogo> logo;

    void SetUp() override {
        ElementTest::SetUp();
        logo = placed<DynamicLogo>(QStringLiteral("delmora.displayElements.DynamicLogo"), 144, 24);
        ASSERT_TRUE(logo);
    }
    /// A picture file of that size, as the download cache hands it over.
    QString pictureFile(int w, int h, const char* format = "PNG") {
        // Size and format are part of the name, as in "logo-400x400.png", so pictures of different
        // sizes never overwrite one another within a test.
        const QString path = dir.filePath(QStringLiteral("logo-%1x%2.%3").arg(w).arg(h).arg(QString::fromLatin1(format).toLower()));
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(QColor(0x1f, 0x5c, 0x7a));
        // The format is passed explicitly, so the file's content does not depend on its suffix.
        img.save(path, format);
        return QUrl::fromLocalFile(path).toString();
    }
    // The name ends in .png whatever the bytes are, so just the content can tell that it is no
    // picture. Each call truncates and rewrites the same file, and QFile closes it on return, so
    // the bytes are written out before the caller uses the address.
    QString fileWith(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("not-a-picture.png"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return QUrl::fromLocalFile(path).toString();
    }
    /// The download cache's report of a stored file, and the frames its decoding takes.
    void deliver(const QString& fileUrl) {
        // The event is handed straight to the logo's handler, so no download takes part.
        URLSaverEvent ready(URLSaverEvent::LOAD_COMPLETE, 1, nullptr, fileUrl);
        logo->imageReady(ready);
        tick(3);
    }
};

TEST_F(DynamicLogoTest, TheArtGivesTheBoxAndThePlaceholderShowsFirst) {
    EXPECT_EQ(logo->W, 480);
    EXPECT_EQ(logo->H, 160);
    EXPECT_FALSE(logo->lastBitmap);
    EXPECT_GT(logo->numChildren(), 0) << "the placeholder";
}

TEST_F(DynamicLogoTest, ALogoIsFittedInsideTheBoxKeepingItsShapeAndCentred) {
    struct Case {
        int w, h;
        double shownW, shownH, x, y;
    };
    // The box of 480 by 160 is replaced by one with round numbers; the cases hold because the
    // fitting uses W and H as they are when a picture arrives.
    logo->W = 200;
    logo->H = 100;
    // The scale is the smaller of 200 / w and 100 / h. For 400x400 that is 0.25, so 100x100 with
    // 50 left on either side. 100x20 is enlarged by 2 to 200x40, with 30 above and below. 50x200
    // is halved to 25x100 and starts at 87.5.
    for (const Case& c : {Case{400, 400, 100, 100, 50, 0}, Case{100, 20, 200, 40, 0, 30}, Case{200, 100, 200, 100, 0, 0},
                          Case{50, 200, 25, 100, 87.5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        deliver(pictureFile(c.w, c.h));
        ASSERT_TRUE(logo->lastBitmap);
        EXPECT_NEAR(logo->lastBitmap->width(), c.shownW, 0.01);
        EXPECT_NEAR(logo->lastBitmap->height(), c.shownH, 0.01);
        EXPECT_NEAR(logo->lastBitmap->x(), c.x, 0.01);
        EXPECT_NEAR(logo->lastBitmap->y(), c.y, 0.01);
        EXPECT_EQ(logo->numChildren(), 1) << "the logo alone, the placeholder and the last logo gone";
        EXPECT_EQ(logo->getChildAt(0), logo->lastBitmap.get());
    }
}

TEST_F(DynamicLogoTest, AFileThatIsNoPictureLeavesWhatShows) {
    // Bytes of a program for the original runtime, of a web page and of nothing at all: none is
    // ever run or shown.
    for (const QByteArray& bytes : {QByteArray("FWS\x0a\x10\x00\x00\x00", 8), QByteArray("<html><body>logo</body></html>"), QByteArray()}) {
        deliver(fileWith(bytes));
        EXPECT_FALSE(logo->lastBitmap);
        EXPECT_GT(logo->numChildren(), 0) << "the placeholder stays";
    }
    // A real picture comes first this time, so the second half checks that a bad file keeps an
    // earlier logo and not just the placeholder.
    deliver(pictureFile(300, 100, "JPG"));
    const rt::Ref<rt::Bitmap> shown = logo->lastBitmap;
    ASSERT_TRUE(shown);
    // It starts with the signature of a GIF, so recognising the first bytes is not enough; the
    // decoding has to fail.
    deliver(fileWith("GIF89a but not really"));
    EXPECT_EQ(logo->lastBitmap, shown);
    EXPECT_EQ(logo->getChildAt(0), shown.get()) << "the last logo stays";
}

TEST_F(DynamicLogoTest, WithoutAStoredConfigurationNothingIsFetched) {
    // The configuration is static and lasts for the whole process, so this case can be tested just
    // while no other test has stored one.
    if (WebManager::clientConfigData()) GTEST_SKIP() << "an earlier test of this run stored a configuration";
    // Three ways to ask for the logo are tried in turn: the direct call, the sign-in event and the
    // event for a changed configuration.
    logo->updateImage(nullptr);
    WebManager::webDispatcher().dispatchEvent(rt::make<WebManagerEvent>(WebManagerEvent::LOGED_IN));
    WebManager::webDispatcher().dispatchEvent(rt::make<WebManagerEvent>(WebManagerEvent::CLIENT_CONFIG_UPDATED));
    tick(3);
    EXPECT_TRUE(logo->mySaver->onlineURL.isEmpty()) << "no download started";
    EXPECT_FALSE(logo->lastBitmap);
}

TEST_F(DynamicLogoTest, ALogoNobodyShowsIsFreedThoughItListensForTheWholeRun) {
    rt::WeakRef<DynamicLogo> gone;
    {
        // It is made but never placed on the page, so no removal from the stage can be what
        // releases it. When the block ends the test's own reference is gone, and the weak one is
        // empty just if the dispatcher's listener does not own the logo.
        auto other = made<DynamicLogo>(QStringLiteral("delmora.displayElements.DynamicLogo"));
        gone = other;
    }
    EXPECT_FALSE(gone.lock());
    // Sending the event after the logo is freed checks that the listener it left behind no longer
    // reaches it.
    WebManager::webDispatcher().dispatchEvent(rt::make<WebManagerEvent>(WebManagerEvent::LOGED_IN));
}

}  // namespace
