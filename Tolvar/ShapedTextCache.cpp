#include "Tolvar/ShapedTextCache.h"

#include <QHashFunctions>
#include <utility>

namespace {

// A share of the bookkeeping counted per entry, so that many tiny entries are bounded too.
constexpr qsizetype kEntryOverhead = 32;

qsizetype costOf(const ShapedTextCache::Key& key, const QString& value) {
    return key.text.size() + key.settings.size() + value.size() + kEntryOverhead;
}

}  // namespace

size_t qHash(const ShapedTextCache::Key& key, size_t seed) noexcept {
    return qHashMulti(seed, key.text, key.settings);
}

ShapedTextCache::ShapedTextCache(qsizetype capacity) : capacity_(capacity) {}

ShapedTextCache::~ShapedTextCache() = default;

std::optional<QString> ShapedTextCache::find(const Key& key) {
    if (auto it = index_.constFind(key); it != index_.cend()) {
        entries_.splice(entries_.begin(), entries_, it.value());
        return entries_.front().value;
    }
    if (!store_) return std::nullopt;
    std::optional<QString> stored = store_->read(key);
    if (stored) keep(key, *stored);
    return stored;
}

void ShapedTextCache::insert(const Key& key, const QString& value) {
    keep(key, value);
    if (store_) store_->write(key, value);
}

void ShapedTextCache::keep(const Key& key, const QString& value) {
    const qsizetype cost = costOf(key, value);
    if (auto it = index_.constFind(key); it != index_.cend()) {
        used_ -= it.value()->cost;
        entries_.erase(it.value());
        index_.erase(it);
    }
    if (cost > capacity_) return;
    entries_.push_front(Entry{key, value, cost});
    index_.insert(key, entries_.begin());
    used_ += cost;
    trim();
}

void ShapedTextCache::trim() {
    while (used_ > capacity_ && !entries_.empty()) {
        used_ -= entries_.back().cost;
        index_.remove(entries_.back().key);
        entries_.pop_back();
    }
}

void ShapedTextCache::clear() {
    forgetMemory();
    if (store_) store_->clear();
}

void ShapedTextCache::forgetMemory() {
    index_.clear();
    entries_.clear();
    used_ = 0;
}

void ShapedTextCache::setStore(std::unique_ptr<Store> store) { store_ = std::move(store); }

void ShapedTextCache::setCapacity(qsizetype capacity) {
    capacity_ = capacity;
    trim();
}
