/*
 * Keeps one table from qualified class name to ClassInfo, filled by the static registrars that
 * RT_REGISTER_CLASS defines, and answers creation and type questions from it. Bases and interfaces
 * are stored as names and looked up when a question is asked, so a class may register before its
 * base does. Lookups and type tests first bring the asked name to the "pkg.sub::Class" form the
 * registrars use.
 */
#include "runtime/system/ClassRegistry.h"

#include <QHash>

#include "runtime/core/Value.h"

namespace rt {

namespace {
// Built on first call, because registrars in other files run during static initialisation, in no
// fixed order between files.
QHash<QString, ClassInfo>& classes() {
    static QHash<QString, ClassInfo> c;
    return c;
}
std::function<QString(const Object*)>& instanceNamer() {
    static std::function<QString(const Object*)> n;
    return n;
}
QString classNameOf(const Object* o) {
    if (instanceNamer()) {
        QString n = instanceNamer()(o);
        if (!n.isEmpty()) return n;
    }
    return o->className();
}
}  // namespace

// Splits at the last dot: "delmora.pages.InboxPage" becomes "delmora.pages::InboxPage". A name
// with "::" or without a dot comes back unchanged, so a second pass does no harm.
QString ClassRegistry::qualified(const QString& name) {
    if (name.contains(QLatin1String("::"))) return name;
    int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return name;
    return name.left(dot) + QStringLiteral("::") + name.mid(dot + 1);
}

void ClassRegistry::setInstanceNamer(std::function<QString(const Object*)> namer) {
    instanceNamer() = std::move(namer);
}

void ClassRegistry::add(ClassInfo info) {
    // Copied first, since info is moved from in the same call. A second class under the same name
    // replaces the first.
    QString key = info.name;
    classes().insert(key, std::move(info));
}

// The pointer leads into the table itself; use it before another add, which may move or replace
// the entry.
const ClassInfo* ClassRegistry::find(const QString& name) {
    auto it = classes().constFind(qualified(name));
    return it == classes().constEnd() ? nullptr : &*it;
}

Ref<Object> ClassRegistry::create(const QString& name) {
    const ClassInfo* c = find(name);
    return c ? c->create() : Ref<Object>();
}

Ref<Object> ClassInfo::create() const {
    if (!factory) return {};
    Ref<Object> o = factory();
    if (o) o->postConstruct();
    return o;
}

bool ClassInfo::isOrDerivesFrom(const QString& other) const {
    QString target = ClassRegistry::qualified(other);
    const ClassInfo* c = this;
    // The limit ends the walk if base names form a loop. A base that is not registered ends it
    // too.
    for (int depth = 0; c && depth < 64; ++depth) {
        if (c->name == target || c->interfaces.contains(target)) return true;
        // An interface may have bases of its own, hence the recursion; ii != c stops a class that
        // lists itself from recursing forever.
        for (const QString& i : c->interfaces)
            if (const ClassInfo* ii = ClassRegistry::find(i); ii && ii != c && ii->isOrDerivesFrom(target)) return true;
        c = c->baseName.isEmpty() ? nullptr : ClassRegistry::find(c->baseName);
    }
    return false;
}

QString getQualifiedClassName(const Value& v) {
    switch (v.type()) {
    case Value::Type::Undefined: return QStringLiteral("void");
    case Value::Type::Null: return QStringLiteral("null");
    case Value::Type::Boolean: return QStringLiteral("Boolean");
    case Value::Type::String: return QStringLiteral("String");
    case Value::Type::Number: {
        double d = v.toNumber();
        return d == double(int32_t(d)) ? QStringLiteral("int") : QStringLiteral("Number");
    }
    case Value::Type::Object: return classNameOf(v.object());
    }
    return {};
}

bool isInstanceOf(const Object* o, const QString& className) {
    if (!o) return false;
    QString target = ClassRegistry::qualified(className);
    const QString own = classNameOf(o);
    // An object the namer renames still matches the class it was built as. Its further ancestry is
    // followed from the namer's name.
    if (own == target || o->className() == target) return true;
    const ClassInfo* c = ClassRegistry::find(own);
    return c && c->isOrDerivesFrom(target);
}

}  // namespace rt
