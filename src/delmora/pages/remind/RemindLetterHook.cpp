// The letter pages' remind action opens the reminder form for the letter. Set when the program
// starts, before any page can be shown.
#include "delmora/pages/LetterHooks.h"
#include "delmora/pages/remind/RemindManager.h"

namespace {

const bool remindHookSet = [] {
    LetterHooks::remindEmail = [](const rt::Ref<InboxModel>& mail) { RemindManager::remindEmail(mail); };
    return true;
}();

}  // namespace
