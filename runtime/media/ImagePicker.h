#pragma once
// The photo library's picker: the library's pictures, one of which the user chooses, or none.
// One picker is open at a time.
//
// An application shows the picker inside its own screen, in its language and look, as a device's
// picker takes the application's: it sets a presenter once, which is asked to show each picker
// that opens and to take it away again when it ends, however it ends. The presenter's view
// chooses and cancels through choose and cancel and draws the pictures from thumbnail.
//
//   rt::ImagePicker::setPresenter({[](rt::ImagePicker& p) { showGrid(p); }, [] { hideGrid(); }});
//
// Without a presenter the picker is a window of its own: a grid with a Cancel bar, where a tap on
// a picture chooses it and Cancel, Escape or closing the window cancels. Offscreen (tests) there
// is no window; that picker is driven through choose, cancel and clickAt, and drawn with render.
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/Ref.h"

namespace rt {

class BitmapData;

class ImagePicker {
public:
    /// Called once with the chosen file, or with an empty text when the user cancelled.
    using Done = std::function<void(const QString& path)>;
    /// Shows an open picker in the application, and takes it away again.
    struct Presenter {
        std::function<void(ImagePicker& picker)> show;
        std::function<void()> hide;
    };

    /// From now on pickers are shown by the presenter; an empty one brings back the window.
    static void setPresenter(Presenter presenter);

    /// Opens a picker over these pictures; one already open is cancelled first.
    static ImagePicker* open(QStringList files, Done done);
    /// The open picker, or null.
    static ImagePicker* current();

    const QStringList& files() const { return files_; }
    bool hasWindow() const;
    /// Whether the application's presenter shows this picker.
    bool presented() const { return presented_; }
    void choose(int index);
    void cancel();
    /// A picture of the library filled into a square of `side` pixels (its middle, as the
    /// library's grid shows pictures); grey where the file cannot be read.
    Ref<BitmapData> thumbnail(int index, int side) const;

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
    const QImage& cell(int index, int side) const;

    QStringList files_;
    Done done_;
    double scroll_ = 0;
    mutable std::vector<QImage> thumbnails_;
    std::unique_ptr<Window> window_;
    bool presented_ = false;
};

}  // namespace rt
