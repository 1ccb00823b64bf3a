// The reminder list page against the stand-in server, driven by taps, drags and the back key: its
// paging from open to done reminders, rows that grow with their text, the done toggle and the
// delete collapse with what the server keeps afterwards, and opening a reminder's letter.
#include <gtest/gtest.h>

#include "Constants.h"
#include "Hints.h"
#include "TextPutter.h"
#include "appManager/event/AppEventContent.h"
#include "appManager/mains/App.h"
#include "contents/Contents.h"
#include "delmora/pages/remind/RemindManager.h"
#include "diagrams/calender/MyShamsi.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/text/TextField.h"
#include "src/support/ReminderTestSupport.h"

using namespace remindtest;

namespace {

// One list request as its caller holds it: page number from zero, page size, and whether done
// reminders were asked for. The comparison lets whole sequences be checked at once.
struct Request {
    int page;
    int size;
    bool done;
    bool operator==(const Request&) const = default;
};

// Lets a failed comparison print requests as (0, 20, false) in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const Request& r) {
    return out << "(" << r.page << ", " << r.size << ", " << (r.done ? "true" : "false") << ")";
}

struct ReminderListTest : ReminderScreenTest {
    /// Opens the page and records every list request that was answered.
    std::vector<Request> openAndRecord(int open, int done, rt::Ref<DelmoraMain>& root) {
        root = startOnWorkbench();
        // The reminders are placed on the server before the list is opened, so that its very first
        // request already finds them.
        setReminders(open, done);
        PopMenu2::close();
        apptest::settle(4);
        go(QStringLiteral("listAnjamKaar"));
        // The listener stays on the caller after this function has returned and may still be
        // called, so it shares ownership of the record in place of pointing to a local one.
        auto seen = std::make_shared<std::vector<Request>>();
        // Frame ticks alone until the page is made, so that no reply can come before the listener.
        EXPECT_TRUE(roottest::tickUntil([] { return reminderPage() && reminderPage()->service_getReminds; }));
        ReminderList* page = reminderPage();
        if (!page) return {};
        // The page asks for its further pages through this same caller, so one listener sees every
        // answer. Positions 2, 3 and 4 of the parameters are the page, the size and the done flag.
        page->service_getReminds->addEventListener(rt::Event::COMPLETE, [seen, page](rt::Event&) {
            const auto& p = *page->service_getReminds->myParam;
            seen->push_back({int(p.at(2).toNumber()), int(p.at(3).toNumber()), p.at(4).toBoolean()});
        });
        EXPECT_TRUE(apptest::settleUntil([seen] { return !seen->empty(); }));
        apptest::settle(10);
        // Later pages are asked for as the list is scrolled, so without this only the start of the
        // sequence would be recorded. The total tells the helper how many rows to expect.
        scrollToEnd(stage.get(), open + done);
        return *seen;
    }
};

}  // namespace

