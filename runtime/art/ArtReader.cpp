/*
 * Parses a <library> XML document into Symbol objects in a single forward pass, collecting errors
 * with their source lines instead of stopping at the first. read() hands each <symbol> to
 * readSymbol(), which feeds its children to readChild(); a <clip> part does the same with an
 * inline symbol of its own, so clips nest to any depth. Labels resolve against those already read,
 * which makes document order matter. Once the children are in, finishSymbol() fixes the timeline
 * length and sorts the labels. Each element's attributes pass through an Attributes object, which
 * checks values and spots unknown names.
 */
#include "runtime/art/ArtReader.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

#include "runtime/art/ArtLibrary.h"
#include "runtime/art/PathData.h"
#include "runtime/art/SvgImage.h"
#include "runtime/art/Symbol.h"
#include "runtime/art/Tween.h"
#include "runtime/core/Value.h"
#include "runtime/display/BitmapData.h"
#include "runtime/system/ClassRegistry.h"

namespace rt {

namespace {

// Serves both to recognise the element and to name it in errors when a key's stored values are
// read later.
const QString KEY = QStringLiteral("key");

// This set has to agree with the kinds table in readPart(): a name listed here but missing there
// would come out of the hash as the default kind, Rect.
bool isPartElement(QStringView n) {
    static const QSet<QString> parts = {QStringLiteral("rect"), QStringLiteral("circle"), QStringLiteral("ellipse"),
                                        QStringLiteral("path"), QStringLiteral("polygon"), QStringLiteral("text"),
                                        QStringLiteral("bitmap"), QStringLiteral("svg"), QStringLiteral("use"),
                                        QStringLiteral("clip")};
    return parts.contains(n.toString());
}

// The attributes every part takes: its name, its frames and the properties a timeline moves (keys
// take the same but the first two).
const QStringList PLACEMENT = {QStringLiteral("name"),     QStringLiteral("frames"),  QStringLiteral("x"),
                               QStringLiteral("y"),        QStringLiteral("scale"),   QStringLiteral("scaleX"),
                               QStringLiteral("scaleY"),   QStringLiteral("rotation"), QStringLiteral("alpha"),
                               QStringLiteral("visible"),  QStringLiteral("tint"),    QStringLiteral("tintAmount")};

}  // namespace

// The attributes of one element, read with checks: each reader reports a bad value with the
// element's line, and finish() reports the names nobody asked for (typing mistakes, mostly).
struct ArtReader::Attributes {
    ArtReader& reader;
    QString element;
    int line;
    QHash<QString, QString> values;
    // Names the code has looked up, whether or not they were present. finish() treats the rest as
    // unknown.
    QSet<QString> asked;

