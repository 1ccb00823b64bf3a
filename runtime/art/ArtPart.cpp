/*
 * Turns one parsed ArtPart into a live display object and works out the scale a resized picture
 * starts with. create() picks the object by kind: shapes are painted once into a cached Graphics
 * and copied from it afterwards, text and instances go through helpers here, and pictures come
 * from the art library or from SvgImage. Position, keyed scale and the other timeline properties
 * are left to the caller, as is applying the result of intrinsicScale().
 */
#include "runtime/art/ArtPart.h"

#include <cmath>

#include "runtime/art/ArtLibrary.h"
#include "runtime/art/PathData.h"
#include "runtime/art/SvgImage.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/system/Log.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"

namespace rt {

namespace {

// Line style and fill have to be set before the geometry is drawn, so the order is stroke, fill,
// outline, endFill. A gradient takes precedence over the flat fill colour.
void paintShape(const ArtPart& p, Graphics& g) {
    const ArtPaint& paint = p.paint;
    if (paint.stroke)
        g.lineStyle(paint.strokeWidth, paint.strokeColor, paint.strokeAlpha, false, QStringLiteral("normal"), paint.caps,
                    paint.joints);
    // The gradient spans the shape's own box.
    double bx = 0, by = 0, bw = p.width, bh = p.height;
    if (p.kind == ArtPart::Kind::Circle) {
        // A circle is drawn around the origin while the other shapes start at it, so its box has
        // to begin at minus the radius: radius 20 gives a box at -20,-20 of 40 by 40.
        bx = by = -p.radius;
        bw = bh = 2 * p.radius;
    }
    if (paint.gradient) {
        const ArtGradient& gr = *paint.gradient;
        Matrix m;
        m.createGradientBox(bw, bh, gr.angle * M_PI / 180, bx, by);
        g.beginGradientFill(gr.type, gr.colors, gr.alphas, gr.ratios, m);
    } else if (paint.fill) {
        g.beginFill(paint.fillColor, paint.fillAlpha);
    }
    switch (p.kind) {
    case ArtPart::Kind::Rect:
        // drawRoundRect takes the diameter of the corner, not its radius, so a radius of 8 is
        // passed as 16.
        if (p.radius > 0) g.drawRoundRect(0, 0, p.width, p.height, 2 * p.radius);
        else g.drawRect(0, 0, p.width, p.height);
        break;
    case ArtPart::Kind::Circle: g.drawCircle(0, 0, p.radius); break;
    case ArtPart::Kind::Ellipse: g.drawEllipse(0, 0, p.width, p.height); break;
    case ArtPart::Kind::Path:
        if (p.path) PathData::draw(*p.path, g);
        break;
    default: break;
    }
    if (paint.fill || paint.gradient) g.endFill();
}

Ref<DisplayObject> makeText(const ArtPart& p) {
    const ArtText& t = p.text;
    auto f = make<TextField>();
    auto format = make<TextFormat>(t.font, t.size, Value(t.color), t.bold, t.italic, t.underline, nullptr, nullptr,
                                   t.align, t.leftMargin, t.rightMargin, t.indent, t.leading);
    f->setDefaultTextFormat(format.get());
    f->setWidth(p.width);
    f->setHeight(p.height);
    f->setMultiline(t.multiline);
    f->setWordWrap(t.wordWrap);
    f->setSelectable(t.selectable);
    f->setType(t.type);
    f->setDisplayAsPassword(t.password);
    f->setMaxChars(t.maxChars);
    f->setEmbedFonts(true);
    f->setBorder(t.border);
    f->setBorderColor(t.borderColor);
    f->setBackground(t.background);
    f->setBackgroundColor(t.backgroundColor);
    if (t.html) f->setHtmlText(t.content);
    else f->setText(t.content);
    f->setAutoSize(t.autoSize);
    return f;
}

// An inline clip is instantiated from its own symbol, anything else is looked up by name. A start
// frame decides first: the clip goes there and plays on if play is 1, and stops there for 0 or -1.
// Without a start frame, -1 leaves the clip as it was created.
Ref<DisplayObject> makeInstance(const ArtPart& p) {
    Ref<DisplayObject> o;
    if (p.inlineSymbol) {
        o = p.inlineSymbol->instantiate();
    } else {
        o = ArtLibrary::instantiate(p.symbol);
        if (!o) {
            Log::write(QStringLiteral("%1:%2: the symbol \"%3\" is not in the art library; an empty clip stands in")
                           .arg(p.file).arg(p.line).arg(p.symbol));
            o = make<MovieClip>();
        }
    }
    if (auto* clip = dynamic_cast<MovieClip*>(o.get())) {
        if (!p.startFrame.isEmpty()) {
            bool number = false;
            // A numeric start frame is passed as a number so that it selects a frame; other text
            // is passed on as a label.
            const int n = p.startFrame.toInt(&number);
            if (p.play == 1) clip->gotoAndPlay(number ? Value(n) : Value(p.startFrame));
            else clip->gotoAndStop(number ? Value(n) : Value(p.startFrame));
        } else if (p.play == 0) {
            clip->stop();
        } else if (p.play == 1) {
            clip->play();
        }
    }
    return o;
}

}  // namespace

Ref<DisplayObject> ArtPart::create() const {
    Ref<DisplayObject> o;
    switch (kind) {
    case Kind::Rect:
    case Kind::Circle:
    case Kind::Ellipse:
    case Kind::Path: {
        auto s = make<Shape>();
        // The cache is filled from the fields as they stand at the first call, so later changes to
        // size, path or paint do not reach new instances unless drawn is cleared.
        if (!drawn) {
            drawn = make<Graphics>();
            paintShape(*this, *drawn);
        }
        s->graphics()->copyFrom(*drawn);
        o = s;
        break;
    }
    case Kind::Text: o = makeText(*this); break;
    case Kind::Bitmap: {
        Ref<BitmapData> data = ArtLibrary::picture(source);
        o = make<Bitmap>(data.get(), QStringLiteral("auto"), smoothing);
        break;
    }
    case Kind::Svg: o = make<SvgImage>(source, width, height); break;
    case Kind::Use:
    case Kind::Clip: o = makeInstance(*this); break;
    }
    if (!name.isEmpty()) o->setName(name);
    return o;
}

// Both scales stay 1 for other kinds, for a picture with no size given and for one that cannot be
// loaded. A 200 by 100 picture with width 50 gets 0.25 on both axes; with height 100 as well it
// gets 0.25 and 1.
void ArtPart::intrinsicScale(double& sx, double& sy) const {
    sx = sy = 1;
    if (kind != Kind::Bitmap || (width <= 0 && height <= 0)) return;
    Ref<BitmapData> data = ArtLibrary::picture(source);
    if (!data || data->width() <= 0 || data->height() <= 0) return;
    // One given side scales the picture evenly; both stretch it.
    sx = width > 0 ? width / data->width() : height / data->height();
    sy = height > 0 ? height / data->height() : sx;
}

}  // namespace rt
