/*
 * Keeps one draft in a static slot between two pages and empties the slot when the draft is taken.
 */
#include "NewFileManager.h"

#include "Constants.h"
#include "contents/LinkData.h"
#include "webService/types/InboxModel.h"

rt::Ref<InboxModel> NewFileManager::storedMail;

rt::Ref<LinkData> NewFileManager::openDraftMainOnNewPage(const rt::Ref<InboxModel>& draft) {
    storedMail = draft;
    auto link = rt::make<LinkData>();
    link->id = Constants::link_new_mail;
    link->level = -1;
    return link;
}

rt::Ref<InboxModel> NewFileManager::getStoredInboxModelToSend() {
    // Held here first, so that clearing the slot does not lose it.
    rt::Ref<InboxModel> draft = storedMail;
    storedMail = nullptr;
    return draft;
}
