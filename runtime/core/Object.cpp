/*
 * Implements object lifetime and named properties. The last release() first expires weak
 * references and then deletes the object, whose destructors drop its properties and its hold on
 * the weak anchor. Property access tries the class's FieldTable first and falls back to a
 * PropertyMap, which is allocated only when a dynamic property is first stored.
 */
#include "runtime/core/Object.h"

#include <QHash>
#include <vector>

#include "runtime/core/Error.h"
#include "runtime/core/FieldTable.h"
#include "runtime/core/LiveObjects.h"
#include "runtime/core/Value.h"

namespace rt {

// ---- reference counts --------------------------------------------------------------------------

RefCounted::~RefCounted() {
    // Objects on the stack or held as members get here without release() deleting them, so alive
    // is cleared here too. releaseWeak() comes last because it may free the anchor.
    if (detail::WeakAnchor* a = anchor_.load()) {
        a->alive.store(false);
        a->object = nullptr;
        a->releaseWeak();
    }
}

void RefCounted::release() const noexcept {
    // fetch_sub returns the count before the subtraction, so 1 means this call gave up the last
    // hold.
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // Weak references let go as the destruction begins, not at its end: what the destructors
        // reach (children, overlays, listeners) must not find a half-destroyed object through them.
        if (detail::WeakAnchor* a = anchor_.load()) a->alive.store(false);
        delete this;
    }
}

detail::WeakAnchor* RefCounted::weakAnchor() const {
    detail::WeakAnchor* a = anchor_.load();
    if (a) return a;
    auto* fresh = new detail::WeakAnchor;
    // If another thread installed an anchor first, the failed exchange loads that one into a and
    // the spare is deleted. All weak references thus share one anchor.
    if (anchor_.compare_exchange_strong(a, fresh)) return fresh;
    delete fresh;
    return a;
}

// ---- dynamic properties ------------------------------------------------------------------------

// Insertion-ordered map; a hash index is built once there are enough names to need it, at the
// first look-up that does.
class PropertyMap {
public:
    PropertyMap() = default;
    explicit PropertyMap(std::vector<std::pair<QString, Value>> entries) : entries_(std::move(entries)) {}

    // Up to 12 entries are scanned in order; from the 13th on the hash index answers.
    int indexOf(const QString& name) const {
        if (entries_.size() > kLinear) {
            // The sizes differ while the index is unbuilt, as with 13 entries against 0. This
            // relies on unique names: a duplicate would keep the sizes apart and force a rebuild
            // at each look-up.
            if (index_.size() != qsizetype(entries_.size())) reindex();
            return index_.value(name, -1);
        }
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == name) return int(i);
        return -1;
    }
    void set(const QString& name, const Value& v) {
        int i = indexOf(name);
        if (i >= 0) {
            entries_[size_t(i)].second = v;
            return;
        }
        entries_.emplace_back(name, v);
        // An empty index is left for indexOf() to build, but one already built must learn the new
        // position at once.
        if (!index_.isEmpty()) index_.insert(name, int(entries_.size() - 1));
    }
    std::vector<std::pair<QString, Value>>& entries() { return entries_; }
    bool remove(const QString& name) {
        int i = indexOf(name);
        if (i < 0) return false;
        entries_.erase(entries_.begin() + i);
        // Erasing moves the later entries down by one, so the positions stored for them are no
        // longer right. An index once built is kept up even when the map shrinks to 12 or fewer.
        if (!index_.isEmpty()) reindex();
        return true;
    }
    const Value* find(const QString& name) const {
        int i = indexOf(name);
        return i < 0 ? nullptr : &entries_[size_t(i)].second;
    }
    QStringList keys() const {
        QStringList k;
        k.reserve(qsizetype(entries_.size()));
        for (const auto& e : entries_) k.append(e.first);
        return k;
    }

private:
    static constexpr size_t kLinear = 12;
    void reindex() const {
        index_.clear();
        index_.reserve(qsizetype(entries_.size()));
        for (size_t i = 0; i < entries_.size(); ++i) index_.insert(entries_[i].first, int(i));
    }
    std::vector<std::pair<QString, Value>> entries_;
    mutable QHash<QString, int> index_;
};

Object::Object() {
    if (LiveObjects::tracking()) LiveObjects::added(this);
}

Object::~Object() {
    if (LiveObjects::tracking()) LiveObjects::removed(this);
    delete props_;
}

QString Object::className() const { return QStringLiteral("Object"); }

QString Object::shortClassName() const {
    QString n = className();
    int i = n.lastIndexOf(QStringLiteral("::"));
    // For "pkg.sub::Class" i is 7, so the text from position 9 on, "Class", is returned.
    return i < 0 ? n : n.mid(i + 2);
}

const FieldTable* Object::fieldTable() const { return nullptr; }
bool Object::isDynamic() const { return fieldTable() == nullptr; }
void Object::postConstruct() {}

// A declared field hides a dynamic property of the same name. An unknown name gives undefined
// rather than an error, so hasOwnProperty() is what tells a missing property from one holding
// undefined.
Value Object::get(const QString& name) const {
    if (const FieldTable* t = fieldTable())
        if (const Field* f = t->find(name)) return f->get(*this);
    if (props_)
        if (const Value* v = props_->find(name)) return *v;
    return Value();
}

void Object::set(const QString& name, const Value& value) {
    if (const FieldTable* t = fieldTable())
        if (const Field* f = t->find(name)) {
            f->set(*this, value);
            return;
        }
    // Declared names have been handled above, so a non-dynamic object refuses only undeclared
    // ones.
    if (!isDynamic())
        throw ReferenceError(QStringLiteral("Cannot create property %1 on %2.").arg(name, className()));
    if (!props_) props_ = new PropertyMap;
    props_->set(name, value);
}

bool Object::hasOwnProperty(const QString& name) const {
    if (const FieldTable* t = fieldTable())
        if (t->find(name)) return true;
    return props_ && props_->find(name);
}

// Declared fields cannot be deleted: for them this answers false although hasOwnProperty() answers
// true.
bool Object::deleteProperty(const QString& name) { return props_ && props_->remove(name); }

QStringList Object::keys() const {
    QStringList k;
    if (const FieldTable* t = fieldTable())
        for (const Field& f : t->fields()) k.append(f.name);
    if (props_) k.append(props_->keys());
    return k;
}

QStringList Object::dynamicKeys() const { return props_ ? props_->keys() : QStringList(); }

// The loop walks the entry vector itself, so adding or removing a property from the visitor would
// invalidate its iterators.
void Object::forEachDynamicProperty(const std::function<void(const QString&, Value&)>& visit) {
    if (props_)
        for (auto& [name, value] : props_->entries()) visit(name, value);
}

void Object::forEachDynamicProperty(const std::function<void(const QString&, const Value&)>& visit) const {
    if (props_)
        for (const auto& [name, value] : props_->entries()) visit(name, value);
}

QString Object::toString() const { return QStringLiteral("[object %1]").arg(shortClassName()); }

Value Object::toJSON(const QString&) const { return Value(); }

Ref<Object> Object::create() { return make<Object>(); }

Ref<Object> Object::create(std::vector<std::pair<QString, Value>> properties) {
    Ref<Object> o = make<Object>();
    // The list is taken over whole, without the check for an existing name that set() makes.
    if (!properties.empty()) o->props_ = new PropertyMap(std::move(properties));
    return o;
}

}  // namespace rt
