#pragma once
// Intrusive reference counting for every runtime object.
//
// The original runtime is garbage collected: an object lives while anything refers to it, and
// code freely hands `this` to other objects, even from a constructor. Intrusive counts give the
// same freedom: a Ref can be made from a raw pointer at any time. A new object starts with one
// "floating" count that make<T>() adopts, so a Ref taken inside a constructor cannot free it, and
// an object that lives on the stack or as a member is never freed by its counts.
#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace rt {

class Object;

namespace detail {
// Shared by an object and its weak references; outlives the object while weak references exist.
struct WeakAnchor {
    std::atomic<int> weakCount{1};  // the object's own hold
    std::atomic<bool> alive{true};
    Object* object = nullptr;
    void releaseWeak() noexcept {
        if (weakCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
};
}  // namespace detail

class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void retain() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release() const noexcept;
    int refCount() const noexcept { return refs_.load(std::memory_order_relaxed); }

protected:
    virtual ~RefCounted();

private:
    friend class Object;
    template <class T> friend class WeakRef;
    detail::WeakAnchor* weakAnchor() const;

    mutable std::atomic<int> refs_{1};
    mutable std::atomic<detail::WeakAnchor*> anchor_{nullptr};
};

template <class T>
class Ref {
public:
    using element_type = T;
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* p) noexcept : p_(p) { if (p_) p_->retain(); }
    Ref(const Ref& o) noexcept : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : Ref(o.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(o.leak()) {}
    ~Ref() { if (p_) p_->release(); }

    Ref& operator=(Ref o) noexcept { std::swap(p_, o.p_); return *this; }

    /// Takes over a count the caller already holds.
    static Ref adopt(T* p) noexcept { Ref r; r.p_ = p; return r; }
    T* leak() noexcept { return std::exchange(p_, nullptr); }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    template <class U> Ref<U> cast() const { return Ref<U>(dynamic_cast<U*>(p_)); }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.p_ == b; }

private:
    T* p_ = nullptr;
};

/// Finds out whether the object a weak reference was made of still exists, without keeping it.
template <class T>
class WeakRef {
public:
    WeakRef() noexcept = default;
    WeakRef(const T* p) { reset(p); }
    WeakRef(const Ref<T>& r) { reset(r.get()); }
    WeakRef(const WeakRef& o) noexcept : anchor_(o.anchor_), p_(o.p_) { if (anchor_) anchor_->weakCount.fetch_add(1); }
    WeakRef& operator=(const WeakRef& o) { WeakRef tmp(o); std::swap(anchor_, tmp.anchor_); std::swap(p_, tmp.p_); return *this; }
    ~WeakRef() { if (anchor_) anchor_->releaseWeak(); }

    void reset(const T* p) {
        if (anchor_) anchor_->releaseWeak();
        anchor_ = nullptr;
        p_ = const_cast<T*>(p);
        if (p) {
            anchor_ = p->weakAnchor();
            anchor_->weakCount.fetch_add(1);
        }
    }
    bool expired() const noexcept { return !anchor_ || !anchor_->alive.load(); }
    /// The object while it exists, else null.
    Ref<T> lock() const { return expired() ? Ref<T>() : Ref<T>(p_); }
    T* unsafeGet() const noexcept { return expired() ? nullptr : p_; }

private:
    detail::WeakAnchor* anchor_ = nullptr;
    T* p_ = nullptr;
};

}  // namespace rt
