#include "Tolvar/ShapedTextLog.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QUrl>
#include <algorithm>
#include <vector>

#include "runtime/storage/ReplacingFileWriter.h"
#include "runtime/system/Log.h"
#include "runtime/system/Paths.h"

namespace {

// Each record starts with the mark of the shaping rules it was made by: records of earlier rules
// ("STX1": Latin runs took the spaces after them) are dropped as a whole when the log is read.
constexpr quint32 kRecordMark = 0x53545832;  // "STX2"
constexpr quint32 kEarlierMarks[] = {0x53545831};

QByteArray encode(const ShapedTextCache::Key& key, const QString& value) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kRecordMark << key.text << key.settings << value;
    return bytes;
}

}  // namespace

QString ShapedTextLog::pathFor(const QString& name) {
    const QString file = QString::fromLatin1(QUrl::toPercentEncoding(name, QByteArray(), "."));
    return rt::Paths::storageRoot() + QStringLiteral("/shapedText/") + file + QStringLiteral(".log");
}

ShapedTextLog::ShapedTextLog(const QString& name, qint64 maxBytes)
    : path_(pathFor(name)), maxBytes_(std::max<qint64>(maxBytes, 1024)) {
    load();
}

void ShapedTextLog::load() {
    QFile file(path_);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        rt::Log::write(QStringLiteral("shaped text store %1 cannot be read: %2")
                             .arg(path_, file.errorString()));
        return;
    }
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    qint64 good = 0;
    while (!in.atEnd()) {
        quint32 mark = 0;
        ShapedTextCache::Key key;
        QString value;
        in >> mark >> key.text >> key.settings >> value;
        if (good == 0 && std::find(std::begin(kEarlierMarks), std::end(kEarlierMarks), mark) != std::end(kEarlierMarks)) {
            rt::Log::write(QStringLiteral("shaped text store %1 was written by earlier shaping rules; it starts anew").arg(path_));
            file.close();
            QFile::resize(path_, 0);
            return;
        }
        if (in.status() != QDataStream::Ok || mark != kRecordMark) break;
        const qint64 at = file.pos();
        entries_.insert(key, Stored{value, serial_++, at - good});
        good = at;
    }
    size_ = good;
    const qint64 total = file.size();
    file.close();
    if (good < total) {
        // A record cut short (or anything unreadable) ends the log; later appends go after the
        // last whole one.
        rt::Log::write(QStringLiteral("shaped text store %1 ends in a broken entry; %2 bytes dropped")
                             .arg(path_).arg(total - good));
        QFile::resize(path_, good);
    }
}

std::optional<QString> ShapedTextLog::read(const ShapedTextCache::Key& key) {
    const auto it = entries_.constFind(key);
    if (it == entries_.cend()) return std::nullopt;
    return it->value;
}

void ShapedTextLog::write(const ShapedTextCache::Key& key, const QString& value) {
    const QByteArray record = encode(key, value);
    if (record.size() > maxBytes_ / 2) return;  // one text larger than half the store: memory only
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        rt::Log::write(QStringLiteral("shaped text store %1 cannot be written: %2")
                             .arg(path_, file.errorString()));
        return;
    }
    // The file is buffered: only the flush tells whether the entry reached it. A failed append
    // (a full disk) is cut off again, so that the next entry follows the last whole one.
    if (file.write(record) != record.size() || !file.flush()) {
        rt::Log::write(QStringLiteral("shaped text store %1: entry not written: %2")
                             .arg(path_, file.errorString()));
        file.close();
        QFile::resize(path_, size_);
        return;
    }
    file.close();
    size_ += record.size();
    entries_.insert(key, Stored{value, serial_++, record.size()});
    if (size_ > maxBytes_) compact();
}

void ShapedTextLog::compact() {
    // Keep the most recently written entries that fill half the cap, oldest first in the file.
    std::vector<std::pair<quint64, ShapedTextCache::Key>> order;
    order.reserve(size_t(entries_.size()));
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) order.emplace_back(it->serial, it.key());
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    qint64 kept = 0;
    size_t n = 0;
    for (; n < order.size(); ++n) {
        const qint64 b = entries_.value(order[n].second).bytes;
        if (kept + b > maxBytes_ / 2) break;
        kept += b;
    }
    // The kept entries replace the file only once all of them are on disk; until then the old log
    // stays whole and in use.
    QHash<ShapedTextCache::Key, Stored> keep;
    rt::ReplacingFileWriter file(path_);
    bool written = file.open();
    qint64 bytes = 0;
    quint64 serial = 0;
    for (size_t k = n; written && k-- > 0;) {
        const ShapedTextCache::Key& key = order[k].second;
        const QString& value = entries_.constFind(key)->value;
        const QByteArray record = encode(key, value);
        written = file.write(record);
        keep.insert(key, Stored{value, serial++, record.size()});
        bytes += record.size();
    }
    if (!written || !file.commit()) {
        rt::Log::write(QStringLiteral("shaped text store cannot be compacted: ") + file.errorString());
        return;
    }
    entries_ = std::move(keep);
    size_ = bytes;
    serial_ = serial;
}

void ShapedTextLog::clear() {
    entries_.clear();
    size_ = 0;
    serial_ = 0;
    if (QFile::exists(path_) && !QFile::remove(path_))
        rt::Log::write(QStringLiteral("shaped text store %1 cannot be removed").arg(path_));
}
