#pragma once
// An HTML page as a web view on the desktop shows it, without a browser engine: Qt's rich-text
// layout draws its text (any script, right to left included), tables, colours and pictures, and
// follows its links; style sheets apply as far as Qt's rich text knows them, scripts do not run.
// A video element becomes a black screen as large as the view with a play mark; a tap plays the
// video in place through the runtime's NetStream, another tap pauses it.
//
// Pictures come from the page's own folder for a local page, from the web for any page, and
// from data: addresses; a page from the web never reads local files. Pictures wider than the
// page are shown at its width, keeping their pixels for sharpness.
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <vector>

#include "runtime/core/Ref.h"
#include "runtime/media/WebContent.h"

namespace rt {

class NetConnection;
class NetStream;
class URLLoader;

class HtmlPage : public WebContent {
public:
    /// `base` resolves relative addresses; `mayReadFiles` lets pictures come from local files.
    HtmlPage(const QString& html, const QUrl& base, bool mayReadFiles);
    ~HtmlPage() override;

    double layout(double width, double height) override;
    void paint(QPainter& painter, const QRectF& visible, double zoom, double deviceScale, bool settled) override;
    QColor background() const override;
    Tap tap(const QPointF& point) override;
    QString title() const override;

    /// The addresses of the page's videos, in order.
    QStringList videoAddresses() const;
    /// Whether the page's video at `index` is playing.
    bool videoPlaying(int index) const;
    /// Where the video screen at `index` lies, at zoom 1.
    QRectF videoRect(int index) const;

private:
    class Document;
    struct VideoSlot {
        QString address;
        QRectF rect;
        Ref<NetConnection> connection;
        Ref<NetStream> stream;
        bool playing = false;
        bool ended = false;
    };

    QString withVideoScreens(const QString& html);
    QImage resource(const QUrl& name);
    void fetch(const QUrl& url);
    void rebuild();
    void placeVideos();

    QString source_;
    QUrl base_;
    bool mayReadFiles_;
    double width_ = 0;
    double height_ = 0;
    std::unique_ptr<Document> doc_;
    std::vector<VideoSlot> videos_;
    QHash<QString, QImage> images_;
    QHash<QString, Ref<URLLoader>> fetching_;
    std::shared_ptr<bool> alive_;
};

}  // namespace rt
