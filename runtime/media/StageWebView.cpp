/*
 * Shows one piece of content (a page, a document, a picture or a message) in a rectangle over the
 * stage, with scrolling, pinch zoom and links to tap. loadURL and loadString start a load, open
 * picks the kind of content from the bytes and the name, show puts it in place with a fresh view,
 * and announce sends the events. Each load takes a new generation number that late callbacks
 * compare with their own, so an overtaken load changes nothing. Layout works in unzoomed units,
 * while the scroll position counts zoomed ones.
 */
#include "runtime/media/StageWebView.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

#include "runtime/core/Error.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Matrix.h"
#include "runtime/display/Stage.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/media/ErrorEvent.h"
#include "runtime/media/HtmlPage.h"
#include "runtime/text/HtmlText.h"
#include "runtime/media/LocationChangeEvent.h"
#include "runtime/media/MediaBackend.h"
#include "runtime/media/MessagePage.h"
#include "runtime/media/PdfPages.h"
#include "runtime/net/URLLoader.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"

namespace rt {

namespace {
// A finger that moves less than this is a tap, not a drag (stage units).
constexpr double tapSlop = 6;
// Stage units a wheel step scrolls.
constexpr double wheelStep = 20;

bool isPdf(const QByteArray& bytes) { return bytes.left(1024).contains("%PDF-"); }

bool looksLikeHtml(const QByteArray& bytes) {
    QByteArray head = bytes.left(512).trimmed();
    // White space may stand before or after the byte order mark, so it is trimmed on both sides of
    // this step.
    if (head.startsWith("\xEF\xBB\xBF")) head = head.mid(3).trimmed();
    return head.startsWith('<');
}

bool isPicture(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.canRead();
}

QString decodeHtml(const QByteArray& bytes) {
    // Uses the encoding the page itself declares, or UTF-8 when it names none.
    auto encoding = QStringConverter::encodingForHtml(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder.decode(bytes);
}

QString fileName(const QString& location) {
    const QString name = QUrl(location).fileName();
    return name.isEmpty() ? location : name;
}
}  // namespace

StageWebView::StageWebView(bool) {}

StageWebView::~StageWebView() {
    cancelLoad();
    if (Ref<Stage> s = stage_.lock()) s->removeOverlay(this);
}

Stage* StageWebView::stage() const { return stage_.unsafeGet(); }

void StageWebView::setStage(Stage* stage) {
    // Only a new stage is refused after dispose; null still passes, so the view can be taken off.
    if (disposed_ && stage) {
        trace(QStringLiteral("a disposed web view cannot be shown again"));
        return;
    }
    Ref<Stage> old = stage_.lock();
    if (old.get() == stage) return;
    if (old) old->removeOverlay(this);
    // Fingers that were down belong to the old stage, and their Up may not come here any more.
    fingers_.clear();
    stage_.reset(stage);
    if (stage) stage->addOverlay(this);
    // Content loaded before there was a stage could not be prepared, because the drawing scale
    // comes from the stage.
    prepareInSight();
}

void StageWebView::setViewPort(const Rectangle& rect) {
    Rectangle r = rect;
    // A negative, infinite or NaN size becomes 0, which makes the view port empty: layout and
    // painting then do nothing.
    r.width = std::max(0.0, std::isfinite(r.width) ? r.width : 0.0);
    r.height = std::max(0.0, std::isfinite(r.height) ? r.height : 0.0);
    if (r.x == viewPort_.x && r.y == viewPort_.y && r.width == viewPort_.width && r.height == viewPort_.height) return;
    viewPort_ = r;
    relayout();
    prepareInSight();
    changed();
}

// ---- loading ----------------------------------------------------------------------------------------

void StageWebView::loadURL(const QString& url) {
    if (disposed_) return;
    cancelLoad();
    // Outdates the callbacks of earlier loads: one that began as generation 4 finds 5 here and
    // returns without touching the view.
    const quint64 g = ++generation_;
    lastString_.clear();
    trace(QStringLiteral("web view loads"), url);

    if (MediaBackend::isWebAddress(url)) {
        loader_ = make<URLLoader>();
        loader_->dataFormat = URLLoaderDataFormat::BINARY;
        // The callbacks hold the view weakly, so a running load does not keep it alive.
        WeakRef<StageWebView> weak(this);
        loader_->addEventListener(Event::COMPLETE, [weak, g, url](Event& e) {
            Ref<StageWebView> v = weak.lock();
            if (!v || v->generation_ != g) return;
            auto* loader = static_cast<URLLoader*>(e.target());
            auto* bytes = loader->data.as<ByteArray>();
            // The load is over, so a later cancelLoad must find nothing to close.
            v->loader_ = nullptr;
            const QString error = v->open(url, bytes ? bytes->data() : QByteArray(), QString(), QUrl(url));
            v->announce(!error.isEmpty(), error);
        });
        loader_->addEventListener(IOErrorEvent::IO_ERROR, [weak, g, url](Event& e) {
            Ref<StageWebView> v = weak.lock();
            if (!v || v->generation_ != g) return;
            v->loader_ = nullptr;
            const auto& err = static_cast<IOErrorEvent&>(e);
            v->showFailure(url, err.text, err.errorID);
        });
        loader_->load(make<URLRequest>(url));
        return;
    }

    const QString path = MediaBackend::localPath(url);
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        // The failure is reported from the clock, not from inside this call, so the caller can
        // still add its listeners after loadURL returns.
        pending_ = Clock::schedule(0, [weak = WeakRef<StageWebView>(this), g, url] {
            Ref<StageWebView> v = weak.lock();
            if (v && v->generation_ == g) v->showFailure(url, QStringLiteral("no file at ") + url, IOErrorEvent::STREAM_ERROR);
        });
        return;
    }
    // A PDF is read by the document from its file; other files are small enough to read here.
    const QByteArray head = file.read(1024);
    // The 1024 bytes read first are as many as isPdf looks at, so the head alone settles whether
    // the rest is needed.
    const QByteArray bytes = isPdf(head) ? head : head + file.readAll();
    // A local file is shown at once, but its events wait for the clock, as with a missing file.
    const QString error = open(url, bytes, path, QUrl::fromLocalFile(path));
    pending_ = Clock::schedule(0, [weak = WeakRef<StageWebView>(this), g, error] {
        Ref<StageWebView> v = weak.lock();
        if (v && v->generation_ == g) v->announce(!error.isEmpty(), error);
    });
}

void StageWebView::loadString(const QString& text, const QString& mimeType) {
    if (disposed_) return;
    cancelLoad();
    const quint64 g = ++generation_;
    // Kept for reload, which prefers a string to the location; loadURL clears it again.
    lastString_ = text;
    lastMime_ = mimeType;
    const bool html = mimeType.isEmpty() || mimeType == QLatin1String("text/html") ||
                      mimeType == QLatin1String("application/xhtml+xml");
    // Text of other types is escaped, so that its < and & show as characters instead of acting as
    // markup.
    const QString page = html ? text : QStringLiteral("<pre>") + HtmlText::escape(text) + QStringLiteral("</pre>");
    auto content = std::make_unique<HtmlPage>(page, QUrl(), true);
    show(std::move(content), Kind::Html, QStringLiteral("about:blank"));
    pending_ = Clock::schedule(0, [weak = WeakRef<StageWebView>(this), g] {
        Ref<StageWebView> v = weak.lock();
        if (v && v->generation_ == g) v->announce(false);
    });
}

// Picks the content by a fixed order of tests: PDF, picture, HTML, plain text, and otherwise a
// message. Returns an error text only for a PDF that cannot be opened; a file of an unknown kind
// gets a message page but counts as loaded. The caller announces the result.
QString StageWebView::open(const QString& location, const QByteArray& bytes, const QString& localPath, const QUrl& base) {
    const bool local = !localPath.isEmpty();
    if (isPdf(bytes)) {
        // For a local PDF the bytes hold just the head of the file, so the document must be opened
        // from its path.
        auto pdf = local ? std::make_unique<PdfPages>(localPath) : std::make_unique<PdfPages>(bytes);
        if (!pdf->error().isEmpty()) {
            const QString why = pdf->error();
            show(std::make_unique<MessagePage>(QStringLiteral("This document cannot be shown"), why), Kind::Message, location);
            return location + QStringLiteral(": ") + why;
        }
        show(std::move(pdf), Kind::Pdf, location);
        return QString();
    }
    const QString suffix = QFileInfo(QUrl(location).path()).suffix().toLower();
    const bool htmlName = suffix == QLatin1String("html") || suffix == QLatin1String("htm") || suffix == QLatin1String("xhtml");
    // An HTML name wins over the picture test. Pictures come before the look at the first
    // character, since an SVG also starts with '<' and would pass for a page.
    if (!htmlName && isPicture(bytes)) {
        const QString page = QStringLiteral("<img src=\"%1\">").arg(HtmlText::escape(base.toString()));
        show(std::make_unique<HtmlPage>(page, QUrl(), local), Kind::Html, location);
        return QString();
    }
    if (htmlName || looksLikeHtml(bytes)) {
        show(std::make_unique<HtmlPage>(decodeHtml(bytes), base, local), Kind::Html, location);
        return QString();
    }
    if (suffix == QLatin1String("txt")) {
        const QString page = QStringLiteral("<pre>") + HtmlText::escape(QString::fromUtf8(bytes)) + QStringLiteral("</pre>");
        show(std::make_unique<HtmlPage>(page, QUrl(), false), Kind::Html, location);
        return QString();
    }
    // Only a web address can be handed to the system's own opener.
    const QString outside = MediaBackend::isWebAddress(location) ? location : QString();
    show(std::make_unique<MessagePage>(QStringLiteral("This file is not shown here"), fileName(location), outside),
         Kind::Message, location);
    return QString();
}

// Replaces the content and resets all that belonged to the old one: scroll, zoom, fingers, layout
// and readiness. Sends no events, so the callers announce the load themselves.
void StageWebView::show(std::unique_ptr<WebContent> content, Kind kind, const QString& location) {
    // The view owns the content, so the callback holds the view weakly; a strong hold would be a
    // cycle that keeps both alive.
    content->setChanged([weak = WeakRef<StageWebView>(this)] {
        if (Ref<StageWebView> v = weak.lock()) {
            v->laidOutWidth_ = -1;  // pictures may have arrived: the page is laid out anew
            v->relayout();
            v->prepareInSight();
            v->changed();
        }
    });
    content_ = std::move(content);
    kind_ = kind;
    location_ = location;
    scroll_ = QPointF();
    zoom_ = 1;
    settled_ = true;
    ready_ = false;
    fingers_.clear();
    // No view port has a size of −1, so the relayout below is sure to lay the new content out.
    laidOutWidth_ = laidOutHeight_ = -1;
    relayout();
    prepareInSight();
    changed();
}

void StageWebView::prepareInSight() {
    // What the first frame will show is drawn from the load on, not in that frame.
    Ref<Stage> s = stage_.lock();
    if (ready_ || !content_ || !s || viewPort_.isEmpty()) return;
    // When prepare answers false, ready_ stays false and a later change or paint asks again.
    ready_ = content_->prepare(inSight(), zoom_, deviceScaleOf(*s));
}

// Puts a message page in place of the content before sending ERROR, so a listener already finds
// the view showing the failure.
void StageWebView::showFailure(const QString& location, const QString& text, int errorID) {
    trace(QStringLiteral("web view could not show"), location, text);
    show(std::make_unique<MessagePage>(QStringLiteral("The page could not be loaded"), text), Kind::Message, location);
    announce(true, text, errorID);
}

void StageWebView::announce(bool failed, const QString& text, int errorID) {
    // A listener may drop the last hold on the view while the events are being sent.
    Ref<StageWebView> keep(this);
    if (failed) {
        dispatchEvent(make<ErrorEvent>(ErrorEvent::ERROR, false, false, text, errorID));
        return;
    }
    // A LOCATION_CHANGE listener may start another load or dispose the view; COMPLETE would then
    // speak of a page that is gone, so it is left out.
    const quint64 g = generation_;
    dispatchEvent(make<LocationChangeEvent>(LocationChangeEvent::LOCATION_CHANGE, false, false, location_));
    if (g == generation_ && !disposed_) dispatchEvent(make<Event>(Event::COMPLETE));
}

void StageWebView::reload() {
    if (!lastString_.isEmpty()) loadString(lastString_, lastMime_);
    else if (!location_.isEmpty()) loadURL(location_);
}

void StageWebView::stop() { cancelLoad(); }

// Ends both ways a load can be under way: the event waiting on the clock and the loader. Safe to
// call when there is neither.
void StageWebView::cancelLoad() {
    Clock::cancel(pending_);
    pending_ = 0;
    if (loader_) {
        loader_->close();
        loader_ = nullptr;
    }
}

void StageWebView::dispose() {
    if (disposed_) return;
    setStage(nullptr);
    disposed_ = true;
    // Outdates callbacks still on their way, so none of them fills the view again.
    ++generation_;
    cancelLoad();
    content_.reset();
    kind_ = Kind::Empty;
}

QString StageWebView::title() const { return content_ ? content_->title() : QString(); }

int StageWebView::pdfPageCount() const {
    auto* pdf = dynamic_cast<PdfPages*>(content_.get());
    return pdf ? pdf->pageCount() : 0;
}

QStringList StageWebView::videoAddresses() const {
    auto* html = dynamic_cast<HtmlPage*>(content_.get());
    return html ? html->videoAddresses() : QStringList();
}

bool StageWebView::showsMessage() const { return kind_ == Kind::Message; }

bool StageWebView::drawing() const { return content_ && content_->drawing(); }

// ---- layout and drawing -------------------------------------------------------------------------------

void StageWebView::relayout() {
    if (!content_ || viewPort_.isEmpty()) return;
    // Layout depends on the size alone: moving the view port or zooming keeps the old layout and
    // just clamps the scroll position.
    if (viewPort_.width != laidOutWidth_ || viewPort_.height != laidOutHeight_) {
        laidOutWidth_ = viewPort_.width;
        laidOutHeight_ = viewPort_.height;
        contentHeight_ = content_->layout(viewPort_.width, viewPort_.height);
    }
    clampScroll();
}

void StageWebView::clampScroll() {
    const double maxX = std::max(0.0, viewPort_.width * zoom_ - viewPort_.width);
    // Content 2000 high at zoom 1.5 in a port 600 high scrolls to 3000 − 600 = 2400 at most.
    // Content shorter than the port gives 0, which also keeps the upper bound of the clamp from
    // falling below the lower.
    const double maxY = std::max(0.0, contentHeight_ * zoom_ - viewPort_.height);
    scroll_.setX(std::clamp(scroll_.x(), 0.0, maxX));
    scroll_.setY(std::clamp(scroll_.y(), 0.0, maxY));
}

void StageWebView::changed() { repaintOverlay(); }

void StageWebView::paintOverlay(QPainter& painter) {
    if (disposed_ || viewPort_.isEmpty()) return;
    const QTransform t = painter.transform();
    // The root of the determinant is the scale whatever the rotation: doubling both axes gives √4
    // = 2, and a quarter turn alone gives 1.
    paintInto(painter, std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21())));
}

