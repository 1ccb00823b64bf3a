/*
 * Implements the single application object and the opening of outside addresses. The descriptor
 * text is loaded when first asked for, and both the XML and the application ID are worked out from
 * it on each call. Activation and key presses go out as events, while exit and the idle mode are
 * handed on to a handler and to the desktop bus.
 */
#include "runtime/system/NativeApplication.h"

#include <QDesktopServices>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include "runtime/core/Error.h"
#include "runtime/lang/Xml.h"
#include "runtime/media/DesktopBus.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/Log.h"
#include "runtime/system/Paths.h"

namespace rt {

// The static Ref holds the object until the program ends; callers borrow the plain pointer.
NativeApplication* NativeApplication::nativeApplication() {
    static Ref<NativeApplication> app = Ref<NativeApplication>::adopt(new NativeApplication());
    return app.get();
}

QString NativeApplication::applicationDescriptorText() const {
    // Empty means not loaded yet, so a failed read is tried again on the next call, and a text set
    // beforehand keeps the file from being read.
    if (descriptor_.isEmpty()) {
        QFile f(Paths::applicationDirectory() + QStringLiteral("/Data/application.xml"));
        if (f.open(QIODevice::ReadOnly)) descriptor_ = QString::fromUtf8(f.readAll());
        else trace(QStringLiteral("application descriptor not found: ") + f.fileName());
    }
    return descriptor_;
}

Ref<XML> NativeApplication::applicationDescriptor() const {
    try {
        return XML::parse(applicationDescriptorText());
    } catch (const Error& e) {
        trace(QStringLiteral("application descriptor unreadable: ") + e.toString());
        // Callers get an empty root element to query instead of the parse error.
        return XML::parse(QStringLiteral("<application/>"));
    }
}

QString NativeApplication::applicationID() const {
    // Takes the first id element and leaves out blanks around its text: "<id> a.b </id>" gives
    // "a.b".
    static const QRegularExpression id(QStringLiteral("<id>\\s*([^<]*?)\\s*</id>"));
    auto m = id.match(applicationDescriptorText());
    return m.hasMatch() ? m.captured(1) : QString();
}

// The application starts out active, so this sends nothing until a deactivate has come first. The
// flag changes before the broadcast, so listeners already see the new state.
void NativeApplication::activate() {
    if (active_) return;
    active_ = true;
    EventDispatcher::broadcast(Event::ACTIVATE);
}

void NativeApplication::deactivate() {
    if (!active_) return;
    active_ = false;
    EventDispatcher::broadcast(Event::DEACTIVATE);
}

bool NativeApplication::pressKey(unsigned keyCode, unsigned charCode) {
    bool go = dispatchEvent(make<KeyboardEvent>(KeyboardEvent::KEY_DOWN, true, true, charCode, keyCode));
    // Sent even when KEY_DOWN was prevented; it is not cancelable and does not affect the answer.
    dispatchEvent(make<KeyboardEvent>(KeyboardEvent::KEY_UP, true, false, charCode, keyCode));
    return go;
}

void NativeApplication::setSystemIdleMode(const QString& mode) {
    // Any text other than "keepAwake" counts as normal, and an unchanged mode never reaches the
    // bus.
    const QString next = mode == SystemIdleMode::KEEP_AWAKE ? SystemIdleMode::KEEP_AWAKE : SystemIdleMode::NORMAL;
    if (next == idleMode_) return;
    idleMode_ = next;
    // The desktop's screen saver stands for the device's sleep.
    DesktopBus::instance().keepAwake(idleMode_ == SystemIdleMode::KEEP_AWAKE);
}

void NativeApplication::exit(int code) {
    // Without a handler, exit does nothing.
    if (exitHandler_) exitHandler_(code);
}

// ---- opening addresses -------------------------------------------------------------------------

namespace {
struct NavState {
    bool recording = false;
    QStringList urls;
};
NavState& nav() {
    static NavState n;
    return n;
}
}  // namespace

void navigateToURL(const QString& url, const QString&) {
    // Comes before the scheme check, so recordings also hold addresses that would be refused.
    if (nav().recording) {
        nav().urls.append(url);
        return;
    }
    QUrl u(url);
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                        QStringLiteral("tel"), QStringLiteral("itms-apps")};
    // An address without a scheme, such as "page.html", is refused as well. The trace names only
    // the scheme, not the address.
    if (!u.isValid() || !allowed.contains(u.scheme().toLower())) {
        trace(QStringLiteral("navigateToURL refused an address of scheme \"%1\"").arg(u.scheme()));
        return;
    }
    QDesktopServices::openUrl(u);
}

// Each start empties the list; stopping keeps it, so recorded() can be read afterwards.
void Navigator::startRecording() {
    nav().recording = true;
    nav().urls.clear();
}
void Navigator::stopRecording() { nav().recording = false; }
QStringList Navigator::recorded() { return nav().urls; }

}  // namespace rt
