#pragma once
// Where the application's shipped files and the device's storage live. The application directory
// holds Data/ (the source tree's in a build, the install folder otherwise); the storage root
// stands for the device storage and holds the application-storage and documents directories.
#include <QString>

namespace rt {

class Paths {
public:
    static QString applicationDirectory();
    static void setApplicationDirectory(const QString& dir);
    static QString storageRoot();
    static void setStorageRoot(const QString& dir);
};

}  // namespace rt
