// A process that keeps saving is killed at a random moment; the store it leaves must open, be
// whole and hold every save the process had seen land in the file.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <cstdio>
#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "support/QStringPrinter.h"

using storetest::sqlRows;

namespace {

constexpr int kIds = 20;
const char* kDirVariable = "DELMORA_SAVES_CRASH_DIR";

QString crashId(int i) { return QStringLiteral("crash%1").arg(i); }

// 4 KB that tell their round and id, and whose every character can be checked.
QString payload(int round, int id) {
    return QStringLiteral("round=%1 id=%2 ").arg(round).arg(id).leftJustified(4096, QChar(u'a' + (round + id) % 26));
}

int roundOf(const QString& value) {
    const QString head = value.section(QLatin1Char(' '), 0, 0);
    return head.startsWith(u"round=") ? head.mid(6).toInt() : -1;
}

// The writing process: started by the test below with the folder to use, never on its own.
TEST(SavedDatas2CrashChild, SavesUntilKilled) {
    const QString dir = qEnvironmentVariable(kDirVariable);
    if (dir.isEmpty()) GTEST_SKIP() << "runs only as the process the crash test kills";
    rt::Paths::setStorageRoot(dir);
    SavedDatas2::setUp();
    const QString file = rt::File::applicationStorageDirectory()->resolvePath(u"DB/updatedSaves"_qs)->nativePath();
    for (int round = 0; round < 100000; ++round) {
        for (int i = 0; i < kIds; ++i) SavedDatas2::save(crashId(i), payload(round, i));
        ASSERT_TRUE(SavedDatas2::finishWrites(60000));
        // What the file holds, read by a connection of its own.
        int durable = round;
        auto rows = sqlRows(file, u"select ID, VALUE from SAVED_DATA where ID like 'crash%'"_qs);
        if (rows->length() != kIds) durable = -1;
        for (const rt::Value& row : rows->items()) durable = std::min(durable, roundOf(row[u"VALUE"_qs].toString()));
        std::printf("durable %d\n", durable);
        std::fflush(stdout);
    }
}

class SavedDatas2Crash : public storetest::StoreTest {};

TEST_F(SavedDatas2Crash, AKilledWriterLeavesAWholeStoreWithEverySaveThatLanded) {
    QDir(root()).mkpath(u"tmp"_qs);
    // Each kill lands somewhere else in a save; a few of them, each run starting from what the
    // killed one left.
    for (int kill = 0; kill < 3; ++kill) {
        SCOPED_TRACE(kill);
        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDirVariable), root());
        env.insert(u"TMPDIR"_qs, root() + u"/tmp"_qs);  // the child's own temporary folder goes with ours
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=SavedDatas2CrashChild.SavesUntilKilled"_qs});
        ASSERT_TRUE(child.waitForStarted(10000));

        int durable = -1;
        auto readReports = [&] {
            while (child.canReadLine()) {
                const QString line = QString::fromUtf8(child.readLine()).trimmed();
                if (line.startsWith(u"durable ")) durable = std::max(durable, line.mid(8).toInt());
            }
        };
        QElapsedTimer waited;
        waited.start();
        while (durable < 3 && waited.elapsed() < 60000 && child.state() == QProcess::Running) {
            child.waitForReadyRead(1000);
            readReports();
        }
        ASSERT_GE(durable, 3) << child.readAllStandardError().toStdString();
        QThread::msleep(QRandomGenerator::global()->bounded(60));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the child was still writing";
        readReports();

        // The next start hands the killed run's file over and reads from it.
        for (int i = 0; i < kIds; ++i) {
            const QString value = SavedDatas2::load(crashId(i)).toString();
            const int round = roundOf(value);
            EXPECT_GE(round, durable) << crashId(i).toStdString();
            EXPECT_EQ(value, payload(round, i)) << crashId(i).toStdString();
        }
        EXPECT_EQ(sqlRows(dbFile(u"saves2"_qs), u"pragma integrity_check"_qs)->at(0)[u"integrity_check"_qs].toString(), u"ok"_qs);
        auto perId = sqlRows(dbFile(u"saves2"_qs), u"select count(*) as n from SAVED_DATA group by ID having n > 1"_qs);
        EXPECT_EQ(perId->length(), 0) << "one row per id";
        restart();
    }
}

}  // namespace
