/*
 * Shows a scrolling grid of pictures and hands the chosen path, or an empty string on cancel, to a
 * callback. One static pointer owns the open picker, and every way of closing goes through finish,
 * which empties that pointer before it answers. Drawing and hit testing are plain functions of a
 * size and the scroll offset, so a window, a presenter or a caller with neither can drive the same
 * picker. render and indexAt repeat the same grid arithmetic and must be changed together.
 */
#include "runtime/media/ImagePicker.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "runtime/display/BitmapData.h"

namespace rt {

namespace {
constexpr int titleHeight = 44;
constexpr int barHeight = 48;
constexpr int columns = 3;
constexpr int spacing = 2;

// Holds the open picker, null when there is none. As a local static it is made on first use.
std::unique_ptr<ImagePicker>& openPicker() {
    static std::unique_ptr<ImagePicker> p;
    return p;
}

// Three columns have four gaps, two of them at the edges. A width of 320 gives (320 - 8) / 3 =
// 104. At least 1 is returned, as the side is part of a divisor in indexAt.
int cellSide(const QSize& size) { return std::max(1, (size.width() - spacing * (columns + 1)) / columns); }

ImagePicker::Presenter& presenter() {
    static ImagePicker::Presenter p;
    return p;
}

// The picture filled into a square: decoded at about the size it is shown (a photograph is
// never decoded whole for a thumbnail), its middle kept.
QImage filledSquare(const QString& file, int side) {
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && !full.isEmpty()) {
        // The larger scale makes the picture cover the square. For 4000 by 2000 and a side of 100
        // it is 0.05, so 200 by 100 is decoded and drawn from x = -50.
        const double s = std::max(double(side) / full.width(), double(side) / full.height());
        reader.setScaledSize(QSize(std::max(1, int(full.width() * s)), std::max(1, int(full.height() * s))));
    }
    const QImage image = reader.read();
    QImage out(side, side, QImage::Format_RGB32);
    // This grey remains when the file cannot be read.
    out.fill(QColor(0xDD, 0xDD, 0xDD));
    if (!image.isNull()) {
        QPainter p(&out);
        p.drawImage(QPointF((side - image.width()) / 2.0, (side - image.height()) / 2.0), image);
    }
    return out;
}
}  // namespace

void ImagePicker::setPresenter(Presenter p) { presenter() = std::move(p); }

// A thin shell that passes size and input on to the picker. Handlers that may close the picker
// wait for the event loop and then look it up again through current(), as it may be gone by then.
class ImagePicker::Window : public QRasterWindow {
public:
    explicit Window(ImagePicker& picker) : picker_(picker) {
        setTitle(QStringLiteral("Pictures"));
        resize(ImagePicker::defaultSize());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, picker_.render(size()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const QPointF at = e->position();
        const QSize s = size();
        // Choosing closes the picker and deletes this window: not from inside its own handler.
        QTimer::singleShot(0, [at, s] {
            if (ImagePicker* p = ImagePicker::current()) p->clickAt(at, s);
        });
    }
    void wheelEvent(QWheelEvent* e) override {
        // One usual wheel step of 120 moves the grid by 60 pixels; turning the wheel away from the
        // user scrolls towards the top.
        picker_.scrollBy(-e->angleDelta().y() / 2.0, size());
        update();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) QTimer::singleShot(0, [] {
                if (ImagePicker* p = ImagePicker::current()) p->cancel();
            });
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Close) {
            QTimer::singleShot(0, [] {
                if (ImagePicker* p = ImagePicker::current()) p->cancel();
            });
        }
        return QRasterWindow::event(e);
    }

private:
    ImagePicker& picker_;
};

ImagePicker::ImagePicker(QStringList files, Done done) : files_(std::move(files)), done_(std::move(done)) {
    // One empty slot per file, filled by cell when first drawn.
    thumbnails_.resize(size_t(files_.size()));
}

ImagePicker::~ImagePicker() = default;

// Cancels a picker that is still open, so its callback hears an empty path. The returned pointer
// stays owned here and is valid only until the picker finishes. A presenter takes precedence over
// a window; on the offscreen platform without one, the picker is open but shown nowhere.
ImagePicker* ImagePicker::open(QStringList files, Done done) {
    if (ImagePicker* old = current()) old->cancel();
    openPicker().reset(new ImagePicker(std::move(files), std::move(done)));
    ImagePicker* p = openPicker().get();
    if (presenter().show && presenter().hide) {
        p->presented_ = true;
        presenter().show(*p);
    } else if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        p->window_ = std::make_unique<Window>(*p);
        p->window_->show();
    }
    return p;
}

ImagePicker* ImagePicker::current() { return openPicker().get(); }

