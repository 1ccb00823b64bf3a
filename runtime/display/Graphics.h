#pragma once
// The vector drawing of a Sprite or Shape: fills (solid, gradient, bitmap), strokes and the path
// commands, kept until clear(). Drawing without clear adds to what is there.
//
// Fills follow the even-odd rule; a fill closes itself at endFill (or the next begin*Fill), and
// the strokes drawn while it was open are drawn over it. An open fill is shown as if it had been
// ended. Fills of any alpha, alpha 0 included, count for bounds and hits.
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/core/Object.h"
#include "runtime/display/Matrix.h"
#include "runtime/display/Rectangle.h"

class QPainterPath;
class QTransform;

namespace rt {

class BitmapData;
class DisplayObject;
class RenderContext;

class Graphics : public Object {
    RT_OBJECT("rt.display::Graphics")
public:
    Graphics();
    ~Graphics() override;

    void clear();
    void copyFrom(const Graphics& other);

    void beginFill(uint32_t color, double alpha = 1);
    /// `ratios` run 0 .. 255 across the gradient box that `matrix` places (see
    /// Matrix::createGradientBox).
    void beginGradientFill(const QString& type, const std::vector<uint32_t>& colors,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           const std::optional<Matrix>& matrix = std::nullopt,
                           const QString& spreadMethod = QStringLiteral("pad"),
                           const QString& interpolationMethod = QStringLiteral("rgb"), double focalPointRatio = 0);
    /// `matrix` maps the bitmap's pixels onto the shape's space; without repeat nothing is painted
    /// outside the mapped bitmap but a pixel or two of its edge.
    void beginBitmapFill(BitmapData* bitmap, const std::optional<Matrix>& matrix = std::nullopt, bool repeat = true,
                         bool smooth = false);
    void endFill();

    /// A thickness of NaN ends stroking; 0 is a hairline. Caps and joints default to round; an
    /// unknown scale mode leaves normal scaling.
    void lineStyle(double thickness = NAN, uint32_t color = 0, double alpha = 1, bool pixelHinting = false,
                   const QString& scaleMode = QStringLiteral("normal"), const QString& caps = QString(),
                   const QString& joints = QString(), double miterLimit = 3);
    /// Paints the current line style's strokes with a bitmap instead of its colour.
    void lineBitmapStyle(BitmapData* bitmap, const std::optional<Matrix>& matrix = std::nullopt, bool repeat = true,
                         bool smooth = false);
    void lineGradientStyle(const QString& type, const std::vector<uint32_t>& colors,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           const std::optional<Matrix>& matrix = std::nullopt,
                           const QString& spreadMethod = QStringLiteral("pad"),
                           const QString& interpolationMethod = QStringLiteral("rgb"), double focalPointRatio = 0);

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void cubicCurveTo(double control1X, double control1Y, double control2X, double control2Y, double anchorX,
                      double anchorY);
    void drawRect(double x, double y, double width, double height);
    /// `ellipseWidth` and `ellipseHeight` are the corners' diameters (height defaults to width).
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = NAN);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);

    // ---- for the display objects that own a Graphics -------------------------------------------

    /// The display object that shows this drawing: told before the drawing changes, and of
    /// changes to the pixels of the pictures it fills with. Null: shown by none.
    void setOwner(DisplayObject* owner);

    bool isEmpty() const;
    void render(RenderContext& context) const;
    bool bounds(Rectangle& out, bool withStrokes) const;
    /// Whether a fill or a stroke covers the point.
    bool hitTest(double x, double y) const;
    /// The filled area (fills and strokes), mapped through `toTarget`.
    void addShape(QPainterPath& out, const QTransform& toTarget) const;

private:
    struct State;
    /// Before every change of the drawing.
    void willChange();
    /// The pictures the drawing fills with tell the owner of their changes.
    void watchPictures();
    void unwatchPictures();
    std::unique_ptr<State> d_;
    DisplayObject* owner_ = nullptr;
    std::vector<Ref<BitmapData>> watched_;
};

}  // namespace rt
