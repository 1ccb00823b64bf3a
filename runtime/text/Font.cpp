/*
 * Answers questions about a font by way of FontMap and FontFace, and keeps a process-wide list of
 * registered class names from which enumerateFonts builds fresh instances through ClassRegistry.
 */
#include "runtime/text/Font.h"

#include <QStringList>

#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/text/FontFace.h"
#include "runtime/text/FontMap.h"

namespace rt {

namespace {

QStringList& registered() {
    static QStringList names;
    return names;
}

}  // namespace

Font::Font(QString fontName, QString fontStyle) : fontName_(std::move(fontName)), fontStyle_(std::move(fontStyle)) {}

QString Font::fontName() const { return fontName_.isEmpty() ? FontMap::persianFamily() : fontName_; }

bool Font::hasGlyphs(const QString& text) const {
    // "boldItalic" passes this test as well as "bold".
    const bool bold = fontStyle_.startsWith(QLatin1String("bold"));
    const FontFace& face = FontFace::get(fontName(), bold, false, 20);
    for (QChar c : text) {
        const FontFace::Glyph g = face.glyph(c.unicode());
        // Index 0 is the face's empty box, so it means missing; characters that are not drawn at
        // all do not count against the font.
        if (g.drawn && g.index == 0) return false;
    }
    return true;
}

void Font::registerFont(const QString& className) {
    const QString name = ClassRegistry::qualified(className);
    if (!ClassRegistry::find(name)) {
        Log::write(QStringLiteral("Font.registerFont: no class named ") + className);
        return;
    }
    // A repeated registration is dropped, so enumeration gives one instance per name, in order of
    // first registration.
    if (!registered().contains(name)) registered() << name;
}

std::vector<Ref<Font>> Font::enumerateFonts(bool) {
    std::vector<Ref<Font>> out;
    for (const QString& name : registered())
        if (Ref<Font> f = ClassRegistry::create(name).cast<Font>()) out.push_back(f);
    return out;
}

RT_REGISTER_CLASS(Font, "rt.text::Font", "")

}  // namespace rt
