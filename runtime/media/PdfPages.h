#pragma once
// A PDF document as a web view shows it: its pages one under the other on a grey ground, each as
// wide as the view, drawn by Qt PDF at the device's pixel density and the current zoom, so that
// text stays sharp. Pages are drawn when they come into sight and kept for a while; a page too
// large to draw whole at a high zoom is drawn only around the part in sight.
//
// Drawing a page takes tens of milliseconds, more than a frame has: pages are drawn on a thread
// of their own and shown from the frame after they are ready. Until then a page shows white, or
// stretched from a drawing at another zoom when there is one.
#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <memory>
#include <vector>

#include "runtime/media/WebContent.h"

namespace rt {

class PdfPages : public WebContent {
public:
    explicit PdfPages(const QString& path);
    explicit PdfPages(QByteArray bytes);
    ~PdfPages() override;

    /// Why the document cannot be shown; empty when it can.
    QString error() const;
    int pageCount() const;
    /// A page's place at zoom 1, after layout.
    QRectF pageRect(int page) const;

    double layout(double width, double height) override;
    void paint(QPainter& painter, const QRectF& visible, double zoom, double deviceScale, bool settled) override;
    bool prepare(const QRectF& visible, double zoom, double deviceScale) override;
    bool drawing() const override { return !asked_.empty(); }
    QColor background() const override;
    QString title() const override;

    /// Space around and between the pages, in stage units.
    static constexpr double gap = 8;

private:
    struct Source;  // the document, shared with the drawing thread
    struct Tile {
        int page;
        int fullWidth;  // the page's width in pixels at the scale the tile was drawn at
        QRect clip;     // the part drawn, in pixels of the whole page at that scale
        QImage image;
        bool whole;  // the clip is the whole page
        quint64 used;
    };
    // A page in sight: where it lies at the zoom, its size in pixels and the part of it seen.
    struct InSight {
        int page;
        QRectF placed;
        QSize full;
        QRect needed;
    };
    struct Asked {
        int page;
        int fullWidth;
        QRect clip;
    };

    void open();
    std::vector<InSight> inSight(const QRectF& visible, double zoom, double deviceScale) const;
    const Tile* findTile(int page, int fullWidth, const QRect& needed) const;
    const Tile* anyTile(int page) const;
    /// Asks the drawing thread for the part of the page that covers `needed`, once.
    void ask(const InSight& seen);
    void arrived(int page, int fullWidth, const QRect& clip, bool whole, QImage image);
    void trimCache();

    std::shared_ptr<Source> source_;
    QString error_;
    QString title_;
    std::vector<QSizeF> pointSizes_;
    std::vector<QRectF> pages_;
    std::vector<Tile> tiles_;
    std::vector<Asked> asked_;
    quint64 clock_ = 0;
};

}  // namespace rt
