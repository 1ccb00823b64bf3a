#pragma once
// Reading and comparing pictures: pixels, checked-in goldens and how many pixels differ.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/display/ImageCodec.h"

namespace pictures {

/// The image as file bytes of that format ("PNG", "JPEG").
inline QByteArray encoded(const QImage& image, const char* format = "PNG") {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

/// 0xAARRGGBB of an image pixel, unpremultiplied.
inline uint32_t pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y).rgba(); }

/// Whether two colours differ by at most `tolerance` in every channel.
inline bool near(uint32_t a, uint32_t b, int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

/// A checked-in picture as ARGB32; a null image when the file is missing.
inline QImage readGolden(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QImage();
    bool transparent = false;
    return rt::ImageCodec::decode(f.readAll(), &transparent, nullptr).convertToFormat(QImage::Format_ARGB32);
}

/// How many pixels of two images of one size differ by more than `tolerance` in some channel.
inline int differingPixels(const QImage& a, const QImage& b, int tolerance) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!near(pixel(a, x, y), pixel(b, x, y), tolerance)) ++differing;
    return differing;
}

/// Checks `image` against the checked-in picture at `path`: fewer than one pixel in `oneIn` may
/// differ by more than 24 in a channel. With DELMORA_UPDATE_GOLDEN set it writes the picture
/// anew instead (after a deliberate change) and checks nothing.
inline void expectLikeGolden(const QImage& image, const QString& path, int oneIn) {
    if (!qEnvironmentVariableIsEmpty("DELMORA_UPDATE_GOLDEN")) {
        EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
        return;
    }
    const QImage expected = readGolden(path);
    ASSERT_FALSE(expected.isNull()) << "missing " << path.toStdString();
    ASSERT_EQ(expected.size(), image.size()) << path.toStdString();
    const int differing = differingPixels(image.convertToFormat(QImage::Format_ARGB32), expected, 24);
    if (differing < image.width() * image.height() / oneIn) return;
    // The picture actually drawn, to look at beside the checked-in one.
    const QString seen = QStringLiteral("/tmp/delmora-differs-%1-%2.png").arg(QFileInfo(path).completeBaseName()).arg(QCoreApplication::applicationPid());
    image.save(seen, "PNG");
    ADD_FAILURE() << differing << " pixels differ from " << path.toStdString() << "; drawn: " << seen.toStdString();
}

inline std::string hex(uint32_t v) { return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toStdString(); }

}  // namespace pictures