    // Copies the attributes out, so the object stays usable after the XML reader has moved on.
    // They are keyed by local name, without a namespace prefix.
    Attributes(ArtReader& reader, const QXmlStreamReader& r) : reader(reader), element(r.name().toString()),
                                                               line(int(r.lineNumber())) {
        for (const QXmlStreamAttribute& a : r.attributes()) values.insert(a.name().toString(), a.value().toString());
    }
    // Builds the same checked view over values saved earlier, with the line they came from, so
    // errors found late still point at the right element.
    Attributes(ArtReader& reader, QString element, int line, QHash<QString, QString> values)
        : reader(reader), element(std::move(element)), line(line), values(std::move(values)) {}
    // Asking also registers the name as legal, even when it is absent. The other readers go
    // through here, so any optional attribute must be queried on every path that allows it before
    // finish() runs.
    bool has(const QString& name) {
        asked.insert(name);
        return values.contains(name);
    }
    QString text(const QString& name, const QString& fallback = QString()) {
        return has(name) ? values.value(name) : fallback;
    }
    // A missing attribute gives the fallback silently; a value that is not a finite number gives
    // it with an error. Blank text is tested for separately, so it is rejected whatever the
    // conversion makes of it.
    double number(const QString& name, double fallback) {
        if (!has(name)) return fallback;
        const double d = Value::stringToNumber(values.value(name));
        if (std::isnan(d) || std::isinf(d) || values.value(name).trimmed().isEmpty()) {
            reader.error(line, QStringLiteral("<%1 %2=\"%3\">: a number is expected").arg(element, name, values.value(name)));
            return fallback;
        }
        return d;
    }
    bool flag(const QString& name, bool fallback) {
        if (!has(name)) return fallback;
        const QString v = values.value(name).trimmed().toLower();
        if (v == QLatin1String("true")) return true;
        if (v == QLatin1String("false")) return false;
        reader.error(line, QStringLiteral("<%1 %2=\"%3\">: true or false is expected").arg(element, name, values.value(name)));
        return fallback;
    }
    /// A whole number within 0 .. `most` (frame numbers, lengths, limits).
    int count(const QString& name, int fallback, int most = 100000) {
        // Out-of-range values are clamped without an error and fractions are cut off: -3 becomes 0
        // and 2.7 becomes 2.
        return int(std::clamp(number(name, fallback), 0.0, double(most)));
    }
    /// "#rgb" or "#rrggbb"; "none" when `none` may be answered.
    uint32_t color(const QString& name, uint32_t fallback, bool* none = nullptr) {
        // On "none" the fallback is returned and the flag is set, so the caller must look at the
        // flag before using the colour. Callers that pass no pointer get an error for "none".
        if (!has(name)) return fallback;
        QString v = values.value(name).trimmed();
        if (none && v.toLower() == QLatin1String("none")) {
            *none = true;
            return fallback;
        }
        bool ok = v.startsWith(u'#') && (v.size() == 4 || v.size() == 7);
        // Each digit of the short form is doubled, so "#f80" becomes "#ff8800" and both forms go
        // through the same hexadecimal conversion.
        if (ok && v.size() == 4) v = QStringLiteral("#") + v[1] + v[1] + v[2] + v[2] + v[3] + v[3];
        const uint c = ok ? v.mid(1).toUInt(&ok, 16) : 0;
        if (!ok) {
            reader.error(line, QStringLiteral("<%1 %2=\"%3\">: a colour like #ff8800 is expected")
                                   .arg(element, name, values.value(name)));
            return fallback;
        }
        return c;
    }
    // Call this after the last lookup on the element, because a name queried later would already
    // have been reported. "space" is let through since xml:space is stored under its local name.
    // The names are sorted because a hash has no fixed order, which keeps the error list stable
    // between runs.
    void finish() {
        QStringList unknown;
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            if (!asked.contains(it.key()) && it.key() != QLatin1String("space")) unknown << it.key();
        std::sort(unknown.begin(), unknown.end());
        for (const QString& n : unknown) reader.error(line, QStringLiteral("<%1>: unknown attribute \"%2\"").arg(element, n));
    }
};

ArtReader::ArtReader(QString sourceName, QString baseDir) : source_(std::move(sourceName)), baseDir_(std::move(baseDir)) {}

// Only records the message as source:line: text. Nothing is thrown, so each caller has to choose
// for itself whether to drop the element or carry on with a fallback.
void ArtReader::error(int line, const QString& message) {
    errors_ << QStringLiteral("%1:%2: %3").arg(source_).arg(line).arg(message);
}

// A wrong or missing root element gives an empty list. Unexpected children are reported and
// skipped whole, so the symbols after them are still read.
std::vector<std::shared_ptr<Symbol>> ArtReader::read(const QString& xml) {
    std::vector<std::shared_ptr<Symbol>> out;
    QXmlStreamReader r(xml);
    if (!r.readNextStartElement()) {
        error(int(r.lineNumber()), QStringLiteral("no <library> element: ") + r.errorString());
        return out;
    }
    if (r.name() != QLatin1String("library")) {
        error(int(r.lineNumber()), QStringLiteral("the file's element is <%1>, not <library>").arg(r.name()));
        return out;
    }
    while (r.readNextStartElement()) {
        if (r.name() == QLatin1String("symbol")) {
            if (auto s = readSymbol(r)) out.push_back(std::move(s));
        } else {
            error(int(r.lineNumber()), QStringLiteral("<%1> is not expected in <library>").arg(r.name()));
            r.skipCurrentElement();
        }
    }
    // Malformed XML ends the loops above just as a normal end would, so it has to be checked for
    // here. Symbols collected up to that point are still returned.
    if (r.hasError())
        errors_ << QStringLiteral("%1:%2:%3: %4").arg(source_).arg(r.lineNumber()).arg(r.columnNumber()).arg(r.errorString());
    return out;
}

// Returns null only when the symbol has neither a name nor a class; in that case the element is
// skipped to its end tag so that read() can go on with the next one. Other mistakes are recorded
// and the symbol is kept.
std::shared_ptr<Symbol> ArtReader::readSymbol(QXmlStreamReader& r) {
    auto s = std::make_shared<Symbol>();
    const int line = int(r.lineNumber());
    s->file = source_;
    s->line = line;
    Attributes a(*this, r);
    s->name = a.text(QStringLiteral("name"));
    const QString cls = a.text(QStringLiteral("class"));
    s->className = cls.isEmpty() ? QString() : ClassRegistry::qualified(cls);
    const QString base = a.text(QStringLiteral("base"));
    s->baseName = base.isEmpty() ? QString() : ClassRegistry::qualified(base);
    // A timeline has at least one frame, so a length of 0 counts as 1. This is a minimum:
    // finishSymbol() raises it when the content reaches further.
    s->frames = std::max(1, a.count(QStringLiteral("length"), 1));
    a.finish();
    // A symbol with only a class is known by its qualified class name. This must come before the
    // check for an empty name.
    if (s->name.isEmpty()) s->name = s->className;
    if (s->name.isEmpty()) {
        error(line, QStringLiteral("<symbol> needs a name or a class"));
        r.skipCurrentElement();
        return nullptr;
    }
    if (!s->baseName.isEmpty() && s->className.isEmpty())
        error(line, QStringLiteral("<symbol name=\"%1\">: a base needs a class").arg(s->name));
    while (r.readNextStartElement()) {
        // The contract with readChild() is that true means the element was consumed through its
        // end tag, and false means the reader has not moved. Skipping on true would swallow the
        // next sibling or leave the parent.
        if (!readChild(r, *s)) {
            error(int(r.lineNumber()), QStringLiteral("<%1> is not expected in <symbol>").arg(r.name()));
            r.skipCurrentElement();
        }
    }
    finishSymbol(*s, line);
    return s;
}

// One child of a <symbol> or <clip>: a label, an action or a part. False, with nothing read, for
// any other element.
bool ArtReader::readChild(QXmlStreamReader& r, Symbol& s) {
    const QStringView n = r.name();
    const int line = int(r.lineNumber());
    if (isPartElement(n)) {
        readPart(r, s);
        return true;
    }
    if (n == QLatin1String("label")) {
        Attributes a(*this, r);
        FrameLabel l;
        l.name = a.text(QStringLiteral("name"));
        // The fallback of 0 lets the check below catch a missing frame together with a frame below
        // 1. A label that fails, or repeats a name, is not stored, so the first declaration stays
        // in force.
        l.frame = a.count(QStringLiteral("frame"), 0);
        a.finish();
        if (l.name.isEmpty() || l.frame < 1) error(line, QStringLiteral("<label> needs a name and a frame of 1 or more"));
        else if (std::any_of(s.labels.begin(), s.labels.end(), [&](const FrameLabel& o) { return o.name == l.name; }))
            error(line, QStringLiteral("the label \"%1\" is declared twice").arg(l.name));
        else s.labels.push_back(l);
        r.skipCurrentElement();
        return true;
    }
    if (n == QLatin1String("action")) {
        Attributes a(*this, r);
        ArtAction act;
        // frameOf() has already reported a bad frame and returned 0, so the last branch below
        // drops such an action without a second message.
        act.frame = frameOf(s, a.text(QStringLiteral("frame")), line);
        // Runs of whitespace are collapsed first so that splitting at the first space works:
        // "gotoAndPlay   intro" gives the command "gotoAndPlay" and the argument "intro". Further
        // words stay in the argument.
        const QString what = a.text(QStringLiteral("do")).simplified();
        a.finish();
        act.command = what.section(u' ', 0, 0);
        act.argument = what.section(u' ', 1);
        static const QStringList commands = {QStringLiteral("stop"), QStringLiteral("play"),
                                             QStringLiteral("gotoAndStop"), QStringLiteral("gotoAndPlay"),
                                             QStringLiteral("dispatch")};
        const bool needsArgument = act.command != QLatin1String("stop") && act.command != QLatin1String("play");
        if (!commands.contains(act.command))
            error(line, QStringLiteral("<action do=\"%1\">: use stop, play, gotoAndStop F, gotoAndPlay F or dispatch TYPE").arg(what));
        else if (needsArgument && act.argument.isEmpty())
            error(line, QStringLiteral("<action do=\"%1\">: the command needs an argument").arg(what));
        else if (act.frame > 0) s.actions.push_back(act);
        r.skipCurrentElement();
        return true;
    }
    return false;
}

// Resolves a frame number or a label, returning 0 for failure without reporting it, so that
// readPart() can try several ways of splitting a span. Text that parses as an integer is taken as
// a number and is not looked up as a label, even when it is out of range.
int ArtReader::quietFrame(const Symbol& s, const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok) return n >= 1 && n <= 100000 ? n : 0;
    for (const FrameLabel& l : s.labels)
        if (l.name == t) return l.frame;
    return 0;
}

