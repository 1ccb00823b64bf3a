/*
 * Runs one version check at a time: a request loads the version document, its text goes into a
 * local shared object, and the decision is then read back from that store. A failed load skips the
 * saving and decides on what an earlier check stored, so both paths meet in the same method. The
 * callbacks and the version being checked sit in static members, which a new check replaces before
 * its load starts.
 */
#include "com/quorvapp/VersionController.h"

#include <QStringList>
#include <optional>

#include "runtime/core/Error.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/lang/Xml.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/DeviceProfile.h"
#include "DevicePrefrence.h"
#include "runtime/system/Log.h"
#include "Tolvar/DevicePrefrence.h"

VersionController::Callback VersionController::onDone;
VersionController::Callback VersionController::onFaild;
QString VersionController::currentVersion;
QString VersionController::hintText;
QString VersionController::appStoreURL;
rt::Ref<rt::URLLoader> VersionController::versionControll;

namespace {

rt::Ref<rt::SharedObject> lastData() { return rt::SharedObject::getLocal(QStringLiteral("versionControll"), QStringLiteral("/")); }

// The first two parts as numbers, a missing one 0; none for a version that is not numeric.
std::optional<std::pair<qint64, qint64>> numericVersion(const QString& text) {
    // "1.4.2" gives (1, 4) and "2" gives (2, 0). Parts after the second do not count, yet they
    // must be numeric too, so "1.4.x" gives none.
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    qint64 n[2] = {0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const qint64 v = parts[i].toLongLong(&ok);
        // The number parser accepts a leading plus sign, so "+1" has to be refused separately.
        if (!ok || v < 0 || parts[i].contains(QLatin1Char('+'))) return std::nullopt;
        if (i < 2) n[i] = v;
    }
    return std::make_pair(n[0], n[1]);
}


void call(const VersionController::Callback& f) {
    if (f) f();
}

}  // namespace

bool VersionController::isUsable(const QString& version, const QString& newest) {
    const auto a = numericVersion(version);
    const auto s = numericVersion(newest);
    // Pairs compare by the first part, then by the second: 1.10 against 1.9 is (1, 10) >= (1, 9),
    // so it is usable.
    if (a && s) return *a >= *s;
    return version == newest;
}

void VersionController::controllVersion(Callback done, Callback faild, const rt::Ref<rt::URLRequest>& request,
                                        const QString& version) {
    // Only the latest check answers.
    if (versionControll) versionControll->close();
    onDone = std::move(done);
    onFaild = std::move(faild);
    currentVersion = version;
    versionControll = rt::make<rt::URLLoader>();
    versionControll->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { onVersinoStringReceved(); });
    versionControll->addEventListener(rt::IOErrorEvent::IO_ERROR, [](rt::Event&) { noConnection(); });
    versionControll->load(request);
    rt::trace(QStringLiteral("Load this : ") + (request ? request->url : QString()));
}

void VersionController::onVersinoStringReceved() {
    rt::trace(QStringLiteral("XML is receved"));
    const QString text = versionControll->data.toString();
    try {
        // Parsed only as a test, so that a reply that is not XML cannot replace the last good
        // document in the store.
        rt::XML::parse(text);
    } catch (const rt::Error&) {
        rt::trace(QStringLiteral("xml version controller is crash"));
        call(onDone);
        return;
    }
    auto store = lastData();
    store->data()->set(QStringLiteral("version"), text);
    try {
        // A failed write is only logged; the decision still follows.
        store->flush();
    } catch (const rt::Error& e) {
        rt::Log::write(QStringLiteral("VersionController cannot keep the document : ") + e.toString());
    }
    controllCashedDatas();
}

void VersionController::noConnection() {
    rt::trace(QStringLiteral("No connection stablished"));
    controllCashedDatas();
}

void VersionController::controllCashedDatas() {
    const rt::Value stored = lastData()->data()->get(QStringLiteral("version"));
    // Without a stored document, as on a first run without a connection, there is nothing to judge
    // by and the application goes on.
    if (!stored.isString()) {
        call(onDone);
        return;
    }
    try {
        auto document = rt::XML::parse(stored.toString());
        const QString newest = document->child(QStringLiteral("id"))->toString();
        rt::trace(QStringLiteral("Controll version : ") + newest + QStringLiteral(" vs ") + currentVersion);
        if (isUsable(currentVersion, newest)) {
            call(onDone);
            return;
        }
        appStoreURL = document->child(DevicePrefrence::isIOS() ? QStringLiteral("url_ios") : QStringLiteral("url_android"))->toString();
        hintText = document->child(QStringLiteral("text"))->toString();
    } catch (const rt::Error& e) {
        rt::trace(QStringLiteral("VersionController : ") + e.toString());
        call(onDone);
        return;
    }
    // Called after the try block, so an rt::Error thrown by this callback is not mistaken for a
    // bad document and answered with onDone as well.
    call(onFaild);
}
