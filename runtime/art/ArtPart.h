#pragma once
// One child of a library symbol as the art library reads it: what it is (a shape, a text field,
// a picture, an instance of another symbol), its instance name, the frames it lives over and its
// keyframes. See Data/art/README.md for the file format.
#include <QString>
#include <climits>
#include <memory>
#include <vector>

#include "runtime/art/PathData.h"
#include "runtime/core/Ref.h"

namespace rt {

class DisplayObject;
class Graphics;
class Symbol;

/// The properties a timeline moves.
struct ArtProps {
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double alpha = 1;
    bool visible = true;
    uint32_t tint = 0;       // the colour mixed in ...
    double tintAmount = 0;   // ... by this much, 0 .. 1
};

/// The properties at one frame; between two keys they move as the later key's ease says.
struct ArtKey {
    int frame = 1;
    ArtProps props;
    QString ease = QStringLiteral("linear");
};

struct ArtGradient {
    QString type = QStringLiteral("linear");  // or "radial"
    double angle = 0;                         // degrees; 0 runs left to right, 90 top to bottom
    std::vector<uint32_t> colors;
    std::vector<double> alphas;
    std::vector<double> ratios;  // 0 .. 255
};

struct ArtPaint {
    bool fill = true;
    uint32_t fillColor = 0;
    double fillAlpha = 1;
    std::shared_ptr<ArtGradient> gradient;
    bool stroke = false;
    uint32_t strokeColor = 0;
    double strokeWidth = 1;
    double strokeAlpha = 1;
    QString caps;
    QString joints;
};

struct ArtText {
    QString content;
    bool html = false;
    QString font = QStringLiteral("B Yekan Regular");
    double size = 20;
    uint32_t color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString align = QStringLiteral("left");
    double leading = 0;
    double leftMargin = 0;
    double rightMargin = 0;
    double indent = 0;
    bool multiline = false;
    bool wordWrap = false;
    bool selectable = false;
    QString type = QStringLiteral("dynamic");
    bool password = false;
    int maxChars = 0;
    QString autoSize = QStringLiteral("none");
    bool border = false;
    uint32_t borderColor = 0;
    bool background = false;
    uint32_t backgroundColor = 0xFFFFFF;
};

struct ArtPart {
    enum class Kind { Rect, Circle, Ellipse, Path, Text, Bitmap, Svg, Use, Clip };

    Kind kind = Kind::Rect;
    QString name;
    int firstFrame = 1;
    int lastFrame = INT_MAX;
    std::vector<ArtKey> keys;  // at least one: the part's own attributes at its first frame

    // shapes
    double width = 0;
    double height = 0;
    double radius = 0;  // corners of a rect; the circle's radius
    std::shared_ptr<const std::vector<PathData::Command>> path;  // of a path or polygon, read once
    ArtPaint paint;

    ArtText text;

    // pictures
    QString source;  // absolute file path
    bool smoothing = true;

    // instances
    QString symbol;                              // a library symbol by name or class
    std::shared_ptr<const Symbol> inlineSymbol;  // the contents of a <clip>
    QString startFrame;                          // a frame number or label to stop on
    int play = -1;                               // -1: as the timeline does, 0: stopped, 1: playing

    QString file;
    int line = 0;

    /// The shape's drawing, made at its first instance and copied into the next ones: its paths
    /// are shared rather than built again each time.
    mutable Ref<Graphics> drawn;

    bool livesAt(int frame) const { return frame >= firstFrame && frame <= lastFrame; }
    /// A new display object for this part, its keyed properties not yet applied.
    Ref<DisplayObject> create() const;
    /// A scale the part has before its keyed scale (a picture drawn at another size).
    void intrinsicScale(double& sx, double& sy) const;
};

/// A frame script written in the art: stop, play, gotoAndStop/gotoAndPlay a frame or label, or
/// dispatch an event of a given type on the clip.
struct ArtAction {
    int frame = 1;
    QString command;
    QString argument;
};

}  // namespace rt
