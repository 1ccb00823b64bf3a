#include "runtime/text/FontFace.h"

#include <QFont>
#include <QHash>
#include <QPair>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "runtime/system/Log.h"
#include "runtime/text/FontMap.h"

namespace rt {

namespace {

// Finding a font in the system's font database costs milliseconds each time: a family is found
// once, and its faces of other sizes are made from the one found.
QRawFont rawFontFor(const QString& family, bool bold, double size) {
    static QHash<QPair<QString, bool>, QRawFont> found;
    auto it = found.find(qMakePair(family, bold));
    if (it == found.end()) {
        QFont f(family);
        f.setPixelSize(std::max(1, int(std::lround(size))));
        f.setBold(bold);
        it = found.insert(qMakePair(family, bold), QRawFont::fromFont(f));
    }
    QRawFont raw = *it;
    if (raw.isValid()) raw.setPixelSize(size);
    return raw;
}

}  // namespace

FontFace::FontFace(const QString& family, bool bold, bool italic, double size) : size_(size), italic_(italic) {
    main_ = rawFontFor(family, bold, size);
    latin_ = rawFontFor(FontMap::latinFamily(), bold, size);
    installed_ = main_.isValid() && main_.familyName().compare(family, Qt::CaseInsensitive) == 0;
    if (!installed_) {
        static bool told = false;
        if (!told) {
            told = true;
            Log::write(QStringLiteral("The font \"%1\" is not installed (Debian package fonts-noto-core); text is "
                                      "drawn with \"%2\" instead")
                           .arg(family, main_.familyName()));
        }
    }
    if (family == FontMap::persianFamily()) {
        ascent_ = size;
        descent_ = size * 0.5;
    } else {
        ascent_ = main_.isValid() ? main_.ascent() : size * 0.8;
        descent_ = main_.isValid() ? main_.descent() : size * 0.2;
    }
}

const FontFace& FontFace::get(const QString& fontName, bool bold, bool italic, double size) {
    // Sizes are kept within what a screen can show; absurd ones from data would only exhaust
    // the glyph caches.
    if (!(size > 0) || !std::isfinite(size)) size = 12;
    size = std::clamp(size, 1.0, MAX_SIZE);
    struct Key {
        QString name;
        bool bold, italic;
        double size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return qHash(k.name) ^ (std::hash<double>()(k.size) << 2) ^ (k.bold ? 1 : 0) ^ (k.italic ? 2 : 0);
        }
    };
    // By the name as written, so that a field asks the font map once per look, not per character;
    // names that map to the same family share one face.
    static std::unordered_map<Key, const FontFace*, KeyHash> byName;
    static std::unordered_map<Key, std::unique_ptr<FontFace>, KeyHash> faces;
    const Key asked{fontName, bold, italic, size};
    if (auto it = byName.find(asked); it != byName.end()) return *it->second;
    const FontMap::Entry entry = FontMap::resolve(fontName);
    const Key k{entry.family, bold || entry.bold, italic, size};
    auto it = faces.find(k);
    if (it == faces.end()) it = faces.emplace(k, std::make_unique<FontFace>(k.name, k.bold, italic, size)).first;
    byName.emplace(asked, it->second.get());
    return *it->second;
}

FontFace::Glyph FontFace::glyph(char16_t c) const {
    auto it = glyphs_.constFind(c);
    if (it != glyphs_.constEnd()) return *it;
    const Glyph g = lookup(c);
    glyphs_.insert(c, g);
    return g;
}

FontFace::Glyph FontFace::lookup(char16_t c) const {
    auto from = [&](const QRawFont& font, char16_t ch, quint8 source, Glyph& out) {
        if (!font.isValid() || !font.supportsCharacter(QChar(ch))) return false;
        const QList<quint32> index = font.glyphIndexesForString(QString(QChar(ch)));
        if (index.isEmpty() || index[0] == 0) return false;
        const QList<QPointF> advance = font.advancesForGlyphIndexes(index, QRawFont::UseDesignMetrics);
        out.index = index[0];
        out.advance = advance.isEmpty() ? 0 : advance[0].x();
        out.source = source;
        return true;
    };
    Glyph g;
    if (c == u'\t') c = u' ';
    if (from(main_, c, 0, g) || from(latin_, c, 1, g)) return g;
    // The shaper writes the dammatan as a private-use character that the original font drew.
    if (c == 0xE824 && from(main_, 0x064C, 0, g)) return g;
    if (QChar::category(char32_t(c)) == QChar::Other_Format || c == u'\r' || c == u'\n') {
        g.drawn = false;
        return g;
    }
    // The face's own box for characters nobody has.
    g.index = 0;
    g.advance = size_ * 0.6;
    if (main_.isValid()) {
        const QList<QPointF> a = main_.advancesForGlyphIndexes(QList<quint32>{0}, QRawFont::UseDesignMetrics);
        if (!a.isEmpty() && a[0].x() > 0) g.advance = a[0].x();
    }
    return g;
}

}  // namespace rt
