#pragma once
// One typeface at one pixel size, as text fields draw it: one glyph per character, found in the
// face the font map names, else in the Latin face; the system's private-use dammatan (U+E824)
// draws as the face's dammatan, and format characters the faces lack take no room. Anything else
// missing draws as the face's empty box. Faces are shared and live for the run.
//
// Line metrics are the main face's. For the Persian face they are 1.0 em above the baseline and
// 0.5 em below: room for every letter and mark the shaper produces (the face's own figures,
// 1.37 and 0.74 em, make fields twice as tall as the art expects).
#include <QRawFont>
#include <QString>

namespace rt {

class FontFace {
public:
    struct Glyph {
        quint32 index = 0;
        double advance = 0;
        quint8 source = 0;  // 0: the main face, 1: the Latin face
        bool drawn = true;  // false for characters that take no room and show nothing
    };

    static constexpr double MAX_SIZE = 1000;

    /// The face for a format's font name, weight and slant at a pixel size (kept within 1 .. 1000).
    static const FontFace& get(const QString& fontName, bool bold, bool italic, double size);

    Glyph glyph(char16_t c) const;
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }
    double size() const { return size_; }
    bool italic() const { return italic_; }
    /// Whether the main face is the family the font map asked for (false when it is missing).
    bool installed() const { return installed_; }
    const QRawFont& rawFont(int source) const { return source == 0 ? main_ : latin_; }

    FontFace(const QString& family, bool bold, bool italic, double size);

private:
    Glyph lookup(char16_t c) const;

    QRawFont main_;
    QRawFont latin_;
    double size_;
    bool italic_;
    bool installed_ = false;
    double ascent_ = 0;
    double descent_ = 0;
    mutable QHash<char16_t, Glyph> glyphs_;
};

}  // namespace rt
