#pragma once
// The HTML that text fields read and write (htmlText): the small subset the system uses.
//
// Read: P (ALIGN), FONT (FACE, SIZE, also +n / -n, COLOR), B, I, U, A (HREF, TARGET), BR,
// TEXTFORMAT (LEADING, LEFTMARGIN, RIGHTMARGIN, INDENT, BLOCKINDENT), LI and SPAN; tags in any
// case, attribute values quoted or not, the named entities amp, lt, gt, quot, apos, nbsp and
// numeric ones. Other tags are skipped. A line feed, a CR or a CR LF in the source is a line
// break; a closing P ends its paragraph (a break before whatever follows).
//
// escape and unescape carry plain text into and out of HTML (fields and web pages alike).
//
// Written: the field's own upper-case markup, one paragraph per line break:
//   <P ALIGN="RIGHT"><FONT FACE="B Yekan Regular" SIZE="20" COLOR="#333333"><B>...</B></FONT></P>
// wrapped in <TEXTFORMAT ...> when the paragraph has margins, indents or leading.
#include <vector>

#include "runtime/text/TextStyle.h"

namespace rt {

class HtmlText {
public:
    /// The runs of an HTML text; properties it leaves open come from `base`.
    static std::vector<StyledRun> parse(const QString& html, const TextStyle& base);
    /// The HTML of a text given as runs; an empty text is one empty paragraph in `base`.
    static QString write(const std::vector<StyledRun>& runs, const TextStyle& base);
    /// Decodes one entity name ("amp", "#1605", "#x645"); a null QString for unknown names.
    static QString entity(const QString& name);
    /// Text made safe to put into HTML, a field's or a page's: & < > " ' as character
    /// references, so that a quote cannot end the attribute it sits in and an angle bracket
    /// cannot open an element.
    static QString escape(const QString& text);
    /// Resolves the character references `entity` knows; anything else is left as written.
    static QString unescape(const QString& html);
};

}  // namespace rt