// The reporting form of quietFrame(), for places where the text can be read in just one way.
// Callers must treat 0 as failure and not store it, since frames count from 1.
int ArtReader::frameOf(const Symbol& s, const QString& text, int line) {
    const int f = quietFrame(s, text);
    if (f > 0) return f;
    const QString t = text.trimmed();
    if (t.isEmpty()) error(line, QStringLiteral("a frame is expected"));
    else error(line, QStringLiteral("\"%1\" is neither a frame number (1 to 100000) nor a label declared before it").arg(t));
    return 0;
}

namespace {

// A key as written, holding only the attributes it gives. The values stay text because a key
// inherits what it omits from the key before it in frame order, and that order is known only after
// all keys are read and sorted.
struct RawKey {
    int frame = 0;
    int line = 0;
    QHash<QString, QString> values;
    QString ease;
};

}  // namespace

// Applies the placement attributes that are present to `p`.
void ArtReader::readPlacement(Attributes& a, ArtProps& p) {
    p.x = a.number(QStringLiteral("x"), p.x);
    p.y = a.number(QStringLiteral("y"), p.y);
    // The common scale is applied first so that scaleX or scaleY can override one axis: scale 2
    // with scaleX 3 gives 3 and 2.
    if (a.has(QStringLiteral("scale"))) p.scaleX = p.scaleY = a.number(QStringLiteral("scale"), 1);
    p.scaleX = a.number(QStringLiteral("scaleX"), p.scaleX);
    p.scaleY = a.number(QStringLiteral("scaleY"), p.scaleY);
    p.rotation = a.number(QStringLiteral("rotation"), p.rotation);
    p.alpha = a.number(QStringLiteral("alpha"), p.alpha);
    p.visible = a.flag(QStringLiteral("visible"), p.visible);
    if (a.has(QStringLiteral("tint"))) {
        p.tint = a.color(QStringLiteral("tint"), p.tint);
        // A tint without an amount means full tint. When neither is given, both keep the values
        // already in p, which for a key are those of the key before it.
        if (!a.has(QStringLiteral("tintAmount"))) p.tintAmount = 1;
    }
    p.tintAmount = std::clamp(a.number(QStringLiteral("tintAmount"), p.tintAmount), 0.0, 1.0);
}

