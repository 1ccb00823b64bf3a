// Pictures whose pixels come from kept memory: each picture owns its pixels while it lives, its
// memory is kept for the next picture of a like size when it goes, and what is kept stays within
// the budget however many pictures come and go.
#include <gtest/gtest.h>

#include <QThread>
#include <vector>

#include "runtime/display/PixelMemory.h"

namespace {

TEST(PixelMemory, PicturesOfEverySizeAreWholeAndOwnTheirPixels) {
    // Small ones come from the heap, mid-sized ones from kept memory, huge ones from the heap again.
    struct Case {
        int w, h;
        QImage::Format format;
    };
    for (const Case c : {Case{10, 10, QImage::Format_ARGB32_Premultiplied}, Case{750, 120, QImage::Format_ARGB32_Premultiplied},
                         Case{751, 121, QImage::Format_RGB32}, Case{333, 333, QImage::Format_Grayscale8},
                         Case{1536, 2048, QImage::Format_ARGB32_Premultiplied}, Case{3000, 3000, QImage::Format_RGB32}}) {
        QImage a = rt::PixelMemory::image(c.w, c.h, c.format);
        QImage b = rt::PixelMemory::image(c.w, c.h, c.format);
        ASSERT_FALSE(a.isNull()) << c.w << 'x' << c.h;
        EXPECT_EQ(a.size(), QSize(c.w, c.h));
        EXPECT_EQ(a.format(), c.format);
        EXPECT_EQ(a.bytesPerLine(), QImage(c.w, c.h, c.format).bytesPerLine());
        a.fill(Qt::red);
        b.fill(Qt::blue);
        EXPECT_EQ(a.pixelColor(c.w - 1, c.h - 1), a.pixelColor(0, 0)) << "two live pictures never share pixels";
        EXPECT_NE(a.pixelColor(0, 0), b.pixelColor(0, 0));
        // A copy that is written to leaves the original alone.
        QImage copy = a;
        copy.fill(Qt::green);
        EXPECT_NE(a.pixelColor(0, 0), copy.pixelColor(0, 0));
    }
    EXPECT_TRUE(rt::PixelMemory::image(0, 10, QImage::Format_RGB32).isNull());
}

TEST(PixelMemory, MemoryOfPicturesThatGoIsKeptWithinTheBudget) {
    {
        std::vector<QImage> rows;
        for (int i = 0; i < 40; ++i) rows.push_back(rt::PixelMemory::image(750, 100 + i, QImage::Format_ARGB32_Premultiplied));
        std::vector<QImage> screens;
        for (int i = 0; i < 12; ++i) screens.push_back(rt::PixelMemory::image(1536, 2048, QImage::Format_ARGB32_Premultiplied));
    }
    const size_t kept = rt::PixelMemory::keptBytes();
    EXPECT_GT(kept, 0u) << "the memory of the pictures that went is kept";
    EXPECT_LE(kept, size_t(56) << 20) << "within the budget";
    // A picture of a size just given back takes kept memory and leaves less kept.
    const QImage again = rt::PixelMemory::image(750, 100, QImage::Format_ARGB32_Premultiplied);
    EXPECT_FALSE(again.isNull());
    EXPECT_LE(rt::PixelMemory::keptBytes(), size_t(56) << 20);
}

// Waits for the warmer to have at least that much ready and to rest.
bool keptAtLeast(size_t bytes) {
    size_t last = 0;
    for (int i = 0; i < 500; ++i) {
        const size_t now = rt::PixelMemory::keptBytes();
        if (now >= bytes && now == last) return true;
        last = now;
        QThread::msleep(20);
    }
    return false;
}

// Two screens' pictures kept ready for a window's first opening survive pictures of many other
// sizes coming and going; a picture of a size never asked for takes one of the spare blocks.
TEST(PixelMemory, ScreensKeptReadyOutlastOtherSizesAndSparesServeNewSizes) {
    const size_t screen = size_t(1536) * 2048 * 4;
    rt::PixelMemory::keepReady(1536, 2048, QImage::Format_ARGB32_Premultiplied, 2);
    rt::PixelMemory::keepSpares(size_t(2) << 20);
    ASSERT_TRUE(keptAtLeast(2 * screen + (size_t(2) << 20)));
    for (int round = 0; round < 3; ++round) {
        std::vector<QImage> others;
        for (int i = 0; i < 12; ++i) others.push_back(rt::PixelMemory::image(1000, 1000 + 40 * round + i, QImage::Format_RGB32));
    }
    ASSERT_TRUE(keptAtLeast(2 * screen)) << "the budget filled with other sizes";
    size_t before = rt::PixelMemory::keptBytes();
    const QImage first = rt::PixelMemory::image(1536, 2048, QImage::Format_ARGB32_Premultiplied);
    EXPECT_LE(rt::PixelMemory::keptBytes() + screen, before) << "the screen's picture took a block kept ready";
    before = rt::PixelMemory::keptBytes();
    const QImage caption = rt::PixelMemory::image(620, 77, QImage::Format_ARGB32_Premultiplied);
    EXPECT_LT(rt::PixelMemory::keptBytes(), before) << "a caption of a new size took a spare block";
    EXPECT_EQ(caption.size(), QSize(620, 77));
}

}  // namespace
