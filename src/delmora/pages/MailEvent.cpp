/*
 * Builds the bubbling letter event and defines its destructor where InboxModel is complete.
 */
#include "delmora/pages/MailEvent.h"

#include "webService/types/InboxModel.h"

MailEvent::MailEvent(QString type, rt::Ref<InboxModel> mail, int index, unsigned action)
    : rt::Event(std::move(type), true, false), mail(std::move(mail)), index(index), action(action) {}

MailEvent::~MailEvent() = default;
