/*
 * Groups string and integer constants in structs that serve only as scopes and hold no instance
 * data. The members are static, and inline or constexpr, so many source files can include the
 * header and still share one object per constant. The strings are plain QStrings, so nothing ties
 * a value to its group: BlendMode::NORMAL and LineScaleMode::NORMAL are both "normal" and compare
 * equal. Comparison with == is case-sensitive, so capitals count.
 */
#pragma once
// The named constants of the display side: blend modes, stroke styles, gradient kinds, the
// stage's scale modes, alignments and orientations, filter qualities. Values are the original's
// strings and numbers, so settings read from art or data files compare equal.
#include <QString>

namespace rt {

// DisplayObject::setBlendMode stores whatever string it is given and replaces only an empty one
// with NORMAL. The DisplayObject constructor spells out "normal" itself, so a change to NORMAL has
// to be made there too.
struct BlendMode {
    static inline const QString NORMAL = QStringLiteral("normal");
    static inline const QString LAYER = QStringLiteral("layer");
    static inline const QString MULTIPLY = QStringLiteral("multiply");
    static inline const QString SCREEN = QStringLiteral("screen");
    static inline const QString LIGHTEN = QStringLiteral("lighten");
    static inline const QString DARKEN = QStringLiteral("darken");
    static inline const QString DIFFERENCE = QStringLiteral("difference");
    static inline const QString ADD = QStringLiteral("add");
    static inline const QString SUBTRACT = QStringLiteral("subtract");
    static inline const QString INVERT = QStringLiteral("invert");
    static inline const QString ALPHA = QStringLiteral("alpha");
    static inline const QString ERASE = QStringLiteral("erase");
    static inline const QString OVERLAY = QStringLiteral("overlay");
    static inline const QString HARDLIGHT = QStringLiteral("hardlight");
};

struct PixelSnapping {
    static inline const QString NEVER = QStringLiteral("never");
    static inline const QString ALWAYS = QStringLiteral("always");
    static inline const QString AUTO = QStringLiteral("auto");
};

// NONE is the word "none", so an empty string does not match it.
struct CapsStyle {
    static inline const QString NONE = QStringLiteral("none");
    static inline const QString ROUND = QStringLiteral("round");
    static inline const QString SQUARE = QStringLiteral("square");
};

struct JointStyle {
    static inline const QString BEVEL = QStringLiteral("bevel");
    static inline const QString MITER = QStringLiteral("miter");
    static inline const QString ROUND = QStringLiteral("round");
};

struct LineScaleMode {
    static inline const QString NORMAL = QStringLiteral("normal");
    static inline const QString NONE = QStringLiteral("none");
    static inline const QString HORIZONTAL = QStringLiteral("horizontal");
    static inline const QString VERTICAL = QStringLiteral("vertical");
};

struct GradientType {
    static inline const QString LINEAR = QStringLiteral("linear");
    static inline const QString RADIAL = QStringLiteral("radial");
};

struct SpreadMethod {
    static inline const QString PAD = QStringLiteral("pad");
    static inline const QString REFLECT = QStringLiteral("reflect");
    static inline const QString REPEAT = QStringLiteral("repeat");
};

struct InterpolationMethod {
    static inline const QString RGB = QStringLiteral("rgb");
    // Mixed case, unlike "rgb": "linearrgb" does not compare equal.
    static inline const QString LINEAR_RGB = QStringLiteral("linearRGB");
};

struct StageScaleMode {
    static inline const QString SHOW_ALL = QStringLiteral("showAll");
    static inline const QString NO_SCALE = QStringLiteral("noScale");
    static inline const QString EXACT_FIT = QStringLiteral("exactFit");
    static inline const QString NO_BORDER = QStringLiteral("noBorder");
};

// Corner values put the vertical letter first, so "TL" matches TOP_LEFT while "LT" matches nothing
// here. A corner is a string of its own, not a combination of flags: an equality test for TOP does
// not catch TOP_LEFT.
struct StageAlign {
    static inline const QString TOP = QStringLiteral("T");
    static inline const QString BOTTOM = QStringLiteral("B");
    static inline const QString LEFT = QStringLiteral("L");
    static inline const QString RIGHT = QStringLiteral("R");
    static inline const QString TOP_LEFT = QStringLiteral("TL");
    static inline const QString TOP_RIGHT = QStringLiteral("TR");
    static inline const QString BOTTOM_LEFT = QStringLiteral("BL");
    static inline const QString BOTTOM_RIGHT = QStringLiteral("BR");
};

struct StageOrientation {
    static inline const QString DEFAULT = QStringLiteral("default");
    static inline const QString ROTATED_LEFT = QStringLiteral("rotatedLeft");
    static inline const QString ROTATED_RIGHT = QStringLiteral("rotatedRight");
    static inline const QString UPSIDE_DOWN = QStringLiteral("upsideDown");
    static inline const QString UNKNOWN = QStringLiteral("unknown");
};

// Integers rather than strings, because BlurFilter takes its quality as a number of passes: HIGH
// repeats the box blur three times. BlurFilter::apply accepts other values too and limits them to
// 0 .. 15, where 0 blurs nothing.
struct BitmapFilterQuality {
    static constexpr int LOW = 1;
    static constexpr int MEDIUM = 2;
    static constexpr int HIGH = 3;
};

}  // namespace rt
