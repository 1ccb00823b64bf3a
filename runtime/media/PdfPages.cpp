#include "runtime/media/PdfPages.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <algorithm>
#include <cmath>

namespace rt {

namespace {
// A page is drawn whole up to this many pixels; larger ones are drawn around the part in sight.
constexpr qint64 wholePageLimit = 4'000'000;
// Pixels kept drawn across all pages (about 160 MB); the least recently shown go first.
constexpr qint64 cacheLimit = 40'000'000;

QString statusText(QPdfDocument::Error e) {
    switch (e) {
    case QPdfDocument::Error::None: return QString();
    case QPdfDocument::Error::FileNotFound: return QStringLiteral("the document was not found");
    case QPdfDocument::Error::InvalidFileFormat: return QStringLiteral("this is not a PDF document");
    case QPdfDocument::Error::IncorrectPassword: return QStringLiteral("the document is locked with a password");
    case QPdfDocument::Error::UnsupportedSecurityScheme: return QStringLiteral("the document's protection is not supported");
    default: return QStringLiteral("the document cannot be read");
    }
}
}  // namespace

PdfPages::PdfPages(const QString& path) : doc_(std::make_unique<QPdfDocument>()) {
    const QPdfDocument::Error e = doc_->load(path);
    error_ = statusText(e);
    open();
}

PdfPages::PdfPages(QByteArray bytes)
    : bytes_(std::move(bytes)), buffer_(std::make_unique<QBuffer>()), doc_(std::make_unique<QPdfDocument>()) {
    buffer_->setBuffer(&bytes_);
    buffer_->open(QIODevice::ReadOnly);
    doc_->load(buffer_.get());  // reads at once: the buffer is complete
    error_ = statusText(doc_->error());
    open();
}

PdfPages::~PdfPages() = default;

void PdfPages::open() {
    if (error_.isEmpty() && (doc_->status() != QPdfDocument::Status::Ready || doc_->pageCount() < 1))
        error_ = QStringLiteral("the document has no pages");
}

QString PdfPages::error() const { return error_; }
int PdfPages::pageCount() const { return error_.isEmpty() ? doc_->pageCount() : 0; }
QRectF PdfPages::pageRect(int page) const { return page >= 0 && page < int(pages_.size()) ? pages_[size_t(page)] : QRectF(); }
QColor PdfPages::background() const { return QColor(0xE0, 0xE0, 0xE0); }
QString PdfPages::title() const { return error_.isEmpty() ? doc_->metaData(QPdfDocument::MetaDataField::Title).toString() : QString(); }

double PdfPages::layout(double width, double) {
    pages_.clear();
    const double w = std::max(1.0, width - 2 * gap);
    double y = gap;
    for (int i = 0; i < pageCount(); ++i) {
        const QSizeF pt = doc_->pagePointSize(i);
        const double h = pt.width() > 0 ? w * pt.height() / pt.width() : w;
        pages_.emplace_back(gap, y, w, h);
        y += h + gap;
    }
    return y;
}

void PdfPages::paint(QPainter& p, const QRectF& visible, double zoom, double deviceScale, bool settled) {
    for (int i = 0; i < int(pages_.size()); ++i) {
        const QRectF& r = pages_[size_t(i)];
        const QRectF placed(r.x() * zoom, r.y() * zoom, r.width() * zoom, r.height() * zoom);
        const QRectF seen = placed.intersected(visible);
        if (seen.isEmpty()) continue;

        p.fillRect(placed, Qt::white);
        const QSize full(std::max(1, int(std::lround(placed.width() * deviceScale))),
                         std::max(1, int(std::lround(placed.height() * deviceScale))));
        const QRect needed = QRectF((seen.x() - placed.x()) * deviceScale, (seen.y() - placed.y()) * deviceScale,
                                    seen.width() * deviceScale, seen.height() * deviceScale)
                                 .toAlignedRect()
                                 .intersected(QRect(QPoint(0, 0), full));

        const Tile* tile = findTile(i, full.width(), needed);
        if (!tile && !settled) tile = anyTile(i);  // stretched while the fingers move
        if (!tile) {
            QRect clip(QPoint(0, 0), full);
            if (qint64(full.width()) * full.height() > wholePageLimit) {
                // Around what is in sight, half a view more on every side, for a little scrolling.
                clip = needed.adjusted(-needed.width() / 2, -needed.height() / 2, needed.width() / 2, needed.height() / 2)
                           .intersected(clip);
            }
            tile = &drawTile(i, full, clip);
        }
        const double k = double(full.width()) / tile->fullWidth / deviceScale;  // tile pixels to content units
        const QRectF target(placed.x() + tile->clip.x() * k, placed.y() + tile->clip.y() * k, tile->clip.width() * k,
                            tile->clip.height() * k);
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.setClipRect(placed, Qt::IntersectClip);
        p.drawImage(target, tile->image);
        p.restore();
        const_cast<Tile*>(tile)->used = ++clock_;
    }
    trimCache();
}

const PdfPages::Tile* PdfPages::findTile(int page, int fullWidth, const QRect& needed) const {
    for (const Tile& t : tiles_)
        if (t.page == page && t.fullWidth == fullWidth && t.clip.contains(needed)) return &t;
    return nullptr;
}

const PdfPages::Tile* PdfPages::anyTile(int page) const {
    const Tile* best = nullptr;
    for (const Tile& t : tiles_)
        if (t.page == page && t.whole && (!best || t.fullWidth > best->fullWidth)) best = &t;
    return best;
}

const PdfPages::Tile& PdfPages::drawTile(int page, const QSize& full, const QRect& clip) {
    const bool whole = clip == QRect(QPoint(0, 0), full);
    QPdfDocumentRenderOptions options;
    if (!whole) {
        options.setScaledSize(full);
        options.setScaledClipRect(clip);
    }
    QImage image = doc_->render(page, clip.size(), options);
    if (image.isNull()) {
        image = QImage(clip.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    tiles_.push_back(Tile{page, full.width(), clip, std::move(image), whole, ++clock_});
    return tiles_.back();
}

void PdfPages::trimCache() {
    qint64 total = 0;
    for (const Tile& t : tiles_) total += qint64(t.image.width()) * t.image.height();
    std::sort(tiles_.begin(), tiles_.end(), [](const Tile& a, const Tile& b) { return a.used > b.used; });
    while (total > cacheLimit && tiles_.size() > 1) {
        total -= qint64(tiles_.back().image.width()) * tiles_.back().image.height();
        tiles_.pop_back();
    }
}

}  // namespace rt
