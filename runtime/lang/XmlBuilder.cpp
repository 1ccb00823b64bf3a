/*
 * Turns markup text into a list of top-level nodes using QXmlStreamReader. The prolog is first
 * blanked out in a copy of the text, which is then read between the tags of a made-up root, so
 * plain text or several elements can be read too. Reader tokens drive a stack of open elements:
 * text is gathered until another kind of token ends it, then added to the innermost open element,
 * or to the result when none is open. Errors are thrown as TypeError with positions converted back
 * to the caller's text.
 */
#include "runtime/lang/XmlBuilder.h"

#include <QXmlStreamReader>

#include "runtime/core/Error.h"
#include "runtime/lang/Xml.h"

namespace rt {

namespace {

// The reader wants one root; a fragment (text, several elements) is read inside this one.
const QString kOpen = QStringLiteral("<rt-fragment>");
const QString kClose = QStringLiteral("</rt-fragment>");

bool isXmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

QString trimXmlSpace(const QString& s) {
    int b = 0, e = int(s.size());
    while (b < e && isXmlSpace(s[b])) ++b;
    while (e > b && isXmlSpace(s[e - 1])) --e;
    return s.mid(b, e - b);
}

// Does not return, so a switch case that ends in a failure needs no break.
[[noreturn]] void failAt(const QString& reason, qint64 line, qint64 column) {
    throw TypeError(QStringLiteral("XML parser failure: %1 (line %2, column %3)").arg(reason).arg(line).arg(column), 1090);
}

[[noreturn]] void failAtOffset(const QString& reason, const QString& s, int offset) {
    qint64 line = 1, column = 1;
    for (int i = 0; i < offset && i < s.size(); ++i) {
        if (s[i] == u'\n') { ++line; column = 1; }
        else ++column;
    }
    failAt(reason, line, column);
}

// Overwrites in place without changing the length, so offsets into the text stay valid as well as
// line numbers.
void blank(QString& s, int from, int to) {
    for (int i = from; i < to; ++i)
        if (s[i] != u'\n') s[i] = u' ';
}

// Index just past the '>' that ends the DOCTYPE starting at `from`, or -1. The internal subset may
// hold quoted text and comments with '>' in them.
int endOfDoctype(const QString& s, int from) {
    // A null quote means no quoted text is open. A '>' counts only outside quotes and with every
    // '[' closed, so one that ends an entity declaration in the internal subset is passed over.
    QChar quote;
    int depth = 0;
    for (int i = from; i < s.size(); ++i) {
        QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'<' && s.mid(i, 4) == QLatin1String("<!--")) {
            // Comments are skipped whole because an apostrophe in one would otherwise open a
            // quote. The loop's own step then moves past the final '>'.
            int end = s.indexOf(QLatin1String("-->"), i + 4);
            if (end < 0) return -1;
            i = end + 2;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']') {
            --depth;
        } else if (c == u'>' && depth <= 0) {
            return i + 1;
        }
    }
    return -1;
}

// The XML declaration and a DOCTYPE cannot stand inside the wrapper; they are blanked out (line
// breaks kept, so reported positions stay right). Dropping the DOCTYPE is also what keeps its
// entities, internal or external, from ever being expanded.
void blankProlog(QString& s) {
    int i = 0;
    if (i < s.size() && s[i] == QChar(0xFEFF)) s[i++] = u' ';
    for (;;) {
        while (i < s.size() && isXmlSpace(s[i])) ++i;
        auto at = [&](const char* m) { return s.mid(i, int(qstrlen(m))) == QLatin1String(m); };
        // The character after "<?xml" tells the declaration from an instruction whose name merely
        // starts that way, such as "<?xml-stylesheet", which is left for the reader.
        if (at("<?xml") && i + 5 < s.size() && (isXmlSpace(s[i + 5]) || s[i + 5] == u'?')) {
            int end = s.indexOf(QLatin1String("?>"), i);
            if (end < 0) return;  // the reader reports it
            blank(s, i, end + 2);
            i = end + 2;
        } else if (at("<?")) {
            // Other instructions and comments are stepped over but not blanked, as they may stand
            // inside the wrapper; a DOCTYPE can follow them.
            int end = s.indexOf(QLatin1String("?>"), i);
            if (end < 0) return;
            i = end + 2;
        } else if (at("<!--")) {
            int end = s.indexOf(QLatin1String("-->"), i + 4);
            if (end < 0) return;
            i = end + 3;
        } else if (at("<!DOCTYPE")) {
            int end = endOfDoctype(s, i);
            if (end < 0) failAtOffset(QStringLiteral("unterminated DOCTYPE"), s, i);
            blank(s, i, end);
            i = end;
        } else {
            return;
        }
    }
}

}  // namespace

