/*
 * Converts between plain text and its HTML form, each way in a single pass that never reads its
 * own output again. So escape does not escape the ampersands it writes, and unescape resolves one
 * level only: "&amp;lt;" becomes "&lt;" and not "<".
 */
#include "runtime/media/HtmlText.h"

namespace rt {

QString HtmlText::escape(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString HtmlText::unescape(const QString& html) {
    QString out;
    out.reserve(html.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        if (html[i] != u'&') {
            out += html[i];
            continue;
        }
        const qsizetype end = html.indexOf(u';', i + 1);
        // A reference must close within ten characters of its ampersand. The longest numeric form
        // without leading zeros, "&#x10FFFF;", closes after nine.
        if (end < 0 || end - i > 10) {
            out += html[i];
            continue;
        }
        const QString name = html.mid(i + 1, end - i - 1);
        // 0 stands for "not recognised", which is why a reference to character 0 is left as
        // written.
        char32_t code = 0;
        if (name == QLatin1String("amp")) code = '&';
        else if (name == QLatin1String("lt")) code = '<';
        else if (name == QLatin1String("gt")) code = '>';
        else if (name == QLatin1String("quot")) code = '"';
        else if (name == QLatin1String("apos")) code = '\'';
        else if (name == QLatin1String("nbsp")) code = 0xA0;
        else if (name.startsWith(u'#')) {
            bool ok = false;
            const uint v = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                 : name.mid(1).toUInt(&ok, 10);
            // Surrogates and values beyond U+10FFFF are not characters and stay unresolved.
            if (ok && v > 0 && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) code = char32_t(v);
        }
        if (code == 0) {
            // Only the ampersand is copied, and the scan goes on right behind it. In "&&lt;" the
            // first one stays and the rest still resolves, giving "&<".
            out += html[i];
            continue;
        }
        // Characters above U+FFFF become two UTF-16 units here.
        out += QString::fromUcs4(&code, 1);
        i = end;
    }
    return out;
}

}  // namespace rt
