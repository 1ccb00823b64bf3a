#pragma once
// What the key-value store tests share: a fresh storage folder per test (the store closed before
// and after, as between two runs of the program) and direct reads of the database files.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

#include "dataManager/SavedDatas2.h"
#include "runtime/core/Array.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/storage/SQLConnection.h"
#include "runtime/storage/SQLError.h"
#include "runtime/storage/SQLMode.h"
#include "runtime/storage/SQLStatement.h"
#include "runtime/system/Paths.h"

namespace storetest {

/// Runs one statement on a database file through a connection of its own; the rows answered
/// (empty when none). The store's writer may hold the file for a moment: a busy file is tried
/// again for up to five seconds.
inline rt::Ref<rt::Array> sqlRows(const QString& file, const QString& text, const QString& mode = rt::SQLMode::READ);

inline rt::Ref<rt::Array> sqlRowsOnce(const QString& file, const QString& text, const QString& mode) {
    auto connection = rt::make<rt::SQLConnection>();
    connection->open(rt::make<rt::File>(file), mode);
    auto busy = rt::make<rt::SQLStatement>();
    busy->setSqlConnection(connection);
    busy->setText(QStringLiteral("PRAGMA busy_timeout = 5000"));
    busy->execute();
    auto statement = rt::make<rt::SQLStatement>();
    statement->setSqlConnection(connection);
    statement->setText(text);
    statement->execute();
    auto result = statement->getResult();
    connection->close();
    return result && result->data ? result->data : rt::make<rt::Array>();
}

inline rt::Ref<rt::Array> sqlRows(const QString& file, const QString& text, const QString& mode) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            return sqlRowsOnce(file, text, mode);
        } catch (const rt::SQLError& e) {
            const bool busy = (e.detailID() & 0xff) == 5;
            if (!busy || waited.elapsed() > 5000) throw;
            QThread::msleep(5);
        }
    }
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        SavedDatas2::close();
        savedRoot_ = rt::Paths::storageRoot();
        dir_ = std::make_unique<QTemporaryDir>();
        rt::Paths::setStorageRoot(dir_->path());
    }
    void TearDown() override {
        SavedDatas2::close();
        rt::Paths::setStorageRoot(savedRoot_);
    }

    QString dbFile(const QString& name) const {
        return rt::File::applicationStorageDirectory()->resolvePath(QStringLiteral("DB/") + name)->nativePath();
    }
    QString root() const { return dir_->path(); }

    /// Ends this run the way the program ends, so the next use of the store is a new run.
    static void restart() { SavedDatas2::close(); }

private:
    QString savedRoot_;
    std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace storetest
