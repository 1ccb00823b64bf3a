#include "support/TestEnv.h"

#include <QTemporaryDir>

namespace testenv {

namespace {
QTemporaryDir& dir() {
    static QTemporaryDir d;
    return d;
}
}  // namespace

QString storageRoot() { return dir().path(); }

QString sourceDir() { return QStringLiteral(DELMORA_SOURCE_DIR); }

}  // namespace testenv
