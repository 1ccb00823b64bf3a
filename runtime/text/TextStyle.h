#pragma once
// The complete look of one character of a text field: what a TextFormat says once every
// property has a value. Fields keep one style per character; the paragraph properties (align,
// margins, indent, leading) of a paragraph are those of its first character.
#include <QString>
#include <cstdint>

namespace rt {

struct TextStyle {
    QString font = QStringLiteral("Times Roman");
    double size = 12;
    uint32_t color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString url = QStringLiteral("");
    QString target = QStringLiteral("");
    QString align = QStringLiteral("left");
    double leftMargin = 0;
    double rightMargin = 0;
    double indent = 0;
    double leading = 0;
    double blockIndent = 0;

    bool operator==(const TextStyle& o) const = default;
    /// Whether two characters in these styles may be drawn as one run of glyphs.
    bool sameGlyphs(const TextStyle& o) const {
        return font == o.font && size == o.size && color == o.color && bold == o.bold && italic == o.italic &&
               underline == o.underline;
    }
    /// The paragraph properties of `from`, the character properties kept.
    void takeParagraph(const TextStyle& from) {
        align = from.align;
        leftMargin = from.leftMargin;
        rightMargin = from.rightMargin;
        indent = from.indent;
        leading = from.leading;
        blockIndent = from.blockIndent;
    }
};

}  // namespace rt

namespace rt {

/// A stretch of text in one style; line breaks inside are CR.
struct StyledRun {
    QString text;
    TextStyle style;
};

}  // namespace rt
