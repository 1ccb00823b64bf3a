#pragma once
// The letter boxes in pages (inbox, sent, drafts, archives, personal archives, by folder and by
// referral type) and reading a letter: its row, read and follow flags, its referral history
// and its notes; faxing a letter is recorded.
#include "HandlerKit.h"

namespace office {

class LetterBoxHandlers {
public:
    static void add(HandlerMap& handlers, OfficeStore& store);
};

}  // namespace office
