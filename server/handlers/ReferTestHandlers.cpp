/*
 * Lets a test steer the fast referrals through two settings in the store. The registered operation
 * checks both arguments before it writes either setting, and the two static methods read them back
 * on behalf of the list and send operations. An empty optional means no interference, so the
 * caller goes on with its ordinary answer.
 */
#include "ReferTestHandlers.h"

namespace office {

namespace {
const QString kListSetting = QStringLiteral("TestFastRefers.list");
const QString kFailingSendsSetting = QStringLiteral("TestFastRefers.failingSends");

Answer unreachable() { return Answer{{}, {}, std::make_pair(503, QByteArrayLiteral("<html><body>Service Unavailable</body></html>"))}; }
}  // namespace

void ReferTestHandlers::addTestOperations(HandlerMap& h, OfficeStore& store) {
    h.insert(QStringLiteral("TestFastRefers"), [&store](Call& call) {
        const QString mode = HandlerKit::text(call, "listMode");
        if (mode != QLatin1String("normal") && mode != QLatin1String("empty") && mode != QLatin1String("failing"))
            HandlerKit::badArgument(QStringLiteral("listMode"));
        const qint64 failing = HandlerKit::integer(call, "failingSends");
        if (failing < 0) HandlerKit::badArgument(QStringLiteral("failingSends"));
        store.setSetting(kListSetting, mode);
        store.setSetting(kFailingSendsSetting, QString::number(failing));
        return HandlerKit::done();
    });
}

std::optional<Answer> ReferTestHandlers::fastReferList(OfficeStore& store) {
    const QString mode = store.setting(kListSetting);
    if (mode == QLatin1String("empty")) return HandlerKit::value(WireValue::list());
    if (mode == QLatin1String("failing")) return unreachable();
    // Reached for "normal" and equally for a setting that holds none of the known modes.
    return std::nullopt;
}

std::optional<Answer> ReferTestHandlers::fastReferSend(OfficeStore& store) {
    // Text that is no number reads as 0, so nothing is owed then. With 2 owed, the first send
    // stores 1, the second stores 0, and the third gets the empty optional.
    const qint64 owed = store.setting(kFailingSendsSetting).toLongLong();
    if (owed <= 0) return std::nullopt;
    store.setSetting(kFailingSendsSetting, QString::number(owed - 1));
    return unreachable();
}

}  // namespace office
