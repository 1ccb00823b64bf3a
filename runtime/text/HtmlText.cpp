/*
 * Turns field markup into styled runs and back, and carries plain text in and out of character
 * references. Reading walks the source once: parseTag splits each tag, and Reader keeps the
 * current style and a stack of open elements while it appends characters to runs. Writing cuts the
 * runs at each CR and emits one P element per piece. The CR is thus the paragraph break on both
 * sides, and parse and unescape share one entity table.
 */
#include "runtime/text/HtmlText.h"

#include <QHash>
#include <cmath>

#include "runtime/core/Value.h"

namespace rt {

namespace {

struct Tag {
    QString name;  // upper case
    bool closing = false;
    bool selfClosing = false;
    QHash<QString, QString> attributes;  // upper-case names
};

// Decodes in a single pass: the output is not scanned again, so "&amp;lt;" becomes "&lt;" and not
// "<".
QString decoded(const QString& s) {
    if (!s.contains(u'&')) return s;
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'&') {
            const int semi = s.indexOf(u';', i + 1);
            // The distance limit allows names of up to nine characters; with no semicolon that
            // near, the "&" stays an ordinary character. In "&#1605;" the distance is 6.
            if (semi > i && semi - i <= 10) {
                const QString decoded = HtmlText::entity(s.mid(i + 1, semi - i - 1));
                if (!decoded.isNull()) {
                    out += decoded;
                    i = semi;
                    continue;
                }
            }
        }
        out += s[i];
    }
    return out;
}

// Splits what stands between "<" and ">" into a name, flags and attributes. Names are upper-cased
// here, which lets Reader compare them exactly; values keep their case and have their entities
// decoded.
Tag parseTag(const QString& body) {
    Tag t;
    int i = 0;
    const int n = int(body.size());
    auto skipSpace = [&] {
        while (i < n && body[i].isSpace()) ++i;
    };
    skipSpace();
    if (i < n && body[i] == u'/') {
        t.closing = true;
        ++i;
    }
    const int nameStart = i;
    while (i < n && !body[i].isSpace() && body[i] != u'/') ++i;
    t.name = body.mid(nameStart, i - nameStart).toUpper();
    for (;;) {
        skipSpace();
        if (i >= n) break;
        if (body[i] == u'/') {
            t.selfClosing = true;
            ++i;
            continue;
        }
        // An attribute without "=" is stored with an empty value. An unquoted value runs to the
        // next space, so a slash inside it, as in HREF=a/b, belongs to the value and does not mark
        // the tag as self-closing.
        const int a = i;
        while (i < n && !body[i].isSpace() && body[i] != u'=' && body[i] != u'/') ++i;
        const QString name = body.mid(a, i - a).toUpper();
        skipSpace();
        QString value;
        if (i < n && body[i] == u'=') {
            ++i;
            skipSpace();
            if (i < n && (body[i] == u'"' || body[i] == u'\'')) {
                const QChar quote = body[i++];
                const int v = i;
                while (i < n && body[i] != quote) ++i;
                value = body.mid(v, i - v);
                if (i < n) ++i;
            } else {
                const int v = i;
                while (i < n && !body[i].isSpace()) ++i;
                value = body.mid(v, i - v);
            }
        }
        // A repeated attribute replaces the earlier one.
        if (!name.isEmpty()) t.attributes.insert(name, decoded(value));
        if (i == a) ++i;  // never stall on a stray character
    }
    return t;
}

// "#ff0000", "#F00", "0xff0000" or a plain number.
bool parseColor(const QString& text, uint32_t& out) {
    QString s = text.trimmed();
    bool ok = false;
    uint32_t v = 0;
    if (s.startsWith(u'#')) {
        s = s.mid(1);
        if (s.size() == 3) s = QString(s[0]) + s[0] + s[1] + s[1] + s[2] + s[2];
        v = s.toUInt(&ok, 16);
    } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        v = s.mid(2).toUInt(&ok, 16);
    } else {
        v = s.toUInt(&ok, 10);
    }
    // On failure the caller's colour is left as it was, so a bad COLOR keeps the inherited one.
    // Bits above the lower 24 are dropped: "0x80FF0000" gives FF0000.
    if (ok) out = v & 0xFFFFFF;
    return ok;
}

bool parseNumber(const QString& text, double& out) {
    const double d = Value::stringToNumber(text);
    // A value that is not a number leaves the field untouched, so the inherited margin or size
    // stays.
    if (std::isnan(d)) return false;
    out = d;
    return true;
}