double StageWebView::deviceScaleOf(const Stage& stage) {
    const Matrix m = stage.screenMatrix();
    // The same measure as in paintOverlay, taken from the stage, so content can be prepared before
    // there is a painter.
    return std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}

QRectF StageWebView::inSight() const { return QRectF(scroll_, QSizeF(viewPort_.width, viewPort_.height)); }

void StageWebView::paintInto(QPainter& p, double deviceScale) {
    relayout();
    if (content_ && !ready_) {
        // Until the page in sight is drawn the view shows nothing, and what lies below it shows
        // through.
        if (!content_->prepare(inSight(), zoom_, deviceScale)) return;
        ready_ = true;
    }
    const QRectF port(viewPort_.x, viewPort_.y, viewPort_.width, viewPort_.height);
    p.save();
    // Intersecting keeps a clip the painter already has, so the view cannot draw outside it.
    p.setClipRect(port, Qt::IntersectClip);
    p.fillRect(port, content_ ? content_->background() : QColor(Qt::white));
    if (content_) {
        // Moves the origin to where the top left corner of the zoomed content lies, which is above
        // or left of the port once scrolled.
        p.translate(port.x() - scroll_.x(), port.y() - scroll_.y());
        content_->paint(p, inSight(), zoom_, deviceScale, settled_);
    }
    p.restore();
}

