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

// A hash of a text and its settings in one pass of 32-byte blocks. Each block is folded to two
// words (the second half turned round before it is added, so that swapped halves differ) and
// mixed on its own by one wide multiplication with its position, so that the blocks are mixed in
// parallel; a part's last block overlaps the one before it rather than being read a byte at a
// time. Collisions cost only a comparison: entries are told apart by their keys.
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

inline uint64_t rotl32(uint64_t v) { return (v << 32) | (v >> 32); }

// 16 bytes at p, or 32 folded to 16 when wide.
inline uint64_t blockMix(const char* p, bool wide, uint64_t block) {
    uint64_t a = load64(p), b = load64(p + 8);
    if (wide) {
        a += rotl32(load64(p + 16));
        b += rotl32(load64(p + 24));
    }
    return mix(a ^ k0 ^ (block * k2), b ^ k1);
}

inline uint64_t absorb(uint64_t h, uint64_t& block, QStringView part) {
    const char* p = reinterpret_cast<const char*>(part.utf16());
    const size_t n = size_t(part.size()) * 2;  // UTF-16: always even
    if (n >= 32) {
        size_t at = 0;
        for (; at + 32 <= n; at += 32) h += blockMix(p + at, true, block++);
        if (at < n) h += blockMix(p + n - 32, true, block++);
    } else if (n >= 16) {
        h += blockMix(p, false, block++);
        if (n > 16) h += blockMix(p + n - 16, false, block++);
    } else if (n >= 8) {
        h += mix(load64(p) ^ k0 ^ (block++ * k2), load64(p + n - 8) ^ k1);
    } else if (n >= 4) {
        h += mix(load32(p) ^ k0 ^ (block++ * k2), load32(p + n - 4) ^ k1);
    } else if (n == 2) {
        h += mix(uint64_t(part.front().unicode()) ^ k0 ^ (block++ * k2), k1);
    }
    return h;
}

// Never 0: the index marks an empty slot with 0.
inline uint64_t hashOf(QStringView text, QStringView settings) {
    uint64_t block = 0;
    uint64_t h = (uint64_t(text.size()) << 32) ^ uint64_t(settings.size());
    h = absorb(h, block, text);
    h = absorb(h, block, settings);
    h = mix(h ^ k0, k1);
    return h ? h : 1;
}

// The same characters: sizes first, then the code units as bytes (no conversion, no call into
// the library's general comparison).
inline bool sameText(QStringView a, QStringView b) {
    return a.size() == b.size() &&
           (a.utf16() == b.utf16() || std::memcmp(a.utf16(), b.utf16(), size_t(a.size()) * 2) == 0);
}

constexpr size_t kFirstIndexSize = 64;

}  // namespace

size_t qHash(const ShapedTextCache::Key& key, size_t seed) noexcept {
    return qHashMulti(seed, key.text, key.settings);
}

ShapedTextCache::ShapedTextCache(qsizetype capacity) : capacity_(capacity) {}

ShapedTextCache::~ShapedTextCache() = default;

ShapedTextCache::Entries::iterator ShapedTextCache::lookup(uint64_t hash, QStringView text,
                                                          QStringView settings) {
    if (slots_.empty()) return entries_.end();
    const size_t mask = slots_.size() - 1;
    for (size_t i = size_t(hash) & mask; slots_[i].hash; i = (i + 1) & mask) {
        if (slots_[i].hash != hash) continue;
        const Key& key = slots_[i].entry->key;
        if (sameText(key.text, text) && sameText(key.settings, settings)) return slots_[i].entry;
    }
    return entries_.end();
}

void ShapedTextCache::index(Entries::iterator entry) {
    if (2 * (indexed_ + 1) > qsizetype(slots_.size())) growIndex();
    const size_t mask = slots_.size() - 1;
    size_t i = size_t(entry->hash) & mask;
    while (slots_[i].hash) i = (i + 1) & mask;
    slots_[i] = Slot{entry->hash, entry};
    ++indexed_;
}

void ShapedTextCache::growIndex() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? kFirstIndexSize : old.size() * 2, Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (!s.hash) continue;
        size_t i = size_t(s.hash) & mask;
        while (slots_[i].hash) i = (i + 1) & mask;
        slots_[i] = s;
    }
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
    const size_t mask = slots_.size() - 1;
    size_t i = size_t(entry->hash) & mask;
    while (slots_[i].hash && slots_[i].entry != entry) i = (i + 1) & mask;
    if (!slots_[i].hash) return;
    // Close the gap: later slots of the probe run move back unless the gap lies before their home.
    for (size_t j = (i + 1) & mask; slots_[j].hash; j = (j + 1) & mask) {
        const size_t home = size_t(slots_[j].hash) & mask;
        const bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
        if (movable) {
            slots_[i] = slots_[j];
            i = j;
        }
    }
    slots_[i] = Slot{};
    --indexed_;
}

std::optional<QString> ShapedTextCache::find(const QString& text, const QString& settings) {
    const char16_t* at = QStringView(text).utf16();
    if (const Recent& r = recentSlot(at); r.text && r.text == at) {
        if (r.entry->key.text.size() == text.size() && sameText(r.entry->key.settings, settings))
            return use(r.entry);
    }
    if (const Entries::iterator entry = lookup(hashOf(text, settings), text, settings); entry != entries_.end())
        return use(entry);
    if (!store_) return std::nullopt;
    const Key key{text, settings};
    std::optional<QString> stored = store_->read(key);
    if (stored) keep(key, *stored);
    return stored;
}

const QString& ShapedTextCache::use(Entries::iterator entry) {
    if (entry != entries_.begin()) entries_.splice(entries_.begin(), entries_, entry);
    return entry->value;
}

void ShapedTextCache::insert(const Key& key, const QString& value) {
    keep(key, value);
    if (store_) store_->write(key, value);
}

void ShapedTextCache::keep(const Key& key, const QString& value) {
    const qsizetype cost = costOf(key, value);
    const uint64_t hash = hashOf(key.text, key.settings);
    if (const Entries::iterator old = lookup(hash, key.text, key.settings); old != entries_.end()) {
        used_ -= old->cost;
        unindex(old);
        entries_.erase(old);
    }
    if (cost > capacity_) return;
    entries_.push_front(Entry{key, value, cost, hash});
    index(entries_.begin());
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
    slots_.clear();
    indexed_ = 0;
    entries_.clear();
    used_ = 0;
}

void ShapedTextCache::setStore(std::unique_ptr<Store> store) { store_ = std::move(store); }

void ShapedTextCache::setCapacity(qsizetype capacity) {
    capacity_ = capacity;
    trim();
}
