/*
 * Holds two process-wide directory strings, each filled on first use from an environment variable
 * or else a default; the setters overwrite them through the returned references.
 */
#include "runtime/system/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace rt {

namespace {
QString& appDir() {
    static QString d = qEnvironmentVariableIsSet("DELMORA_APP_DIR")
                           ? qEnvironmentVariable("DELMORA_APP_DIR")
                           : QStringLiteral(DELMORA_SOURCE_DIR);
    return d;
}
QString& storage() {
    static QString d = qEnvironmentVariableIsSet("DELMORA_STORAGE")
                           ? qEnvironmentVariable("DELMORA_STORAGE")
                           : QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return d;
}
}  // namespace

QString Paths::applicationDirectory() { return appDir(); }
// Made absolute at the time of the call, so a later change of working directory does not move it.
void Paths::setApplicationDirectory(const QString& dir) { appDir() = QDir(dir).absolutePath(); }
QString Paths::storageRoot() { return storage(); }
void Paths::setStorageRoot(const QString& dir) { storage() = QDir(dir).absolutePath(); }

}  // namespace rt
