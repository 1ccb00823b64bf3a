#pragma once
// Facts about the device and the application that every layer asks: is the screen a tablet's,
// which platform runs the program, and what the application descriptor says. It also carries the
// rating flow, which sends the user to the application's page in the device's store (finding the
// application's numeric store id through the store's lookup service first) and remembers that
// the user was sent there.
#include <QString>
#include <functional>

#include "runtime/core/Ref.h"

namespace rt {
class XML;
}

class DevicePrefrence {
public:
    using Callback = std::function<void()>;

    /// Makes isIOS answer false (set by itIsNotIOS).
    static bool fake_not_ios;
    /// Makes isTablet answer false.
    static bool fake_its_not_tablet;
    /// The smallest screen of a tablet, in inches.
    static double tabletMinimomWidth;
    static double tabletMinimomHeight;
    /// The tablet answer once computed: −1 not yet, 0 phone, 1 tablet.
    static int bigScreen;
    /// The settings key that remembers the user was sent to the store.
    static const QString ranked_sharedObject_id;

    /// Where the store lives; the application sets these from its configuration. The lookup
    /// service answers "<lookup>/lookup?bundleId=<id>" with JSON, the application's page is
    /// "<page>/app/id<number>", and other platforms open "<otherStore><id>", where the store
    /// knows the application by its id after "air.".
    static QString storeLookupAddress;
    static QString storePageAddress;
    static QString developerPageAddress;
    static QString otherStoreAddress;

    /// Whether the screen measures at least 5 × 4 inches; computed once per run.
    static bool isTablet();
    static bool isItPC();
    static bool isAndroid();
    static bool isIOS();
    static void itIsNotIOS();

    /// The application descriptor with its root's attributes (its namespace) removed, so its
    /// elements read by plain name; kept after the first read.
    static rt::Ref<rt::XML> appDescriptor();
    static QString appID();
    static QString publisherID();
    static QString appName();
    static QString appVersion();
    /// The XML of a text whose first element loses its attributes.
    static rt::Ref<rt::XML> clearXML(const QString& text);
    static bool isFullScreen();

    /// Sends the user to the application's store page. On iOS the numeric store id is looked up
    /// once and kept; `onFaild` is called when the lookup finds nothing or cannot be made, and
    /// `onDone` just before the page is opened. Elsewhere the store is opened and neither is
    /// called. A second call replaces the first one's callbacks and request.
    static void rankThisApp(Callback onFaild = {}, Callback onDone = {});
    static bool isRankedBefor();
    /// Opens the store page of that numeric id and remembers that the user was sent there.
    static void openStorePageFor(const QString& id);
    /// On iOS, opens the maker's page in the store; elsewhere nothing.
    static void openDeveloperPageForIOS();

private:
    friend class StoreLookup;
    static void loadForAppNumericId();
    static void codeLoaded(const QString& reply);
    static void connectionFails();
};
