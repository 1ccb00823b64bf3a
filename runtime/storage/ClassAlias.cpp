/*
 * Keeps class names and stream names in two process-wide maps, one per direction, under one mutex;
 * a name without an entry comes back unchanged.
 */
#include "runtime/storage/ClassAlias.h"

#include <QHash>
#include <QMutex>

#include "runtime/system/ClassRegistry.h"

namespace rt {

namespace {
struct Aliases {
    QMutex mutex;
    QHash<QString, QString> byClass;
    QHash<QString, QString> byAlias;
};
Aliases& aliases() {
    static Aliases a;
    return a;
}
}  // namespace

void registerClassAlias(const QString& alias, const QString& className) {
    QString cls = ClassRegistry::qualified(className);
    Aliases& a = aliases();
    QMutexLocker lock(&a.mutex);
    // Each insert replaces only its own key: after aliases A and then B for one class, B is
    // written and both still read back.
    a.byClass.insert(cls, alias);
    a.byAlias.insert(alias, cls);
}

QString aliasForClass(const QString& className) {
    Aliases& a = aliases();
    QMutexLocker lock(&a.mutex);
    return a.byClass.value(className, className);
}

QString classForAlias(const QString& alias) {
    Aliases& a = aliases();
    QMutexLocker lock(&a.mutex);
    return a.byAlias.value(alias, alias);
}

}  // namespace rt
