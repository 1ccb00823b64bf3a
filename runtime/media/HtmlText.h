#pragma once
// Text inside HTML. Whatever the system puts into a page it builds (a video's address in the
// page of a video, a title) goes through escape, so that the text stays text: a quote cannot end
// the attribute it sits in, an angle bracket cannot open an element.
#include <QString>

namespace rt {

class HtmlText {
public:
    /// & < > " ' as character references.
    static QString escape(const QString& text);
    /// Resolves character references: the five above, &nbsp;, decimal (&#39;) and hexadecimal
    /// (&#x27;) ones. Anything else is left as written.
    static QString unescape(const QString& html);
};

}  // namespace rt
