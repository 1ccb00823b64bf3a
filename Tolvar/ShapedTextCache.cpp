#include "Tolvar/ShapedTextCache.h"

#include <QHashFunctions>
#include <cstring>
#include <utility>

namespace {

// A share of the bookkeeping counted per entry, so that many tiny entries are bounded too.
constexpr qsizetype kEntryOverhead = 32;

qsizetype costOf(const ShapedTextCache::Key& key, const QString& value) {
    return key.text.size() + key.settings.size() + value.size() + kEntryOverhead;
}

// A hash of a text and its settings in one pass of 16-byte blocks, each mixed on its own by one
// wide multiplication with its position, so that the blocks are mixed in parallel; a part's last
// block overlaps the one before it rather than being read a byte at a time. The index hashes this
// again with its own seed. Collisions cost only a comparison: entries are told apart by their keys.
constexpr uint64_t k0 = 0xa0761d6478bd642full, k1 = 0xe7037ed1a0b428dbull, k2 = 0x8ebc6af09c88c6e3ull;

inline uint64_t mix(uint64_t a, uint64_t b) {
    const unsigned __int128 p = (unsigned __int128)a * b;
    return uint64_t(p) ^ uint64_t(p >> 64);
}

inline uint64_t load64(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline uint64_t load32(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline uint64_t absorb(uint64_t h, uint64_t& block, QStringView part) {
    const char* p = reinterpret_cast<const char*>(part.utf16());
    const size_t n = size_t(part.size()) * 2;  // UTF-16: always even
    if (n >= 16) {
        size_t at = 0;
        for (; at + 16 <= n; at += 16, ++block)
            h += mix(load64(p + at) ^ k0 ^ (block * k2), load64(p + at + 8) ^ k1);
        if (at < n) h += mix(load64(p + n - 16) ^ k0 ^ (block++ * k2), load64(p + n - 8) ^ k1);
    } else if (n >= 8) {
        h += mix(load64(p) ^ k0 ^ (block++ * k2), load64(p + n - 8) ^ k1);
    } else if (n >= 4) {
        h += mix(load32(p) ^ k0 ^ (block++ * k2), load32(p + n - 4) ^ k1);
    } else if (n == 2) {
        h += mix(uint64_t(part.front().unicode()) ^ k0 ^ (block++ * k2), k1);
    }
    return h;
}

size_t hashOf(QStringView text, QStringView settings) {
    uint64_t block = 0;
    uint64_t h = (uint64_t(text.size()) << 32) ^ uint64_t(settings.size());
    h = absorb(h, block, text);
    h = absorb(h, block, settings);
    return size_t(mix(h ^ k0, k1));
}

}  // namespace

size_t qHash(const ShapedTextCache::Key& key, size_t seed) noexcept {
    return qHashMulti(seed, key.text, key.settings);
}

ShapedTextCache::ShapedTextCache(qsizetype capacity) : capacity_(capacity) {}

ShapedTextCache::~ShapedTextCache() = default;

ShapedTextCache::Entries::iterator ShapedTextCache::lookup(size_t hash, QStringView text,
                                                          QStringView settings) {
    for (auto it = index_.constFind(hash); it != index_.cend() && it.key() == hash; ++it) {
        const Key& key = it.value()->key;
        if (key.text == text && key.settings == settings) return it.value();
    }
    return entries_.end();
}

void ShapedTextCache::remember(Entries::iterator entry) {
    QString& text = entry->key.text;
    if (!text.data_ptr().isMutable()) return;  // raw or literal characters: not ours to pin
    const char16_t* at = QStringView(text).utf16();
    recentSlot(at) = Recent{at, entry};
}

void ShapedTextCache::unindex(Entries::iterator entry) {
    const char16_t* at = QStringView(entry->key.text).utf16();
    if (Recent& r = recentSlot(at); r.text == at && r.entry == entry) r = Recent{};
    for (auto it = index_.find(entry->hash); it != index_.end() && it.key() == entry->hash; ++it) {
        if (it.value() == entry) {
            index_.erase(it);
            return;
        }
    }
}

std::optional<QString> ShapedTextCache::find(const QString& text, const QString& settings) {
    const char16_t* at = QStringView(text).utf16();
    if (const Recent& r = recentSlot(at); r.text && r.text == at) {
        const Key& key = r.entry->key;
        if (key.text.size() == text.size() &&
            ((key.settings.constData() == settings.constData() && key.settings.size() == settings.size()) ||
             key.settings == settings)) {
            entries_.splice(entries_.begin(), entries_, r.entry);
            return r.entry->value;
        }
    }
    const size_t hash = hashOf(text, settings);
    if (const Entries::iterator entry = lookup(hash, text, settings); entry != entries_.end()) {
        entries_.splice(entries_.begin(), entries_, entry);
        return entry->value;
    }
    if (!store_) return std::nullopt;
    const Key key{text, settings};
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
    const size_t hash = hashOf(key.text, key.settings);
    if (const Entries::iterator old = lookup(hash, key.text, key.settings); old != entries_.end()) {
        used_ -= old->cost;
        unindex(old);
        entries_.erase(old);
    }
    if (cost > capacity_) return;
    entries_.push_front(Entry{key, value, cost, hash});
    index_.insert(hash, entries_.begin());
    remember(entries_.begin());
    used_ += cost;
    trim();
}

void ShapedTextCache::trim() {
    while (used_ > capacity_ && !entries_.empty()) {
        used_ -= entries_.back().cost;
        unindex(std::prev(entries_.end()));
        entries_.pop_back();
    }
}

void ShapedTextCache::clear() {
    forgetMemory();
    if (store_) store_->clear();
}

void ShapedTextCache::forgetMemory() {
    recent_.fill(Recent{});
    index_.clear();
    entries_.clear();
    used_ = 0;
}

void ShapedTextCache::setStore(std::unique_ptr<Store> store) { store_ = std::move(store); }

void ShapedTextCache::setCapacity(qsizetype capacity) {
    capacity_ = capacity;
    trim();
}
