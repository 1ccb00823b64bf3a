/*
 * Answers device questions from the runtime's capability values and the application descriptor,
 * and runs the rating flow as a chain of static steps. rankThisApp stores two callbacks, then on
 * iOS either reuses the id kept in a shared object or starts StoreLookup, whose listeners come
 * back through codeLoaded or connectionFails; a known or newly found id ends in openStorePageFor.
 * Elsewhere the store is opened at once. The state is static, so there is one lookup and one pair
 * of callbacks at a time, and the screen answer, the descriptor and the name are kept after first
 * use.
 */
#include "Tolvar/DevicePrefrence.h"

#include "engine/dataManager/GlobalStorage.h"

#include "runtime/core/Array.h"
#include "runtime/core/Error.h"
#include "runtime/lang/Json.h"
#include "runtime/lang/Xml.h"
#include "runtime/lang/XmlList.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLVariables.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"

bool DevicePrefrence::fake_not_ios = false;
bool DevicePrefrence::fake_its_not_tablet = false;
// Both limits are inclusive: isTablet rejects only a side strictly below its limit, so a screen of
// exactly 5 × 4 inches is a tablet.
double DevicePrefrence::tabletMinimomWidth = 5;
double DevicePrefrence::tabletMinimomHeight = 4;
int DevicePrefrence::bigScreen = -1;
const QString DevicePrefrence::ranked_sharedObject_id = QStringLiteral("ranked_id_2");
QString DevicePrefrence::storeLookupAddress = QStringLiteral("https://apps.store.example");
QString DevicePrefrence::storePageAddress = QStringLiteral("http://apps.store.example");
QString DevicePrefrence::developerPageAddress = QStringLiteral("http://apps.store.example/developer");
QString DevicePrefrence::otherStoreAddress = QStringLiteral("market://details?id=air.");

namespace {

// Null until appDescriptor fills it. Being local to a function, it is built on the first call and
// does not depend on the order in which source files initialize their statics.
rt::Ref<rt::XML>& cashedApplicationDescriptor() {
    static rt::Ref<rt::XML> d;
    return d;
}
QString& cahsedAppName() {
    static QString n;
    return n;
}

// Kept outside rankThisApp because the store's answer arrives in a later event, after that call
// has returned. Empty until the first rankThisApp, hence the checks before each call.
DevicePrefrence::Callback& onDone() {
    static DevicePrefrence::Callback f;
    return f;
}
DevicePrefrence::Callback& onFaild() {
    static DevicePrefrence::Callback f;
    return f;
}

// Lowercased once here, so the platform tests below must compare with lowercase fragments.
QString osText() { return rt::Capabilities::os().toLower(); }

// The store id found by the lookup survives restarts in its own shared object.
rt::Ref<rt::SharedObject> idCode() { return rt::SharedObject::getLocal(QStringLiteral("myIdCode"), QStringLiteral("/")); }

// A failed write is traced and not passed on, so codeLoaded still opens the store page with the id
// it has just received.
void flushQuietly(rt::SharedObject& so) {
    try {
        so.flush();
    } catch (const rt::Error& e) {
        rt::trace(QStringLiteral("DevicePrefrence could not write its shared object:"), e.toString());
    }
}

// The rating flag lives in the application's settings store.
namespace settings {
void save(const QString& key, const rt::Value& value) { GlobalStorage::save(key, value); }
rt::Value load(const QString& key) { return GlobalStorage::load(key); }
}  // namespace settings

}  // namespace

// The store lookup in flight: its loader and the two listeners.
class StoreLookup : public rt::Object {
public:
    // The static reference keeps this listener object alive for the rest of the run, however long
    // an answer takes.
    static StoreLookup* instance() {
        static rt::Ref<StoreLookup> s = rt::make<StoreLookup>();
        return s.get();
    }

