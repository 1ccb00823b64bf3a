/*
 * Turns HTML source into a QTextDocument and paints it, with video screens drawn over placeholder
 * pictures. Each rebuild makes a new document from the source, swaps video elements for numbered
 * images, and reads back where the layout put them. The document asks resource for its pictures
 * while it is laid out; one from the web is fetched, and its arrival triggers another rebuild that
 * finds it in the cache. Video slots and pictures live in the page and not in the document, so
 * playback and downloads survive rebuilds. tap and paint both rely on the rectangles of the latest
 * layout.
 */
#include "runtime/media/HtmlPage.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>

#include "runtime/events/IOErrorEvent.h"
#include "runtime/text/HtmlText.h"
#include "runtime/media/MediaBackend.h"
#include "runtime/media/NetConnection.h"
#include "runtime/media/NetStatusEvent.h"
#include "runtime/media/NetStream.h"
#include "runtime/net/URLLoader.h"
#include "runtime/storage/ByteArray.h"

namespace rt {

namespace {
// Serves as the document's margin and is also subtracted from the view's size for pictures and
// video screens, so these uses must stay equal.
constexpr double margin = 8;
const QString videoScheme = QStringLiteral("rt-video");

// Finds one attribute's value inside a tag's text and resolves its character references. The
// pattern has a group each for double-quoted, single-quoted and bare values, and one of them takes
// part in a match.
QString attribute(const QString& tag, const QString& name) {
    const QRegularExpression re(QStringLiteral("\\b%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))").arg(name),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(tag);
    if (!m.hasMatch()) return QString();
    // A group that took no part starts at -1, while an empty quoted value starts at a real
    // position. The test is therefore on the start and not on the text.
    for (int i = 1; i <= 3; ++i)
        if (m.capturedStart(i) >= 0) return HtmlText::unescape(m.captured(i));
    return QString();
}
}  // namespace

// Routes the layout's requests for pictures to the page. Other resource types, such as linked
// style sheets, get nothing. The page owns this document, so the reference outlives it.
class HtmlPage::Document : public QTextDocument {
public:
    explicit Document(HtmlPage& page) : page_(page) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type != QTextDocument::ImageResource) return QVariant();
        const QImage image = page_.resource(name);
        return image.isNull() ? QVariant() : QVariant(image);
    }

private:
    HtmlPage& page_;
};

HtmlPage::HtmlPage(const QString& html, const QUrl& base, bool mayReadFiles)
    : source_(html), base_(base), mayReadFiles_(mayReadFiles), alive_(std::make_shared<bool>(true)) {
    // Read at once, so that the title and the videos are known before the page is laid out.
    rebuild();
}

// Loaders and streams are reference counted and could outlast the page, so they are closed here.
// Listeners that still fire find alive_ expired and leave the page alone.
HtmlPage::~HtmlPage() {
    for (auto& loader : fetching_) loader->close();
    for (VideoSlot& v : videos_)
        if (v.stream) v.stream->close();
}

double HtmlPage::layout(double width, double height) {
    // Height counts as well as width, because video screens are sized from both. An unchanged size
    // keeps the current document.
    if (!doc_ || width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        rebuild();
    }
    return doc_->size().height();
}

// Replaces the document completely. Positions taken from the old one are invalid afterwards, so
// placeVideos has to come last, once the HTML is set at its final width.
void HtmlPage::rebuild() {
    doc_ = std::make_unique<Document>(*this);
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic")});
    font.setPixelSize(16);
    doc_->setDefaultFont(font);
    doc_->setDocumentMargin(margin);
    // Before the first layout the width is 0; at least 1 is used, since a negative text width
    // would mean no wrapping at all.
    doc_->setTextWidth(std::max(1.0, width_));
    doc_->setHtml(withVideoScreens(source_));
    doc_->setTextWidth(std::max(1.0, width_));
    placeVideos();
}

