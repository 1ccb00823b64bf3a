#pragma once
// Whole files: write bytes as a file's whole content (synchronously or on the storage worker),
// read a file whole, and empty a folder.
//
// A write puts the new content beside the file and renames it over the old one only once it is
// all on disk, so a failed write leaves the old content as it was.
#include <QString>
#include <functional>

#include "runtime/core/Ref.h"

namespace rt {
class ByteArray;
class File;
}  // namespace rt

class FileManager {
public:
    using Done = std::function<void()>;
    using Failed = std::function<void(const QString& message)>;

    /// Writes the bytes (all of them, whatever their position, which is left at 0) as the whole
    /// content of the file. Answers "" when the write was done (synchronous) or started
    /// (asynchronous), else the error's message. onDone runs when the content is in place;
    /// onFailed, with the message, when an asynchronous write fails.
    static QString seveFile(const rt::Ref<rt::File>& file, const rt::Ref<rt::ByteArray>& bytes, bool async = false,
                            Done onDone = nullptr, Failed onFailed = nullptr);
    /// The file's whole content, positioned at 0; null for a missing or unreadable file.
    static rt::Ref<rt::ByteArray> loadFile(const rt::Ref<rt::File>& file);
    /// Deletes everything in the folder, then the folder; failures to delete are passed over.
    static void deleteAllFiles(const rt::Ref<rt::File>& folder);
};
