/*
 * Builds the lookup side of a class's declared fields and raises the errors for failed field
 * writes. The constructor copies the base table's fields, merges the class's own and then indexes
 * them by name.
 */
#include "runtime/core/FieldTable.h"

namespace rt {

FieldTable::FieldTable(QString className, const FieldTable* base, std::vector<Field> own)
    : className_(std::move(className)), base_(base) {
    if (base) all_ = base->fields();
    // Base fields a, b with own fields b, c give a, b, c, where b is the subclass's. Names stay
    // unique, so each gets one index entry.
    for (Field& f : own) {
        // A subclass redeclaring a field replaces it in place, keeping the base's position.
        auto same = std::find_if(all_.begin(), all_.end(), [&](const Field& g) { return g.name == f.name; });
        if (same != all_.end()) *same = std::move(f);
        else all_.push_back(std::move(f));
    }
    for (size_t i = 0; i < all_.size(); ++i) index_.emplace(all_[i].name, i);
}

// The pointer leads into this table's own vector, so it must not outlive the table.
const Field* FieldTable::find(const QString& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &all_[it->second];
}

namespace detail {
void throwCoercion(const Value& v, const QString& typeName) {
    QString from = v.isObject() ? v.object()->className() : v.toString();
    throw TypeError(QStringLiteral("Type Coercion failed: cannot convert %1 to %2.").arg(from, typeName), 1034);
}
void throwReadOnly(const QString& name) {
    throw ReferenceError(QStringLiteral("Illegal write to read-only property %1. The parameter is readonly").arg(name), 1074);
}
}  // namespace detail

}  // namespace rt
