/*
 * Holds the built-in device profiles and the one in force, which Capabilities reads afresh on each
 * call, so a switch shows at once.
 */
#include "runtime/system/DeviceProfile.h"

#include "runtime/lang/Date.h"

namespace rt {

DeviceProfile DeviceProfile::iphone() {
    DeviceProfile p;
    p.name = QStringLiteral("iphone");
    p.os = QStringLiteral("iPhone OS 16.6 iPhone10,4");
    p.screenWidth = 750;
    p.screenHeight = 1334;
    p.dpi = 326;
    p.timeZone = "Asia/Tehran";
    return p;
}

// Starts from the iPhone profile, so the time zone and the touch, gesture and camera flags carry
// over unless set here.
DeviceProfile DeviceProfile::ipad() {
    DeviceProfile p = iphone();
    p.name = QStringLiteral("ipad");
    p.os = QStringLiteral("iPhone OS 16.6 iPad7,5");
    p.screenWidth = 1536;
    p.screenHeight = 2048;
    p.dpi = 264;
    return p;
}

std::optional<DeviceProfile> DeviceProfile::byName(const QString& name) {
    QString n = name.toLower();
    if (n == QLatin1String("iphone")) return iphone();
    if (n == QLatin1String("ipad")) return ipad();
    return std::nullopt;
}

namespace {
// The iPhone default is put in place without setCurrent, so Date's time zone is not touched until
// a profile is set.
DeviceProfile& currentProfile() {
    static DeviceProfile p = DeviceProfile::iphone();
    return p;
}
}  // namespace

const DeviceProfile& DeviceProfile::current() { return currentProfile(); }
void DeviceProfile::setCurrent(const DeviceProfile& profile) {
    // Overwrites the one stored object, so references from current() see the new values. An empty
    // time zone leaves Date's as it was.
    currentProfile() = profile;
    if (!profile.timeZone.isEmpty()) Date::setTimeZone(profile.timeZone);  // local time is the device's
}

QString Capabilities::os() { return DeviceProfile::current().os; }
int Capabilities::screenResolutionX() { return DeviceProfile::current().screenWidth; }
int Capabilities::screenResolutionY() { return DeviceProfile::current().screenHeight; }
double Capabilities::screenDPI() { return DeviceProfile::current().dpi; }

}  // namespace rt
