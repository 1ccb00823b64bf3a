/*
 * Builds a zip archive in memory from collected entries. The output receives a header and the raw
 * data for each entry, while the central directory grows beside it and is appended at the end with
 * the closing record. Building changes no state, so it can be repeated, also after further entries
 * were added.
 */
#include "StoredZip.h"

#include <array>

namespace office::demo {

namespace {

// The CRC-32 that zip prescribes. The table is built once, on the first call.
quint32 crc32(const QByteArray& data) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char b : data) c = table[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void le16(QByteArray& out, quint32 v) { out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void le32(QByteArray& out, quint32 v) {
    le16(out, v & 0xFFFF);
    le16(out, v >> 16);
}

// 1 January 2024, 00:00, in the archive's DOS form: the entries carry one fixed time.
constexpr quint32 kDosTime = 0;
// Years since 1980 sit above bit 9, the month above bit 5, the day below: 44 * 512 + 32 + 1 =
// 22561.
constexpr quint32 kDosDate = ((2024 - 1980) << 9) | (1 << 5) | 1;

}  // namespace

// Paths are not compared, so adding one twice gives two entries.
void StoredZip::add(const QByteArray& path, const QByteArray& content) { entries_.append({path, content}); }

QByteArray StoredZip::bytes() const {
    QByteArray out, directory;
    for (const auto& [path, content] : entries_) {
        // Taken before the header is appended: the directory must point at the header's first
        // byte.
        const quint32 offset = quint32(out.size());
        const quint32 crc = crc32(content);
        // Local header, then the data as it is.
        le32(out, 0x04034b50);
        for (quint32 v : {20u, 0u, 0u, kDosTime, kDosDate}) le16(out, v);
        le32(out, crc);
        // Packed and unpacked size are equal because nothing is compressed.
        le32(out, quint32(content.size()));
        le32(out, quint32(content.size()));
        le16(out, quint32(path.size()));
        le16(out, 0);
        out += path;
        out += content;
        // Its entry in the central directory.
        le32(directory, 0x02014b50);
        for (quint32 v : {20u, 20u, 0u, 0u, kDosTime, kDosDate}) le16(directory, v);
        le32(directory, crc);
        le32(directory, quint32(content.size()));
        le32(directory, quint32(content.size()));
        for (quint32 v : {quint32(path.size()), 0u, 0u, 0u, 0u}) le16(directory, v);
        le32(directory, 0);
        le32(directory, offset);
        directory += path;
    }
    const quint32 directoryOffset = quint32(out.size());
    out += directory;
    le32(out, 0x06054b50);
    for (quint32 v : {0u, 0u, quint32(entries_.size()), quint32(entries_.size())}) le16(out, v);
    le32(out, quint32(directory.size()));
    le32(out, directoryOffset);
    le16(out, 0);
    return out;
}

}  // namespace office::demo
