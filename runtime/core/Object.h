#pragma once
// The base of every runtime object: identity, class name, named properties.
//
// Plain objects hold dynamic properties that enumerate in insertion order. Typed objects (models,
// records) publish their fields through a FieldTable, so code that copies by name, writes JSON or
// AMF 3 treats both alike: get/set/hasOwnProperty/keys see declared fields first, then any
// dynamic properties.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/core/Ref.h"

namespace rt {

class Value;
class FieldTable;
class PropertyMap;

class Object : public RefCounted {
public:
    Object();
    ~Object() override;

    /// Qualified class name as the original runtime prints it: "pkg.sub::Class" ("Object" for a
    /// plain object).
    virtual QString className() const;
    /// The short name: the text after the last "::".
    QString shortClassName() const;

    /// Declared fields of a typed object, null for plain objects.
    virtual const FieldTable* fieldTable() const;
    /// Whether names that are not declared fields may be added (always for plain objects).
    virtual bool isDynamic() const;
    /// Runs once right after construction through make<T>() or the class registry: the place for
    /// work that the base class's constructor hands to a subclass override.
    virtual void postConstruct();

    Value get(const QString& name) const;
    /// Sets a declared field with coercion to its type (throws rt::Error when the value cannot be
    /// coerced or the field is read-only), or a dynamic property.
    void set(const QString& name, const Value& value);
    bool hasOwnProperty(const QString& name) const;
    bool deleteProperty(const QString& name);
    /// Enumerable names: declared fields in declaration order, then dynamic properties in the order
    /// they were first set.
    QStringList keys() const;
    /// Dynamic properties only, in insertion order.
    QStringList dynamicKeys() const;
    /// Visits the dynamic properties in insertion order, without a look-up each; the visitor may
    /// change the values (not add or remove properties).
    void forEachDynamicProperty(const std::function<void(const QString& name, Value& value)>& visit);
    void forEachDynamicProperty(const std::function<void(const QString& name, const Value& value)>& visit) const;

    /// "[object ShortName]" unless a class says otherwise (Date, Array, XML and errors do).
    virtual QString toString() const;
    /// The number an object stands for when a number is asked of it (a Date: its time); objects
    /// without one are read from their text.
    virtual std::optional<double> primitiveNumber() const { return std::nullopt; }
    /// What JSON writes for the object when it has a toJSON of its own (a Date: its text);
    /// undefined when it has none.
    virtual Value toJSON(const QString& key) const;

    static Ref<Object> create();
    /// A plain object with these properties in this order; the names must differ (readers that
    /// build whole records at once).
    static Ref<Object> create(std::vector<std::pair<QString, Value>> properties);

private:
    PropertyMap* props_ = nullptr;
};

template <class T, class... A>
Ref<T> make(A&&... args) {
    Ref<T> r = Ref<T>::adopt(new T(std::forward<A>(args)...));
    r->postConstruct();
    return r;
}

}  // namespace rt

/// Declares a class's qualified name; put it first in the class body of every runtime and system
/// class that the registry, traces or serialisation can name.
#define RT_OBJECT(qualifiedName)                                                        \
public:                                                                                 \
    static QString staticClassName() { return QStringLiteral(qualifiedName); }          \
    QString className() const override { return staticClassName(); }                   \
                                                                                        \
private:
