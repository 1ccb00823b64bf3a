#pragma once
// The declared fields of a typed object, so that copy-by-name, typed JSON and AMF 3 can work on
// models without knowing their C++ types. Each class builds its table once:
//
//   const rt::FieldTable* InboxModel::fieldTable() const {
//       static const rt::FieldTable table = rt::Fields<InboxModel>(staticClassName())
//           .field("Id", &InboxModel::Id)
//           .field("Subject", &InboxModel::Subject)
//           .vector<LetterReceiverModel>("Receivers", &InboxModel::Receivers);
//       return &table;
//   }
//
// Setting a field coerces as the original runtime coerces into a typed slot: String(v) (null and
// undefined stay null), Number(v), int(v), uint(v), Boolean(v); an object slot takes null or an
// object of its class and throws a TypeError for anything else, as does a read-only field.
#include <functional>
#include <unordered_map>
#include <vector>

#include "runtime/core/Array.h"
#include "runtime/core/Error.h"

namespace rt {

enum class FieldKind { Any, String, Number, Int, Uint, Boolean, Object };

struct Field {
    QString name;
    FieldKind kind = FieldKind::Any;
    /// Qualified class of an object field ("Date", "rt.utils::ByteArray", a model), or of the
    /// elements of a Vector field; empty for the others.
    QString typeName;
    bool isVector = false;
    bool readOnly = false;
    bool accessor = false;
    std::function<Value(const Object&)> get;
    std::function<void(Object&, const Value&)> set;
    /// Makes an empty value of the declared type (a model, a Vector, a Date); null for plain kinds.
    std::function<Ref<Object>()> create;
};

class FieldTable {
public:
    FieldTable() = default;
    FieldTable(QString className, const FieldTable* base, std::vector<Field> own);

    const QString& className() const { return className_; }
    const FieldTable* base() const { return base_; }
    /// All fields, the base class's first, in declaration order.
    const std::vector<Field>& fields() const { return all_; }
    const Field* find(const QString& name) const;

private:
    QString className_;
    const FieldTable* base_ = nullptr;
    std::vector<Field> all_;
    std::unordered_map<QString, size_t> index_;
};

namespace detail {
template <class U, class = void> struct HasStaticName : std::false_type {};
template <class U>
struct HasStaticName<U, std::void_t<decltype(U::staticClassName())>> : std::true_type {};
template <class U> QString classNameOf() {
    if constexpr (HasStaticName<U>::value) return U::staticClassName();
    else return QStringLiteral("Object");
}
template <class M> struct FieldTraits;
template <> struct FieldTraits<QString> {
    static constexpr FieldKind kind = FieldKind::String;
    static QString from(const Value& v) { return v.toStringOrNull(); }
};
template <> struct FieldTraits<double> {
    static constexpr FieldKind kind = FieldKind::Number;
    static double from(const Value& v) { return v.toNumber(); }
};
template <> struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static int from(const Value& v) { return v.toInt(); }
};
template <> struct FieldTraits<unsigned> {
    static constexpr FieldKind kind = FieldKind::Uint;
    static unsigned from(const Value& v) { return v.toUint(); }
};
template <> struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Boolean;
    static bool from(const Value& v) { return v.toBoolean(); }
};
template <> struct FieldTraits<Value> {
    static constexpr FieldKind kind = FieldKind::Any;
    static Value from(const Value& v) { return v; }
};
[[noreturn]] void throwCoercion(const Value& v, const QString& typeName);
template <class U> struct FieldTraits<Ref<U>> {
    static constexpr FieldKind kind = FieldKind::Object;
    static Ref<U> from(const Value& v) {
        if (v.isNullish()) return {};
        if (U* u = v.as<U>()) return Ref<U>(u);
        throwCoercion(v, classNameOf<U>());
    }
};
[[noreturn]] void throwReadOnly(const QString& name);
}  // namespace detail

template <class T>
class Fields {
public:
    explicit Fields(QString className, const FieldTable* base = nullptr)
        : className_(std::move(className)), base_(base) {}

    template <class M>
    Fields& field(const char* name, M T::*member) {
        using Tr = detail::FieldTraits<M>;
        Field f = make(name, Tr::kind);
        f.get = [member](const Object& o) { return Value(static_cast<const T&>(o).*member); };
        f.set = [member](Object& o, const Value& v) { static_cast<T&>(o).*member = Tr::from(v); };
        if constexpr (Tr::kind == FieldKind::Object) {
            using U = typename M::element_type;
            f.typeName = detail::classNameOf<U>();
            if constexpr (std::is_default_constructible_v<U> && !std::is_abstract_v<U>)
                f.create = [] { return Ref<Object>(rt::make<U>()); };
        }
        own_.push_back(std::move(f));
        return *this;
    }

    /// A Vector field whose elements are of class E.
    template <class E>
    Fields& vector(const char* name, Ref<Vector> T::*member) {
        field(name, member);
        Field& f = own_.back();
        f.isVector = true;
        f.typeName = detail::classNameOf<E>();
        QString element = f.typeName;
        f.create = [element] { return Ref<Object>(rt::make<Vector>(element)); };
        return *this;
    }
    /// A Vector of a plain type ("String", "int", "Number", "uint").
    Fields& vectorOf(const char* name, Ref<Vector> T::*member, const QString& elementClass) {
        field(name, member);
        Field& f = own_.back();
        f.isVector = true;
        f.typeName = elementClass;
        f.create = [elementClass] { return Ref<Object>(rt::make<Vector>(elementClass)); };
        return *this;
    }

    /// A getter/setter pair whose setter runs its own code.
    template <class G, class S>
    Fields& accessor(const char* name, G (T::*getter)() const, void (T::*setter)(S)) {
        using M = std::decay_t<S>;
        using Tr = detail::FieldTraits<M>;
        Field f = make(name, Tr::kind);
        f.accessor = true;
        f.get = [getter](const Object& o) { return Value((static_cast<const T&>(o).*getter)()); };
        f.set = [setter](Object& o, const Value& v) { (static_cast<T&>(o).*setter)(Tr::from(v)); };
        own_.push_back(std::move(f));
        return *this;
    }

    template <class G>
    Fields& readOnly(const char* name, G (T::*getter)() const) {
        using Tr = detail::FieldTraits<std::decay_t<G>>;
        Field f = make(name, Tr::kind);
        f.accessor = true;
        f.readOnly = true;
        f.get = [getter](const Object& o) { return Value((static_cast<const T&>(o).*getter)()); };
        QString n = f.name;
        f.set = [n](Object&, const Value&) { detail::throwReadOnly(n); };
        own_.push_back(std::move(f));
        return *this;
    }

    operator FieldTable() const { return FieldTable(className_, base_, own_); }

private:
    static Field make(const char* name, FieldKind kind) {
        Field f;
        f.name = QString::fromUtf8(name);
        f.kind = kind;
        return f;
    }
    QString className_;
    const FieldTable* base_;
    std::vector<Field> own_;
};

}  // namespace rt
