#pragma once
// A named local store of values that survives restarts: `data` is a plain dynamic object whose
// members (texts, numbers, Booleans, null, arrays, plain and typed objects, byte arrays, dates)
// are written to disk by flush().
//
// One store per (name, local path) for the whole run: getLocal answers the same object every
// time, so every holder sees the same data. Each store is one AMF 3 file in the folder
// "#SharedObjects" of the application-storage directory. A file that cannot be read is reported
// to the log and the store starts empty; the next flush replaces it. Open stores are flushed
// once more when the application quits.
#include "runtime/events/EventDispatcher.h"

namespace rt {

class SharedObject : public EventDispatcher {
    RT_OBJECT("rt.net::SharedObject")
public:
    /// `localPath` null stands for the application's own default place; "/" and deeper paths
    /// are folders of their own. A name or path with characters a store name cannot have, or a
    /// path that climbs with "..", is refused with an Error.
    static Ref<SharedObject> getLocal(const QString& name, const QString& localPath = QString(), bool secure = false);

    Ref<Object> data() const { return data_; }
    /// Writes the data to disk now; answers "flushed". A failure throws an Error (and is logged),
    /// the file on disk staying as it was.
    QString flush(int minDiskSpace = 0);
    /// Empties the data (the same object, so every holder sees it empty) and deletes the file.
    void clear();
    /// Bytes the data takes when written.
    double size() const;

    /// Flushes every open store (at quit); failures are logged.
    static void flushAll();
    /// Forgets every open store without writing it, as a new run of the program starts: the next
    /// getLocal reads the file again. For tests of what survives a restart.
    static void releaseAll();

    SharedObject();

private:
    void load();
    QString path_;
    QString name_;
    Ref<Object> data_;
};

struct SharedObjectFlushStatus {
    static inline const QString FLUSHED = QStringLiteral("flushed");
    static inline const QString PENDING = QStringLiteral("pending");
};

}  // namespace rt
