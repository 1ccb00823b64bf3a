#pragma once
// A letter was chosen, and what to do with it: the rows of a letter list, the list itself (an
// empty first page: no letter) and the opened letter dispatch it; the letter pages handle it.
// It always bubbles. REFRESH_NEEDED is the list asking to be reloaded (pulled down).
#include "runtime/events/Event.h"

class InboxModel;

class MailEvent : public rt::Event {
    RT_OBJECT("delmora.pages::MailEvent")
public:
    static inline const QString MAIL_SELECTED = QStringLiteral("NO_MAIL_AVAILABLE");
    static inline const QString REFRESH_NEEDED = QStringLiteral("REFRESH_NEEDED");

    static constexpr unsigned action_just_show_mail = 0;
    static constexpr unsigned action_erja_this_mail = 1;
    static constexpr unsigned action_select_what_to_do = 2;
    static constexpr unsigned action_fast_archive = 3;
    static constexpr unsigned action_fast_refers = 4;
    static constexpr unsigned action_fast_signature = 5;

    explicit MailEvent(QString type, rt::Ref<InboxModel> mail = nullptr, int index = -1, unsigned action = 0);
    ~MailEvent() override;

    rt::Ref<InboxModel> mail;
    int index = -1;
    unsigned action = 0;
};