// Reads in three stages: the attributes, then the child elements, then the keys. The order is
// forced by the stream, as the attributes belong to the start tag and are gone once the reader
// advances. A part with errors is still added to the symbol, with fallbacks in place of the bad
// values.
void ArtReader::readPart(QXmlStreamReader& r, Symbol& s) {
    ArtPart p;
    const QString element = r.name().toString();
    const int line = int(r.lineNumber());
    p.file = source_;
    p.line = line;
    static const QHash<QString, ArtPart::Kind> kinds = {
        {QStringLiteral("rect"), ArtPart::Kind::Rect},     {QStringLiteral("circle"), ArtPart::Kind::Circle},
        {QStringLiteral("ellipse"), ArtPart::Kind::Ellipse}, {QStringLiteral("path"), ArtPart::Kind::Path},
        {QStringLiteral("polygon"), ArtPart::Kind::Path},  {QStringLiteral("text"), ArtPart::Kind::Text},
        {QStringLiteral("bitmap"), ArtPart::Kind::Bitmap}, {QStringLiteral("svg"), ArtPart::Kind::Svg},
        {QStringLiteral("use"), ArtPart::Kind::Use},       {QStringLiteral("clip"), ArtPart::Kind::Clip}};
    p.kind = kinds.value(element);

    Attributes a(*this, r);
    p.name = a.text(QStringLiteral("name"));
    ArtKey base;
    readPlacement(a, base.props);

    // The frames the part lives over: "5", "5-9", "5-" (to the end), labels for numbers. A label
    // may hold a dash itself, so each dash is tried as the separator.
    if (a.has(QStringLiteral("frames"))) {
        const QString span = a.text(QStringLiteral("frames")).trimmed();
        bool done = false;
        // The whole span is tried first, so a label with a dash in it can stand alone.
        if (const int single = quietFrame(s, span); single > 0) {
            p.firstFrame = p.lastFrame = single;
            done = true;
        }
        // With a label "fade-in" on frame 12, "fade-in-20" fails at the first dash because "fade"
        // is unknown, and succeeds at the second as 12 to 20. An empty right side leaves the part
        // open-ended. If no split works, the default of frame 1 to the end remains.
        for (int dash = span.indexOf(u'-'); dash >= 0 && !done; dash = span.indexOf(u'-', dash + 1)) {
            const int first = quietFrame(s, span.left(dash));
            const QString right = span.mid(dash + 1).trimmed();
            const int last = right.isEmpty() ? INT_MAX : quietFrame(s, right);
            if (first > 0 && last > 0) {
                p.firstFrame = first;
                p.lastFrame = last;
                done = true;
            }
        }
        if (!done)
            error(line, QStringLiteral("<%1 frames=\"%2\">: expected a frame, \"first-last\" or \"first-\" (numbers or "
                                       "labels declared before)").arg(element, span));
        else if (p.lastFrame < p.firstFrame)
            error(line, QStringLiteral("<%1 frames=\"%2\">: the range runs backwards").arg(element, span));
    }
    base.frame = p.firstFrame;

    const bool shape = p.kind == ArtPart::Kind::Rect || p.kind == ArtPart::Kind::Circle ||
                       p.kind == ArtPart::Kind::Ellipse || p.kind == ArtPart::Kind::Path;
    if (shape) {
        bool noFill = false, noStroke = false;
        p.paint.fillColor = a.color(QStringLiteral("fill"), 0, &noFill);
        // Shapes are filled unless fill is "none", so a shape without the attribute is filled
        // black. A stroke works the other way round and is drawn only when the attribute is
        // present and not "none".
        p.paint.fill = !noFill;
        p.paint.fillAlpha = a.number(QStringLiteral("fillAlpha"), 1);
        p.paint.strokeColor = a.color(QStringLiteral("stroke"), 0, &noStroke);
        p.paint.stroke = a.has(QStringLiteral("stroke")) && !noStroke;
        p.paint.strokeWidth = a.number(QStringLiteral("strokeWidth"), 1);
        p.paint.strokeAlpha = a.number(QStringLiteral("strokeAlpha"), 1);
        p.paint.caps = a.text(QStringLiteral("strokeCaps"));
        p.paint.joints = a.text(QStringLiteral("strokeJoints"));
    }
    // Reports a missing attribute but does not stop the part; the reads that follow use their
    // fallbacks.
    auto need = [&](const QString& name) {
        if (!a.has(name)) error(line, QStringLiteral("<%1> needs %2").arg(element, name));
    };
    switch (p.kind) {
    case ArtPart::Kind::Rect:
        need(QStringLiteral("width"));
        need(QStringLiteral("height"));
        p.width = a.number(QStringLiteral("width"), 0);
        p.height = a.number(QStringLiteral("height"), 0);
        p.radius = a.number(QStringLiteral("radius"), 0);
        break;
    case ArtPart::Kind::Circle:
        need(QStringLiteral("radius"));
        p.radius = a.number(QStringLiteral("radius"), 0);
        break;
    case ArtPart::Kind::Ellipse:
        need(QStringLiteral("width"));
        need(QStringLiteral("height"));
        p.width = a.number(QStringLiteral("width"), 0);
        p.height = a.number(QStringLiteral("height"), 0);
        break;
    case ArtPart::Kind::Path: {
        const bool polygon = element == QLatin1String("polygon");
        const QString attr = polygon ? QStringLiteral("points") : QStringLiteral("d");
        need(attr);
        const QString data = polygon ? PathData::fromPoints(a.text(attr)) : a.text(attr);
        QString why;
        // A polygon's points are first rewritten as path data, so both elements share one parser.
        // If the attribute is absent, need() has already said so, and the parser's complaint is
        // left out.
        if (auto commands = PathData::parse(data, &why))
            p.path = std::make_shared<const std::vector<PathData::Command>>(std::move(*commands));
        else if (a.has(attr))
            error(line, QStringLiteral("<%1>: %2").arg(element, why));
        break;
    }
    case ArtPart::Kind::Text: {
        ArtText& t = p.text;
        p.width = a.number(QStringLiteral("width"), 100);
        p.height = a.number(QStringLiteral("height"), 100);
        t.font = a.text(QStringLiteral("font"), t.font);
        t.size = a.number(QStringLiteral("size"), t.size);
        t.color = a.color(QStringLiteral("color"), t.color);
        t.bold = a.flag(QStringLiteral("bold"), false);
        t.italic = a.flag(QStringLiteral("italic"), false);
        t.underline = a.flag(QStringLiteral("underline"), false);
        t.align = a.text(QStringLiteral("align"), t.align).toLower();
        t.leading = a.number(QStringLiteral("leading"), 0);
        t.leftMargin = a.number(QStringLiteral("leftMargin"), 0);
        t.rightMargin = a.number(QStringLiteral("rightMargin"), 0);
        t.indent = a.number(QStringLiteral("indent"), 0);
        t.multiline = a.flag(QStringLiteral("multiline"), false);
        t.wordWrap = a.flag(QStringLiteral("wordWrap"), false);
        t.selectable = a.flag(QStringLiteral("selectable"), false);
        t.type = a.text(QStringLiteral("type"), t.type).toLower();
        t.password = a.flag(QStringLiteral("password"), false);
        t.maxChars = a.count(QStringLiteral("maxChars"), 0, INT_MAX);
        t.autoSize = a.text(QStringLiteral("autoSize"), t.autoSize).toLower();
        // The presence of the attribute switches the border on and its value gives the colour;
        // background works the same way.
        t.border = a.has(QStringLiteral("border"));
        t.borderColor = a.color(QStringLiteral("border"), 0);
        t.background = a.has(QStringLiteral("background"));
        t.backgroundColor = a.color(QStringLiteral("background"), 0xFFFFFF);
        t.html = a.flag(QStringLiteral("html"), false);
        static const QStringList aligns = {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("center"),
                                           QStringLiteral("justify")};
        if (!aligns.contains(t.align)) error(line, QStringLiteral("<text align=\"%1\">: use left, right, center or justify").arg(t.align));
        if (t.type != QLatin1String("dynamic") && t.type != QLatin1String("input"))
            error(line, QStringLiteral("<text type=\"%1\">: use dynamic or input").arg(t.type));
        break;
    }
    case ArtPart::Kind::Bitmap:
    case ArtPart::Kind::Svg: {
        need(QStringLiteral("src"));
        const QString src = a.text(QStringLiteral("src"));
        // Relative paths are resolved against the base directory, while a path that is already
        // absolute is kept as it is.
        p.source = QDir(baseDir_).absoluteFilePath(src);
        p.width = a.number(QStringLiteral("width"), 0);
        p.height = a.number(QStringLiteral("height"), 0);
        if (p.kind == ArtPart::Kind::Bitmap) p.smoothing = a.flag(QStringLiteral("smoothing"), true);
        if (src.isEmpty()) break;
        // Reading the picture here makes a bad file show up as an error on the element's own line
        // instead of when the part is first created.
        const bool found = p.kind == ArtPart::Kind::Bitmap ? bool(ArtLibrary::picture(p.source)) : SvgImage::canDraw(p.source);
        if (!found) error(line, QStringLiteral("<%1 src=\"%2\">: no picture could be read from %3").arg(element, src, p.source));
        break;
    }
    case ArtPart::Kind::Use:
        need(QStringLiteral("symbol"));
        p.symbol = a.text(QStringLiteral("symbol"));
        p.startFrame = a.text(QStringLiteral("frame"));
        // play stays at -1 when the attribute is absent, which create() tells apart from an
        // explicit false.
        if (a.has(QStringLiteral("play"))) p.play = a.flag(QStringLiteral("play"), true) ? 1 : 0;
        break;
    case ArtPart::Kind::Clip:
        p.startFrame = a.text(QStringLiteral("frame"));
        if (a.has(QStringLiteral("play"))) p.play = a.flag(QStringLiteral("play"), true) ? 1 : 0;
        break;
    }
    // Queried before finish() and only for a clip, so that length on any other part is reported as
    // unknown.
    const int clipLength = p.kind == ArtPart::Kind::Clip ? a.count(QStringLiteral("length"), 1) : 1;
    // Has to be read while the reader still stands on the start tag; the child loop below moves it
    // on.
    const bool preserve = r.attributes().value(QLatin1String("xml:space")) == QLatin1String("preserve");
    a.finish();

    // The part's children: keys, a gradient, text, or a clip's own content.
    std::vector<RawKey> rawKeys;
    std::shared_ptr<Symbol> inlineSymbol;
    if (p.kind == ArtPart::Kind::Clip) {
        inlineSymbol = std::make_shared<Symbol>();
        inlineSymbol->name = s.name + u'/' + (p.name.isEmpty() ? QStringLiteral("clip@%1").arg(line) : p.name);
        inlineSymbol->file = source_;
        inlineSymbol->line = line;
        inlineSymbol->frames = std::max(1, clipLength);
    }
    QString content;
    // Each branch consumes its child element through the end tag, so an end tag seen here is the
    // part's own. Broken XML makes atEnd() true and ends the loop; read() reports it.
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        if (token == QXmlStreamReader::EndElement) break;
        if (token == QXmlStreamReader::Characters) {
            if (p.kind == ArtPart::Kind::Text) content += r.text();
            else if (!r.isWhitespace()) error(int(r.lineNumber()), QStringLiteral("<%1> holds no text").arg(element));
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        const QStringView n = r.name();
        const int childLine = int(r.lineNumber());
        if (n == KEY) {
            Attributes k(*this, r);
            RawKey raw;
            raw.line = childLine;
            // The key's frame is resolved in the enclosing symbol, even for a clip, because keys
            // move the part on its parent's timeline. Labels inside the clip do not count here.
            raw.frame = frameOf(s, k.text(QStringLiteral("frame")), childLine);
            raw.ease = k.text(QStringLiteral("ease"), QStringLiteral("linear"));
            // name and frames are skipped without being asked for, so finish() reports them as
            // unknown on a key. The values themselves are checked later, when readPlacement() runs
            // on them.
            for (const QString& name : PLACEMENT)
                if (name != QLatin1String("name") && name != QLatin1String("frames") && k.has(name))
                    raw.values.insert(name, k.values.value(name));
            k.finish();
            if (!Tween::knownEase(raw.ease))
                error(childLine, QStringLiteral("<key ease=\"%1\">: use linear, in, out, in-out or step").arg(raw.ease));
            if (raw.frame > 0) rawKeys.push_back(raw);
            r.skipCurrentElement();
        } else if (n == QLatin1String("gradient") && shape) {
            Attributes g(*this, r);
            auto gradient = std::make_shared<ArtGradient>();
            gradient->type = g.text(QStringLiteral("type"), QStringLiteral("linear"));
            gradient->angle = g.number(QStringLiteral("angle"), 0);
            g.finish();
            if (gradient->type != QLatin1String("linear") && gradient->type != QLatin1String("radial"))
                error(childLine, QStringLiteral("<gradient type=\"%1\">: use linear or radial").arg(gradient->type));
            while (r.readNextStartElement()) {
                if (r.name() != QLatin1String("stop")) {
                    error(int(r.lineNumber()), QStringLiteral("<%1> is not expected in <gradient>").arg(r.name()));
                    r.skipCurrentElement();
                    continue;
                }
                Attributes st(*this, r);
                // Offsets run from 0 to 1 in the file and are stored as 0 to 255, so 0.5 becomes
                // 127.5. Ratio, colour and alpha are pushed together for each stop, which keeps
                // the three lists the same length and in step.
                gradient->ratios.push_back(std::clamp(st.number(QStringLiteral("offset"), 0), 0.0, 1.0) * 255);
                gradient->colors.push_back(st.color(QStringLiteral("color"), 0));
                gradient->alphas.push_back(st.number(QStringLiteral("alpha"), 1));
                st.finish();
                r.skipCurrentElement();
            }
            // With fewer than two stops the gradient is dropped and the shape falls back to its
            // flat fill.
            if (gradient->colors.size() < 2) error(childLine, QStringLiteral("<gradient> needs two <stop> elements or more"));
            else p.paint.gradient = gradient;
        } else if (inlineSymbol && readChild(r, *inlineSymbol)) {
            // a clip's own label, action or part
        } else {
            error(childLine, QStringLiteral("<%1> is not expected in <%2>").arg(n, element));
            r.skipCurrentElement();
        }
    }

    if (p.kind == ArtPart::Kind::Text) {
        if (preserve) {
            p.text.content = content;
        } else {
            // Trimming each line removes the indentation of the XML, so text set on its own
            // indented lines comes out flush. Line breaks and blank lines between the text lines
            // are kept. With xml:space="preserve" the content is taken exactly as read.
            QStringList lines = content.split(u'\n');
            for (QString& l : lines) l = l.trimmed();
            p.text.content = lines.join(u'\n').trimmed();
        }
    }
    if (inlineSymbol) {
        // Must wait until all of the clip's children are in, as its length depends on them.
        finishSymbol(*inlineSymbol, line);
        p.inlineSymbol = inlineSymbol;
    }

    // Keys in frame order, each taking what it leaves out from the key before it.
    std::stable_sort(rawKeys.begin(), rawKeys.end(), [](const RawKey& x, const RawKey& y) { return x.frame < y.frame; });
    // The part's own attributes form the first key, so keys is never empty and back() is valid
    // throughout the loop.
    p.keys.push_back(base);
    for (const RawKey& raw : rawKeys) {
        if (raw.frame < p.firstFrame || raw.frame > p.lastFrame) {
            error(raw.line, QStringLiteral("<key frame=\"%1\">: outside the part's frames").arg(raw.frame));
            continue;
        }
        // The size test lets a key share the first frame with the part's own attributes, which is
        // not a duplicate.
        if (raw.frame == p.keys.back().frame && p.keys.size() > 1) {
            error(raw.line, QStringLiteral("two keys on frame %1").arg(raw.frame));
            continue;
        }
        ArtKey k;
        k.frame = raw.frame;
        k.ease = raw.ease;
        // Starting from the previous key's properties is what carries omitted values forward. For
        // a part at x 10, y 5 with x 50 on frame 10 and y 8 on frame 20, the keys hold 10,5, then
        // 50,5, then 50,8. The ease is not inherited; it defaults to linear for each key.
        k.props = p.keys.back().props;
        Attributes values(*this, KEY, raw.line, raw.values);  // the same checked readers as the part's
        readPlacement(values, k.props);
        // Such a key replaces the starting properties and adds no entry. Its ease is dropped, as
        // there is no earlier key to move from.
        if (k.frame == p.keys.back().frame) p.keys.back().props = k.props;  // a key on the first frame
        else p.keys.push_back(k);
    }
    s.parts.push_back(std::move(p));
}

// Run this once per symbol, after its last child. The declared length can only grow: length 10
// with a part on frames 1-24 gives 24.
void ArtReader::finishSymbol(Symbol& s, int line) {
    // The timeline is as long as the last frame anything names.
    int last = s.frames;
    for (const FrameLabel& l : s.labels) last = std::max(last, l.frame);
    for (const ArtAction& a : s.actions) last = std::max(last, a.frame);
    for (const ArtPart& p : s.parts) {
        // An open-ended part must not count with its INT_MAX end; only its first frame and its
        // keys extend the timeline.
        if (p.lastFrame != INT_MAX) last = std::max(last, p.lastFrame);
        last = std::max(last, p.firstFrame);
        for (const ArtKey& k : p.keys) last = std::max(last, k.frame);
    }
    s.frames = last;
    // Labels end up in frame order, and those sharing a frame keep the order of the file.
    std::stable_sort(s.labels.begin(), s.labels.end(), [](const FrameLabel& a, const FrameLabel& b) { return a.frame < b.frame; });
    (void)line;
}

}  // namespace rt