void StageWebView::drawViewPortToBitmapData(BitmapData* bitmap) {
    // Sizes are compared after cutting off fractions: a port 300.7 wide takes a bitmap 300 wide. A
    // null bitmap throws too.
    if (!bitmap || bitmap->width() != int(viewPort_.width) || bitmap->height() != int(viewPort_.height))
        throw ArgumentError(QStringLiteral("the picture must be as large as the view port"), 2015);
    QImage image(bitmap->width(), bitmap->height(), QImage::Format_ARGB32_Premultiplied);
    // Stays as the result when the view is disposed or its content is not ready to be drawn.
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is converted below.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Brings the corner of the view port to the corner of the picture.
        p.translate(-viewPort_.x, -viewPort_.y);
        if (!disposed_) paintInto(p, 1);
    }
    const Ref<BitmapData> drawn = make<BitmapData>(image.convertToFormat(QImage::Format_RGB32), false);
    bitmap->copyPixels(drawn.get(), drawn->rect(), Point(0, 0));
}

// ---- touch, mouse and wheel ------------------------------------------------------------------------------

bool StageWebView::overlayPointer(OverlayPointerPhase phase, int id, double x, double y, int delta) {
    // The answer tells whether the view took the event. Wheel and Down must lie inside the view
    // port, while Move and Up go by the finger's id, so a drag goes on after it leaves the port.
    const QPointF at(x, y);
    auto finger = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    const bool inside = !disposed_ && stage_.unsafeGet() && viewPort_.contains(x, y);

    switch (phase) {
    case OverlayPointerPhase::Wheel:
        if (!inside) return false;
        // A positive delta goes towards the top: 3 steps take 60 off the scroll position.
        scroll_.ry() -= delta * wheelStep;
        clampScroll();
        changed();
        return true;

    case OverlayPointerPhase::Down:
        // A third finger, or an id that is already down, is taken when inside the port but changes
        // nothing.
        if (!inside || finger != fingers_.end() || fingers_.size() >= 2) return inside;
        fingers_.push_back(Finger{id, at, at});
        if (fingers_.size() == 1) {
            moved_ = false;
        } else {
            // Two fingers: zoom about the point between them.
            const QPointF a = fingers_[0].last, b = fingers_[1].last;
            // At least 1, because Move divides by it and two fingers may report the same point.
            pinchDistance_ = std::max(1.0, std::hypot(a.x() - b.x(), a.y() - b.y()));
            pinchZoom_ = zoom_;
            const QPointF mid = (a + b) / 2;
            // The content point between the fingers, in unzoomed units. With the port at (0, 0),
            // scroll (0, 100), zoom 1 and the middle at (50, 50) it is (50, 150).
            pinchPoint_ = (mid - QPointF(viewPort_.x, viewPort_.y) + scroll_) / zoom_;
            settled_ = false;
            // Keeps the lifting of either finger from counting as a tap, and lets the one that
            // stays down drag at once.
            moved_ = true;
        }
        return true;

    case OverlayPointerPhase::Move: {
        if (finger == fingers_.end()) return false;
        const QPointF step = at - finger->last;
        finger->last = at;
        if (fingers_.size() == 2) {
            const QPointF a = fingers_[0].last, b = fingers_[1].last;
            zoom_ = std::clamp(pinchZoom_ * std::hypot(a.x() - b.x(), a.y() - b.y()) / pinchDistance_, 1.0, maxZoom);
            const QPointF mid = (a + b) / 2;
            // Keeps the pinched point under the middle of the fingers. In the example above, zoom
            // 2 with the middle unmoved gives (100, 300) − (50, 50) = (50, 250).
            scroll_ = pinchPoint_ * zoom_ - (mid - QPointF(viewPort_.x, viewPort_.y));
        } else {
            // Measured from where the finger went down, not from its last place, so a slow drag in
            // small steps also gets past the slop.
            if (!moved_ && std::hypot(at.x() - finger->start.x(), at.y() - finger->start.y()) > tapSlop) moved_ = true;
            // Content follows the finger. Steps made within the slop are not made up for: moves of
            // 4 and 4 scroll by 4, since only the second passes 6.
            if (moved_) scroll_ -= step;
        }
        clampScroll();
        changed();
        return true;
    }

    case OverlayPointerPhase::Up: {
        if (finger == fingers_.end()) return false;
        // Read before the erase below, which changes the count.
        const bool wasPinch = fingers_.size() == 2;
        fingers_.erase(finger);
        if (wasPinch) {
            settled_ = true;  // drawn anew, sharp, at the zoom the fingers left
            changed();
        } else if (!moved_ && inside) {
            tapAt(x, y);
        }
        return true;
    }
    }
    return false;
}

