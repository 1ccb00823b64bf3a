#pragma once
// Reads XML text into XML nodes for XML::parse and XMLList::parse. Internal to the runtime.
#include <QString>
#include <vector>

#include "runtime/core/Ref.h"

namespace rt {

class XML;

class XmlBuilder {
public:
    /// The top-level nodes of the text in order (elements and non-blank text), none for blank
    /// text. Throws TypeError on text that is not well formed.
    static std::vector<Ref<XML>> parseFragment(const QString& text);

private:
    class Run;
};

}  // namespace rt
