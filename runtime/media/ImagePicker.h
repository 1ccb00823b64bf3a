#pragma once
// The photo library's picker: a grid of the library's pictures with a Cancel bar, in a window of
// its own as the system's pickers are. A tap on a picture chooses it; Cancel, Escape or closing
// the window cancels. One picker is open at a time. Offscreen (tests) there is no window; the
// picker is driven through choose, cancel and clickAt, and drawn with render.
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace rt {

class ImagePicker {
public:
    /// Called once with the chosen file, or with an empty text when the user cancelled.
    using Done = std::function<void(const QString& path)>;

    /// Opens a picker over these pictures; one already open is cancelled first.
    static ImagePicker* open(QStringList files, Done done);
    /// The open picker, or null.
    static ImagePicker* current();

    const QStringList& files() const { return files_; }
    bool hasWindow() const;
    void choose(int index);
    void cancel();

    /// What lies under a point of a picker drawn at `size`: a file's index, cancelBar, or nothing.
    int indexAt(const QPointF& point, const QSize& size) const;
    static constexpr int nothing = -1;
    static constexpr int cancelBar = -2;
    void clickAt(const QPointF& point, const QSize& size);
    void scrollBy(double dy, const QSize& size);
    QImage render(const QSize& size) const;

    static QSize defaultSize() { return QSize(360, 560); }

    ~ImagePicker();

private:
    class Window;
    ImagePicker(QStringList files, Done done);
    void finish(const QString& path);
    const QImage& thumbnail(int index, int side) const;

    QStringList files_;
    Done done_;
    double scroll_ = 0;
    mutable std::vector<QImage> thumbnails_;
    std::unique_ptr<Window> window_;
};

}  // namespace rt