// Copies the HTML and puts an img in place of each complete video element. The image's address
// carries the video's index, for example "rt-video:0", which placeVideos reads back. In a view of
// 320 by 240 the screen becomes 304 by 224.
QString HtmlPage::withVideoScreens(const QString& html) {
    static const QRegularExpression videoElement(QStringLiteral("<video\\b([^>]*)>(.*?)</video\\s*>"),
                                                 QRegularExpression::CaseInsensitiveOption |
                                                     QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression sourceElement(QStringLiteral("<source\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const int w = std::max(1, int(width_ - 2 * margin));
    const int h = std::max(1, int(height_ - 2 * margin));
    QString out;
    qsizetype at = 0;
    int index = 0;
    auto it = videoElement.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        QString address = attribute(m.captured(1), QStringLiteral("src"));
        // The element's own src wins; without one, the first source element inside it is used.
        if (address.isEmpty()) {
            const auto s = sourceElement.match(m.captured(2));
            if (s.hasMatch()) address = attribute(s.captured(0), QStringLiteral("src"));
        }
        // Slots are made only on the first pass. A rebuild meets the same videos in the same order
        // and reuses them, which keeps their streams and playing state.
        if (index >= int(videos_.size())) videos_.push_back(VideoSlot{address, QRectF(), {}, {}});
        out += html.mid(at, m.capturedStart() - at);
        out += QStringLiteral("<img src=\"%1:%2\" width=\"%3\" height=\"%4\">").arg(videoScheme).arg(index).arg(w).arg(h);
        at = m.capturedEnd();
        ++index;
    }
    out += html.mid(at);
    return out;
}

// Finds the placeholder images in the finished layout and stores their rectangles in page
// coordinates, the ones that tap and paint use.
void HtmlPage::placeVideos() {
    QAbstractTextDocumentLayout* layout = doc_->documentLayout();
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        const QRectF blockRect = layout->blockBoundingRect(b);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat()) continue;
            const QTextImageFormat image = f.charFormat().toImageFormat();
            const QUrl name(image.name());
            if (name.scheme() != videoScheme) continue;
            const int index = name.path().toInt();
            if (index < 0 || index >= int(videos_.size()) || !b.layout()) continue;
            const int inBlock = f.position() - b.position();
            // Line positions are relative to the block, so the fragment's document position is
            // made relative too.
            const QTextLine line = b.layout()->lineForTextPosition(inBlock);
            if (!line.isValid()) continue;
            const double x = line.cursorToX(inBlock);
            // An inline image stands on the baseline. With an ascent of 230 and a height of 224,
            // its top lies 6 below the top of the line.
            const double top = line.y() + line.ascent() - image.height();
            videos_[size_t(index)].rect = QRectF(blockRect.x() + x, blockRect.y() + top, image.width(), image.height());
        }
    }
}

// Answers a picture for the document, or a null image when there is none or it is still on its
// way. Web and file pictures are cached under their resolved address; data: pictures are decoded
// on each request.
QImage HtmlPage::resource(const QUrl& name) {
    if (name.scheme() == videoScheme) {
        // One pixel is enough: the img attributes give the size, and paint covers the area.
        QImage black(1, 1, QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }
    QImage image;
    if (name.scheme() == QLatin1String("data")) {
        const QString text = name.toString(QUrl::FullyEncoded);
        const qsizetype comma = text.indexOf(u',');
        if (comma < 0) return QImage();
        // Percent signs are decoded before base64, since characters such as + and = may arrive as
        // %2B and %3D.
        const QByteArray payload = text.mid(comma + 1).toLatin1();
        image = QImage::fromData(text.left(comma).contains(QLatin1String(";base64"))
                                     ? QByteArray::fromBase64(QByteArray::fromPercentEncoding(payload))
                                     : QByteArray::fromPercentEncoding(payload));
    } else {
        const QUrl url = base_.isEmpty() ? name : base_.resolved(name);
        const QString key = url.toString();
        // A cached null image also counts as an answer, so a picture that failed is not loaded
        // again on every rebuild.
        if (images_.contains(key)) {
            image = images_.value(key);
        } else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
            fetch(url);
            return QImage();
        } else if (mayReadFiles_) {
            const QString path = url.isLocalFile() ? url.toLocalFile() : MediaBackend::localPath(url.toString());
            if (!path.isEmpty()) image = QImage(path);
            images_.insert(key, image);
        }
    }
    const double textWidth = width_ - 2 * margin;
    // The ratio shrinks the shown size without dropping pixels: 1216 pixels in a text width of 304
    // give a ratio of 4. It is set on a copy, so the cached picture can be fitted anew to another
    // width.
    if (!image.isNull() && textWidth > 0 && image.width() > textWidth) image.setDevicePixelRatio(image.width() / textWidth);
    return image;
}

// Starts one download per address; while it runs, further requests for the same picture return at
// once.
void HtmlPage::fetch(const QUrl& url) {
    const QString key = url.toString();
    if (fetching_.contains(key)) return;
    auto loader = make<URLLoader>();
    loader->dataFormat = URLLoaderDataFormat::BINARY;
    // The callbacks hold only a weak reference, which expires with the page, so it is tested
    // before any member is touched.
    std::weak_ptr<bool> alive = alive_;
    auto done = [this, alive, key](bool ok, const Value& data) {
        if (alive.expired()) return;
        QImage image;
        if (ok)
            if (auto* bytes = data.as<ByteArray>()) image = QImage::fromData(bytes->data());
        images_.insert(key, image);  // a failed picture is not asked for again
        fetching_.remove(key);
        if (image.isNull()) return;
        // The picture's size can move everything after it, so the page is laid out again before
        // the view is told.
        rebuild();
        notifyChanged();
    };
    loader->addEventListener(Event::COMPLETE, [done, l = loader.get()](Event&) { done(true, l->data); });
    loader->addEventListener(IOErrorEvent::IO_ERROR, [done](Event&) { done(false, Value()); });
    // Registered before load, because the callback removes this entry when the answer comes.
    fetching_.insert(key, loader);
    loader->load(make<URLRequest>(key));
}

