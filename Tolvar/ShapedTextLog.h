#pragma once
// The on-disk store of shaped texts: one file per store name under the storage root, written as
// a log. A new entry is appended, never the whole file rewritten; once the file passes its size
// cap it is compacted to the most recently written half of its entries (a later entry for a key
// replaces an earlier one). A log cut short by a crash is read up to its last whole entry.
//
// The entries are also held in memory, so the file's cap bounds memory too.
#include <QHash>
#include <QString>

#include "Tolvar/ShapedTextCache.h"

class ShapedTextLog : public ShapedTextCache::Store {
public:
    /// About four megabytes on disk.
    static constexpr qint64 kDefaultMaxBytes = qint64(4) << 20;

    /// Opens (or starts) the log of that store name; maxBytes caps the file.
    explicit ShapedTextLog(const QString& name, qint64 maxBytes = kDefaultMaxBytes);

    std::optional<QString> read(const ShapedTextCache::Key& key) override;
    void write(const ShapedTextCache::Key& key, const QString& value) override;
    void clear() override;

    /// The file of a store name (the name percent-encoded, so it cannot leave the folder).
    static QString pathFor(const QString& name);
    qint64 fileSize() const { return size_; }
    qsizetype count() const { return qsizetype(entries_.size()); }

private:
    struct Stored {
        QString value;
        quint64 serial;  // order of writing, for compaction
        qint64 bytes;
    };

    void load();
    void compact();

    QString path_;
    qint64 maxBytes_;
    qint64 size_ = 0;
    quint64 serial_ = 0;
    QHash<ShapedTextCache::Key, Stored> entries_;
};
