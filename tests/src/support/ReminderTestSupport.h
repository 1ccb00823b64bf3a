#pragma once
// The reminder screens against the stand-in office server: the position's reminders set to a
// known number of open and done ones, the reminder list page opened from the workbench, its rows,
// the reminder form in the large pop-up, and the server's own view of the reminders read back.
//
//   struct MyTest : remindtest::ReminderScreenTest {};
//   TEST_F(MyTest, Something) {
//       auto root = startOnReminders(45, 3);
//       ...
//   }
#include <QDateTime>

#include "Lang.h"
#include "appManager/mains/App.h"
#include "Obj.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "delmora/pages/remind/RemindGenerator.h"
#include "delmora/pages/remind/RemindItem.h"
#include "delmora/pages/remind/ReminderList.h"
#include "Layout/DynamicLinks.h"
#include "popForm/PopMenuContenDisplay.h"
#include "runtime/time/Clock.h"
#include "src/support/ServedAppTestSupport.h"
#include "webService/types/InboxModel.h"
#include "webService/types/NotifyModel.h"
#include "webService/webCallers/GetEmployeePositionReminder.h"

namespace remindtest {

/// The test operation that leaves the signed-in position that many open and done reminders (the
/// first of each about a letter; texts "open N" and "done N"; all ahead, an hour apart).
class TestRemindersReq : public WebServiceCaller {
    RT_OBJECT("tests::TestRemindersReq")
public:
    TestRemindersReq() : WebServiceCaller(QStringLiteral("TestReminders"), false, false) {}
    void load(int open, int done) {
        loadParams({rt::Value(myWebService::ticket()), rt::Value(myWebService::employeePositionId()), rt::Value(open),
                    rt::Value(done)});
    }
};

inline void setReminders(int open, int done) {
    auto op = rt::make<TestRemindersReq>();
    EXPECT_TRUE(soaptest::run(*op, [&] { op->load(open, done); }));
}

/// The position's reminders of one kind as the server has them now (up to 200).
inline std::vector<rt::Ref<NotifyModel>> serverReminders(bool done) {
    auto list = rt::make<GetEmployeePositionReminder>(false, false);
    EXPECT_TRUE(soaptest::run(*list, [&] { list->load(0, 200, done); }));
    std::vector<rt::Ref<NotifyModel>> out;
    if (list->data)
        for (const rt::Value& v : list->data->items()) out.push_back(v.ref<NotifyModel>());
    return out;
}

/// The server's reminder with that text, or null.
inline rt::Ref<NotifyModel> serverReminder(const QString& text, bool* done = nullptr) {
    for (bool final : {false, true})
        for (const auto& r : serverReminders(final))
            if (r->NotifyText == text) {
                if (done) *done = final;
                return r;
            }
    return nullptr;
}

inline ReminderList* reminderPage() { return App::ME ? Obj::findThisClass<ReminderList>(App::ME, true) : nullptr; }
inline RemindGenerator* reminderForm() {
    auto window = PopMenu1::ME1.lock();
    return window && PopMenu1::isOpen() ? Obj::findThisClass<RemindGenerator>(window.get(), true) : nullptr;
}
inline PopMenuContenDisplay& smallWindow() { return *PopMenu2::ME2.lock()->myContent; }
inline QString t(const char* key) { return Lang::t(QLatin1String(key)); }

/// The rows the list has made, in order.
inline std::vector<RemindItem*> rows() {
    std::vector<RemindItem*> out;
    if (ReminderList* page = reminderPage())
        for (const auto& item : page->myList->linksInterfaceStorage)
            if (auto* row = dynamic_cast<RemindItem*>(item.get())) out.push_back(row);
    return out;
}
inline RemindItem* rowTitled(const QString& text) {
    for (RemindItem* row : rows())
        if (row->model && row->model->NotifyText == text) return row;
    return nullptr;
}

struct ReminderScreenTest : apptest::ServedAppTest {
    void SetUp() override {
        apptest::ServedAppTest::SetUp();
        // The virtual clock starts at the real time, as the server dates its reminders.
        rt::Clock::useVirtualTime(double(QDateTime::currentMSecsSinceEpoch()));
    }
    void TearDown() override {
        apptest::settle(4);
        apptest::ServedAppTest::TearDown();
    }
    /// On the workbench, the position holding no reminders, nothing popped up.
    rt::Ref<DelmoraMain> startQuiet() {
        auto root = startOnWorkbench();
        setReminders(0, 0);
        apptest::settle(30);
        PopMenu2::close();
        apptest::settle(10);
        return root;
    }
    /// On the workbench with the position's reminders set, then on the reminder list page with
    /// its first page shown.
    rt::Ref<DelmoraMain> startOnReminders(int open, int done) {
        auto root = startOnWorkbench();
        setReminders(open, done);
        PopMenu2::close();
        apptest::settle(4);
        go(QStringLiteral("listAnjamKaar"));
        EXPECT_TRUE(apptest::settleUntil([] { return reminderPage() && !rows().empty(); })) << "the first page of reminders shows";
        apptest::settle(10);
        return root;
    }
    /// Drags the list up until every record has its row and the list asks for nothing more.
    static void scrollToEnd(rt::Stage* stage, int records) {
        const double x = stage->stageWidth() / 2.0;
        for (int i = 0; i < 40 && int(rows().size()) < records; ++i) {
            roottest::drag(stage, rt::Point(x, stage->stageHeight() * 0.85), rt::Point(x, stage->stageHeight() * 0.2));
            apptest::settle(20);
        }
        apptest::settle(20);
    }
};

}  // namespace remindtest
