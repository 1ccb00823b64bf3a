#pragma once
// The device the client runs as. The system was made for phones and tablets and decides its
// layout and paths from what the runtime reports; the desktop client picks a profile at start
// (iPhone by default) and every report comes from it: OS text, screen size and density, time
// zone, touch and camera support.
#include <QByteArray>
#include <QString>
#include <optional>

namespace rt {

struct DeviceProfile {
    QString name;          // "iphone", "ipad", ...
    QString os;            // as Capabilities.os reports it
    int screenWidth = 0;   // pixels, portrait
    int screenHeight = 0;
    double dpi = 0;
    QByteArray timeZone;   // IANA id
    bool touch = true;
    bool gestures = true;
    bool camera = false;

    static DeviceProfile iphone();
    static DeviceProfile ipad();
    /// A profile by name ("iphone", "ipad"); none for an unknown name.
    static std::optional<DeviceProfile> byName(const QString& name);

    static const DeviceProfile& current();
    static void setCurrent(const DeviceProfile& profile);
};

/// What the runtime reports about the device, from the current profile.
class Capabilities {
public:
    static QString os();
    static int screenResolutionX();
    static int screenResolutionY();
    static double screenDPI();
    static bool isDebugger() { return false; }
};

}  // namespace rt