TEST_F(ReminderListTest, OpenRemindersComePageByPageAndThenTheDoneOnes) {
    struct Case {
        int open, done;
        std::vector<Request> requests;
    };
    // With 45 open reminders and pages of 20, the answers hold 20, 20 and 5. After the short third
    // page no fourth open page is asked for, and the list goes on with page 0 of the done ones,
    // giving 48 rows in all.
    const Case cases[] = {
        {45, 3, {{0, 20, false}, {1, 20, false}, {2, 20, false}, {0, 20, true}}},
        // Nothing open: the first answer already turns to the done reminders.
        {0, 3, {{0, 20, false}, {0, 20, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open << " open, " << c.done << " done");
        rt::Ref<DelmoraMain> root;
        EXPECT_EQ(openAndRecord(c.open, c.done, root), c.requests);
        const auto shown = rows();
        ASSERT_EQ(int(shown.size()), c.open + c.done);
        // Open ones first; a done row shows its tick and a grey text.
        for (int i = 0; i < int(shown.size()); ++i) {
            // The rows must not mix: with 45 open reminders, rows 0 to 44 are open and 45 to 47
            // done.
            const bool done = i >= c.open;
            EXPECT_EQ(shown[i]->model->IsFinal, done) << i;
            EXPECT_EQ(shown[i]->checkMC->visible(), done) << i;
            EXPECT_EQ(shown[i]->textContainer->colorTransform().color(), done ? RemindItem::canseledJobColor : 0u) << i;
            // Its time as a clock writes it, in Persian digits, without seconds.
            EXPECT_EQ(shown[i]->dateTF->text(), MyShamsi::miladiToShamsi(*shown[i]->model->FireDate)->shownText(true)) << i;
        }
        // The application is taken down at the end of each case, so the second one starts with no
        // page or rows left from the first.
        App::ME->unLoad();
    }
}

// A row is as high as its one-line form plus whatever its text field grew by. The test measures
// both one-line heights first, then gives the row a long text and expects exactly the difference
// to be added.
TEST_F(ReminderListTest, ARowTakesTheHeightOfItsText) {
    auto root = startOnReminders(2, 0);
    ASSERT_FALSE(rows().empty());
    RemindItem* row = rows().front();
    const double oneLineRow = row->height();
    rt::TextField& field = *row->textTF;
    // One short sign, laid out by TextPutter, gives the height of a single line. It overwrites the
    // row's text, which does no harm because setUp fills the field again below.
    TextPutter::onTextArea(&field, QStringLiteral("-"));
    const double oneLine = field.height();

    row->model->NotifyText = QString::fromUtf16(
        u"تهیه گزارش عملکرد سه‌ماهه برای ارائه در جلسه هیئت مدیره و ارسال نسخه‌ای از آن به معاونت اداری و واحد مالی "
        u"پیش از پایان هفته و پیگیری پاسخ آن تا پایان ماه");
    // Setting up again with the row's own link lays it out from the changed model, the way a
    // reused row would be.
    row->setUp(row->myLinkData);
    // If the text stayed on one line, the height check below would compare a growth of zero and
    // prove nothing.
    ASSERT_GE(field.numLines(), 3) << "the text takes three lines or more";
    EXPECT_DOUBLE_EQ(row->height(), oneLineRow + (field.height() - oneLine));
    EXPECT_DOUBLE_EQ(row->backMC->height(), row->height());
}

// The tick changes on the page at once and the server follows. The second tap comes only after the
// first choice has been stored, so each of the two changes is seen on the server by itself.
TEST_F(ReminderListTest, TheDoneTickIsSentEachTimeAndTheServerKeepsTheLastChoice) {
    auto root = startOnReminders(3, 0);
    RemindItem* row = rowTitled(QStringLiteral("open 2"));
    ASSERT_TRUE(row);
    roottest::tap(row->checkBackMC.get());
    EXPECT_TRUE(row->checkMC->visible());
    // Starting from false, the first wait can end only when the server reports the reminder as
    // done. It leaves true behind, so the second wait likewise needs a real change.
    bool done = false;
    EXPECT_TRUE(apptest::settleUntil([&] { return serverReminder(QStringLiteral("open 2"), &done) && done; }));
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("listAnjamKaar"));

    roottest::tap(row->checkBackMC.get());
    EXPECT_FALSE(row->checkMC->visible());
    EXPECT_TRUE(apptest::settleUntil([&] { return serverReminder(QStringLiteral("open 2"), &done) && !done; }));
}

TEST_F(ReminderListTest, DeletingCollapsesTheRowInSixteenFramesAndTheServerForgetsIt) {
    auto root = startOnReminders(3, 0);
    RemindItem* row = rowTitled(QStringLiteral("open 2"));
    RemindItem* below = rowTitled(QStringLiteral("open 3"));
    ASSERT_TRUE(row && below);
    // Both measures are taken before the tap, since the row shrinks and the one below moves from
    // the first frames on.
    const double full = row->height();
    const double belowY = below->y();
    roottest::tap(row->deleteMC.get());
    EXPECT_FALSE(Hints::isOpen()) << "deleted without a question";
    std::vector<double> heights;
    // Exactly one frame per turn, so that heights[14] is the 15th frame and heights[15] the 16th.
    // A settling helper would run an unknown number of them.
    for (int frame = 0; frame < 16; ++frame) {
        roottest::tick();
        heights.push_back(row->height());
    }
    EXPECT_GT(heights[14], 0) << "still closing on the 15th frame";
    EXPECT_EQ(heights[15], 0) << "closed on the 16th";
    for (size_t i = 1; i < heights.size(); ++i) EXPECT_LE(heights[i], heights[i - 1]);
    EXPECT_FALSE(row->visible());
    // The row below ends higher by exactly the full height of the deleted one, so no gap is left
    // between its neighbours.
    EXPECT_DOUBLE_EQ(below->y(), belowY - full) << "the rows below move up";
    // The collapse does not wait for the server, so its deletion is awaited separately. The
    // neighbour checked next shows that only the chosen reminder went.
    EXPECT_TRUE(apptest::settleUntil([] { return !serverReminder(QStringLiteral("open 2")); }));
    EXPECT_TRUE(serverReminder(QStringLiteral("open 3")));
}

TEST_F(ReminderListTest, AReminderAboutALetterOpensItsPageAndOneWithoutOpensNothing) {
    auto root = startOnReminders(2, 0);
    // "open 2" is about no letter: the page stays.
    ASSERT_TRUE(rowTitled(QStringLiteral("open 2")));
    roottest::tap(rowTitled(QStringLiteral("open 2"))->backMC.get());
    apptest::settle(10);
    EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("listAnjamKaar"));

    RemindItem* row = rowTitled(QStringLiteral("open 1"));
    ASSERT_TRUE(row);
    ASSERT_FALSE(row->model->LetterCode.isEmpty());
    // Copied before the tap, because the row may go away with the list once the letter's page
    // opens.
    const QString code = row->model->LetterCode;
    roottest::tap(row->backMC.get());
    EXPECT_TRUE(apptest::settleUntil([] { return App::currentAppEvent->myID == QStringLiteral("single_mails"); }));
    // The page's record is filled in when the reminder is opened: its content becomes the letter's
    // code, by which the letter is found, and its title the reminder's text.
    const rt::Ref<PageData> letterPage = Contents::getPage(QStringLiteral("single_mails"));
    EXPECT_EQ(letterPage->content, code);
    EXPECT_EQ(letterPage->title, QStringLiteral("open 1"));

    // The back key returns to the list.
    roottest::key(rt::Keyboard::BACK);
    EXPECT_TRUE(apptest::settleUntil([] { return App::currentAppEvent->myID == QStringLiteral("listAnjamKaar"); }));
}

