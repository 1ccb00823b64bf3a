#pragma once
// The two letter searches: one free text matched against the subject, the number and the people
// of the letters a position may see, and a query of fields, both a page at a time.
#include "HandlerKit.h"

namespace office {

class SearchHandlers {
public:
    /// The longest free search text the server takes.
    static constexpr int maxTextLength = 200;

    static void add(HandlerMap& handlers, OfficeStore& store);
};

}  // namespace office
