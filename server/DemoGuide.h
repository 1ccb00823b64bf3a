#pragma once
// The short user guide the demo server serves as a web page, in Persian. It is written into the
// served folder at every start when missing, so stores seeded earlier serve it too.
#include <QString>

namespace office {

class DemoGuide {
public:
    /// Where the guide is served, under the server's root.
    static QString path() { return QStringLiteral("/files/guide/index.html"); }
    /// Writes the guide under `filesDir` unless it is there; false when it cannot be written.
    static bool write(const QString& filesDir);
};

}  // namespace office