void StageWebView::tapAt(double x, double y) {
    if (!content_) return;
    // From stage units to unzoomed content units: x 50 with the port at 10, scroll 60 and zoom 2
    // gives (40 + 60) / 2 = 50.
    const QPointF point = (QPointF(x - viewPort_.x, y - viewPort_.y) + scroll_) / zoom_;
    const WebContent::Tap tap = content_->tap(point);
    if (tap.handled) changed();
    if (tap.follow.isEmpty()) return;
    if (MediaBackend::isWebAddress(location_) && !MediaBackend::isWebAddress(tap.follow)) {
        // A page from the web leads only to other web pages, never into this device's files.
        trace(QStringLiteral("a web page's link into the device was not followed:"), tap.follow);
        return;
    }
    // Sent before the load and cancelable, so a listener can keep the present page or handle the
    // link itself.
    auto changing = make<LocationChangeEvent>(LocationChangeEvent::LOCATION_CHANGING, false, true, tap.follow);
    Ref<StageWebView> keep(this);
    // The listener may also have disposed the view, so that is checked after the dispatch.
    if (dispatchEvent(changing) && !disposed_) loadURL(tap.follow);
}

RT_REGISTER_CLASS(StageWebView, "rt.media::StageWebView", "rt.events::EventDispatcher")

}  // namespace rt
