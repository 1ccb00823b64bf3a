// Reminder changes the server refuses, against the stand-in server on the virtual clock: the
// refusal is shown in the server's words and the change is not sent again.
#include <gtest/gtest.h>

#include "Hints.h"
#include "delmora/pages/remind/RemindManager.h"
#include "src/support/ReminderTestSupport.h"
#include "webService/types/InboxModel.h"

using namespace remindtest;

namespace {

struct ReminderChangesTest : ReminderScreenTest {};

}  // namespace

TEST_F(ReminderChangesTest, ARefusedChangeIsShownWithTheServersWordsAndNotSentAgain) {
    auto root = startQuiet();
    soaptest::LogCapture log;
    auto missing = rt::make<NotifyModel>();
    missing->NotifyId = 987654;
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        log.clear();
        if (kind == 0) RemindManager::deleteNotify(*missing);
        if (kind == 1) RemindManager::updateNotify(*missing);
        if (kind == 2) RemindManager::NotifyDelay(missing->NotifyId, 4);
        ASSERT_TRUE(apptest::settleUntil([] { return RemindManager::changesUnderWay() == 0; }));
        EXPECT_TRUE(Hints::isOpen());
        // The stand-in server's words for a reminder it does not have.
        EXPECT_TRUE(log.contains(QStringLiteral("Hint: ") + QString::fromUtf16(u"مورد درخواستی پیدا نشد."))) << "the refusal is shown";
        EXPECT_FALSE(log.contains(QStringLiteral("Hint: ") + t("no_internet")));
        PopMenu2::close();
        log.clear();
        rt::Clock::advance(20000);
        apptest::settle(10);
        EXPECT_EQ(RemindManager::changesUnderWay(), 0);
        EXPECT_FALSE(Hints::isOpen()) << "not repeated";
    }
}
