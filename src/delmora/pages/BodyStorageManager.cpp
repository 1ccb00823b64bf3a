#include "delmora/pages/BodyStorageManager.h"

#include <QRandomGenerator>

#include "DevicePrefrence.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/storage/FileMode.h"
#include "runtime/storage/FileStream.h"
#include "runtime/storage/SharedObject.h"

rt::Ref<rt::File> BodyStorageManager::myStorageFolder;

rt::Ref<rt::SharedObject> BodyStorageManager::bodyStorage() {
    // getLocal answers the one open store of this name, so every run sees the same entries.
    return rt::SharedObject::getLocal(QStringLiteral("mailBodyStorage"), QStringLiteral("/"), false);
}

void BodyStorageManager::setUp() {
    rt::Ref<rt::File> root = DevicePrefrence::isAndroid() ? rt::File::documentsDirectory() : rt::File::applicationStorageDirectory();
    rt::Ref<rt::File> folder = root->resolvePath(myStorageFolderName);
    // The storage root can change under a running program only in tests; follow it.
    if (myStorageFolder && myStorageFolder->nativePath() == folder->nativePath() && myStorageFolder->exists()) return;
    myStorageFolder = folder;
    if (!myStorageFolder->exists()) myStorageFolder->createDirectory();
}

rt::Ref<rt::File> BodyStorageManager::storedFile(const QString& letterCode, double* savedAt) {
    const rt::Value entry = bodyStorage()->data()->get(letterCode);
    if (!entry.isObject()) return nullptr;
    const rt::Value path = entry[s_url];
    if (path.isNullish() || path.toString().isEmpty()) return nullptr;
    auto file = rt::make<rt::File>(path.toString());
    if (!file->exists()) return nullptr;
    if (savedAt) *savedAt = entry[s_date].toNumber();
    return file;
}

rt::Ref<rt::File> BodyStorageManager::getFileIfNewrThan(const QString& letterCode, const rt::Date& limit) {
    double savedAt = 0;
    rt::Ref<rt::File> file = storedFile(letterCode, &savedAt);
    // A save time that cannot be read (NaN) is never newer than anything.
    return file && limit.time() < savedAt ? file : nullptr;
}

rt::Ref<rt::File> BodyStorageManager::loadThisRefer(const QString& letterCode) { return storedFile(letterCode, nullptr); }

rt::Ref<rt::File> BodyStorageManager::saveTheseBytes(const rt::Ref<rt::ByteArray>& bytes, const QString& letterCode) {
    bytes->setPosition(0);
    setUp();
    rt::Ref<rt::File> file;
    do {
        const quint32 n = QRandomGenerator::global()->bounded(1000000000u);
        file = myStorageFolder->resolvePath(myStorageFolderName + QString::number(n) + defaultExtention);
    } while (file->exists());
    auto stream = rt::make<rt::FileStream>();
    stream->open(file, rt::FileMode::WRITE);
    stream->writeBytes(*bytes);
    stream->close();
    saveThisFileForThisRefer(file, letterCode);
    return file;
}

void BodyStorageManager::saveThisFileForThisRefer(const rt::Ref<rt::File>& file, const QString& letterCode) {
    rt::Ref<rt::SharedObject> storage = bodyStorage();
    if (rt::Ref<rt::File> old = loadThisRefer(letterCode); old && old->nativePath() != file->nativePath()) old->deleteFile();
    auto entry = rt::Object::create();
    entry->set(s_url, rt::Value(file->nativePath()));
    entry->set(s_date, rt::Value(rt::Date::nowTime()));
    storage->data()->set(letterCode, rt::Value(entry));
    try {
        storage->flush(0);
    } catch (...) {
        // The entry stays in memory and is written with the next flush; the file is in place.
    }
}