TEST_F(ReminderListTest, ALetterPageIsTitledWithTheReminderTextCutToFifty) {
    RemindManager::setUp();
    auto notify = rt::make<NotifyModel>();
    notify->NotifyId = 7;
    notify->LetterCode = QStringLiteral("Inbox_5");
    notify->NotifyText = QString(80, QLatin1Char('a'));
    auto link = rt::make<LinkData>();
    link->id = QStringLiteral("single_mails");
    start();
    // True means that the reminder has a letter and the page's record was filled for it. The text
    // of 80 signs is cut to 50 for the title, while the code goes in whole.
    ASSERT_TRUE(RemindManager::remindMailLink(*notify, link));
    const rt::Ref<PageData> page = Contents::getPage(QStringLiteral("single_mails"));
    EXPECT_EQ(page->content, QStringLiteral("Inbox_5"));
    EXPECT_EQ(page->title.size(), 50);
    notify->LetterCode = QString();
    // Without a letter code the answer is false, which is how a tap on such a row comes to open
    // nothing.
    EXPECT_FALSE(RemindManager::remindMailLink(*notify, link));
}

TEST(ReminderRecords, LinksAndRecordsGoBothWays) {
    // The count of four records further down holds only if the records are empty at this point,
    // whatever ran before.
    RemindManager::setUp();
    auto make = [](int id, const QString& code, const QString& text) {
        auto n = rt::make<NotifyModel>();
        n->NotifyId = id;
        n->LetterCode = code;
        n->NotifyText = text;
        return n;
    };
    auto page = rt::make<rt::Vector>();
    page->push(rt::Value(make(4, QString(), QStringLiteral("call"))));
    page->push(rt::Value(make(5, QStringLiteral(""), QStringLiteral("pay"))));
    page->push(rt::Value(make(6, QStringLiteral("Inbox_9"), QStringLiteral("answer"))));
    const auto links = RemindManager::addMore(page);
    ASSERT_EQ(links->length(), 3);
    struct Case {
        int index;
        const char* id;
        const char* name;
    };
    // A null code gives the text alone, but an empty one still gets the separator, so record 5
    // becomes " : pay". The link's id is the record's number as text, which getNotify later reads
    // back.
    for (const Case& c : {Case{0, "4", "call"}, Case{1, "5", " : pay"}, Case{2, "6", "Inbox_9 : answer"}}) {
        const auto* link = links->at(c.index).as<LinkData>();
        EXPECT_EQ(link->id, QLatin1String(c.id));
        EXPECT_EQ(link->name, QLatin1String(c.name));
    }
    // A later page with the same id: the latest record wins.
    auto again = rt::make<rt::Vector>();
    again->push(rt::Value(make(5, QString(), QStringLiteral("pay later"))));
    RemindManager::addMore(again);
    // addMore appends and does not replace: three records and one more make four, although only
    // three ids are different. The lookup therefore has to prefer the later of the two with id 5.
    EXPECT_EQ(RemindManager::notifies->length(), 4);
    auto five = rt::make<LinkData>();
    five->id = QStringLiteral("5");
    EXPECT_EQ(RemindManager::getNotify(*five)->NotifyText, QStringLiteral("pay later"));
    auto notANumber = rt::make<LinkData>();
    notANumber->id = QStringLiteral("x");
    // An id that is no number gives an empty record with id 0 and not null, so callers can read
    // its fields without a check.
    EXPECT_EQ(RemindManager::getNotify(*notANumber)->NotifyId, 0);
    EXPECT_TRUE(RemindManager::getNotify(*notANumber)->NotifyText.isEmpty());
}

// A list left for another page is freed with its rows: the list and the caller that fetches its
// reminders must not hold each other.
TEST_F(ReminderListTest, AListLeftForAnotherPageIsFreedWithItsRows) {
    auto root = startOnReminders(3, 1);
    // A weak reference watches the list without keeping it alive; a strong one would itself
    // prevent what the test waits for.
    rt::WeakRef<ReminderList> list;
    list.reset(reminderPage());
    // Shows that the reference really follows a living list. If it were empty from the start, the
    // last check would pass without proving anything.
    ASSERT_TRUE(list.lock());
    go(Constants::link_mizKar);
    ASSERT_TRUE(apptest::settleUntil([] { return reminderPage() == nullptr; }));
    // The page may be gone from view before the last references to it are dropped, so some frames
    // are allowed for the rest of the clearing up.
    apptest::settle(60);
    EXPECT_FALSE(list.lock()) << "the reminder list outlives its page";
}
