#pragma once
// A PDF document as a web view shows it: its pages one under the other on a grey ground, each as
// wide as the view, drawn by Qt PDF at the device's pixel density and the current zoom, so that
// text stays sharp. Pages are drawn when they come into sight and kept for a while; a page too
// large to draw whole at a high zoom is drawn only around the part in sight.
#include <QByteArray>
#include <QImage>
#include <memory>
#include <vector>

#include "runtime/media/WebContent.h"

class QBuffer;
class QPdfDocument;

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
    QColor background() const override;
    QString title() const override;

    /// Space around and between the pages, in stage units.
    static constexpr double gap = 8;

private:
    struct Tile {
        int page;
        int fullWidth;  // the page's width in pixels at the scale the tile was drawn at
        QRect clip;     // the part drawn, in pixels of the whole page at that scale
        QImage image;
        bool whole;  // the clip is the whole page
        quint64 used;
    };
    void open();
    const Tile* findTile(int page, int fullWidth, const QRect& needed) const;
    const Tile* anyTile(int page) const;
    const Tile& drawTile(int page, const QSize& full, const QRect& clip);
    void trimCache();

    QByteArray bytes_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QPdfDocument> doc_;
    QString error_;
    std::vector<QRectF> pages_;
    std::vector<Tile> tiles_;
    quint64 clock_ = 0;
};

}  // namespace rt