    void start(const QString& address) {
        // Dropping the earlier request first means a second rankThisApp cannot be answered by the
        // first one's reply.
        stop();
        urlLoader_ = rt::make<rt::URLLoader>();
        urlLoader_->addEventListener(rt::Event::COMPLETE, this, &StoreLookup::completed);
        urlLoader_->addEventListener(rt::IOErrorEvent::IO_ERROR, this, &StoreLookup::failed);
        auto request = rt::make<rt::URLRequest>(address);
        auto query = rt::make<rt::URLVariables>();
        query->set(QStringLiteral("bundleId"), DevicePrefrence::appID());
        request->data = rt::Value(query);
        urlLoader_->load(request);
    }

private:
    void stop() {
        // Nothing to drop before the first start.
        if (!urlLoader_) return;
        // The listeners go before close, so that closing the old loader cannot report a result or
        // a failure for it.
        urlLoader_->removeEventListener(rt::Event::COMPLETE, this, &StoreLookup::completed);
        urlLoader_->removeEventListener(rt::IOErrorEvent::IO_ERROR, this, &StoreLookup::failed);
        urlLoader_->close();
        urlLoader_ = nullptr;
    }
    void completed(rt::Event&) {
        // The reply is copied into a local string before codeLoaded runs, since the callbacks
        // called from there may start a new lookup and replace urlLoader_.
        const QString reply = urlLoader_ ? urlLoader_->data.toString() : QString();
        DevicePrefrence::codeLoaded(reply);
    }
    void failed(rt::Event&) { DevicePrefrence::connectionFails(); }

    rt::Ref<rt::URLLoader> urlLoader_;
};

// ---- the device ---------------------------------------------------------------------------------

bool DevicePrefrence::isTablet() {
    if (fake_its_not_tablet) return false;
    // The measurement runs only while bigScreen is −1; any other value set beforehand is taken as
    // the answer, nonzero meaning tablet.
    if (bigScreen == -1) {
        const double dpi = rt::Capabilities::screenDPI();
        // Pixels divided by dots per inch give inches: 2048 × 1536 at 264 is about 7.8 × 5.8, a
        // tablet; 1136 × 640 at 326 is about 3.5 × 2.0, so 0 is stored.
        const double width = rt::Capabilities::screenResolutionX() / dpi;
        const double height = rt::Capabilities::screenResolutionY() / dpi;
        bigScreen = (width < tabletMinimomWidth || height < tabletMinimomHeight) ? 0 : 1;
    }
    return bigScreen != 0;
}

bool DevicePrefrence::isItPC() {
    const QString os = osText();
    return os.contains(QLatin1String("win")) || os.contains(QLatin1String("mac"));
}

bool DevicePrefrence::isAndroid() { return osText().contains(QLatin1String("lin")); }

// The override is tested here alone; itIsNotIOS leaves the answers of isItPC and isAndroid as they
// were.
bool DevicePrefrence::isIOS() { return !fake_not_ios && osText().contains(QLatin1String("iph")); }

void DevicePrefrence::itIsNotIOS() { fake_not_ios = true; }

// ---- the descriptor -----------------------------------------------------------------------------

rt::Ref<rt::XML> DevicePrefrence::clearXML(const QString& text) {
    // Cuts from the first space after the first '<' up to the next '>'. For <application
    // xmlns="u"><name>A</name></application> the space is at 12, and joining the text before it to
    // the text from '>' gives <application><name>A</name></application>. A parse error is left to
    // the caller.
    const int a = std::max(0, int(text.indexOf(QLatin1Char('<'))));
    const int s = int(text.indexOf(QLatin1Char(' '), a));
    const int c = s < 0 ? -1 : int(text.indexOf(QLatin1Char('>'), s));
    QString cleared = text;
    const int least = text.startsWith(QLatin1Char('>')) ? 1 : 0;
    if (s > least) cleared = text.left(s) + (c >= 0 ? text.mid(c) : text);
    return rt::XML::parse(cleared);
}

rt::Ref<rt::XML> DevicePrefrence::appDescriptor() {
    rt::Ref<rt::XML>& cached = cashedApplicationDescriptor();
    if (!cached) {
        const QString text = rt::NativeApplication::nativeApplication()->applicationDescriptor()->toXMLString();
        try {
            cached = clearXML(text);
        } catch (const rt::Error& e) {
            rt::trace(QStringLiteral("The application descriptor cannot be read:"), e.toString());
            // The empty root is cached like a real descriptor, so an unreadable one is parsed and
            // traced once, and callers still get an object they can query.
            cached = rt::XML::parse(QStringLiteral("<application/>"));
        }
    }
    return cached;
}