// Builds the runs from a stream of characters, breaks and tags. The top entry of open_ always
// explains current_: opening an element saves the style before it, closing it brings that style
// back. A paragraph's closing break is held back in pendingBreak_ until something follows.
class Reader {
public:
    explicit Reader(const TextStyle& base) : current_(base) {}

    void text(QChar c) {
        // The held break must go out before the new character, or the text would join the closed
        // paragraph.
        flushBreak();
        put(c, current_);
    }
    void lineBreak() {
        flushBreak();
        put(QChar(u'\r'), current_);
    }
    void open(const Tag& t) {
        const QString& n = t.name;
        if (n == QLatin1String("BR")) {
            lineBreak();
            return;
        }
        // Starts from a copy of the current style, so whatever the tag does not set is inherited
        // from the elements around it.
        TextStyle next = current_;
        if (n == QLatin1String("P") || n == QLatin1String("LI")) {
            flushBreak();
            // Breaks only when the line already has text: "a<P>b" gives "a", CR, "b". After
            // "<P>a</P>" the flush above has just put the CR, so a following P adds no second one.
            if (!atParagraphStart()) put(QChar(u'\r'), current_);
            if (auto it = t.attributes.constFind(QStringLiteral("ALIGN")); it != t.attributes.constEnd())
                next.align = it->trimmed().toLower();
        } else if (n == QLatin1String("FONT")) {
            if (auto it = t.attributes.constFind(QStringLiteral("FACE")); it != t.attributes.constEnd()) next.font = *it;
            if (auto it = t.attributes.constFind(QStringLiteral("SIZE")); it != t.attributes.constEnd()) {
                const QString v = it->trimmed();
                double d = 0;
                // A signed size is relative to the surrounding style: "+2" inside size 12 gives
                // 14, "-4" gives 8. Results below 1 are raised to 1 on the next line.
                if (parseNumber(v, d)) next.size = (v.startsWith(u'+') || v.startsWith(u'-')) ? current_.size + d : d;
                if (next.size < 1) next.size = 1;
            }
            if (auto it = t.attributes.constFind(QStringLiteral("COLOR")); it != t.attributes.constEnd())
                parseColor(*it, next.color);
        } else if (n == QLatin1String("B")) {
            next.bold = true;
        } else if (n == QLatin1String("I")) {
            next.italic = true;
        } else if (n == QLatin1String("U")) {
            next.underline = true;
        } else if (n == QLatin1String("A")) {
            next.url = t.attributes.value(QStringLiteral("HREF"), QStringLiteral(""));
            next.target = t.attributes.value(QStringLiteral("TARGET"), QStringLiteral(""));
        } else if (n == QLatin1String("TEXTFORMAT")) {
            const auto number = [&](const char* name, double& field) {
                if (auto it = t.attributes.constFind(QString::fromLatin1(name)); it != t.attributes.constEnd())
                    parseNumber(*it, field);
            };
            number("LEADING", next.leading);
            number("LEFTMARGIN", next.leftMargin);
            number("RIGHTMARGIN", next.rightMargin);
            number("INDENT", next.indent);
            number("BLOCKINDENT", next.blockIndent);
        } else if (n != QLatin1String("SPAN")) {
            // Nothing is pushed for such a tag, so its closing tag finds no match in close and
            // does nothing either.
            return;  // IMG and anything else: no text, no style
        }
        // A self-closing element has no content to style, and no closing tag will come to pop it;
        // its break, if it is a P or LI, has already been made.
        if (t.selfClosing) return;
        open_.push_back({n, current_, next});
        current_ = next;
    }
    // Looks for the innermost open element of that name and drops it together with everything
    // opened inside it. In "<B><I>x</B>y" the "y" is plain, and a later "</I>" matches nothing and
    // is ignored.
    void close(const Tag& t) {
        for (int i = int(open_.size()) - 1; i >= 0; --i) {
            if (open_[size_t(i)].name != t.name) continue;
            const Open o = open_[size_t(i)];
            open_.resize(size_t(i));
            current_ = o.before;
            if (o.name == QLatin1String("P") || o.name == QLatin1String("LI")) {
                // Only noted, not written: "<P>a</P>" gives just "a", while "<P>a</P>b" gives "a",
                // CR, "b". Being a flag, it yields one break when a nested LI and its P close
                // together.
                pendingBreak_ = true;
                pendingStyle_ = o.style;
            }
            return;
        }
    }
    // Moves the runs out, so it is the last call on a reader. A break still pending is dropped,
    // which keeps a final closing P from adding an empty paragraph.
    std::vector<StyledRun> take() { return std::move(runs_); }

private:
    struct Open {
        QString name;
        TextStyle before;
        TextStyle style;
    };
    bool atParagraphStart() const {
        return runs_.empty() || runs_.back().text.isEmpty() || runs_.back().text.back() == u'\r';
    }
    void flushBreak() {
        if (!pendingBreak_) return;
        pendingBreak_ = false;
        put(QChar(u'\r'), pendingStyle_);
    }
    // Extends the last run while the style stays equal, so neighbouring runs always differ in
    // style and tags that change nothing do not split the text.
    void put(QChar c, const TextStyle& s) {
        if (runs_.empty() || !(runs_.back().style == s)) runs_.push_back({QString(), s});
        runs_.back().text += c;
    }

