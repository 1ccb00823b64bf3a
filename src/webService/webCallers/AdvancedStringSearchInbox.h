#pragma once
// One page of the letters that match a free search text, with the number of all of them.
#include "webService/webCallers/LetterPageCaller.h"

class AdvancedStringSearchInbox : public LetterPageCaller {
    RT_OBJECT("webService.webCallers::AdvancedStringSearchInbox")
public:
    AdvancedStringSearchInbox();

    void load(unsigned pageIndex, unsigned pageSize, const QString& text);
};
