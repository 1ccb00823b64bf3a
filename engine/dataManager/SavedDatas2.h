#pragma once
// The application's persistent key-value store: values under a text id, each with the moment it
// was saved, in the table SAVED_DATA of a local SQLite file. Static members only.
//
// Reads are synchronous and writes asynchronous. Reads go to "saves2", the state at the end of
// the previous run; saves are queued in memory (a save only appends, it never waits) and written
// in order to "updatedSaves" on a connection with its own worker thread: what is queued when the
// writer comes round goes in one transaction, so the file is synced once per batch and each
// value in it is whole after a crash. At the next start
// "updatedSaves" becomes the new "saves2". Within a run a value saved in that run is answered
// from the queue, from memory or from "updatedSaves", newest first.
//
// The hand-over copies "updatedSaves" through SQLite itself (a consistent snapshot, a journal
// left by a crash rolled back first) into a new file that is renamed over "saves2", so a crash at
// any point leaves either the old or the new read file whole. Saves still queued when the
// application goes to the background or quits are written before it goes on. A write that keeps
// failing is given up (and traced) so that the saves behind it are written. Values written during
// the run stay in memory only up to heldBytesLimit; older ones are read back from the file.
#include <QString>

#include "runtime/core/Value.h"

namespace rt {
class Date;
class Event;
}  // namespace rt
class SavedDataQueeItem;

class SavedDatas2 {
public:
    SavedDatas2() = default;

    static inline const QString tableBaseName = QStringLiteral("SAVED_DATA");
    static inline const QString dbFolder = QStringLiteral("DB");
    static inline const QString dbName = QStringLiteral("saves2");
    static inline const QString dbUpdatedName = QStringLiteral("updatedSaves");
    static inline const QString field_id = QStringLiteral("ID");
    static inline const QString field_value = QStringLiteral("VALUE");
    static inline const QString field_date = QStringLiteral("DATE");

    /// Bytes of values saved in this run that stay in memory once written (texts count two bytes
    /// a character). Beyond it the oldest are dropped from memory and read from the file again.
    static qint64 heldBytesLimit;

    /// Opens the store when it is not open: hands the last run's writes over to the read file,
    /// opens both files and creates the table and index. With the flag, an open store runs the
    /// table and index statements again. Failing to create the folder or open the read file
    /// throws an rt::Error.
    static void setUp(bool createTables = false);
    /// Queues the value (a text or a byte array) under the id with the current time. Completion
    /// is not reported.
    static void save(const QString& id, const rt::Value& value);
    /// The newest value saved under the id, or null. With a date only a value saved after it
    /// counts; a value still waiting to be written counts whatever the date.
    static rt::Value load(const QString& id, const rt::Date* date = nullptr);
    /// load with the id as text (null stays null).
    static rt::Value loadIfNewer(const rt::Value& id, const rt::Date* date = nullptr);
    /// Later statements use the table "SAVED_DATA" + suffix.
    static void setTableName(const QString& suffix = QString());
    static QString tableName();

    /// Writes what is still queued, waiting for it (at most timeoutMs of real time); runs by
    /// itself when the application is deactivated. Answers whether the queue is empty.
    static bool finishWrites(int timeoutMs = 10000);
    /// finishWrites, then closes both files; the next use opens the store again as a new run
    /// would. Runs by itself when the application quits.
    static void close();

private:
    static void saveTheQuee();
    static void continueSaving();
    static void insertRows();
    static void insertDone();
    static void savingCompleted();
    static void asincSQLisReady();
    static void rollBaskAsyncSQL(rt::Event& e);
    static void writeFailed(const QString& why);
    static rt::Value readBack(const QString& id);
    static void holdInMemory(SavedDataQueeItem& item);
};
