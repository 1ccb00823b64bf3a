#pragma once
// What a web view shows in place of a page it cannot show: a headline and a line of detail,
// centred. When the content can be opened by another application (a web address of a file kind
// the view does not show), a tap hands the address to the system.
#include "runtime/media/WebContent.h"

namespace rt {

class MessagePage : public WebContent {
public:
    MessagePage(QString headline, QString detail, QString openAddress = QString());

    double layout(double width, double height) override;
    void paint(QPainter& painter, const QRectF& visible, double zoom, double deviceScale, bool settled) override;
    QColor background() const override { return QColor(0xF4, 0xF4, 0xF4); }
    Tap tap(const QPointF& point) override;
    QString title() const override { return headline_; }

    QString headline() const { return headline_; }
    QString openAddress() const { return openAddress_; }

private:
    QString headline_;
    QString detail_;
    QString openAddress_;
    double width_ = 0;
    double height_ = 0;
};

}  // namespace rt
