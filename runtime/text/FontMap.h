#pragma once
// Which installed typeface draws a font name.
//
// The art and the code name the fonts the system was designed with ("B Yekan Regular", "B Yekan
// Bold Bold", Font1 ...). Every name resolves through one table to a Persian-capable face
// installed from Debian: Noto Sans Arabic (fonts-noto-core), which has the Arabic presentation
// forms the shaper hands to text fields. Names the table does not know draw with the same face,
// so a field never shows empty boxes for Persian. Names are matched without regard to case and
// runs of spaces.
#include <QString>

namespace rt {

class FontMap {
public:
    struct Entry {
        QString family;     // the installed family that draws the name
        bool bold = false;  // the name itself means the bold weight
    };

    /// The family and weight behind a font name.
    static Entry resolve(const QString& fontName);
    /// Adds or replaces a name in the table.
    static void addAlias(const QString& fontName, const QString& family, bool bold);

    /// The face that draws Persian text: "Noto Sans Arabic".
    static QString persianFamily();
    /// The face that draws the Latin letters the Persian face lacks: "Noto Sans".
    static QString latinFamily();
};

}  // namespace rt
