#pragma once
// What a web view shows: a PDF document, an HTML page, or a message. The view scrolls and zooms
// it; the content lays itself out for the view's width, paints the part in sight and answers
// taps.
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

namespace rt {

class WebContent {
public:
    struct Tap {
        QString follow;        // an address the page links to
        bool handled = false;  // the content did something itself (a video started)
    };

    virtual ~WebContent() = default;

    /// Lays the content out for a view of this size, in stage units at zoom 1; answers the
    /// content's height.
    virtual double layout(double width, double height) = 0;
    /// Paints the part `visible` of the content at `zoom`. The painter maps the zoomed content's
    /// coordinates to device pixels, `deviceScale` of them to a stage unit. While a pinch goes on
    /// `settled` is false: what was drawn before may be stretched instead of drawn anew.
    virtual void paint(QPainter& painter, const QRectF& visible, double zoom, double deviceScale, bool settled) = 0;
    /// Starts drawing, away from the frame, what `paint` needs to show `visible` at `zoom`;
    /// answers whether all of it is drawn already. Content drawn within `paint` is always ready.
    virtual bool prepare(const QRectF& visible, double zoom, double deviceScale) { return true; }
    /// Whether parts asked for are still being drawn away from the frame.
    virtual bool drawing() const { return false; }
    virtual QColor background() const { return QColor(Qt::white); }
    /// A tap at a content point at zoom 1.
    virtual Tap tap(const QPointF& point) { return {}; }
    virtual QString title() const { return QString(); }

    /// Called when the content has more to show: pictures that arrived (the content is laid out
    /// anew), a page drawn away from the frame, a video's new picture.
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

protected:
    void notifyChanged() const {
        if (changed_) changed_();
    }

private:
    std::function<void()> changed_;
};

}  // namespace rt
