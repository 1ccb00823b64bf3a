#include <gtest/gtest.h>

#include <QHash>

#include "Tolvar/ShapedTextCache.h"
#include "TextTestHelpers.h"

namespace {

using Key = ShapedTextCache::Key;

// A persistent part that keeps entries in a map and counts what it is asked.
class MapStore : public ShapedTextCache::Store {
public:
    struct Counts {
        int reads = 0, writes = 0, clears = 0;
    };
    explicit MapStore(Counts& counts, QHash<Key, QString>& entries) : counts_(counts), entries_(entries) {}
    std::optional<QString> read(const Key& key) override {
        ++counts_.reads;
        auto it = entries_.constFind(key);
        return it == entries_.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    void write(const Key& key, const QString& value) override {
        ++counts_.writes;
        entries_.insert(key, value);
    }
    void clear() override {
        ++counts_.clears;
        entries_.clear();
    }

private:
    Counts& counts_;
    QHash<Key, QString>& entries_;
};

// An entry of one-character text and value with no settings costs 34 code units.
constexpr qsizetype kSmallEntry = 34;

}  // namespace

TEST(ShapedTextCacheTest, AnEntryIsFoundOnlyByItsWholeTextAndSettings) {
    ShapedTextCache cache;
    cache.insert({QStringLiteral("abcde-xy-vwxyz"), QStringLiteral("w=100")}, QStringLiteral("first"));
    EXPECT_EQ(cache.find({QStringLiteral("abcde-xy-vwxyz"), QStringLiteral("w=100")}), QStringLiteral("first"));
    // Same length, ends and character sums, different middle; same text, other settings.
    EXPECT_FALSE(cache.find({QStringLiteral("abcde-yx-vwxyz"), QStringLiteral("w=100")}));
    EXPECT_FALSE(cache.find({QStringLiteral("abcde-xy-vwxyz"), QStringLiteral("w=101")}));

    // Storing a text again replaces its result.
    cache.insert({QStringLiteral("abcde-xy-vwxyz"), QStringLiteral("w=100")}, QStringLiteral("second"));
    EXPECT_EQ(cache.find({QStringLiteral("abcde-xy-vwxyz"), QStringLiteral("w=100")}), QStringLiteral("second"));
    EXPECT_EQ(cache.count(), 1);
}

TEST(ShapedTextCacheTest, AStringAskedForAgainIsFoundByItselfButNeverForAnotherText) {
    ShapedTextCache cache;
    QString a = QString::fromLatin1("a text");
    cache.insert({a, QStringLiteral("w=100")}, QStringLiteral("A"));
    EXPECT_EQ(cache.find(a, QStringLiteral("w=100")), QStringLiteral("A"));
    EXPECT_EQ(cache.find(QString::fromLatin1("a text"), QStringLiteral("w=100")), QStringLiteral("A"));
    EXPECT_FALSE(cache.find(a, QStringLiteral("w=101")));
    EXPECT_FALSE(cache.find(QString::fromRawData(a.constData(), 3), QStringLiteral("w=100")));  // its start only

    // Changed in place, the same string holds another text.
    a[0] = u'A';
    EXPECT_FALSE(cache.find(a, QStringLiteral("w=100")));

    // Characters the cache does not own may change under it: they are never found by address.
    char16_t chars[] = u"raw";
    cache.insert({QString::fromRawData(reinterpret_cast<const QChar*>(chars), 3), {}}, QStringLiteral("R"));
    chars[0] = u's';
    EXPECT_FALSE(cache.find(QString::fromRawData(reinterpret_cast<const QChar*>(chars), 3), {}));
}

TEST(ShapedTextCacheTest, TheLeastRecentlyUsedEntriesGoWhenTheCapacityIsReached) {
    ShapedTextCache cache(3 * kSmallEntry);
    for (const char* t : {"a", "b", "c"}) cache.insert({QString::fromLatin1(t), {}}, QString::fromLatin1(t));
    EXPECT_TRUE(cache.find({QStringLiteral("a"), {}}));  // a is now the most recently used
    cache.insert({QStringLiteral("d"), {}}, QStringLiteral("d"));
    EXPECT_FALSE(cache.find({QStringLiteral("b"), {}}));
    for (const char* t : {"a", "c", "d"}) EXPECT_TRUE(cache.find({QString::fromLatin1(t), {}})) << t;
    EXPECT_EQ(cache.used(), 3 * kSmallEntry);

    // A result larger than the whole capacity is not kept and pushes nothing out.
    cache.insert({QStringLiteral("big"), {}}, QString(4 * kSmallEntry, QChar(u'x')));
    EXPECT_FALSE(cache.find({QStringLiteral("big"), {}}));
    EXPECT_EQ(cache.count(), 3);

    // Growing a result counts its new size; shrinking the capacity drops the oldest at once.
    cache.insert({QStringLiteral("d"), {}}, QString(kSmallEntry, QChar(u'x')));
    EXPECT_LE(cache.used(), cache.capacity());
    cache.setCapacity(kSmallEntry);
    EXPECT_EQ(cache.count(), 0);  // d alone no longer fits
    cache.setCapacity(2 * kSmallEntry);
    cache.insert({QStringLiteral("e"), {}}, QStringLiteral("e"));
    EXPECT_EQ(cache.count(), 1);
}

TEST(ShapedTextCacheTest, MemoryStaysWithinTheCapacityWhateverIsStored) {
    ShapedTextCache cache(20000);
    for (int i = 0; i < 50000; ++i) {
        const QString text = QString::number(i) + QString(i % 97, QChar(0x0628));
        cache.insert({text, QStringLiteral("convert")}, text);
        ASSERT_LE(cache.used(), cache.capacity()) << i;
    }
    EXPECT_GT(cache.count(), 50);
    EXPECT_TRUE(cache.find({QStringLiteral("49999") + QString(49999 % 97, QChar(0x0628)), QStringLiteral("convert")}));
}

TEST(ShapedTextCacheTest, APersistentStoreIsAskedOnAMissAndToldOfNewEntries) {
    MapStore::Counts counts;
    QHash<Key, QString> disk;
    disk.insert({QStringLiteral("old"), {}}, QStringLiteral("from an earlier run"));
    ShapedTextCache cache;
    cache.setStore(std::make_unique<MapStore>(counts, disk));

    EXPECT_EQ(cache.find({QStringLiteral("old"), {}}), QStringLiteral("from an earlier run"));
    EXPECT_EQ(cache.find({QStringLiteral("old"), {}}), QStringLiteral("from an earlier run"));
    EXPECT_EQ(counts.reads, 1);  // the second time from memory
    EXPECT_EQ(counts.writes, 0);

    cache.insert({QStringLiteral("new"), {}}, QStringLiteral("n"));
    EXPECT_EQ(counts.writes, 1);
    EXPECT_EQ(disk.value({QStringLiteral("new"), {}}), QStringLiteral("n"));

    cache.forgetMemory();
    EXPECT_EQ(cache.find({QStringLiteral("new"), {}}), QStringLiteral("n"));
    EXPECT_EQ(counts.reads, 2);

    cache.clear();
    EXPECT_EQ(counts.clears, 1);
    EXPECT_FALSE(cache.find({QStringLiteral("new"), {}}));
}

TEST(ShapedTextCacheTest, EveryEntryKeptIsFoundAfterManyComeAndGo) {
    // Entries go in and out in an order unlike the one they came in (some are asked for again),
    // so the index closes gaps in every position of its probe runs; whatever the cache still
    // counts must be found, and nothing it dropped.
    ShapedTextCache cache(400 * kSmallEntry);
    QStringList texts;
    for (int i = 0; i < 6000; ++i) {
        texts << QString::number(i * 7919 % 6007);
        cache.insert({texts.last(), {}}, texts.last());
        if (i % 3 == 0) cache.find({texts[i / 2], {}});
    }
    int found = 0;
    for (const QString& t : texts) {
        const auto v = cache.find({QString(t.constData(), t.size()), {}});
        if (v) {
            ASSERT_EQ(*v, t);
            ++found;
        }
    }
    EXPECT_EQ(found, cache.count());
    EXPECT_GT(found, 300);
}
