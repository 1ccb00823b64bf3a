#pragma once
// The rich-text XML of text fields (getXMLText / insertXMLText): a document of runs, each a
// <textformat> element whose attributes give the run's look and whose text stands between "("
// and ")":
//
//   <richtext version="1"><textformat	font="B&#32;Yekan&#32;Regular"	size="20"	...>(text)</textformat></richtext>
//
// Code that edits the document as text relies on two properties: a run's characters are exactly
// what stands between ">(" and ")<" (markup characters inside are escaped), and no literal space
// appears outside the runs (attributes are separated by tabs, spaces inside values are written
// as &#32;), so the document's spaces are the text's spaces. Line breaks inside a run are written
// as line feeds; reading takes CR, LF and CR LF as one break each. Attributes a run leaves out
// come from the field's default format.
#include <optional>
#include <vector>

#include "runtime/text/TextStyle.h"

namespace rt {

class RichTextXml {
public:
    static QString write(const std::vector<StyledRun>& runs);
    /// The runs of a document, or nothing when it is not well-formed XML (`error` says why).
    static std::optional<std::vector<StyledRun>> read(const QString& xml, const TextStyle& base, QString* error);
};

}  // namespace rt
