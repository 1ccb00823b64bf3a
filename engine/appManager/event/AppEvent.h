#pragma once
// A page change or an engine notification. Every navigation is a bubbling AppEvent of type
// PAGE_CHANGES that reaches the application root; its myType names the page class ("home" for
// the home state, "ReffreshCurrentPage" for a refresh) and myID the page.
#include "runtime/events/Event.h"

class AppEvent : public rt::Event {
    RT_OBJECT("appManager.event::AppEvent")
public:
    static inline const QString id_not_set = QStringLiteral("id_not_set");
    static inline const QString PAGE_CHANGES = QStringLiteral("PAGE_CHANGES");
    static inline const QString APP_STARTS = QStringLiteral("APP_STARTS");
    static inline const QString HOME_IS_READY = QStringLiteral("HOME_IS_READY");
    static inline const QString MAIN_ANIM_IS_READY = QStringLiteral("MAIN_ANIM_IS_READY");
    static inline const QString home = QStringLiteral("home");
    static inline const QString refresh = QStringLiteral("ReffreshCurrentPage");

    /// myID is the page type when no id is given.
    explicit AppEvent(const QString& pageType = home, const QString& eventType = PAGE_CHANGES,
                      const QString& pageID = id_not_set, bool reload = false);

    QString myType;
    QString myID;
    bool reload = false;

    /// A plain AppEvent of the same page type, event type, id and reload: a cloned content event
    /// loses its link, page record and history flag.
    rt::Ref<rt::Event> clone() const override;

    /// An event that makes the root build the page shown anew.
    static rt::Ref<AppEvent> refreshEvent();
    static bool isRefereshEvent(const AppEvent& event);
};
