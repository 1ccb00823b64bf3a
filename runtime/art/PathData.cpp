/*
 * Turns path text into a flat list of absolute drawing commands, and replays such a list on a
 * Graphics. The parser pulls letters and numbers from a scanner in one pass, keeping the current
 * point and the start of the open subpath, so that relative, horizontal, vertical and closing
 * commands all come out as plain M, L, Q or C. Polygon points are rewritten as path text, so they
 * can go through the same parser.
 */
#include "runtime/art/PathData.h"

#include <QRegularExpression>

#include "runtime/display/Graphics.h"

namespace rt {

namespace {

class Scanner {
public:
    explicit Scanner(const QString& s) : s_(s) {}
    void skip() {
        while (i_ < s_.size() && (s_[i_].isSpace() || s_[i_] == u',')) ++i_;
    }
    bool atEnd() {
        skip();
        return i_ >= s_.size();
    }
    // An e or E is not taken as a command because it belongs to a number's exponent.
    bool atCommand() {
        skip();
        return i_ < s_.size() && s_[i_].isLetter() && s_[i_] != u'e' && s_[i_] != u'E';
    }
    // Has no bounds check: call it only after atCommand() has answered true, which also moves past
    // the separators.
    QChar command() { return s_[i_++]; }
    bool number(double& out) {
        skip();
        static const QRegularExpression re(QStringLiteral("[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
        // Anchoring at the current position stops the match from skipping over bad text. Numbers
        // may touch: "10-5" reads as 10 and -5, and "1.5.5" as 1.5 and .5.
        const QRegularExpressionMatch m = re.match(s_, i_, QRegularExpression::NormalMatch,
                                                   QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) return false;
        out = m.captured(0).toDouble();
        i_ = m.capturedEnd(0);
        return true;
    }
    int position() const { return i_; }

private:
    // A reference, not a copy: the string must outlive the scanner.
    const QString& s_;
    int i_ = 0;
};

}  // namespace

std::optional<std::vector<PathData::Command>> PathData::parse(const QString& d, QString* error) {
    std::vector<Command> out;
    Scanner s(d);
    double cx = 0, cy = 0, startX = 0, startY = 0;
    QChar op;
    const auto fail = [&](const QString& why) {
        if (error) *error = why + QStringLiteral(" at character %1 of the path data").arg(s.position() + 1);
        return std::nullopt;
    };
    while (!s.atEnd()) {
        // Without a new letter the last command stays in force, so "L1 2 3 4" draws two lines.
        if (s.atCommand()) {
            op = s.command();
        } else if (op.isNull()) {
            return fail(QStringLiteral("the path does not start with a command"));
        }
        const bool rel = op.isLower();
        const char up = char(op.toUpper().toLatin1());
        // A count of 0 stands for Z, handled next, and for letters that are no command.
        const int count = up == 'M' || up == 'L' ? 2 : up == 'H' || up == 'V' ? 1 : up == 'Q' ? 4 : up == 'C' ? 6 : 0;
        if (up == 'Z') {
            out.push_back({'L', {startX, startY}});
            cx = startX;
            cy = startY;
            op = QChar();  // numbers after Z need a new command
            continue;
        }
        if (count == 0) return fail(QStringLiteral("unknown path command '%1'").arg(op));
        double v[6];
        for (int k = 0; k < count; ++k)
            if (!s.number(v[k])) return fail(QStringLiteral("'%1' needs %2 numbers").arg(op).arg(count));
        Command c;
        if (up == 'H') {
            c.op = 'L';
            c.a[0] = rel ? cx + v[0] : v[0];
            c.a[1] = cy;
        } else if (up == 'V') {
            c.op = 'L';
            c.a[0] = cx;
            c.a[1] = rel ? cy + v[0] : v[0];
        } else {
            c.op = up;
            // Even places are x and odd ones y, each relative to the point before the whole
            // command: from (10, 10), "q5 5 10 0" has its control point at (15, 15) and ends at
            // (20, 10).
            for (int k = 0; k < count; ++k) c.a[k] = v[k] + (rel ? (k % 2 == 0 ? cx : cy) : 0);
        }
        out.push_back(c);
        // Index of the end point's x: 0 for a line or move, 2 for Q, 4 for C.
        const int last = up == 'H' || up == 'V' ? 0 : count - 2;
        cx = c.a[last];
        cy = c.a[last + 1];
        if (up == 'M') {
            startX = cx;
            startY = cy;
            op = rel ? QChar(u'l') : QChar(u'L');  // further pairs after a moveto are linetos
        }
    }
    return out;
}

QString PathData::fromPoints(const QString& points) {
    static const QRegularExpression sep(QStringLiteral("[\\s,]+"));
    const QStringList n = points.trimmed().split(sep, Qt::SkipEmptyParts);
    QString d;
    // "0,0 10,0 10,10" becomes "M0 0 L10 0 L10 10 Z".
    for (int i = 0; i + 1 < n.size(); i += 2) d += (i == 0 ? u'M' : u'L') + n[i] + u' ' + n[i + 1] + u' ';
    if (n.size() % 2 != 0) d += n.last();  // an odd count fails to parse, as it should
    return d + u'Z';
}

void PathData::draw(const std::vector<Command>& commands, Graphics& g) {
    for (const Command& c : commands) {
        switch (c.op) {
        case 'M': g.moveTo(c.a[0], c.a[1]); break;
        case 'L': g.lineTo(c.a[0], c.a[1]); break;
        case 'Q': g.curveTo(c.a[0], c.a[1], c.a[2], c.a[3]); break;
        case 'C': g.cubicCurveTo(c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.a[5]); break;
        default: break;
        }
    }
}

}  // namespace rt
