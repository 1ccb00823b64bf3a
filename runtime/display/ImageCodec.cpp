/*
 * Turns JPEG, PNG and GIF bytes into QImages and writes a rectangle of a QImage back out as JPEG
 * or PNG bytes. Decoding picks the format from the leading bytes, then runs in two stages for JPEG
 * and PNG: the header gives the dimensions, and pixel memory is allocated only once these pass the
 * size limit. GIF goes through Qt's own reader. Decoded pictures come out as RGB32, or as
 * premultiplied ARGB32 where there is transparency. Failure shows as a null image or an empty byte
 * array, and decoding also gives a reason in words.
 */
#include "runtime/display/ImageCodec.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace rt {

// libjpeg and libpng report errors by jumping back to a setjmp point. The functions that set one
// hold only plain data, so a jump never skips a C++ destructor; the C++ callers own the buffers.

namespace {

// ---- JPEG ---------------------------------------------------------------------------------------

struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to this part alone, and onJpegError
    // casts it to the whole struct.
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires error_exit not to return, so the text is formatted into the struct first and
// control then jumps to the latest setjmp on the same JpegError.
void onJpegError(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegError*>(c->err);
    (*c->err->format_message)(c, e->message);
    longjmp(e->jump, 1);
}

// Swallows warnings, which libjpeg would otherwise print to stderr. Damage that libjpeg only warns
// about therefore doesn't fail a decode.
void quietJpeg(j_common_ptr) {}

// Expects tightly packed RGB rows without padding. libjpeg allocates the output buffer when `*out`
// is null, and the caller releases it with free().
bool jpegCompress(const unsigned char* rgb, int w, int h, int quality, unsigned char** out, unsigned long* outSize,
                  char* message) {
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    err.mgr.output_message = quietJpeg;
    if (setjmp(err.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // jpeg_set_defaults samples luma 2x2 against 1x1 for chroma, so lowering luma to 1x1 makes all
    // three components equal. It has to come after that call, which would reset it. Quality 89
    // still halves the colour resolution; 90 does not.
    if (quality >= 90) {
        // At high qualities colour keeps its full resolution, as a photograph's still should.
        cinfo.comp_info[0].h_samp_factor = 1;
        cinfo.comp_info[0].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    // next_scanline is advanced by jpeg_write_scanlines itself. With w = 10, row 2 starts at byte
    // 2 * 10 * 3 = 60.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + size_t(cinfo.next_scanline) * size_t(w) * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// Lives in decodeJpeg's frame so that the decoder state lasts from the header stage to the pixel
// stage. cinfo points into err, so the struct must not be copied or moved between the two.
struct JpegReader {
    jpeg_decompress_struct cinfo;
    JpegError err;
    // Set once cinfo has been initialised, so that decodeJpeg destroys it only then.
    bool created = false;
};

bool jpegReadHeader(JpegReader* r, const unsigned char* data, unsigned long size, int* w, int* h) {
    r->cinfo.err = jpeg_std_error(&r->err.mgr);
    r->err.mgr.error_exit = onJpegError;
    r->err.mgr.output_message = quietJpeg;
    if (setjmp(r->err.jump)) return false;
    jpeg_create_decompress(&r->cinfo);
    r->created = true;
    jpeg_mem_src(&r->cinfo, data, size);
    jpeg_read_header(&r->cinfo, TRUE);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    r->cinfo.out_color_space = JCS_EXT_BGRA;  // the byte order of a 0xAARRGGBB word
#else
    r->cinfo.out_color_space = JCS_EXT_ARGB;
#endif
    // Fills output_width and output_height without starting decompression, so the caller can check
    // the size and allocate first.
    jpeg_calc_output_dimensions(&r->cinfo);
    *w = int(r->cinfo.output_width);
    *h = int(r->cinfo.output_height);
    return true;
}

// Sets its own jump point, because the one made in jpegReadHeader became invalid when that
// function returned. Rows are placed by `stride`, the image's bytes per line.
bool jpegReadPixels(JpegReader* r, unsigned char* dst, int stride) {
    if (setjmp(r->err.jump)) return false;
    jpeg_start_decompress(&r->cinfo);
    while (r->cinfo.output_scanline < r->cinfo.output_height) {
        JSAMPROW row = dst + size_t(r->cinfo.output_scanline) * size_t(stride);
        jpeg_read_scanlines(&r->cinfo, &row, 1);
    }
    jpeg_finish_decompress(&r->cinfo);
    return true;
}

QImage decodeJpeg(const QByteArray& data, QString* error) {
    JpegReader r;
    int w = 0, h = 0;
    QImage image;
    bool ok = jpegReadHeader(&r, reinterpret_cast<const unsigned char*>(data.constData()), (unsigned long)data.size(), &w, &h);
    if (ok && !ImageCodec::sizeAllowed(w, h)) {
        *error = QStringLiteral("picture too large (%1 x %2)").arg(w).arg(h);
        ok = false;
    } else if (ok) {
        image = QImage(w, h, QImage::Format_RGB32);
        ok = !image.isNull() && jpegReadPixels(&r, image.bits(), int(image.bytesPerLine()));
        if (!ok && error->isEmpty()) *error = QString::fromLatin1(r.err.message);
    } else {
        *error = QString::fromLatin1(r.err.message);
    }
    if (r.created) jpeg_destroy_decompress(&r.cinfo);
    return ok ? image : QImage();
}

// ---- PNG ----------------------------------------------------------------------------------------

struct PngMessage {
    // Starts empty, so a failure that libpng never reported leaves no text and decode() supplies a
    // general one.
    char text[256] = {0};
};

// libpng requires its error handler not to return. The message is copied out before the jump
// abandons the frames that raised it.
void onPngError(png_structp png, png_const_charp msg) {
    if (auto* m = static_cast<PngMessage*>(png_get_error_ptr(png))) std::snprintf(m->text, sizeof m->text, "%s", msg);
    longjmp(png_jmpbuf(png), 1);
}

void quietPng(png_structp, png_const_charp) {}

struct PngSource {
    const unsigned char* data;
    size_t size;
    size_t pos;
};

// libpng asks for exact byte counts, so a short read is an error. pos never passes size, which
// keeps the subtraction from wrapping, and comparing with the remainder avoids an overflow in pos
// + n.
void readPngBytes(png_structp png, png_bytep out, size_t n) {
    auto* s = static_cast<PngSource*>(png_get_io_ptr(png));
    if (n > s->size - s->pos) png_error(png, "the data ends early");
    std::memcpy(out, s->data + s->pos, n);
    s->pos += n;
}

void writePngBytes(png_structp png, png_bytep data, size_t n) {
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(n));
}

// Has to exist although there is nothing to flush: given a null flush function, libpng falls back
// to one that treats the io pointer as a FILE.
void flushPng(png_structp) {}

bool pngReadHeader(png_structp png, png_infop info, PngSource* src, png_uint_32* w, png_uint_32* h, int* alpha) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, src, readPngBytes);
    png_read_info(png, info);
    int depth = 0, type = 0;
    png_get_IHDR(png, info, w, h, &depth, &type, nullptr, nullptr, nullptr);
    *alpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // Whatever the file holds is brought to four 8-bit channels, the layout of a 32-bit QImage
    // pixel: palettes, low-depth grey and tRNS are expanded, 16-bit samples cut to 8, grey
    // tripled. Pictures without alpha get 0xFF as the fourth byte. These settings take effect at
    // png_read_update_info, so they must precede it.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    if (!*alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
#else
    png_set_swap_alpha(png);
    if (!*alpha) png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
#endif
    // Makes png_read_image run all the passes of an interlaced file.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

// Needs a fresh jump point, as pngReadHeader's ended with that call. `rows` must hold one pointer
// for each image row.
bool pngReadRows(png_structp png, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

QImage decodePng(const QByteArray& data, QString* error, bool* transparent) {
    PngMessage message;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, onPngError, quietPng);
    if (!png) return QImage();
    png_infop info = png_create_info_struct(png);
    PngSource src{reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()), 0};
    png_uint_32 w = 0, h = 0;
    int alpha = 0;
    QImage image;
    bool ok = info && pngReadHeader(png, info, &src, &w, &h, &alpha);
    // Checked while the dimensions are still unsigned and widened to qint64, before they are
    // narrowed to int for the QImage.
    if (ok && !ImageCodec::sizeAllowed(w, h)) {
        std::snprintf(message.text, sizeof message.text, "picture too large (%u x %u)", unsigned(w), unsigned(h));
        ok = false;
    }
    if (ok) {
        // PNG stores straight alpha, so the pixels are read as plain ARGB32 and premultiplied only
        // at the end.
        image = QImage(int(w), int(h), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        std::vector<png_bytep> rows(h);
        for (png_uint_32 y = 0; y < h; ++y) rows[y] = image.scanLine(int(y));
        ok = !image.isNull() && pngReadRows(png, rows.data());
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok) {
        *error = QString::fromLatin1(message.text);
        return QImage();
    }
    *transparent = alpha;
    return alpha ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied) : image;
}

bool pngCompress(png_structp png, png_infop info, QByteArray* out, png_bytep* rows, int w, int h, bool alpha,
                 bool fast) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, writePngBytes, flushPng);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Fast mode trades size for speed: the lowest zlib effort, and no row filtering.
    png_set_compression_level(png, fast ? 1 : 6);
    if (fast) png_set_filter(png, 0, PNG_FILTER_NONE);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// ---- GIF ----------------------------------------------------------------------------------------

QImage decodeGif(const QByteArray& data, QString* error, bool* transparent) {
    // QBuffer takes a non-const array; the copy shares its bytes with `data`, so nothing is
    // duplicated for reading.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    QSize size = reader.size();
    if (size.isValid() && !ImageCodec::sizeAllowed(size.width(), size.height())) {
        *error = QStringLiteral("picture too large");
        return QImage();
    }
    // Reads one frame, so an animated GIF yields its first picture.
    QImage image = reader.read();
    if (image.isNull()) {
        *error = reader.errorString();
        return QImage();
    }
    *transparent = image.hasAlphaChannel();
    return image.convertToFormat(*transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

}  // namespace

// Zero and negative sides are refused. The 64-bit parameters matter for the product: 65536 x 65536
// is 2^32, which would wrap to 0 in 32 bits.
bool ImageCodec::sizeAllowed(qint64 width, qint64 height) {
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide && width * height <= maxPixels;
}

// Goes by the leading signature bytes alone; data that is too short or unknown gives a null
// string.
QString ImageCodec::sniff(const QByteArray& data) {
    if (data.startsWith("\xFF\xD8\xFF")) return QStringLiteral("jpeg");
    if (data.startsWith("\x89PNG\r\n\x1A\n")) return QStringLiteral("png");
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a")) return QStringLiteral("gif");
    return QString();
}

// Both out-pointers may be null. On success `error` is cleared; on failure it is never left empty.
// JPEG has no alpha, so `transparent` stays false for it.
QImage ImageCodec::decode(const QByteArray& data, bool* transparent, QString* error) {
    QString why;
    bool alpha = false;
    QImage image;
    const QString kind = sniff(data);
    if (kind == QLatin1String("jpeg")) image = decodeJpeg(data, &why);
    else if (kind == QLatin1String("png")) image = decodePng(data, &why, &alpha);
    else if (kind == QLatin1String("gif")) image = decodeGif(data, &why, &alpha);
    else why = QStringLiteral("not a JPEG, PNG or GIF picture");
    if (transparent) *transparent = alpha;
    if (error) *error = image.isNull() ? (why.isEmpty() ? QStringLiteral("unreadable picture") : why) : QString();
    return image;
}

// `area` is clipped to the image, and an empty overlap gives an empty array. Quality outside 0 to
// 100 is clamped.
QByteArray ImageCodec::encodeJpeg(const QImage& image, const QRect& area, int quality) {
    const QRect r = area.intersected(image.rect());
    if (r.isEmpty()) return QByteArray();
    const QImage src = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied
                           ? image
                           : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Premultiplied channels are the colour over black.
    std::vector<unsigned char> rgb(size_t(r.width()) * size_t(r.height()) * 3);
    unsigned char* o = rgb.data();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            *o++ = uchar(qRed(row[x]));
            *o++ = uchar(qGreen(row[x]));
            *o++ = uchar(qBlue(row[x]));
        }
    }
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    char message[JMSG_LENGTH_MAX] = {0};
    bool ok = jpegCompress(rgb.data(), r.width(), r.height(), std::clamp(quality, 0, 100), &out, &outSize, message);
    QByteArray bytes;
    if (ok) bytes = QByteArray(reinterpret_cast<const char*>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

// Clips like encodeJpeg. The conversion also undoes premultiplication, and without `transparent`
// the alpha channel is dropped.
QByteArray ImageCodec::encodePng(const QImage& image, const QRect& area, bool transparent, bool fastCompression) {
    const QRect r = area.intersected(image.rect());
    if (r.isEmpty()) return QByteArray();
    QImage part = image.copy(r).convertToFormat(transparent ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    std::vector<png_bytep> rows(size_t(part.height()));
    // Row pointers step over QImage's padding to 4 bytes: an RGB row 5 pixels wide has 15 bytes of
    // colour but takes up 16.
    for (int y = 0; y < part.height(); ++y) rows[size_t(y)] = part.scanLine(y);
    PngMessage message;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, onPngError, quietPng);
    if (!png) return QByteArray();
    png_infop info = png_create_info_struct(png);
    QByteArray out;
    bool ok = info && pngCompress(png, info, &out, rows.data(), part.width(), part.height(), transparent, fastCompression);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // A failed write may have left part of a file in `out`, so it is discarded.
    return ok ? out : QByteArray();
}

}  // namespace rt
