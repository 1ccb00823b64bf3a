#pragma once
// Decides at start-up whether this version of the application may still be used. It fetches a
// small version document (elements id, url_ios, url_android and text), keeps the last one
// received so that the decision also works offline, and calls exactly one of two functions: go on,
// or not usable, after leaving the document's text and this platform's store address in hintText
// and appStoreURL.
//
// Versions are compared on their first two parts, each as a number, a missing part counting 0:
// 1.4.2 and 1.4.0 are one version, and so are 1.10 and 1.10.0, which is newer than 1.9. A version
// that is not numeric is usable only when it is the same text. Anything that goes wrong goes on.
#include <QString>
#include <functional>

#include "runtime/core/Ref.h"

namespace rt {
class URLLoader;
class URLRequest;
}  // namespace rt

class VersionController {
public:
    using Callback = std::function<void()>;

    static void controllVersion(Callback onDone, Callback onFaild, const rt::Ref<rt::URLRequest>& request,
                                const QString& currentVersion);

    /// The document's text, set before onFaild runs.
    static QString hintText;
    /// The store address for this platform, set before onFaild runs.
    static QString appStoreURL;

private:
    /// Whether `version` may run where `newest` is published.
    static bool isUsable(const QString& version, const QString& newest);

    static void onVersinoStringReceved();
    static void noConnection();
    static void controllCashedDatas();

    static Callback onDone;
    static Callback onFaild;
    static QString currentVersion;
    static rt::Ref<rt::URLLoader> versionControll;
};
