// A picture page of a letter: bytes fitted and centred in the element's rectangle (enlarged when
// smaller), only the newest of two pictures shown, bytes that are no picture leaving it empty,
// and two fingers zooming it inside its rectangle.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "delmora/displayElements/ImageShow.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/storage/ByteArray.h"
#include "support/RootTestSupport.h"

namespace {

// Encodes a solid-colour image as PNG in memory, hands the bytes to one element on an
// iPhone-profile stage, and reads the result back from the bitmaps in the element's image
// container. The fixture gives the element a 600 by 400 rectangle at (84, 200) before a test loads
// anything. Loading finishes some frames after the call, so checks on pictures come only after
// frames have run. The zoom test sends raw touches in stage coordinates to the same element.
rt::Ref<rt::ByteArray> png(int w, int h, QColor colour = QColor(31, 92, 122)) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return rt::make<rt::ByteArray>(bytes);
}

struct ImageShowTest : ::testing::Test {
    void SetUp() override {
        stage = roottest::profileStage(rt::DeviceProfile::iphone());
        show = rt::make<ImageShow>();
        show->setX(84);
        show->setY(200);
        stage->addChild(show.get());
        show->setUp(rt::Rectangle(0, 0, 600, 400));
    }
    void TearDown() override {
        // Both touch ids are ended whatever the test did, so no finger stays down. The element
        // then leaves the stage and loses its reference while the stage still lives for two more
        // frames.
        for (int id : {1, 2}) stage->sendTouchEnd(id, 0, 0);
        stage->removeChildren();
        show = nullptr;
        roottest::tick(2);
        stage = nullptr;
    }
    /// The pictures the element shows, once decoding is done.
    std::vector<rt::Bitmap*> shown() {
        roottest::tick(3);
        std::vector<rt::Bitmap*> out;
        for (int i = 0; i < show->imageContainer->numChildren(); ++i)
            if (auto* b = dynamic_cast<rt::Bitmap*>(show->imageContainer->getChildAt(i))) out.push_back(b);
        return out;
    }
    rt::Ref<rt::Stage> stage;
    rt::Ref<ImageShow> show;
};

}  // namespace

TEST_F(ImageShowTest, APictureIsFittedAndCentredInTheRectangle) {
    // The smaller of the two ratios wins: 300 by 100 allows 2 across and 4 down, so it becomes 600
    // by 200 with 100 left above.
    struct Case {
        int w, h;
        double scale;
        rt::Rectangle placed;
    } cases[] = {
        {300, 100, 2, rt::Rectangle(0, 100, 600, 200)},     // enlarged to the width
        {1200, 1600, 0.25, rt::Rectangle(150, 0, 300, 400)}, // shrunk to the height
        {600, 400, 1, rt::Rectangle(0, 0, 600, 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        // The same element is reused, so a single bitmap also proves that the previous case's
        // picture was replaced.
        show->loadImage(png(c.w, c.h));
        const auto pictures = shown();
        ASSERT_EQ(pictures.size(), 1u);
        const rt::Bitmap& b = *pictures[0];
        EXPECT_DOUBLE_EQ(b.scaleX(), c.scale);
        EXPECT_DOUBLE_EQ(b.scaleY(), c.scale);
        EXPECT_EQ(rt::Rectangle(b.x(), b.y(), b.width(), b.height()), c.placed);
        EXPECT_TRUE(b.smoothing());
    }
}

TEST_F(ImageShowTest, OnlyTheNewestPictureShowsAndBytesThatAreNoPictureShowNothing) {
    show->loadImage(png(300, 100, Qt::red));
    show->loadImage(png(100, 100, Qt::green));
    auto pictures = shown();
    ASSERT_EQ(pictures.size(), 1u);
    // The unscaled source width tells the two pictures apart.
    EXPECT_EQ(pictures[0]->bitmapData()->width(), 100);

    auto empty = rt::make<ImageShow>();
    stage->addChild(empty.get());
    empty->setUp(rt::Rectangle(0, 0, 200, 200));
    // The bytes begin with a GIF signature but continue as text, so recognising the first bytes is
    // not enough.
    empty->loadImage(rt::make<rt::ByteArray>(QByteArray("GIF89a? no, a letter")));
    roottest::tick(3);
    EXPECT_EQ(empty->imageContainer->numChildren(), 0);
}

TEST_F(ImageShowTest, TwoFingersZoomThePictureInsideItsRectangle) {
    show->loadImage(png(600, 400));
    ASSERT_EQ(shown().size(), 1u);
    // The rectangle's centre in stage coordinates: the element's position plus half its size.
    const double cx = 84 + 300, cy = 200 + 200;
    stage->sendTouchBegin(1, cx - 50, cy);
    roottest::tick();
    stage->sendTouchBegin(2, cx + 50, cy);
    roottest::tick();
    // Spreading the fingers from 100 to 200 apart about a fixed midpoint gives the expected scale
    // of 2.
    stage->sendTouchMove(1, cx - 100, cy);
    stage->sendTouchMove(2, cx + 100, cy);
    roottest::tick();
    stage->sendTouchEnd(2, cx + 100, cy);
    stage->sendTouchEnd(1, cx - 100, cy);
    roottest::tick(20);
    EXPECT_DOUBLE_EQ(show->imageContainer->scaleX(), 2);
    EXPECT_EQ(show->imageContainer->mask(), show->imageMask.get()) << "what shows stays in the rectangle";
}
