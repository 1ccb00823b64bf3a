/*
 * Implements the list operations that change, search or copy the items, and the class name of the
 * typed form. Splicing, slicing and searching from a position bring that position into range
 * first, so one outside the list is pulled to its ends instead of failing. Splice, slice and
 * concat answer a new plain Array, even when called on a Vector.
 */
#include "runtime/core/Array.h"

#include <algorithm>

namespace rt {

// A negative index is ignored. Setting index 5 in a list of 2 makes its length 6, with 2 to 4
// undefined.
void Array::setAt(int i, const Value& v) {
    if (i < 0) return;
    if (i >= length()) items_.resize(size_t(i) + 1);
    items_[size_t(i)] = v;
}

Value Array::pop() {
    if (items_.empty()) return Value();
    Value v = items_.back();
    items_.pop_back();
    return v;
}

Value Array::shift() {
    if (items_.empty()) return Value();
    Value v = items_.front();
    // Moves the remaining items down, so the cost grows with the length.
    items_.erase(items_.begin());
    return v;
}

namespace {
// With a length of 5, -2 gives 3, -9 gives 0 and 9 gives 5. The result can equal the length, which
// is a valid insertion point but not an item.
int clampIndex(int i, int len) {
    if (i < 0) return std::max(0, len + i);
    return std::min(i, len);
}
}  // namespace

Ref<Array> Array::splice(int start, int deleteCount, const std::vector<Value>& insert) {
    int len = length();
    int s = clampIndex(start, len);
    // A negative count removes nothing, and a large one stops at the end.
    int d = std::clamp(deleteCount, 0, len - s);
    // The removed items are copied out before the erase destroys them.
    auto removed = make<Array>(std::vector<Value>(items_.begin() + s, items_.begin() + s + d));
    items_.erase(items_.begin() + s, items_.begin() + s + d);
    items_.insert(items_.begin() + s, insert.begin(), insert.end());
    return removed;
}

Ref<Array> Array::slice(int start, int end) const {
    int len = length();
    int s = clampIndex(start, len), e = clampIndex(end, len);
    // An end before the start gives an empty array, not a reversed range.
    if (e < s) e = s;
    return make<Array>(std::vector<Value>(items_.begin() + s, items_.begin() + e));
}

Ref<Array> Array::concat(const Array& other) const {
    std::vector<Value> all = items_;
    all.insert(all.end(), other.items_.begin(), other.items_.end());
    return make<Array>(std::move(all));
}

int Array::indexOf(const Value& v, int from) const {
    for (int i = clampIndex(from, length()); i < length(); ++i)
        if (items_[size_t(i)].strictEquals(v)) return i;
    return -1;
}

int Array::lastIndexOf(const Value& v) const {
    for (int i = length() - 1; i >= 0; --i)
        if (items_[size_t(i)].strictEquals(v)) return i;
    return -1;
}

QString Array::join(const QString& sep) const {
    QString out;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i) out += sep;
        // The separator is written even for an empty item: 1, null, 2 joins as "1,,2".
        if (!items_[i].isNullish()) out += items_[i].toString();
    }
    return out;
}

void Array::reverse() { std::reverse(items_.begin(), items_.end()); }

void Array::sort(const std::function<double(const Value&, const Value&)>& compare) {
    // The comparator must order items consistently, as std::stable_sort requires. Only a result
    // below 0 puts a first.
    std::stable_sort(items_.begin(), items_.end(),
                     [&](const Value& a, const Value& b) { return compare(a, b) < 0; });
}

void Array::sort() {
    sort([](const Value& a, const Value& b) {
        // undefined sorts last, everything else by its text.
        if (a.isUndefined() || b.isUndefined()) return a.isUndefined() ? (b.isUndefined() ? 0.0 : 1.0) : -1.0;
        // Numbers compare as text too, so 10 comes before 9.
        return double(QString::compare(a.toString(), b.toString()));
    });
}

QString Vector::className() const {
    return QStringLiteral("rt.vec::Vector.<%1>").arg(elementClass_);
}

}  // namespace rt
