#pragma once
// The login manager's announcements; they carry no data: listeners read WebManager.
#include "runtime/events/Event.h"

class WebManagerEvent : public rt::Event {
    RT_OBJECT("webServiceManager::WebManagerEvent")
public:
    /// A sign-in succeeded, or the stored ticket was taken up because the server was unreachable.
    static inline const QString LOGED_IN = QStringLiteral("LOGED_IN");
    static inline const QString LOGED_OUT = QStringLiteral("LOGED_OUT");
    static inline const QString POSITION_CHANGED = QStringLiteral("POSITION_CHANGED");
    /// The menus should reload their folders and counts.
    static inline const QString UPDATE_NEEDED = QStringLiteral("UPDATE_NEEDED");
    static inline const QString CLIENT_CONFIG_UPDATED = QStringLiteral("CLIENT_CONFIG_UPDATED");

    explicit WebManagerEvent(QString type) : rt::Event(std::move(type), false, false) {}
    rt::Ref<rt::Event> clone() const override { return rt::make<WebManagerEvent>(type()); }
};
