/*
 * Keeps named sets of values in memory, with one file behind each. getLocal() checks the name and
 * path, builds the relative file path that doubles as the cache key, and reads the file when the
 * store is not cached yet. flush() serializes data_ and swaps the file through
 * ReplacingFileWriter, and flushAll() does so for the cached stores at quit. The cache holds
 * strong references, so a store lives on after its callers let go, until releaseAll().
 */
#include "runtime/storage/SharedObject.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include "runtime/core/Error.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/storage/ReplacingFileWriter.h"
#include "runtime/system/Log.h"

namespace rt {

namespace {

QHash<QString, Ref<SharedObject>>& stores() {
    static QHash<QString, Ref<SharedObject>> stores;
    return stores;
}

// Characters a store name or path cannot hold, as on the original platform; "/" separates the
// folders of a local path and may not appear in a name.
bool validPart(const QString& part) {
    static const QString forbidden = QStringLiteral("~%&\\;:\"',<>?#/ ");
    // Dots are allowed inside a part, as in "a.b", so "." and ".." need their own test to keep the
    // path below its folder.
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return false;
    for (QChar c : part)
        if (forbidden.contains(c) || c.unicode() < 0x20) return false;
    return true;
}

Error refusedName(const QString& name, const QString& localPath) {
    return Error(QStringLiteral("Error #2134: Cannot create SharedObject \"%1\" at \"%2\".").arg(name, localPath), QStringLiteral("Error"), 2134);
}

void flushAtQuit() {
    static bool connected = false;
    // Without an application object yet, connected stays false, and the next getLocal() that
    // creates a store tries again. Once connected, further calls do nothing, so the stores are not
    // flushed twice.
    if (connected || !QCoreApplication::instance()) return;
    connected = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { SharedObject::flushAll(); });
}

}  // namespace

SharedObject::SharedObject() : data_(make<Object>()) {}

Ref<SharedObject> SharedObject::getLocal(const QString& name, const QString& localPath, bool) {
    if (!validPart(name)) throw refusedName(name, localPath);
    QStringList folders;
    if (localPath.isNull()) {
        folders << QStringLiteral("#app");
    } else {
        for (const QString& part : localPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (!validPart(part)) throw refusedName(name, localPath);
            folders << part;
        }
        folders.prepend(QStringLiteral("#root"));
    }
    // Name "prefs" with a null path gives #SharedObjects/#app/prefs.sol, and with "/game/a" it
    // gives #SharedObjects/#root/game/a/prefs.sol. Callers' parts cannot contain "#", so they
    // never collide with these two folders.
    QString relative = QStringLiteral("#SharedObjects/") + folders.join(QLatin1Char('/')) + QLatin1Char('/') + name + QStringLiteral(".sol");
    QString key = relative;
    auto it = stores().constFind(key);
    if (it != stores().constEnd()) return *it;

    auto store = make<SharedObject>();
    store->name_ = name;
    store->path_ = File::applicationStorageDirectory()->resolvePath(relative)->nativePath();
    store->load();
    stores().insert(key, store);
    flushAtQuit();
    return store;
}

void SharedObject::load() {
    QFile file(path_);
    if (!file.exists()) return;
    QString problem;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        auto bytes = ByteArray::fromBytes(file.readAll());
        try {
            Value v = bytes->readObject();
            // data_ is replaced only when the file holds one plain object and nothing after it. A
            // problem found here leaves the empty object from the constructor, and getLocal()
            // still caches the store.
            if (!v.isObject() || v.object()->className() != QLatin1String("Object")) problem = QStringLiteral("not a stored object");
            else if (bytes->bytesAvailable() != 0) problem = QStringLiteral("unexpected bytes after the stored object");
            else data_ = v.toObject();
        } catch (const Error& e) {
            problem = e.toString();
        }
    }
    if (!problem.isEmpty()) {
        Log::write(QStringLiteral("SharedObject \"%1\": the stored file %2 cannot be read (%3); starting empty")
                       .arg(name_, path_, problem));
    }
}

QString SharedObject::flush(int) {
    auto bytes = make<ByteArray>();
    bytes->writeObject(Value(data_));
    QString error = ReplacingFileWriter::replace(path_, bytes->data());
    if (!error.isEmpty()) {
        Log::write(QStringLiteral("SharedObject \"%1\": flush failed: %2").arg(name_, error));
        throw Error(QStringLiteral("Error #2130: Unable to flush SharedObject: ") + error, QStringLiteral("Error"), 2130);
    }
    // The write has finished by this point, so PENDING is never answered.
    return SharedObjectFlushStatus::FLUSHED;
}

void SharedObject::clear() {
    // The keys are removed one by one because callers may hold data_ itself. The store also stays
    // cached, so the flush at quit writes a file again, with whatever it holds by then.
    for (const QString& key : data_->dynamicKeys()) data_->deleteProperty(key);
    if (QFile::exists(path_) && !QFile::remove(path_))
        Log::write(QStringLiteral("SharedObject \"%1\": cannot delete %2").arg(name_, path_));
}

// Serializes the whole data on each call, so the cost grows with the content.
double SharedObject::size() const {
    auto bytes = make<ByteArray>();
    bytes->writeObject(Value(data_));
    return bytes->length();
}

void SharedObject::flushAll() {
    for (const Ref<SharedObject>& store : stores()) {
        try {
            // flush() throws on failure; catching it inside the loop lets the remaining stores
            // still be written.
            store->flush();
        } catch (const Error&) {
            // already logged
        }
    }
}

// Callers that kept an old store still hold it, but it is no longer flushed at quit, and the next
// getLocal() creates a separate object for the same file.
void SharedObject::releaseAll() { stores().clear(); }

}  // namespace rt
