#pragma once
// The cache behind UnicodeStatic: shaped and laid-out texts kept so that a text shown again costs
// one lookup instead of shaping or a field-measuring layout.
//
// An entry is found only by the whole text together with every setting its result depends on
// (for a laid-out text the field's width and format and the justification; for a shaped string
// whether digits were made Persian), so one text is never shown with another's shaping. Memory
// use is bounded: once the texts, settings and results held pass the capacity, the least recently
// used entries go.
//
// Entries that should outlive the run belong to a Store behind the memory part: it is asked on a
// miss, told of each new entry and emptied with the cache. Without one the cache lives in memory
// only.
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <vector>

class ShapedTextCache {
public:
    struct Key {
        QString text;
        /// Every setting the result depends on, written as one text.
        QString settings;
        bool operator==(const Key& other) const = default;
    };

    /// The persistent part. It keeps its own bound and adds an entry without rewriting the ones
    /// it already holds.
    class Store {
    public:
        virtual ~Store() = default;
        virtual std::optional<QString> read(const Key& key) = 0;
        virtual void write(const Key& key, const QString& value) = 0;
        virtual void clear() = 0;
    };

    /// About two megabytes of text.
    static constexpr qsizetype kDefaultCapacity = qsizetype(1) << 20;

    /// capacity: UTF-16 code units of texts, settings and results held in memory.
    explicit ShapedTextCache(qsizetype capacity = kDefaultCapacity);
    ~ShapedTextCache();
    ShapedTextCache(const ShapedTextCache&) = delete;
    ShapedTextCache& operator=(const ShapedTextCache&) = delete;

    /// The stored result, from memory or else from the store (which then puts it in memory).
    std::optional<QString> find(const Key& key) { return find(key.text, key.settings); }
    /// The same without making a key. A text asked for again in the very string it was stored
    /// from is found by that string's address alone; an equal text in another string costs one
    /// pass to hash it, one probe of the index and one comparison, and allocates nothing.
    std::optional<QString> find(const QString& text, const QString& settings);
    /// Keeps the result in memory, unless it alone is larger than the capacity, and hands it to
    /// the store.
    void insert(const Key& key, const QString& value);
    /// Empties memory and the store.
    void clear();
    /// Empties memory only: the entries of another store are no longer wanted.
    void forgetMemory();
    void setStore(std::unique_ptr<Store> store);

    qsizetype count() const { return qsizetype(entries_.size()); }
    /// Code units held, as counted against the capacity.
    qsizetype used() const { return used_; }
    qsizetype capacity() const { return capacity_; }
    /// A smaller capacity drops the least recently used entries at once.
    void setCapacity(qsizetype capacity);

private:
    struct Entry {
        Key key;
        QString value;
        qsizetype cost;
        uint64_t hash;
    };
    using Entries = std::list<Entry>;  // most recently used first

    void keep(const Key& key, const QString& value);
    /// The entry's result, the entry now the most recently used.
    const QString& use(Entries::iterator entry);
    void trim();
    /// The entry of that text and settings, or the end of the entries.
    Entries::iterator lookup(uint64_t hash, QStringView text, QStringView settings);
    void index(Entries::iterator entry);
    void unindex(Entries::iterator entry);
    void growIndex();
    struct Recent {
        const char16_t* text = nullptr;
        Entries::iterator entry;
    };
    Recent& recentSlot(const char16_t* text) { return recent_[(quintptr(text) >> 4) % recent_.size()]; }
    void remember(Entries::iterator entry);

    qsizetype capacity_;
    qsizetype used_ = 0;
    Entries entries_;
    // By a fast hash of text and settings, open addressing with linear probing: a slot holds the
    // hash (never 0 in a used slot) and its entry, so a probe reads one array and compares keys
    // only where whole hashes agree. At most half the slots are used.
    struct Slot {
        uint64_t hash = 0;
        Entries::iterator entry;
    };
    std::vector<Slot> slots_;
    qsizetype indexed_ = 0;
    // Entries by the address of their key's text. The cache holds a reference to that text, and a
    // shared string is never changed in place, so while the entry lives the address stands for
    // the text. Strings that do not own their characters are not remembered here.
    std::array<Recent, 512> recent_;
    std::unique_ptr<Store> store_;
};

size_t qHash(const ShapedTextCache::Key& key, size_t seed = 0) noexcept;
