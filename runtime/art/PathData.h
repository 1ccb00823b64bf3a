#pragma once
// SVG path data ("M0 0 L10 0 Q15 5 10 10 Z") for the art's <path> and <polygon>: moveto, lineto,
// horizontal and vertical lineto, quadratic and cubic curves and closepath, absolute (upper
// case) and relative (lower case), numbers separated by spaces or commas.
#include <QString>
#include <optional>
#include <vector>

namespace rt {

class Graphics;

class PathData {
public:
    struct Command {
        char op = 'M';   // M, L, Q, C or Z, in absolute coordinates
        double a[6] = {0, 0, 0, 0, 0, 0};
    };

    /// The commands of a path, or nothing (and `error` says why) for text that is not path data.
    static std::optional<std::vector<Command>> parse(const QString& d, QString* error = nullptr);
    /// Path data for a polygon's "x,y x,y ..." points, closed.
    static QString fromPoints(const QString& points);
    /// Draws the commands with the current fill and line style.
    static void draw(const std::vector<Command>& commands, Graphics& g);
};

}  // namespace rt
