#pragma once
// Reading and writing pictures: JPEG through libjpeg, PNG through libpng, GIF (first frame)
// through Qt's reader. Only these three are recognised, by their signatures; any other data is
// refused, so nothing but pixels is ever taken from a file.
#include <QByteArray>
#include <QString>

class QImage;
class QRect;

namespace rt {

class ImageCodec {
public:
    /// The largest picture made or decoded: a side of 16,383 pixels and 64 million pixels in all.
    static constexpr int maxSide = 16383;
    static constexpr qint64 maxPixels = 64LL * 1024 * 1024;
    static bool sizeAllowed(qint64 width, qint64 height);

    /// Baseline JPEG of the part `area` of the image at the given quality (0 .. 100); from 90 up
    /// the colour is not subsampled. Alpha is dropped: transparent pixels come out as their colour
    /// over black.
    static QByteArray encodeJpeg(const QImage& image, const QRect& area, int quality);
    /// 8-bit RGBA PNG (RGB for an opaque image) of `area`; fast compression uses the quickest
    /// zlib level and no row filters.
    static QByteArray encodePng(const QImage& image, const QRect& area, bool transparent, bool fastCompression);

    /// Decodes JPEG, PNG or GIF data. On success the image is ARGB32 premultiplied (RGB32 for
    /// pictures without transparency) and `transparent` tells which; on failure the image is
    /// null and `error` says why.
    static QImage decode(const QByteArray& data, bool* transparent, QString* error);
    /// "jpeg", "png", "gif" or empty, from the first bytes.
    static QString sniff(const QByteArray& data);
};

}  // namespace rt