// Holds the state for one text, which is not reset afterwards, so each parse needs a new Run.
// Being nested in XmlBuilder, a friend of XML, lets it fill the private fields of nodes.
class XmlBuilder::Run {
public:
    std::vector<Ref<XML>> run(const QString& text) {
        body_ = text;
        blankProlog(body_);
        QXmlStreamReader r(kOpen + body_ + kClose);
        bool inWrapper = false;
        while (!r.atEnd()) {
            switch (r.readNext()) {
            case QXmlStreamReader::StartElement:
                // The first start tag is the wrapper's; it gets no node and never goes on the
                // stack.
                if (!inWrapper) {
                    inWrapper = true;
                    break;
                }
                // Text before the tag has to be added while its own parent is still on top of the
                // stack, which also keeps the document order.
                flush();
                // The stack holds the ancestors only, so with a limit of 512 the 512th level
                // passes with 511 on it and the 513th is refused.
                if (int(stack_.size()) >= XML::maxDepth)
                    fail(r, QStringLiteral("elements nested deeper than %1 levels").arg(XML::maxDepth));
                startElement(r);
                break;
            case QXmlStreamReader::EndElement:
                flush();
                // The stack is empty when the wrapper's own end tag arrives.
                if (!stack_.empty()) stack_.pop_back();
                break;
            case QXmlStreamReader::Characters:
                // One run of text can come as several tokens, for example around a CDATA section.
                // Trimming waits until they are joined, or blanks between the pieces would be
                // lost.
                pending_ += r.text();
                break;
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
                // "a", a comment and "b" therefore give two text nodes, not "ab".
                flush();  // dropped, but they still separate the text around them
                break;
            case QXmlStreamReader::EntityReference:
                fail(r, QStringLiteral("entity '%1' is not declared").arg(r.name().toString()));
            case QXmlStreamReader::DTD:
                fail(r, QStringLiteral("a DOCTYPE is only allowed before the first element"));
            default:
                break;
            }
        }
        // An error also ends the loop, so it is looked for here, before a partly built tree could
        // be returned.
        if (r.hasError()) fail(r, r.errorString());
        return std::move(top_);
    }

private:
    [[noreturn]] void fail(const QXmlStreamReader& r, const QString& reason) {
        // Past the end of the caller's text the reader only met our closing wrapper.
        if (r.characterOffset() > kOpen.size() + body_.size() && !stack_.empty())
            failAtOffset(QStringLiteral("element '%1' is not closed").arg(stack_.back()->localName_), body_, int(body_.size()));
        qint64 line = r.lineNumber(), column = r.columnNumber();
        // The wrapper's start tag takes up 13 columns of the first line, so the reader's column 20
        // is the caller's column 7. Later lines need no correction.
        if (line == 1) column = std::max<qint64>(1, column - kOpen.size());
        failAt(reason, line, column);
    }

    void add(const Ref<XML>& node) {
        if (stack_.empty()) top_.push_back(node);
        else stack_.back()->adopt(node);
    }

    // Text made up of blanks alone gives no node. Blanks written as character references or in
    // CDATA are trimmed like the rest, since pending_ no longer tells them apart.
    void flush() {
        if (pending_.isEmpty()) return;
        QString t = trimXmlSpace(pending_);
        pending_.clear();
        if (!t.isEmpty()) add(XML::textNode(t));
    }

    void startElement(const QXmlStreamReader& r) {
        Ref<XML> e = XML::element(r.name().toString());
        // The reader has already resolved the prefix, so uri_ is right even when the declaration
        // stands on an outer element.
        e->prefix_ = r.prefix().toString();
        e->uri_ = r.namespaceUri().toString();
        for (const QXmlStreamNamespaceDeclaration& d : r.namespaceDeclarations())
            e->nsDecls_.emplace_back(d.prefix().toString(), d.namespaceUri().toString());
        for (const QXmlStreamAttribute& a : r.attributes()) {
            Ref<XML> at = XML::create(XML::Kind::Attribute);
            at->localName_ = a.name().toString();
            at->prefix_ = a.prefix().toString();
            at->uri_ = a.namespaceUri().toString();
            at->value_ = a.value().toString();
            at->parent_ = e.get();
            e->attributes_.push_back(at);
        }
        // Added before it is pushed, or the element would be adopted by itself. From then on the
        // tree owns it, which keeps the raw pointer on the stack valid.
        add(e);
        stack_.push_back(e.get());
    }

    std::vector<Ref<XML>> top_;
    std::vector<XML*> stack_;  // open elements, owned by top_
    QString pending_;
    QString body_;
};

std::vector<Ref<XML>> XmlBuilder::parseFragment(const QString& text) { return Run().run(text); }

}  // namespace rt
