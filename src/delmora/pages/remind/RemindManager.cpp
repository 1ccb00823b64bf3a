#include "RemindManager.h"

#include "runtime/events/Event.h"
#include "runtime/time/Clock.h"
#include "webService/webCallers/ChangeReminderFireDateTime.h"
#include "webService/webCallers/ChangeReminderStatus.h"
#include "webServiceManager/WebManager.h"

QList<rt::Ref<WebServiceCaller>> RemindManager::pending;

void RemindManager::NotifyDelay(int notifyId, unsigned hours) {
    auto caller = rt::make<ChangeReminderFireDateTime>();
    keepUntilDone(caller);
    caller->load(rt::Value(notifyId), rt::Value(double(hours)));
}

void RemindManager::NotifyDone(int notifyId) {
    auto caller = rt::make<ChangeReminderStatus>(true, false);
    keepUntilDone(caller);
    caller->load(rt::Value(notifyId), true);
}

void RemindManager::keepUntilDone(const rt::Ref<WebServiceCaller>& caller) {
    pending.append(caller);
    WebServiceCaller* raw = caller.get();
    raw->addEventListener(rt::Event::UNLOAD, [raw](rt::Event&) { raw->reLoad(); });
    raw->addEventListener(rt::Event::COMPLETE, [raw](rt::Event&) {
        WebManager::updateReminderNotification();
        // Let go once the completion has been told everywhere.
        rt::setTimeout([done = rt::Ref<WebServiceCaller>(raw)] {}, 0);
        pending.removeIf([raw](const rt::Ref<WebServiceCaller>& c) { return c.get() == raw; });
    });
}
