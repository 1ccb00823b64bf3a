/*
 * Draws two centred blocks of text in the size last passed to layout, which therefore has to run
 * before paint. A non-empty address adds a hint below the detail and turns the whole page into a
 * link.
 */
#include "runtime/media/MessagePage.h"

#include <QFont>
#include <QPainter>

#include "runtime/system/NativeApplication.h"

namespace rt {

MessagePage::MessagePage(QString headline, QString detail, QString openAddress)
    : headline_(std::move(headline)), detail_(std::move(detail)), openAddress_(std::move(openAddress)) {}

double MessagePage::layout(double width, double height) {
    width_ = width;
    height_ = height;
    return height;
}

void MessagePage::paint(QPainter& p, const QRectF&, double zoom, double, bool) {
    p.save();
    p.scale(zoom, zoom);
    // Leaves 16 units on each side; the minimum of 1 keeps a positive width to wrap in when the
    // page is narrower than 33.
    const QRectF box(16, 0, std::max(1.0, width_ - 32), height_);
    QFont head;
    head.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic")});
    head.setPixelSize(18);
    head.setBold(true);
    QFont body = head;
    body.setPixelSize(14);
    body.setBold(false);

    QString lower = detail_;
    if (!openAddress_.isEmpty()) lower += QStringLiteral("\n\nTap to open it outside the application.");
    const QRectF headRect = QFontMetricsF(head).boundingRect(box, Qt::AlignHCenter | Qt::TextWordWrap, headline_);
    const QRectF bodyRect = QFontMetricsF(body).boundingRect(box, Qt::AlignHCenter | Qt::TextWordWrap, lower);
    // Centres both blocks and the gap of 12 as one: with a height of 400, a headline of 24 and a
    // detail of 40, top is 162 and the detail starts at 198. Text taller than the page makes top
    // negative and overflows equally at both ends.
    const double top = (height_ - headRect.height() - 12 - bodyRect.height()) / 2;
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.setFont(head);
    p.drawText(QRectF(box.x(), top, box.width(), headRect.height()), Qt::AlignHCenter | Qt::TextWordWrap, headline_);
    p.setPen(QColor(0x66, 0x66, 0x66));
    p.setFont(body);
    p.drawText(QRectF(box.x(), top + headRect.height() + 12, box.width(), bodyRect.height()),
               Qt::AlignHCenter | Qt::TextWordWrap, lower);
    p.restore();
}

WebContent::Tap MessagePage::tap(const QPointF&) {
    if (openAddress_.isEmpty()) return {};
    navigateToURL(openAddress_);
    return Tap{QString(), true};
}

}  // namespace rt
