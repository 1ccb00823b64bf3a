#pragma once
// Media files made by the tests themselves: WAVE sounds of any layout, short MJPEG videos in an
// AVI file, and PDF documents drawn with a painter. Files go to a folder of the test program's
// storage root.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <functional>

class QPainter;

namespace mediatest {

struct WaveShape {
    int format = 1;     // 1 integer PCM, 3 floating point, 7 mu-law
    int channels = 2;
    int rate = 44100;
    int bits = 16;
    qint64 frames = 44100;
    /// The sample of a frame and channel, −1 .. 1.
    std::function<double(qint64 frame, int channel)> sample = [](qint64, int) { return 0.0; };
    /// Leaves the data chunk's size at 0, as a recorder that never finished writing does.
    bool openEnded = false;
};

QByteArray wave(const WaveShape& shape);

/// A video of `frames` frames at `fps`, each filled with the colour `color(frame)`.
QByteArray mjpegAvi(int width, int height, int fps, int frames, const std::function<QColor(int)>& color);

/// A PDF whose pages (of `pageWidth` × `pageHeight` points) are drawn by `draw(painter, page)` in
/// points from the top-left corner.
QByteArray pdf(int pages, double pageWidth, double pageHeight, const std::function<void(QPainter&, int)>& draw);

/// Writes the bytes to a new file of that name in the tests' media folder; answers its path.
QString writeFile(const QString& name, const QByteArray& bytes);
/// The tests' media folder.
QString folder();

}  // namespace mediatest