    TextStyle current_;
    std::vector<Open> open_;
    std::vector<StyledRun> runs_;
    bool pendingBreak_ = false;
    TextStyle pendingStyle_;
};

// Quotes are escaped only for attribute values; in element text they cannot end anything and stay
// readable.
QString escaped(const QString& s, bool attribute) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == u'&') out += QLatin1String("&amp;");
        else if (c == u'<') out += QLatin1String("&lt;");
        else if (c == u'>') out += QLatin1String("&gt;");
        else if (attribute && c == u'"') out += QLatin1String("&quot;");
        else out += c;
    }
    return out;
}

QString number(double d) { return Value::numberToString(d); }

// Padded to six digits: 0xFF is written as "#0000ff".
QString colour(uint32_t rgb) { return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')); }

// Appends one paragraph. Alignment, margins, indents and leading come from ps alone; the runs
// supply only font, link, weight, slant and underline. The runs must hold no CR, which write
// ensures by cutting there first.
void writeParagraph(QString& out, const std::vector<StyledRun>& runs, const TextStyle& ps) {
    const bool block = ps.leftMargin != 0 || ps.rightMargin != 0 || ps.indent != 0 || ps.leading != 0 ||
                       ps.blockIndent != 0;
    if (block) {
        out += QLatin1String("<TEXTFORMAT");
        if (ps.leftMargin != 0) out += QStringLiteral(" LEFTMARGIN=\"%1\"").arg(number(ps.leftMargin));
        if (ps.rightMargin != 0) out += QStringLiteral(" RIGHTMARGIN=\"%1\"").arg(number(ps.rightMargin));
        if (ps.indent != 0) out += QStringLiteral(" INDENT=\"%1\"").arg(number(ps.indent));
        if (ps.blockIndent != 0) out += QStringLiteral(" BLOCKINDENT=\"%1\"").arg(number(ps.blockIndent));
        if (ps.leading != 0) out += QStringLiteral(" LEADING=\"%1\"").arg(number(ps.leading));
        out += u'>';
    }
    out += QStringLiteral("<P ALIGN=\"%1\">").arg(ps.align.toUpper());
    const auto font = [&](const TextStyle& s) {
        return QStringLiteral("<FONT FACE=\"%1\" SIZE=\"%2\" COLOR=\"%3\">")
            .arg(escaped(s.font, true), number(s.size), colour(s.color));
    };
    // An empty paragraph still carries a FONT element, so its face, size and colour are visible in
    // the markup.
    if (runs.empty()) out += font(ps) + QLatin1String("</FONT>");
    for (const StyledRun& r : runs) {
        const TextStyle& s = r.style;
        out += font(s);
        if (!s.url.isEmpty()) {
            out += QStringLiteral("<A HREF=\"%1\"").arg(escaped(s.url, true));
            if (!s.target.isEmpty()) out += QStringLiteral(" TARGET=\"%1\"").arg(escaped(s.target, true));
            out += u'>';
        }
        // These open inside FONT and A and close below in reverse order; keep both sequences
        // mirrored when adding a style.
        if (s.bold) out += QLatin1String("<B>");
        if (s.italic) out += QLatin1String("<I>");
        if (s.underline) out += QLatin1String("<U>");
        out += escaped(r.text, false);
        if (s.underline) out += QLatin1String("</U>");
        if (s.italic) out += QLatin1String("</I>");
        if (s.bold) out += QLatin1String("</B>");
        if (!s.url.isEmpty()) out += QLatin1String("</A>");
        out += QLatin1String("</FONT>");
    }
    out += QLatin1String("</P>");
    if (block) out += QLatin1String("</TEXTFORMAT>");
}

}  // namespace

