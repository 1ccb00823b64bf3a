#pragma once
// A native web view: a rectangle of the screen (viewPort, in stage coordinates) that shows a
// page above everything on the display list. It is attached by setting `stage` and hidden by
// setting it to null; it keeps its page while hidden.
//
//   webView_ = rt::make<rt::StageWebView>();
//   webView_->setStage(stage());
//   webView_->setViewPort(getBounds(stage()));
//   webView_->loadURL(pdfFile->url());
//   ...
//   webView_->setStage(nullptr);
//   webView_->dispose();                     // twice is harmless
//
// The desktop has no browser engine. A PDF (a file, a file URL or a web address) is shown page
// after page, sharp at the device's pixel density, and is scrolled by dragging or the wheel and
// zoomed by pinching. An HTML page is shown as Qt's rich text draws it (see HtmlPage): text,
// tables, pictures and links; its video elements play in place. Pictures are shown at the view's
// width; other files show a message that offers to open them outside.
//
// Events, never from inside the call that caused them: LOCATION_CHANGE and COMPLETE when a page
// is shown; ErrorEvent.ERROR (and a message in the view) when it cannot be; LOCATION_CHANGING,
// which may be cancelled, before a link of the page is followed.
#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <vector>

#include "runtime/display/Rectangle.h"
#include "runtime/display/StageOverlay.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/time/Clock.h"

namespace rt {

class BitmapData;
class Stage;
class URLLoader;
class WebContent;

class StageWebView : public EventDispatcher, public StageOverlay {
    RT_OBJECT("rt.media::StageWebView")
public:
    /// `useNative` asks for the system's own browser engine; the desktop has only one kind of view.
    explicit StageWebView(bool useNative = false);
    ~StageWebView() override;

    static bool isSupported() { return true; }

    Stage* stage() const;
    /// Shows the view on this stage, above the display list; null hides it.
    void setStage(Stage* stage);
    Rectangle viewPort() const { return viewPort_; }
    /// Negative sizes count as 0.
    void setViewPort(const Rectangle& rect);

    /// A web address, a native path or a file URL.
    void loadURL(const QString& url);
    /// HTML built by the program ("text/html"), or plain text ("text/plain").
    void loadString(const QString& text, const QString& mimeType = QStringLiteral("text/html"));
    void reload();
    /// Stops a page that is still arriving.
    void stop();
    QString location() const { return location_; }
    QString title() const;
    bool isHistoryBackEnabled() const { return false; }
    bool isHistoryForwardEnabled() const { return false; }

    /// Draws what the view shows into a picture of the view port's size (ArgumentError for any
    /// other size).
    void drawViewPortToBitmapData(BitmapData* bitmap);
    /// Detaches the view and lets go of its page for good; later calls do nothing.
    void dispose();
    bool isDisposed() const { return disposed_; }

    // ---- what the view shows (tests and tools) -------------------------------------------------------

    /// How far the content is scrolled, in stage units of the zoomed content.
    QPointF scroll() const { return scroll_; }
    double zoom() const { return zoom_; }
    /// The content's height at zoom 1.
    double contentHeight() const { return contentHeight_; }
    /// Pages of the PDF shown; 0 for anything else.
    int pdfPageCount() const;
    /// The addresses of the videos of the HTML page shown.
    QStringList videoAddresses() const;
    /// Whether the view shows a message instead of a page (a file it does not show, an error).
    bool showsMessage() const;
    /// Whether the part in sight of the page loaded last is yet to be drawn for its first showing.
    /// PDF pages are drawn away from the frames, from the load on; until they are ready the view
    /// shows nothing, so that what lies below it (a busy indicator) shows through.
    bool preparing() const { return content_ && !ready_; }
    /// Whether pages are being drawn away from the frames (for the first showing, or anew at
    /// another zoom, stretched meanwhile).
    bool drawing() const;

    static constexpr double maxZoom = 5;

    // ---- StageOverlay -----------------------------------------------------------------------------

    void paintOverlay(QPainter& painter) override;
    Rectangle overlayArea() const override { return viewPort_; }
    bool overlayPointer(OverlayPointerPhase phase, int pointID, double x, double y, int delta) override;

private:
    enum class Kind { Empty, Pdf, Html, Message };

    /// Shows the content of a file; answers why it cannot be shown, or nothing.
    QString open(const QString& location, const QByteArray& bytes, const QString& localPath, const QUrl& base);
    void show(std::unique_ptr<WebContent> content, Kind kind, const QString& location);
    void showFailure(const QString& location, const QString& text, int errorID);
    void announce(bool failed, const QString& text = QString(), int errorID = 0);
    void relayout();
    void clampScroll();
    void changed();
    void paintInto(QPainter& painter, double deviceScale);
    /// The content's part in sight, in units of the zoomed content.
    QRectF inSight() const;
    /// Asks the content to draw what is in sight ahead of the frame, until it all was once.
    void prepareInSight();
    static double deviceScaleOf(const Stage& stage);
    void tapAt(double x, double y);
    void cancelLoad();

    struct Finger {
        int id;
        QPointF start;
        QPointF last;
    };

    WeakRef<Stage> stage_;
    Rectangle viewPort_;
    std::unique_ptr<WebContent> content_;
    Kind kind_ = Kind::Empty;
    QString location_;
    QString lastString_;
    QString lastMime_;
    double contentHeight_ = 0;
    double laidOutWidth_ = -1;
    double laidOutHeight_ = -1;
    QPointF scroll_;
    double zoom_ = 1;
    bool settled_ = true;
    bool ready_ = false;  // the part in sight of the content loaded last has been drawn once
    std::vector<Finger> fingers_;
    bool moved_ = false;
    double pinchDistance_ = 0;
    double pinchZoom_ = 1;
    QPointF pinchPoint_;
    Ref<URLLoader> loader_;
    quint64 generation_ = 0;
    Clock::Id pending_ = 0;
    bool disposed_ = false;
};

}  // namespace rt
