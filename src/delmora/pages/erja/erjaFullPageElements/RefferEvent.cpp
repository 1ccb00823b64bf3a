/*
 * Defines the event's type strings and carries its three fields through construction and cloning.
 * Listeners tell the requests apart by the type string alone, since one class serves them all.
 */
#include "delmora/pages/erja/erjaFullPageElements/RefferEvent.h"

#include "webService/types/LetterReceiverModel.h"

const QString RefferEvent::REFFER_ADD_RECEIVER = QStringLiteral("REFFER_ADD_RECEIVER");
const QString RefferEvent::REFFER_DELETE_RECEIVER = QStringLiteral("REFFER_DELETE_RECEIVER");
const QString RefferEvent::REFFER_DELETE_REFFER = QStringLiteral("REFFER_DELETE_REFFER");
const QString RefferEvent::REFFER_CHANGE_COPY_TYPE = QStringLiteral("REFFER_CHANGE_COPY_TYPE");
const QString RefferEvent::REFFER_CHANGE_CONFIDENTIAL = QStringLiteral("REFFER_CHANGE_CONFIDENTIAL");
const QString RefferEvent::REFFER_CHANGE_SEND_TYPE = QStringLiteral("REFFER_CHANGE_SEND_TYPE");
const QString RefferEvent::REFFER_CHANGE_REFFER_TYPE = QStringLiteral("REFFER_CHANGE_REFFER_TYPE");
const QString RefferEvent::REFFER_CHANGE_ANSWER_DATE = QStringLiteral("REFFER_CHANGE_ANSWER_DATE");

RefferEvent::RefferEvent(const QString& type, bool update_, int contentId_, rt::Ref<LetterReceiverModel> receiver_)
    : rt::Event(type, true, false), update(update_), contentId(contentId_), receiver(std::move(receiver_)) {}

// Passes all three fields on, so a copy says the same as the original. The receiver is shared, not
// duplicated: both events point to the same LetterReceiverModel, and a change made through one is
// seen through the other.
rt::Ref<rt::Event> RefferEvent::clone() const { return rt::make<RefferEvent>(type(), update, contentId, receiver); }