QString DevicePrefrence::appID() { return rt::NativeApplication::nativeApplication()->applicationID(); }

QString DevicePrefrence::publisherID() { return rt::NativeApplication::nativeApplication()->publisherID(); }

QString DevicePrefrence::appName() {
    QString& name = cahsedAppName();
    // An empty name does not count as cached, so it is read from the descriptor again on the next
    // call.
    if (name.isEmpty()) name = appDescriptor()->child(QStringLiteral("name"))->toString();
    return name;
}

QString DevicePrefrence::appVersion() { return appDescriptor()->child(QStringLiteral("versionNumber"))->toString(); }

bool DevicePrefrence::isFullScreen() {
    // Searches the serialized XML for this exact text, so the element matches at whatever depth it
    // stands.
    return appDescriptor()->toXMLString().contains(QLatin1String("<fullScreen>true</fullScreen>"));
}

// ---- rating -------------------------------------------------------------------------------------

void DevicePrefrence::rankThisApp(Callback failure, Callback success) {
    // Missing callbacks become functions that do nothing. Both are stored before the branch
    // because openStorePageFor may call onDone at once when the id is already known.
    onFaild() = failure ? std::move(failure) : Callback([] {});
    onDone() = success ? std::move(success) : Callback([] {});
    if (isIOS()) {
        const rt::Value id = idCode()->data()->get(QStringLiteral("id"));
        if (!id.isNullish()) openStorePageFor(id.toString());
        else loadForAppNumericId();
        return;
    }
    const QString address = otherStoreAddress + appID();
    rt::navigateToURL(address);
    settings::save(ranked_sharedObject_id, true);
    rt::trace(QStringLiteral("The rank url is : ") + address);
}

// Tests for presence, not truth: whatever non-null value is stored under the key counts as ranked.
bool DevicePrefrence::isRankedBefor() { return !settings::load(ranked_sharedObject_id).isNull(); }

void DevicePrefrence::loadForAppNumericId() { StoreLookup::instance()->start(storeLookupAddress + QStringLiteral("/lookup")); }

void DevicePrefrence::codeLoaded(const QString& reply) {
    rt::trace(QStringLiteral("information loaded : ") + reply);
    rt::Value parsed;
    try {
        parsed = rt::JSON::parse(reply);
    } catch (const rt::Error& e) {
        rt::trace(QStringLiteral("The store's answer is not JSON:"), e.toString());
        return;
    }
    // The cast gives null when results is absent or not an array; trackId then stays empty and the
    // check below treats the answer as a failed lookup.
    auto* results = parsed[QStringLiteral("results")].as<rt::Array>();
    const rt::Value trackId = results ? results->at(0)[QStringLiteral("trackId")] : rt::Value();
    // No result, or an answer without an id, is a failed lookup.
    if (parsed[QStringLiteral("resultCount")].toNumber() == 0 || trackId.isNullish()) {
        if (onFaild()) onFaild()();
        return;
    }
    auto so = idCode();
    // Stored before the page opens, so the next rankThisApp finds the id and skips the lookup.
    so->data()->set(QStringLiteral("id"), trackId);
    flushQuietly(*so);
    openStorePageFor(trackId.toString());
}

void DevicePrefrence::connectionFails() {
    if (onFaild()) onFaild()();
}

void DevicePrefrence::openStorePageFor(const QString& id) {
    // The check matters because this method is public and may be called before rankThisApp has
    // stored a callback.
    if (onDone()) onDone()();
    rt::navigateToURL(storePageAddress + QStringLiteral("/app/id") + id);
    settings::save(ranked_sharedObject_id, true);
}

void DevicePrefrence::openDeveloperPageForIOS() {
    if (isIOS()) rt::navigateToURL(developerPageAddress);
}
