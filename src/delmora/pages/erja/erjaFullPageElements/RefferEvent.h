#pragma once
// What the items and option rows of the full-screen referral page tell the page and the item
// around them: a receiver to add or that was removed, a referral to delete, an option to change.
// Always bubbles; the type strings equal the constants' names.
//
//   dispatchEvent(rt::make<RefferEvent>(RefferEvent::REFFER_ADD_RECEIVER, true, group->getContentId()));
#include "runtime/events/Event.h"

class LetterReceiverModel;

class RefferEvent : public rt::Event {
    RT_OBJECT("delmora.pages.erja.erjaFullPageElements::RefferEvent")
public:
    static const QString REFFER_ADD_RECEIVER;
    static const QString REFFER_DELETE_RECEIVER;
    static const QString REFFER_DELETE_REFFER;
    static const QString REFFER_CHANGE_COPY_TYPE;
    static const QString REFFER_CHANGE_CONFIDENTIAL;
    static const QString REFFER_CHANGE_SEND_TYPE;
    static const QString REFFER_CHANGE_REFFER_TYPE;
    static const QString REFFER_CHANGE_ANSWER_DATE;

    explicit RefferEvent(const QString& type, bool update = false, int contentId = -1,
                         rt::Ref<LetterReceiverModel> receiver = nullptr);

    rt::Ref<rt::Event> clone() const override;

    bool update = false;
    int contentId = -1;
    rt::Ref<LetterReceiverModel> receiver;
};
