#pragma once
// The one application object: its descriptor, activation and deactivation, device keys, exit and
// the keep-awake mode.
#include <functional>

#include "runtime/events/EventDispatcher.h"

namespace rt {

class XML;

struct SystemIdleMode {
    static inline const QString KEEP_AWAKE = QStringLiteral("keepAwake");
    static inline const QString NORMAL = QStringLiteral("normal");
};

class NativeApplication : public EventDispatcher {
    RT_OBJECT("rt.desktop::NativeApplication")
public:
    static NativeApplication* nativeApplication();

    /// The text of Data/application.xml, the application descriptor.
    QString applicationDescriptorText() const;
    /// The descriptor as XML (its root carries a default namespace, as on the device).
    Ref<XML> applicationDescriptor() const;
    QString applicationID() const;
    QString publisherID() const { return QString(); }

    /// The application came to the front / went to the background: sends ACTIVATE or DEACTIVATE
    /// to every listener, on any object. The window calls these; tests call them directly.
    void activate();
    void deactivate();
    bool isActive() const { return active_; }

    /// A device key: KEY_DOWN then KEY_UP on the application, by priority then registration.
    /// Answers false when a KEY_DOWN listener prevented the default action.
    bool pressKey(unsigned keyCode, unsigned charCode = 0);

    QString systemIdleMode() const { return idleMode_; }
    void setSystemIdleMode(const QString& mode);

    void exit(int code = 0);
    /// What exit does (the program quits its event loop; tests record the code).
    void setExitHandler(std::function<void(int)> handler) { exitHandler_ = std::move(handler); }

    /// Reads the descriptor from another place (tests).
    void setApplicationDescriptorText(const QString& text) { descriptor_ = text; }

private:
    NativeApplication() = default;
    bool active_ = true;
    QString idleMode_ = SystemIdleMode::NORMAL;
    mutable QString descriptor_;
    std::function<void(int)> exitHandler_;
};

/// Opens an address with the desktop's opener (web addresses, mail and phone links only); while
/// recording (tests), only records it.
void navigateToURL(const QString& url, const QString& window = QString());

class Navigator {
public:
    static void startRecording();
    static void stopRecording();
    static QStringList recorded();
};

}  // namespace rt
