#include "runtime/media/PdfPages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "runtime/storage/WorkQueue.h"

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

// One thread draws the pages of every document, in the order they were asked for.
WorkQueue& drawingThread() {
    static WorkQueue queue(QStringLiteral("pdf pages"));
    return queue;
}

QImage drawPart(QPdfDocument& doc, int page, const QSize& full, const QRect& clip) {
    QPdfDocumentRenderOptions options;
    if (clip != QRect(QPoint(0, 0), full)) {
        options.setScaledSize(full);
        options.setScaledClipRect(clip);
    }
    QImage image = doc.render(page, clip.size(), options);
    if (image.isNull()) {
        image = QImage(clip.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    return image;
}
}  // namespace

// Qt PDF guards every use of a document with one lock of its own, so the drawing thread may draw
// from the document the main thread opened. The main thread reads it only while opening: page
// sizes and the title are kept, so that a frame never waits for a page being drawn.
struct PdfPages::Source {
    QByteArray bytes;
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<QPdfDocument> doc = std::make_unique<QPdfDocument>();
    /// The pages it belongs to; null once they are gone. Main thread only.
    PdfPages* owner = nullptr;
    /// Set when the pages are gone: what is still asked for is not drawn.
    std::atomic<bool> gone = false;
};

PdfPages::PdfPages(const QString& path) : source_(std::make_shared<Source>()) {
    error_ = statusText(source_->doc->load(path));
    open();
}

PdfPages::PdfPages(QByteArray bytes) : source_(std::make_shared<Source>()) {
    source_->bytes = std::move(bytes);
    source_->buffer = std::make_unique<QBuffer>(&source_->bytes);
    source_->buffer->open(QIODevice::ReadOnly);
    source_->doc->load(source_->buffer.get());  // reads at once: the buffer is complete
    error_ = statusText(source_->doc->error());
    open();
}

PdfPages::~PdfPages() {
    source_->owner = nullptr;
    source_->gone = true;
}

void PdfPages::open() {
    source_->owner = this;
    QPdfDocument& doc = *source_->doc;
    if (error_.isEmpty() && (doc.status() != QPdfDocument::Status::Ready || doc.pageCount() < 1))
        error_ = QStringLiteral("the document has no pages");
    if (!error_.isEmpty()) return;
    for (int i = 0; i < doc.pageCount(); ++i) pointSizes_.push_back(doc.pagePointSize(i));
    title_ = doc.metaData(QPdfDocument::MetaDataField::Title).toString();
}

QString PdfPages::error() const { return error_; }
int PdfPages::pageCount() const { return int(pointSizes_.size()); }
QRectF PdfPages::pageRect(int page) const { return page >= 0 && page < int(pages_.size()) ? pages_[size_t(page)] : QRectF(); }
QColor PdfPages::background() const { return QColor(0xE0, 0xE0, 0xE0); }
QString PdfPages::title() const { return title_; }

double PdfPages::layout(double width, double) {
    pages_.clear();
    const double w = std::max(1.0, width - 2 * gap);
    double y = gap;
    for (const QSizeF& pt : pointSizes_) {
        const double h = pt.width() > 0 ? w * pt.height() / pt.width() : w;
        pages_.emplace_back(gap, y, w, h);
        y += h + gap;
    }
    return y;
}

std::vector<PdfPages::InSight> PdfPages::inSight(const QRectF& visible, double zoom, double deviceScale) const {
    std::vector<InSight> out;
    for (int i = 0; i < int(pages_.size()); ++i) {
        const QRectF& r = pages_[size_t(i)];
        const QRectF placed(r.x() * zoom, r.y() * zoom, r.width() * zoom, r.height() * zoom);
        const QRectF seen = placed.intersected(visible);
        if (seen.isEmpty()) continue;
        const QSize full(std::max(1, int(std::lround(placed.width() * deviceScale))),
                         std::max(1, int(std::lround(placed.height() * deviceScale))));
        const QRect needed = QRectF((seen.x() - placed.x()) * deviceScale, (seen.y() - placed.y()) * deviceScale,
                                    seen.width() * deviceScale, seen.height() * deviceScale)
                                 .toAlignedRect()
                                 .intersected(QRect(QPoint(0, 0), full));
        out.push_back(InSight{i, placed, full, needed});
    }
    return out;
}

bool PdfPages::prepare(const QRectF& visible, double zoom, double deviceScale) {
    bool ready = true;
    for (const InSight& seen : inSight(visible, zoom, deviceScale)) {
        if (findTile(seen.page, seen.full.width(), seen.needed)) continue;
        ready = false;
        ask(seen);
    }
    return ready;
}

void PdfPages::paint(QPainter& p, const QRectF& visible, double zoom, double deviceScale, bool settled) {
    for (const InSight& seen : inSight(visible, zoom, deviceScale)) {
        p.fillRect(seen.placed, Qt::white);
        const Tile* tile = findTile(seen.page, seen.full.width(), seen.needed);
        if (!tile) {
            // While the fingers move a drawing at another zoom is stretched; once they rest the
            // page is drawn anew at this one, and stretched until it is.
            if (settled) ask(seen);
            tile = anyTile(seen.page);
        }
        if (!tile) continue;
        const double k = double(seen.full.width()) / tile->fullWidth / deviceScale;  // tile pixels to content units
        const QRectF target(seen.placed.x() + tile->clip.x() * k, seen.placed.y() + tile->clip.y() * k,
                            tile->clip.width() * k, tile->clip.height() * k);
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.setClipRect(seen.placed, Qt::IntersectClip);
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

void PdfPages::ask(const InSight& seen) {
    const QRect wholePage(QPoint(0, 0), seen.full);
    for (const Asked& a : asked_)
        if (a.page == seen.page && a.fullWidth == seen.full.width() && a.clip.contains(seen.needed)) return;
    QRect clip = wholePage;
    if (qint64(seen.full.width()) * seen.full.height() > wholePageLimit) {
        // Around what is in sight, half a view more on every side, for a little scrolling.
        const QRect& n = seen.needed;
        clip = n.adjusted(-n.width() / 2, -n.height() / 2, n.width() / 2, n.height() / 2).intersected(wholePage);
    }
    asked_.push_back(Asked{seen.page, seen.full.width(), clip});
    const bool whole = clip == wholePage;
    drawingThread().post([source = source_, page = seen.page, full = seen.full, clip, whole]() mutable {
        // The source is let go of on the main thread, which made it.
        if (source->gone || !QCoreApplication::instance()) {
            WorkQueue::toMainThread([source = std::move(source)] {});
            return;
        }
        QImage image = drawPart(*source->doc, page, full, clip);
        WorkQueue::toMainThread([source = std::move(source), page, fullWidth = full.width(), clip, whole, image = std::move(image)] {
            if (PdfPages* owner = source->owner) owner->arrived(page, fullWidth, clip, whole, image);
        });
    });
}

void PdfPages::arrived(int page, int fullWidth, const QRect& clip, bool whole, QImage image) {
    asked_.erase(std::remove_if(asked_.begin(), asked_.end(),
                                [&](const Asked& a) { return a.page == page && a.fullWidth == fullWidth && a.clip == clip; }),
                 asked_.end());
    tiles_.push_back(Tile{page, fullWidth, clip, std::move(image), whole, ++clock_});
    trimCache();
    notifyChanged();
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
