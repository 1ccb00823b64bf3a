#pragma once
// A font the application makes available to its text fields. Every font name draws through the
// font map, so registering is bookkeeping: the system's embedded font classes (subclasses without
// members of their own) register and enumerate as on the original platform.
#include <QString>
#include <vector>

#include "runtime/core/Object.h"

namespace rt {

class Font : public Object {
    RT_OBJECT("rt.text::Font")
public:
    explicit Font(QString fontName = QString(), QString fontStyle = QStringLiteral("regular"));

    /// The name text formats use; the Persian face's family when none was given.
    QString fontName() const;
    /// "regular", "bold", "italic" or "boldItalic".
    QString fontStyle() const { return fontStyle_; }
    QString fontType() const { return QStringLiteral("embedded"); }
    /// Whether every character of `text` has a glyph of its own in the face.
    bool hasGlyphs(const QString& text) const;

    /// Registers a font class by name (it must be known to the class registry).
    static void registerFont(const QString& className);
    /// One instance of each registered font class; device fonts are not listed.
    static std::vector<Ref<Font>> enumerateFonts(bool enumerateDeviceFonts = false);

private:
    QString fontName_;
    QString fontStyle_;
};

}  // namespace rt
