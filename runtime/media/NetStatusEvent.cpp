/*
 * Keeps code and level only inside the info object and reads them from there on each call, so a
 * change to info also shows in toString.
 */
#include "runtime/media/NetStatusEvent.h"

namespace rt {

QString NetStatusEvent::code() const { return info ? info->get(QStringLiteral("code")).toString() : QString(); }

QString NetStatusEvent::level() const { return info ? info->get(QStringLiteral("level")).toString() : QString(); }

Ref<NetStatusEvent> NetStatusEvent::of(const QString& code, const QString& level) {
    Ref<Object> info = Object::create();
    info->set(QStringLiteral("code"), code);
    info->set(QStringLiteral("level"), level);
    // The event neither bubbles nor can be cancelled; its clones share this same info object.
    return make<NetStatusEvent>(NET_STATUS, false, false, info);
}

QString NetStatusEvent::toString() const {
    return formatToString(QStringLiteral("NetStatusEvent"),
                          {QStringLiteral("code=\"%1\"").arg(code()), QStringLiteral("level=\"%1\"").arg(level())});
}

}  // namespace rt
