#pragma once
// Classes by name: create an object from its qualified name ("engine.pages.InboxPage" or
// "engine.pages::InboxPage"), answer an object's class name and whether it is, or derives from,
// a named class. Each class registers once, in its .cpp:
//
//   RT_REGISTER_CLASS(InboxPage, "delmora.pages.InboxPage", PageContentBaseClass)
//
// Objects made through the registry are built in two phases: the constructor, then
// postConstruct(), where work that a base class hands to a subclass override belongs.
#include <QString>
#include <functional>

#include "runtime/core/Object.h"

namespace rt {

class ClassInfo {
public:
    QString name;                     // "pkg.sub::Class"
    QString baseName;                 // the registered base class, or empty
    QStringList interfaces;           // names that `is` also answers true for
    std::function<Ref<Object>()> factory;
    /// Whether this class is `other` or derives from it (through bases and interfaces).
    bool isOrDerivesFrom(const QString& other) const;
    /// A new instance, post-construction done; null for classes that cannot be made by name.
    Ref<Object> create() const;
};

class ClassRegistry {
public:
    static void add(ClassInfo info);
    /// Accepts "pkg.sub.Class" and "pkg.sub::Class"; null for an unknown name.
    static const ClassInfo* find(const QString& name);
    /// getDefinitionByName + new: null for an unknown name.
    static Ref<Object> create(const QString& name);
    /// Normalises a name to "pkg.sub::Class".
    static QString qualified(const QString& name);
    /// Lets the art library name the objects it built from art-only variants (which are made as
    /// their base class): answers the variant's name, or an empty text to keep the object's own.
    static void setInstanceNamer(std::function<QString(const Object*)> namer);
};

/// The qualified class name of a value ("String", "int", "Number", "Boolean", "null", "void" for
/// primitives; the object's own name otherwise).
QString getQualifiedClassName(const class Value& v);
/// `v is C` by class name, through registered bases and interfaces.
bool isInstanceOf(const Object* o, const QString& className);

namespace detail {
template <class T>
struct ClassRegistrar {
    ClassRegistrar(const char* name, const char* base, std::initializer_list<const char*> interfaces = {}) {
        ClassInfo info;
        info.name = ClassRegistry::qualified(QString::fromUtf8(name));
        if (base && *base) info.baseName = ClassRegistry::qualified(QString::fromUtf8(base));
        for (const char* i : interfaces) info.interfaces.append(ClassRegistry::qualified(QString::fromUtf8(i)));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.factory = [] { return Ref<Object>(Ref<T>::adopt(new T())); };
        ClassRegistry::add(std::move(info));
    }
};
}  // namespace detail

}  // namespace rt

/// Registers a class under its qualified name with its base's name ("" for none).
#define RT_REGISTER_CLASS(Class, name, base, ...) \
    static const ::rt::detail::ClassRegistrar<Class> rtClassRegistrar_##Class(name, base, ##__VA_ARGS__);
