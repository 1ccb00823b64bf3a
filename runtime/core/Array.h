#pragma once
// Array and Vector: ordered lists of values. Reading past the end gives undefined; join writes
// null and undefined as empty; sort is stable.
#include <functional>
#include <vector>

#include "runtime/core/Value.h"

namespace rt {

class Array : public Object {
    RT_OBJECT("Array")
public:
    Array() = default;
    explicit Array(std::vector<Value> items) : items_(std::move(items)) {}
    static Ref<Array> of(std::vector<Value> items) { return make<Array>(std::move(items)); }

    int length() const { return int(items_.size()); }
    void setLength(int n) { items_.resize(size_t(std::max(0, n))); }
    Value at(int i) const { return i >= 0 && i < length() ? items_[size_t(i)] : Value(); }
    void setAt(int i, const Value& v);  // grows with undefined holes
    int push(const Value& v) { items_.push_back(v); return length(); }
    Value pop();
    Value shift();
    void unshift(const Value& v) { items_.insert(items_.begin(), v); }
    /// Removes deleteCount items at start (negative counts from the end) and inserts the given
    /// ones there; answers the removed items.
    Ref<Array> splice(int start, int deleteCount, const std::vector<Value>& insert = {});
    Ref<Array> slice(int start = 0, int end = 0x7fffffff) const;
    Ref<Array> concat(const Array& other) const;
    /// Strict comparison, as the original runtime's indexOf.
    int indexOf(const Value& v, int from = 0) const;
    int lastIndexOf(const Value& v) const;
    QString join(const QString& sep = QStringLiteral(",")) const;
    void reverse();
    /// Stable sort with a comparator answering <0, 0 or >0.
    void sort(const std::function<double(const Value&, const Value&)>& compare);
    /// Default sort: by the items' text, as the original runtime does without a comparator.
    void sort();

    const std::vector<Value>& items() const { return items_; }
    std::vector<Value>& items() { return items_; }

    QString toString() const override { return join(); }

protected:
    std::vector<Value> items_;
};

/// A typed vector; `elementClass` is the qualified name of its element type ("String", "int",
/// "webService.types::InboxModel"), so its class name reads "rt.vec::Vector.<...>".
class Vector : public Array {
public:
    explicit Vector(QString elementClass = QStringLiteral("*")) : elementClass_(std::move(elementClass)) {}
    QString className() const override;
    static QString staticClassName() { return QStringLiteral("rt.vec::Vector"); }
    const QString& elementClass() const { return elementClass_; }

private:
    QString elementClass_;
};

}  // namespace rt
