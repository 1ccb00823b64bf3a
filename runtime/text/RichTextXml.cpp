/*
 * Turns styled text runs into an XML string and back. write() puts out each run as one element
 * with the same fixed list of attributes, whatever their values. read() walks the XML with a
 * stream reader, starts each run from a copy of the base style and lets the attributes that parse
 * replace its fields. A line break is a line feed in the written XML and a carriage return in the
 * runs that read() gives back.
 */
#include "runtime/text/RichTextXml.h"

#include <QXmlStreamReader>
#include <cmath>

#include "runtime/core/Value.h"

namespace rt {

namespace {

// Tabs are written as character references because an XML parser turns a literal tab in an
// attribute value into a space, while a reference comes back as a tab.
QString escapeValue(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == u'&') out += QLatin1String("&amp;");
        else if (c == u'<') out += QLatin1String("&lt;");
        else if (c == u'>') out += QLatin1String("&gt;");
        else if (c == u'"') out += QLatin1String("&quot;");
        else if (c == u' ') out += QLatin1String("&#32;");
        else if (c == u'\t') out += QLatin1String("&#9;");
        else out += c;
    }
    return out;
}

// Spaces, tabs and quotes stay as they are, since element text needs no escape for them. Each CR
// becomes one LF, which read() turns back.
QString escapeText(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == u'&') out += QLatin1String("&amp;");
        else if (c == u'<') out += QLatin1String("&lt;");
        else if (c == u'>') out += QLatin1String("&gt;");
        else if (c == u'\r') out += u'\n';
        else out += c;
    }
    return out;
}

QString flag(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// The mask drops the top byte and the padding keeps leading zeros, so 0xFF gives #0000ff.
QString colour(uint32_t rgb) { return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')); }

}  // namespace

QString RichTextXml::write(const std::vector<StyledRun>& runs) {
    QString out = QStringLiteral("<richtext version=\"1\">");
    for (const StyledRun& r : runs) {
        const TextStyle& s = r.style;
        const std::pair<const char*, QString> attributes[] = {
            {"font", s.font},
            {"size", Value::numberToString(s.size)},
            {"color", colour(s.color)},
            {"bold", flag(s.bold)},
            {"italic", flag(s.italic)},
            {"underline", flag(s.underline)},
            {"url", s.url},
            {"target", s.target},
            {"align", s.align},
            {"leftMargin", Value::numberToString(s.leftMargin)},
            {"rightMargin", Value::numberToString(s.rightMargin)},
            {"indent", Value::numberToString(s.indent)},
            {"leading", Value::numberToString(s.leading)},
            {"blockIndent", Value::numberToString(s.blockIndent)},
        };
        out += QLatin1String("<textformat");
        for (const auto& [name, value] : attributes) {
            out += u'\t';
            out += QLatin1String(name);
            out += QLatin1String("=\"");
            out += escapeValue(value);
            out += u'"';
        }
        // Brackets inside the text are not escaped: a run "(a)" is written as "((a))", and read()
        // takes off one bracket at each end, which gives "(a)" again.
        out += QLatin1String(">(");
        out += escapeText(r.text);
        out += QLatin1String(")</textformat>");
    }
    out += QLatin1String("</richtext>");
    return out;
}

std::optional<std::vector<StyledRun>> RichTextXml::read(const QString& xml, const TextStyle& base, QString* error) {
    std::vector<StyledRun> runs;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        // An element counts by its name alone, at whatever depth it stands; the root and its
        // version attribute are passed over.
        if (!r.isStartElement() || r.name() != QLatin1String("textformat")) continue;
        TextStyle s = base;
        for (const QXmlStreamAttribute& a : r.attributes()) {
            const QString v = a.value().toString();
            const auto name = a.name();
            // Computed for textual attributes too, where the result goes unused. A size that is
            // zero, negative or not a number fails the test below and leaves the base size in
            // place.
            const double d = Value::stringToNumber(v);
            if (name == QLatin1String("font")) s.font = v;
            else if (name == QLatin1String("size") && d > 0) s.size = d;
            else if (name == QLatin1String("color")) {
                bool ok = false;
                // "#0000ff" parses to 255. A value that is not hexadecimal leaves the base colour.
                const uint c = QString(v).remove(u'#').toUInt(&ok, 16);
                if (ok) s.color = c & 0xFFFFFF;
            }
            else if (name == QLatin1String("bold")) s.bold = v == QLatin1String("true");
            else if (name == QLatin1String("italic")) s.italic = v == QLatin1String("true");
            else if (name == QLatin1String("underline")) s.underline = v == QLatin1String("true");
            else if (name == QLatin1String("url")) s.url = v;
            else if (name == QLatin1String("target")) s.target = v;
            else if (name == QLatin1String("align")) s.align = v.toLower();
            else if (std::isnan(d)) continue;
            else if (name == QLatin1String("leftMargin")) s.leftMargin = d;
            else if (name == QLatin1String("rightMargin")) s.rightMargin = d;
            else if (name == QLatin1String("indent")) s.indent = d;
            else if (name == QLatin1String("leading")) s.leading = d;
            else if (name == QLatin1String("blockIndent")) s.blockIndent = d;
        }
        // Has to follow the attribute loop, because it moves the reader on to the closing tag.
        // Text of nested elements is joined in, so a textformat inside another gives no run of its
        // own.
        QString text = r.readElementText(QXmlStreamReader::IncludeChildElements);
        if (text.startsWith(u'(')) text.remove(0, 1);
        if (text.endsWith(u')')) text.chop(1);
        // CR LF must collapse first; replacing LF alone would leave two CRs for one break.
        text.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(u'\n', u'\r');
        // An element that holds just "()" gives no run.
        if (text.isEmpty()) continue;
        // Neighbours with equal styles are joined, so there can be fewer runs than elements.
        if (!runs.empty() && runs.back().style == s) runs.back().text += text;
        else runs.push_back({text, s});
    }
    // A parse error also ends the loop above. Runs gathered before it are dropped, so a caller
    // gets the whole document or nothing.
    if (r.hasError()) {
        if (error)
            *error = QStringLiteral("%1 (line %2, column %3)").arg(r.errorString()).arg(r.lineNumber()).arg(r.columnNumber());
        return std::nullopt;
    }
    return runs;
}

}  // namespace rt
