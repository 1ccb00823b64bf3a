#pragma once
// A zip archive of stored (uncompressed) entries: the container of the office documents the
// demo attaches (.xlsx, .docx). Stored entries are plain zip that every reader accepts.
#include <QByteArray>
#include <QList>
#include <utility>

namespace office::demo {

class StoredZip {
public:
    /// Adds a file under `path` (ASCII, "/"-separated).
    void add(const QByteArray& path, const QByteArray& content);
    /// The whole archive.
    QByteArray bytes() const;

private:
    QList<std::pair<QByteArray, QByteArray>> entries_;
};

}  // namespace office::demo