void HtmlPage::paint(QPainter& p, const QRectF& visible, double zoom, double, bool) {
    p.save();
    p.scale(zoom, zoom);
    // The visible area comes in zoomed units and is brought back to page units. At zoom 2, an x of
    // 100 becomes 50.
    const QRectF clip(visible.x() / zoom, visible.y() / zoom, visible.width() / zoom, visible.height() / zoom);
    doc_->drawContents(&p, clip);
    for (const VideoSlot& v : videos_) {
        if (v.rect.isEmpty() || !v.rect.intersects(clip)) continue;
        p.fillRect(v.rect, Qt::black);
        const QImage& frame = v.stream ? v.stream->frameImage() : QImage();
        if (!frame.isNull()) {
            // The smaller scale fits the whole frame and leaves black bars: a 640 by 360 frame in
            // a 320 by 240 screen is drawn at 320 by 180, 30 below the top.
            const double s = std::min(v.rect.width() / frame.width(), v.rect.height() / frame.height());
            const QSizeF size(frame.width() * s, frame.height() * s);
            const QRectF target(v.rect.center().x() - size.width() / 2, v.rect.center().y() - size.height() / 2,
                                size.width(), size.height());
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(target, frame);
        }
        if (!v.playing) {
            // The play mark: a white triangle in a dark disc.
            const double r = std::min(28.0, std::min(v.rect.width(), v.rect.height()) / 4);
            const QPointF c = v.rect.center();
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 160));
            p.drawEllipse(c, r, r);
            p.setBrush(Qt::white);
            const QPointF mark[3] = {c + QPointF(-r * 0.35, -r * 0.5), c + QPointF(-r * 0.35, r * 0.5), c + QPointF(r * 0.55, 0)};
            p.drawPolygon(mark, 3);
        }
    }
    p.restore();
}

QColor HtmlPage::background() const {
    const QBrush b = doc_ ? doc_->rootFrame()->frameFormat().background() : QBrush();
    // A missing or fully transparent background counts as white.
    return b.style() != Qt::NoBrush && b.color().alpha() > 0 ? b.color() : QColor(Qt::white);
}

QString HtmlPage::title() const { return doc_ ? doc_->metaInformation(QTextDocument::DocumentTitle) : QString(); }

// Videos are tried before links. A tap on a video answers an empty address and true; a link
// answers its resolved address and false. Everything else gives a default Tap.
WebContent::Tap HtmlPage::tap(const QPointF& point) {
    for (VideoSlot& v : videos_) {
        if (!v.rect.contains(point) || v.address.isEmpty()) continue;
        // The connection and stream are made on the first tap, so a video that is never tapped
        // opens nothing.
        if (!v.stream) {
            v.connection = make<NetConnection>();
            v.connection->connect(Value(nullptr));
            v.stream = make<NetStream>(v.connection.get());
            // The listener keeps the slot's index, since a pointer into the vector would break if
            // it grew.
            const size_t index = size_t(&v - videos_.data());
            std::weak_ptr<bool> alive = alive_;
            v.stream->addEventListener(NetStatusEvent::NET_STATUS, [this, alive, index](Event& e) {
                if (alive.expired()) return;
                const QString code = static_cast<NetStatusEvent&>(e).code();
                if (code == QLatin1String("NetStream.Play.Stop") || code == QLatin1String("NetStream.Play.StreamNotFound")) {
                    videos_[index].playing = false;
                    // Remembered so that the next tap goes back to the start before it resumes,
                    // where a tap after a pause goes on from the same place.
                    videos_[index].ended = true;
                    notifyChanged();
                }
            });
            const QUrl url = base_.isEmpty() ? QUrl(v.address) : base_.resolved(QUrl(v.address));
            const QString target = url.scheme().isEmpty() ? v.address : url.toString();
            // A page from the web plays only videos from the web.
            if (!mayReadFiles_ && !MediaBackend::isWebAddress(target)) return Tap{QString(), true};
            v.stream->play(target);
            v.playing = true;
        } else if (v.playing) {
            v.stream->pause();
            v.playing = false;
        } else {
            if (v.ended) v.stream->seek(0);
            v.ended = false;
            v.stream->resume();
            v.playing = true;
        }
        notifyChanged();
        return Tap{QString(), true};
    }
    const QString href = doc_->documentLayout()->anchorAt(point);
    // Anchors within the page and script links are not passed on as addresses to open.
    if (href.isEmpty() || href.startsWith(u'#') || href.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive))
        return {};
    const QUrl url = base_.isEmpty() ? QUrl(href) : base_.resolved(QUrl(href));
    return Tap{url.toString(), false};
}

QStringList HtmlPage::videoAddresses() const {
    QStringList out;
    for (const VideoSlot& v : videos_) out.append(v.address);
    return out;
}

// An index outside the list answers false, and videoRect likewise an empty rectangle.
bool HtmlPage::videoPlaying(int index) const { return index >= 0 && index < int(videos_.size()) && videos_[size_t(index)].playing; }

QRectF HtmlPage::videoRect(int index) const {
    return index >= 0 && index < int(videos_.size()) ? videos_[size_t(index)].rect : QRectF();
}

}  // namespace rt