QString HtmlText::entity(const QString& name) {
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                    : name.mid(1).toUInt(&ok, 10);
        // Zero, surrogate halves and values past the Unicode range are refused. The null result
        // tells callers to keep the source text as written.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return QString();
        // Code points above U+FFFF come back as two UTF-16 units, which is why callers append a
        // whole string and not one character.
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
    }
    const QString n = name.toLower();
    if (n == QLatin1String("amp")) return QStringLiteral("&");
    if (n == QLatin1String("lt")) return QStringLiteral("<");
    if (n == QLatin1String("gt")) return QStringLiteral(">");
    if (n == QLatin1String("quot")) return QStringLiteral("\"");
    if (n == QLatin1String("apos")) return QStringLiteral("'");
    if (n == QLatin1String("nbsp")) return QString(QChar(0x00A0));
    return QString();
}

QString HtmlText::escape(const QString& text) {
    // As an attribute's value is written, and the apostrophe too, so that it is safe in either quote.
    return escaped(text, true).replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

QString HtmlText::unescape(const QString& html) { return decoded(html); }

// One pass over the source, dispatching to Reader. Each branch leaves i on the last character it
// consumed, since the loop itself steps past it.
std::vector<StyledRun> HtmlText::parse(const QString& html, const TextStyle& base) {
    Reader r(base);
    const int n = int(html.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = html[i];
        if (c == u'<') {
            const int close = html.indexOf(u'>', i + 1);
            if (close < 0) {  // an unclosed "<" is text
                r.text(c);
                continue;
            }
            const QString body = html.mid(i + 1, close - i - 1);
            i = close;
            if (body.startsWith(u'!') || body.startsWith(u'?')) continue;  // comments, declarations
            const Tag t = parseTag(body);
            if (t.name.isEmpty()) continue;
            if (t.closing) r.close(t);
            else r.open(t);
        } else if (c == u'&') {
            const int semi = html.indexOf(u';', i + 1);
            const QString decoded = semi > i && semi - i <= 10 ? entity(html.mid(i + 1, semi - i - 1)) : QString();
            if (decoded.isNull()) {
                // Only the "&" is taken as text here; the characters after it go through the loop
                // normally.
                r.text(c);
            } else {
                for (QChar d : decoded) r.text(d);
                i = semi;
            }
        } else if (c == u'\r' || c == u'\n') {
            // Skips the LF of a CR LF pair, so that the pair makes one break and not two.
            if (c == u'\r' && i + 1 < n && html[i + 1] == u'\n') ++i;
            r.lineBreak();
        } else {
            r.text(c);
        }
    }
    return r.take();
}

// Collects pieces in paragraph until a CR, then writes them out; a paragraph may span several
// runs. Its block style is that of its first non-empty piece. An empty paragraph has none, so it
// takes the style of the run holding its CR.
QString HtmlText::write(const std::vector<StyledRun>& runs, const TextStyle& base) {
    QString out;
    std::vector<StyledRun> paragraph;
    bool haveStyle = false;
    TextStyle paragraphStyle = base;
    bool any = false;
    const auto finish = [&](const TextStyle* breakStyle) {
        if (!haveStyle && breakStyle) paragraphStyle = *breakStyle;
        writeParagraph(out, paragraph, paragraphStyle);
        paragraph.clear();
        haveStyle = false;
    };
    const TextStyle* last = nullptr;
    for (const StyledRun& r : runs) {
        int start = 0;
        // Goes one step past the end so that the tail of a run is collected too. For "a", CR, "b":
        // at i = 1 "a" is pushed and the paragraph finished, start becomes 2, and at i = 3 "b" is
        // pushed.
        for (int i = 0; i <= r.text.size(); ++i) {
            const bool brk = i < r.text.size() && r.text[i] == u'\r';
            if (i < r.text.size() && !brk) continue;
            if (i > start) {
                if (!haveStyle) {
                    paragraphStyle = r.style;
                    haveStyle = true;
                }
                paragraph.push_back({r.text.mid(start, i - start), r.style});
            }
            if (brk) {
                finish(&r.style);
                any = true;
            }
            start = i + 1;
        }
        // Points into the caller's vector, which does not change during the loop.
        last = &r.style;
        any = true;
    }
    // The paragraph after the last break (empty after a final CR, or the whole text without one).
    if (!any) paragraphStyle = base;
    else if (!haveStyle && last) paragraphStyle = *last;
    // Runs even when nothing is left over: "a" and a final CR give two P elements, the second
    // empty, and parse turns them back into "a" and one CR.
    writeParagraph(out, paragraph, paragraphStyle);
    return out;
}

}  // namespace rt
