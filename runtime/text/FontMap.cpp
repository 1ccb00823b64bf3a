#include "runtime/text/FontMap.h"

#include <QHash>
#include <QRegularExpression>

namespace rt {

namespace {

QString key(const QString& name) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return name.trimmed().toLower().replace(spaces, QStringLiteral(" "));
}

QHash<QString, FontMap::Entry>& table() {
    static QHash<QString, FontMap::Entry> t = [] {
        const QString persian = FontMap::persianFamily();
        QHash<QString, FontMap::Entry> m;
        // The names of the art and of the code; the bold ones carry their weight in the name.
        for (const char* n : {"B Yekan", "B Yekan Regular", "BYekan", "Yekan", "B Yekan+", "Font1", "Font2", "Font3",
                              "B Nazanin", "B Nazanin Regular", "Tahoma", "_sans", "_serif", "_typewriter",
                              "Times Roman", "Arial"})
            m.insert(key(QString::fromUtf8(n)), {persian, false});
        for (const char* n : {"B Yekan Bold", "B Yekan Bold Bold", "BYekan Bold", "Yekan Bold", "B Nazanin Bold",
                              "Tahoma Bold", "Arial Bold"})
            m.insert(key(QString::fromUtf8(n)), {persian, true});
        return m;
    }();
    return t;
}

}  // namespace

FontMap::Entry FontMap::resolve(const QString& fontName) {
    const auto it = table().constFind(key(fontName));
    if (it != table().constEnd()) return *it;
    // Unknown names still draw Persian; a name that says "Bold" keeps its weight.
    return {persianFamily(), key(fontName).endsWith(QLatin1String(" bold"))};
}

void FontMap::addAlias(const QString& fontName, const QString& family, bool bold) {
    table().insert(key(fontName), {family, bold});
}

QString FontMap::persianFamily() { return QStringLiteral("Noto Sans Arabic"); }

QString FontMap::latinFamily() { return QStringLiteral("Noto Sans"); }

}  // namespace rt
