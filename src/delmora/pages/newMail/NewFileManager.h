#pragma once
// Hands a draft from the letter reader to the compose page: the reader stores the draft and
// navigates with the link it gets back; the compose page takes the draft once when it is set up.
// The reader does this only when drafts open on a page of their own (Constants::openDraftInNewPage);
// otherwise it edits them in place and nothing is stored here.
//
//   auto link = NewFileManager::openDraftMainOnNewPage(draft);       // the reader
//   auto draft = NewFileManager::getStoredInboxModelToSend();       // the compose page, once
#include "runtime/core/Object.h"

class InboxModel;
class LinkData;

class NewFileManager {
public:
    /// Keeps the draft (a later one replaces it) and answers a link to the compose page.
    static rt::Ref<LinkData> openDraftMainOnNewPage(const rt::Ref<InboxModel>& draft);
    /// The stored draft, forgotten as it is handed over; null when none waits.
    static rt::Ref<InboxModel> getStoredInboxModelToSend();
    /// Nothing to stop: the hand-over has no work in flight.
    static void cansel() {}

    static rt::Ref<InboxModel> storedMail;
};
