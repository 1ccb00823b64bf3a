#pragma once
// The bodies of letters kept on the device as PDF files, one per letter: a local shared object
// ("mailBodyStorage") maps each letter code to the native path and the save time of its file,
// and the files lie in the folder "contents" of the application storage (the documents folder
// on Android). A letter's file is replaced whole by a newer one; nothing else removes any.
#include <QString>

#include "runtime/core/Ref.h"

namespace rt {
class ByteArray;
class Date;
class File;
class SharedObject;
}  // namespace rt

class BodyStorageManager {
public:
    static inline const QString myStorageFolderName = QStringLiteral("contents");
    static inline const QString defaultExtention = QStringLiteral(".pdf");
    static inline const QString s_url = QStringLiteral("url");
    static inline const QString s_date = QStringLiteral("date");

    /// The letter's stored PDF when its file exists and was saved strictly after `limit`.
    static rt::Ref<rt::File> getFileIfNewrThan(const QString& letterCode, const rt::Date& limit);
    /// The letter's stored PDF whatever its age; null when there is none or its file is gone.
    static rt::Ref<rt::File> loadThisRefer(const QString& letterCode);
    /// Writes the bytes as a new PDF file of the letter (replacing the old one) and answers it.
    /// Write errors reach the caller.
    static rt::Ref<rt::File> saveTheseBytes(const rt::Ref<rt::ByteArray>& bytes, const QString& letterCode);
    /// Records an existing file as the letter's PDF; the letter's former file is deleted.
    static void saveThisFileForThisRefer(const rt::Ref<rt::File>& file, const QString& letterCode);

    /// The shared object of the entries ("mailBodyStorage", local path "/").
    static rt::Ref<rt::SharedObject> bodyStorage();
    /// The folder of the files; null until the first save.
    static rt::Ref<rt::File> myStorageFolder;

private:
    static void setUp();
    static rt::Ref<rt::File> storedFile(const QString& letterCode, double* savedAt);
};
