#pragma once
// A function value: a callable with an identity, so that the same bound method compares equal to
// itself (callback queues find and remove it) and a declared parameter count (`length`).
#include <array>
#include <cstring>
#include <functional>
#include <typeinfo>

#include "runtime/core/Value.h"

namespace rt {

class Function : public Object {
    RT_OBJECT("Function")
public:
    using Body = std::function<Value(const Args&)>;

    Function(Body body, int length = 0) : body_(std::move(body)), length_(length) {}

    Value call(const Args& args = {}) const { return body_ ? body_(args) : Value(); }
    Value operator()(const Args& args = {}) const { return call(args); }
    int length() const { return length_; }

    /// Same function: the same object, or the same (owner, method) pair.
    bool sameAs(const Function& o) const;
    QString toString() const override { return QStringLiteral("function Function() {}"); }

    /// A lambda or free function taking the arguments as a list.
    static Ref<Function> of(Body body, int length = 0) { return make<Function>(std::move(body), length); }

    /// A member function of an object; identity is (owner, method), so two bindings of the same
    /// method compare equal. Arguments are taken from the list in order; missing ones are
    /// undefined and extra ones are ignored.
    template <class T, class R, class... P>
    static Ref<Function> bind(T* owner, R (T::*method)(P...));

private:
    template <class R, class... P, size_t... I, class F>
    static Value invoke(F&& f, const Args& a, std::index_sequence<I...>);

    Body body_;
    int length_ = 0;
    const void* owner_ = nullptr;
    std::array<char, 16> method_{};
    const std::type_info* methodType_ = nullptr;
};

namespace detail {
[[noreturn]] void throwArgumentType(const Value& v, const QString& expected);
template <class P> decltype(auto) argAs(const Value& v) {
    using D = std::decay_t<P>;
    if constexpr (std::is_reference_v<P> && std::is_base_of_v<Object, D>) {
        D* p = v.as<D>();
        if (!p) throwArgumentType(v, D::staticClassName());
        return static_cast<P>(*p);
    } else if constexpr (std::is_same_v<D, Value>) return v;
    else if constexpr (std::is_same_v<D, QString>) return v.toString();
    else if constexpr (std::is_same_v<D, bool>) return v.toBoolean();
    else if constexpr (std::is_same_v<D, int>) return v.toInt();
    else if constexpr (std::is_same_v<D, unsigned>) return v.toUint();
    else if constexpr (std::is_floating_point_v<D>) return v.toNumber();
    else if constexpr (std::is_pointer_v<D>) return v.as<std::remove_pointer_t<D>>();
    else return v.ref<typename D::element_type>();
}
}  // namespace detail

template <class R, class... P, size_t... I, class F>
Value Function::invoke(F&& f, const Args& a, std::index_sequence<I...>) {
    auto arg = [&a](size_t i) -> const Value& {
        static const Value none;
        return i < a.size() ? a[i] : none;
    };
    if constexpr (std::is_void_v<R>) {
        f(detail::argAs<P>(arg(I))...);
        return Value();
    } else {
        return Value(f(detail::argAs<P>(arg(I))...));
    }
}

template <class T, class R, class... P>
Ref<Function> Function::bind(T* owner, R (T::*method)(P...)) {
    // A bound method does not keep its owner alive: once the owner is gone, calling it does
    // nothing and answers undefined.
    Body body;
    if constexpr (std::is_base_of_v<Object, T>) {
        body = [weak = WeakRef<T>(owner), method](const Args& a) -> Value {
            Ref<T> o = weak.lock();
            if (!o) return Value();
            T* self = o.get();
            return invoke<R, P...>([self, method](auto&&... x) { return (self->*method)(x...); }, a,
                                   std::index_sequence_for<P...>{});
        };
    } else {
        body = [owner, method](const Args& a) {
            return invoke<R, P...>([owner, method](auto&&... x) { return (owner->*method)(x...); }, a,
                                   std::index_sequence_for<P...>{});
        };
    }
    auto fn = make<Function>(std::move(body), int(sizeof...(P)));
    fn->owner_ = owner;
    static_assert(sizeof(method) <= 16);
    std::memcpy(fn->method_.data(), &method, sizeof(method));
    fn->methodType_ = &typeid(method);
    return fn;
}

}  // namespace rt