bool ImagePicker::hasWindow() const { return window_ != nullptr; }

// An index outside the list is ignored and the picker stays open.
void ImagePicker::choose(int index) {
    if (index >= 0 && index < files_.size()) finish(files_[index]);
}

void ImagePicker::cancel() { finish(QString()); }

void ImagePicker::finish(const QString& path) {
    // Closed first: the answer may open the next picker.
    std::unique_ptr<ImagePicker> self = std::move(openPicker());
    Done done = std::move(done_);
    if (window_) window_->hide();
    if (presented_ && presenter().hide) presenter().hide();
    if (done) done(path);
}

// Turns a point into a picture's index, cancelBar or nothing. The bars are tested first, because
// scrolled rows continue beneath them.
int ImagePicker::indexAt(const QPointF& point, const QSize& size) const {
    if (point.y() >= size.height() - barHeight) return cancelBar;
    if (point.y() < titleHeight) return nothing;
    const int side = cellSide(size);
    const double y = point.y() - titleHeight + scroll_ - spacing;
    const double x = point.x() - spacing;
    // Needed before the division, which rounds towards zero and would count a point in the edge
    // gap as the first column.
    if (x < 0 || y < 0) return nothing;
    const int column = int(x) / (side + spacing), row = int(y) / (side + spacing);
    // The remainder tells a cell from the gap after it. With a side of 104 the step is 106, so an
    // x of 105 falls in the gap and 108 in the second column.
    if (column >= columns || int(x) % (side + spacing) >= side || int(y) % (side + spacing) >= side) return nothing;
    const int index = row * columns + column;
    // The last row may be partly empty.
    return index < files_.size() ? index : nothing;
}

void ImagePicker::clickAt(const QPointF& point, const QSize& size) {
    const int hit = indexAt(point, size);
    if (hit == cancelBar) cancel();
    else if (hit >= 0) choose(hit);
}

void ImagePicker::scrollBy(double dy, const QSize& size) {
    const int side = cellSide(size);
    // Rounded up, so 7 pictures take 3 rows.
    const int rows = (int(files_.size()) + columns - 1) / columns;
    const double contentHeight = rows * (side + spacing) + spacing;
    const double room = size.height() - titleHeight - barHeight;
    // The upper limit is never below 0, which keeps a short grid at the top and clamp's bounds in
    // order. For 20 pictures at 320 by 480 the content is 744 high, the room 388 and the limit
    // 356.
    scroll_ = std::clamp(scroll_ + dy, 0.0, std::max(0.0, contentHeight - room));
}

// Returns the cached square and decodes it anew when the side has changed, for example after a
// resize.
const QImage& ImagePicker::cell(int index, int side) const {
    QImage& t = thumbnails_[size_t(index)];
    if (t.isNull() || t.width() != side) t = filledSquare(files_[index], side);
    return t;
}

Ref<BitmapData> ImagePicker::thumbnail(int index, int side) const {
    if (index < 0 || index >= files_.size() || side < 1) return nullptr;
    // Decoded apart from the cache, so another side does not push out the square that the grid is
    // showing.
    return make<BitmapData>(filledSquare(files_[index], side), false);
}

QImage ImagePicker::render(const QSize& size) const {
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    const int side = cellSide(size);
    p.setClipRect(0, titleHeight, size.width(), size.height() - titleHeight - barHeight);
    for (int i = 0; i < files_.size(); ++i) {
        const int x = spacing + (i % columns) * (side + spacing);
        const double y = titleHeight + spacing + (i / columns) * (side + spacing) - scroll_;
        // Rows out of view are skipped before cell is called, so their files are not decoded until
        // they are scrolled to.
        if (y + side < titleHeight || y > size.height() - barHeight) continue;
        p.drawImage(QPointF(x, y), cell(i, side));
    }
    // The bars lie outside the grid's clip and are painted once it is lifted.
    p.setClipping(false);
    QFont font;
    font.setPixelSize(17);
    p.setFont(font);
    p.fillRect(0, 0, size.width(), titleHeight, QColor(0xF7, 0xF7, 0xF7));
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, size.width(), titleHeight), Qt::AlignCenter,
               files_.isEmpty() ? QStringLiteral("No pictures") : QStringLiteral("Pictures"));
    p.fillRect(0, size.height() - barHeight, size.width(), barHeight, QColor(0xF7, 0xF7, 0xF7));
    p.setPen(QColor(0x00, 0x7A, 0xFF));
    p.drawText(QRect(0, size.height() - barHeight, size.width(), barHeight), Qt::AlignCenter, QStringLiteral("Cancel"));
    return out;
}

}  // namespace rt
