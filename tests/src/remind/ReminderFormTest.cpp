// The reminder form against the stand-in server, driven by taps, typing into the native editor
// and the back key: receivers found, added and removed, the date and time, what submit asks for,
// the reminder as the server stored it, and the failures: a lost connection, a refusal with the
// server's words, a second press while one is on its way.
#include <gtest/gtest.h>
#include <QRegularExpression>

#include "Hints.h"
#include "appManager/mains/App.h"
#include "delmora/pages/LetterHooks.h"
#include "delmora/pages/erja/ClockSelector.h"
#include "delmora/pages/erja/DateSelector.h"
#include "delmora/pages/remind/RemindManager.h"
#include "diagrams/calender/MyShamsi.h"
#include "popForm/PopButton.h"
#include "popForm/PopField.h"
#include "runtime/core/Array.h"
#include "UnicodeStatic.h"
#include "runtime/net/soap/WebService.h"
#include "runtime/text/TextField.h"
#include "src/support/ReminderTestSupport.h"
#include "src/support/SmallWindowChoices.h"
#include "webService/myWebService.h"
#include "webService/types/InboxModel.h"
#include "webService/types/NotifyReceiverModel.h"
#include "webService/webCallers/ReminderEmployeePosition.h"

using namespace remindtest;

namespace {

// The names come in the order the form keeps its receivers, which the tests rely on: the default
// one first, later choices behind it.
QStringList receiverNames(const RemindGenerator& form) {
    QStringList out;
    for (const rt::Value& v : form.receivers->items()) out << v.as<NotifyReceiverModel>()->ContactName;
    return out;
}

/// The titles of the small window's rows after the three fixed buttons of the receiver search.
QStringList searchRows() {
    QStringList out;
    const auto buttons = poptest::buttonsOf(smallWindow());
    // The rows are told from the fixed buttons by title alone, so a receiver whose title was empty
    // or equal to one of the two button texts would be left out.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->title != t("search") && buttons[i]->title != t("back") && !buttons[i]->title.isEmpty()) out << buttons[i]->title;
    return out;
}

// The small window also serves the removal list, the date picker and the clock, so its being open
// proves nothing yet; the search button marks the receiver search. The open check comes first so
// that the window is looked into only when there is one.
bool searchShown() { return PopMenu2::isOpen() && poptest::buttonTitled(smallWindow(), t("search")) != nullptr; }

struct ReminderFormTest : ReminderScreenTest {
    /// The form opened from the list's add button, with the default receiver in place.
    RemindGenerator* openFormFromList() {
        // The default receiver arrives with a server reply, so the helper waits for it and not
        // just for the form. It returns a value, which rules out ASSERT inside, so callers have to
        // check the pointer themselves. The pointer is a bare one and serves only while that form
        // is open.
        roottest::tap(reminderPage()->addButtomMC.get());
        EXPECT_TRUE(apptest::settleUntil([] { return reminderForm() && reminderForm()->receivers->length() == 1; }))
            << "the form opens with the first receiver the server offers";
        apptest::settle(10);
        return reminderForm();
    }
    /// Searches the receivers for that text, as the list's search button does with its field.
    static void searchFor(RemindGenerator& form, const QString& text) {
        form.loadForThisPerson(text);
        EXPECT_TRUE(apptest::settleUntil([] { return searchShown(); }));
        apptest::settle(8);
    }
    /// The receiver-removal list, and a tap on that name.
    static void removeReceiver(RemindGenerator& form, const QString& name) {
        // An ASSERT in here ends the helper and not the test that called it. The callers therefore
        // look at the receivers afterwards to see that the name is gone.
        roottest::tap(form.button_remove_mc.get());
        apptest::settle(8);
        ASSERT_TRUE(PopMenu2::isOpen());
        roottest::tap(poptest::buttonTitled(smallWindow(), name));
        apptest::settle(8);
    }
};

}  // namespace

// Submit works through its conditions in order: no receivers opens the search, receivers without a
// date open the date picker, and only with both is the reminder sent. The test presses the same
// button at each of these stages and fills in what was asked for in between.
TEST_F(ReminderFormTest, SubmitAsksForReceiversThenADateAndSendsTheReminderAsChosen) {
    auto root = startOnReminders(1, 0);
    // Kept only to be compared with the page shown at the end. A successful submit replaces the
    // list page, so this pointer must not be followed after that.
    ReminderList* listBefore = reminderPage();
    RemindGenerator* form = openFormFromList();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->pageNameTF->visible()) << "a reminder of no letter";
    ASSERT_FALSE(receiverNames(*form).isEmpty());
    // The name comes from the server's answer and not from the test, so the later comparisons do
    // not depend on which position is offered first.
    const QString self = receiverNames(*form).front();

    // Without receivers submit opens the receiver search.
    removeReceiver(*form, self);
    EXPECT_EQ(form->receivers->length(), 0);
    roottest::tap(form->button_ok.get());
    ASSERT_TRUE(apptest::settleUntil([] { return searchShown(); })) << "the search lists the positions";
    apptest::settle(8);
    EXPECT_TRUE(searchRows().contains(self));
    // Frame 2 is the look of a row that can be chosen; a group heading is drawn with frame 4.
    EXPECT_EQ(poptest::buttonTitled(smallWindow(), self)->currentFrame(), 2u) << "a choosable row";
    roottest::tap(poptest::buttonTitled(smallWindow(), self));
    apptest::settle(8);

    // A second receiver found by a word of the name; the same one twice is kept once.
    roottest::tap(form->button_add_mc.get());
    ASSERT_TRUE(apptest::settleUntil([] { return searchShown(); }));
    searchFor(*form, QString::fromUtf16(u"مریم"));
    const QStringList found = searchRows();
    ASSERT_FALSE(found.isEmpty());
    for (const QString& name : found) EXPECT_TRUE(name.contains(QString::fromUtf16(u"مریم"))) << name.toStdString();
    roottest::tap(poptest::buttonTitled(smallWindow(), found.front()));
    apptest::settle(8);
    // The same search is made again and its first row chosen a second time. The list has to stay
    // at two names, the default receiver and the one found, and not grow to three.
    searchFor(*form, QString::fromUtf16(u"مریم"));
    roottest::tap(poptest::buttonTitled(smallWindow(), found.front()));
    apptest::settle(8);
    EXPECT_EQ(receiverNames(*form), (QStringList{self, found.front()}));
    removeReceiver(*form, found.front());
    EXPECT_EQ(receiverNames(*form), QStringList{self});

    // With receivers and no date submit opens the date picker, the form showing today at 07:00.
    EXPECT_FALSE(form->clockButton->mouseEnabled()) << "no time before a date";
    EXPECT_EQ(form->dateTF->text(), UnicodeStatic::convert(t("reminder_time"), true)) << "the button names what it sets";
    // Now the receivers are there and the date is missing. Opening the picker already fills
    // val_due_date with a proposal, today at 07:00 whatever the present time, and that enables the
    // clock button before any day has been chosen.
    roottest::tap(form->button_ok.get());
    apptest::settle(8);
    ASSERT_TRUE(form->dateSelector && PopMenu2::isOpen());
    ASSERT_TRUE(form->val_due_date);
    EXPECT_EQ(form->val_due_date->hours(), 7);
    EXPECT_EQ(form->val_due_date->minutes(), 0);
    EXPECT_EQ(form->clockTF->text(), QString::fromUtf16(u"۰۷:۰۰")) << "as a clock writes it";
    EXPECT_EQ(form->dateTF->text(), MyShamsi::miladiToShamsi(*form->val_due_date)->shownText()) << "in Persian digits";
    EXPECT_TRUE(form->clockButton->mouseEnabled());
    EXPECT_EQ(form->dateButton->colorTransform().color(), 0xF46E31u) << "the date button turns orange";

    // Tomorrow, then 9:30 on the clock.
    auto tomorrow = rt::make<rt::Date>(rt::Clock::now());
    // On the last day of a month this gives a day number past the end, which the date carries over
    // into the next month.
    tomorrow->setDate(tomorrow->date() + 1);
    // Midnight leaves no time of day in the chosen date, so the 09:30 expected later can come only
    // from the clock.
    tomorrow->setHours(0, 0, 0, 0);
    // The picker's callback is called directly in place of a tap on a day. It has to take the date
    // over and also close the small window, which the next check confirms.
    form->dateSelector->onDone(tomorrow);
    apptest::settle(8);
    EXPECT_FALSE(PopMenu2::isOpen());
    roottest::tap(form->clockButton.get());
    apptest::settle(8);
    // The clock selector is found by its class under the open small window. The locked reference
    // is gone at the end of the statement, so this bare pointer lasts only as long as the window
    // holds the selector and is not used after onDone.
    auto* clock = Obj::findThisClass<ClockSelector>(PopMenu2::ME2.lock().get(), true);
    ASSERT_TRUE(clock);
    // A separate date made from the same instant, so setting the clock leaves tomorrow as it was.
    // It is also the value the stored reminder is compared with at the end.
    auto at = rt::make<rt::Date>(tomorrow->time());
    at->setHours(9, 30);
    clock->onDone(at);
    apptest::settle(8);
    EXPECT_EQ(form->clockTF->text(), QString::fromUtf16(u"۰۹:۳۰"));

    const QString text = QString::fromUtf16(u"جلسه هماهنگی فردا");
    poptest::typeInto(form->inputTF.get(), text);
    EXPECT_EQ(form->inputTF->text(), text);

    // Two presses while the first is on its way make one reminder.
    roottest::tap(form->button_ok.get());
    // Nothing is settled between the presses, so the second comes while the first request is still
    // unanswered. It must neither send again nor disturb the one on its way.
    roottest::tap(form->button_ok.get());
    EXPECT_TRUE(apptest::settleUntil([] { return !PopMenu1::isOpen(); })) << "sent, the form closes";
    apptest::settle(20);
    // The form sits in PopMenu1 and messages come up in PopMenu2, so after a successful send the
    // first is closed and the second open with some text.
    ASSERT_TRUE(PopMenu2::isOpen());
    EXPECT_EQ(smallWindow().mainText->text().isEmpty(), false);

    int copies = 0;
    rt::Ref<NotifyModel> stored;
    // The whole list is walked and the matches counted, since stopping at the first one would not
    // notice a second copy made by the double press.
    for (const auto& r : serverReminders(false))
        if (r->NotifyText == text) {
            ++copies;
            stored = r;
        }
    EXPECT_EQ(copies, 1);
    ASSERT_TRUE(stored);
    // The server keeps the day and time chosen on the device's clock.
    EXPECT_EQ(stored->FireDate->time(), at->time());
    EXPECT_TRUE(stored->LetterCode.isEmpty());

    // The page is built anew and lists it.
    EXPECT_TRUE(apptest::settleUntil([&] { return reminderPage() && reminderPage() != listBefore && rowTitled(text); }));
}

// export_ sends a date whose UTC fields equal what the form shows. Each zone has one time that
// would change its day if sent as the true instant: 01:00 on 21 March in Tehran is 21:30 UTC on
// the 20th, and 22:30 in New York is 02:30 UTC on the 22nd. The other time of each zone stays
// within the day and checks the hour alone.
TEST_F(ReminderFormTest, TheFireDateKeepsItsDayEastAndWestOfGreenwich) {
    start();
    // Called with neither a letter nor a link, this opens an empty form directly, so the test
    // needs no list page.
    RemindManager::remindEmail(nullptr, nullptr);
    RemindGenerator* form = reminderForm();
    ASSERT_TRUE(form);
    // The device's zone and the zone kept by the web service are shared with later tests, so both
    // are remembered here and put back after the cases.
    const QByteArray zoneBefore = rt::Date::timeZone();
    // A server that has not shown its zone is taken to keep the device's.
    const std::optional<int> serverZoneBefore = myWebService::ws().serverTimeZone;
    myWebService::ws().serverTimeZone.reset();
    struct Case {
        const char* zone;
        int hour, minute;
    };
    for (const Case& c : {Case{"Asia/Tehran", 1, 0}, Case{"Asia/Tehran", 23, 45}, Case{"America/New_York", 1, 0},
                          Case{"America/New_York", 22, 30}}) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.hour << ":" << c.minute);
        ASSERT_TRUE(rt::Date::setTimeZone(c.zone));
        auto day = rt::make<rt::Date>(2026.0, 2.0, 21.0, double(c.hour), double(c.minute));
        form->val_due_date = day;
        const RemindObject sent = form->export_();
        EXPECT_EQ(sent.date->fullYearUTC(), 2026);
        EXPECT_EQ(sent.date->monthUTC(), 2);
        EXPECT_EQ(sent.date->dateUTC(), 21);
        EXPECT_EQ(sent.date->hoursUTC(), c.hour);
        EXPECT_EQ(sent.date->minutesUTC(), c.minute);
        EXPECT_EQ(form->val_due_date->hours(), c.hour) << "the form keeps what it shows";
        // export_ must leave the form's own date alone. If it wrote the shifted date back, 01:00
        // in Tehran would become 04:30 after the first export, and a retry after a failed send
        // would carry that later hour.
        EXPECT_EQ(form->export_().date->time(), sent.date->time()) << "sending again sends the same date";
    }
    rt::Date::setTimeZone(zoneBefore);
    myWebService::ws().serverTimeZone = serverZoneBefore;
}

TEST_F(ReminderFormTest, AFormAboutALetterNamesItAndSendsItsCode) {
    start();
    auto letter = rt::make<InboxModel>();
    letter->LetterCode = QStringLiteral("Inbox_12");
    letter->Subject = QString::fromUtf16(u"درخواست خرید");
    letter->LetterNumber = QStringLiteral("1405/11/37");
    // The hook is empty until the application has started, so start has to come first. Calling
    // through it takes the same way the letter pages do.
    ASSERT_TRUE(LetterHooks::remindEmail) << "the letter pages' remind action is set at start";
    LetterHooks::remindEmail(letter);
    RemindGenerator* form = reminderForm();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->pageNameTF->visible());
    // The form about a letter begins with a proposed text: the fixed words, a space and the
    // letter's subject in Persian quotation marks.
    EXPECT_EQ(form->inputTF->text(), t("remind_about") + QString::fromUtf16(u" «درخواست خرید»"));
    EXPECT_EQ(form->export_().letterCode, letter->letterGlobalCode());
    // The letter's number reads in Persian digits, as in the letter itself.
    const QString number = form->titleTF->text();
    // These are the Persian digits three and seven, both taken from the 37 that ends the letter's
    // number. The next check then rules out a mixture in which some Latin digits were left.
    EXPECT_TRUE(number.contains(QChar(0x06F3)) && number.contains(QChar(0x06F7))) << number.toStdString();
    EXPECT_FALSE(number.contains(QRegularExpression(QStringLiteral("[0-9]")))) << number.toStdString();
    // The background of the receivers stands for the whole block below the title, so its y tells
    // how far down the form begins.
    auto receiversTop = [](RemindGenerator* f) { return f->getChildByName(QStringLiteral("receivers_back"))->y(); };
    const double underTheTitle = receiversTop(form);
    EXPECT_GE(underTheTitle, form->titleTF->parent()->y() + form->titleTF->height()) << "the receivers under the letter's title";

    // The second form takes the place of the first, so the pointer has to be fetched again. The
    // position measured before is a plain number and stays good for the comparison.
    RemindManager::remindEmail(nullptr, nullptr);
    form = reminderForm();
    EXPECT_FALSE(form->pageNameTF->visible());
    EXPECT_TRUE(form->inputTF->text().isEmpty());
    // A reminder without a letter carries a null code and not merely an empty one. NotifyModel
    // records treat the two differently when they are turned into link names.
    EXPECT_TRUE(form->export_().letterCode.isNull());
    EXPECT_LE(receiversTop(form), underTheTitle - 64) << "no empty title lines: the form closes up";
}

// The two ways of closing run one after the other on the same list. The second round opens the
// form from it again, which also shows that the list still takes taps after the first closing.
TEST_F(ReminderFormTest, TheBackButtonAndTheBackKeyCloseTheFormWithoutSending) {
    auto root = startOnReminders(1, 0);
    for (bool byKey : {false, true}) {
        RemindGenerator* form = openFormFromList();
        ASSERT_TRUE(form);
        if (byKey) roottest::key(rt::Keyboard::BACK);
        else roottest::tap(form->button_cansel.get());
        apptest::settle(10);
        EXPECT_FALSE(PopMenu1::isOpen());
        // The back key has to be used up by the form. If it went on to the page below, the list
        // itself would be left.
        EXPECT_EQ(App::currentAppEvent->myID, QStringLiteral("listAnjamKaar")) << "still on the list";
    }
    // The list started with one open reminder, and after both rounds the server still has exactly
    // that one.
    EXPECT_EQ(serverReminders(false).size(), 1u);
}

TEST_F(ReminderFormTest, TheDefaultReceiverIsAskedAgainEveryFiveSecondsUntilTheServerAnswers) {
    soaptest::RefusingServer refusing;
    start();
    // The connection is changed after start and before the form opens, so that the form's first
    // request for a receiver already meets the refusing server.
    myWebService::resetConnectin(refusing.address());
    RemindManager::remindEmail(nullptr, nullptr);
    ASSERT_TRUE(reminderForm());
    // timeOutId is other than zero while the form waits to ask again, so it serves as the sign
    // that the request has failed and the retry is planned.
    ASSERT_TRUE(apptest::settleUntil([&] { return reminderForm()->timeOutId != 0; })) << "the request failed and waits";
    // Each attempt has its own caller object, so a changed address shows that a new request was
    // made. The old pointer is compared and never followed.
    const WebServiceCaller* first = reminderForm()->service_autoFirstReceiver.get();
    // 4900 ms is just short of the five seconds and must change nothing. The next 200 ms bring the
    // total to 5100, just past it, so the two steps close in on the delay from both sides.
    rt::Clock::advance(4900);
    apptest::settle(1);
    EXPECT_EQ(reminderForm()->service_autoFirstReceiver.get(), first);
    rt::Clock::advance(200);
    apptest::settle(1);
    EXPECT_NE(reminderForm()->service_autoFirstReceiver.get(), first) << "asked again after 5 s";
    // Waiting for a second failure shows that the retry plans another one after it, and does not
    // happen just once.
    EXPECT_TRUE(apptest::settleUntil([&] { return reminderForm()->timeOutId != 0; })) << "and again after it failed again";
    EXPECT_EQ(reminderForm()->receivers->length(), 0);
}

TEST_F(ReminderFormTest, ARefusedReminderShowsTheServersWordsAndCanBeSentAgain) {
    auto root = startOnReminders(1, 0);
    RemindGenerator* form = openFormFromList();
    ASSERT_TRUE(form);
    auto stranger = rt::make<NotifyReceiverModel>();
    // The form accepts this receiver because it only collects them; it is the server that knows no
    // such position. With a receiver and a date both present, submit asks for nothing and the
    // request really goes out.
    stranger->Code = QStringLiteral("no-such-position");
    stranger->ContactName = QStringLiteral("?");
    form->addThisReceiver(stranger);
    form->val_due_date = rt::make<rt::Date>(rt::Clock::now() + 3600000);
    // The capture begins just before the press, so a hint logged while the page was opening cannot
    // be taken for the answer to it.
    soaptest::LogCapture log;
    roottest::tap(form->button_ok.get());
    // The sending state has to end after a refusal just as after a success, or the form would stay
    // open with no way to try again.
    EXPECT_TRUE(apptest::settleUntil([] { return !RemindManager::isSending(); }));
    apptest::settle(4);
    ASSERT_TRUE(PopMenu2::isOpen());
    const QString shown = smallWindow().mainText->text();
    EXPECT_FALSE(log.contains(QStringLiteral("Hint: ") + t("no_internet"))) << "a refusal is no lost connection";
    // On success the form closes; here it must stay with what was entered, so that the receiver
    // can be exchanged.
    EXPECT_TRUE(PopMenu1::isOpen()) << "the form stays to be mended";
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(serverReminders(false).size(), 1u);
}

TEST_F(ReminderFormTest, AHeadingInTheReceiverListIsShownButCannotBeChosen) {
    auto root = startOnReminders(1, 0);
    RemindGenerator* form = openFormFromList();
    ASSERT_TRUE(form);
    roottest::tap(form->button_add_mc.get());
    ASSERT_TRUE(form->service_receverList);
    // The server's answer: a group heading (no code) over one of its people.
    auto heading = rt::make<NotifyReceiverModel>();
    // Only the name is set. The missing code is what makes this entry a heading.
    heading->ContactName = QString::fromUtf16(u"واحد مالی");
    auto person = rt::make<NotifyReceiverModel>();
    person->Code = QStringLiteral("contact-77");
    person->ContactName = QString::fromUtf16(u"سارا محمدی - کارشناس مالی");
    auto answer = rt::make<rt::Vector>();
    answer->push(rt::Value(heading));
    answer->push(rt::Value(person));
    ReminderEmployeePosition& list = *form->service_receverList;
    // The order matters: the real request is stopped first so that its reply cannot replace the
    // prepared answer, then the data is put in place, and only then is the event sent, since its
    // listeners read the data.
    list.cansel();
    list.data = answer;
    list.dispatchEvent(rt::make<rt::Event>(rt::Event::COMPLETE));
    ASSERT_TRUE(apptest::settleUntil([] { return searchShown(); }));
    apptest::settle(10);
    // A heading gets a row like any other, in the place where the server put it.
    EXPECT_EQ(searchRows(), (QStringList{heading->ContactName, person->ContactName}));
    PopButton* headingRow = poptest::buttonTitled(smallWindow(), heading->ContactName);
    ASSERT_TRUE(headingRow);
    EXPECT_EQ(headingRow->currentFrame(), 4u) << "drawn as a heading";
    const int before = form->receivers->length();
    roottest::tap(headingRow);
    apptest::settle(8);
    // The heading has no code the server could deliver to, so a tap on it must add nothing. It
    // must not close the window either, which the next check covers.
    EXPECT_EQ(form->receivers->length(), before) << "a heading is no receiver";
    ASSERT_TRUE(searchShown()) << "the list stays for a choice";
    // A tap on a real row in that same window still works after the one without effect. The new
    // receiver is added at the end, hence back().
    roottest::tap(poptest::buttonTitled(smallWindow(), person->ContactName));
    apptest::settle(8);
    EXPECT_EQ(receiverNames(*form).back(), person->ContactName);
}

TEST_F(ReminderFormTest, AReceiverSearchThatFindsNobodySaysSoAndKeepsTheNameTyped) {
    auto root = startOnReminders(1, 0);
    RemindGenerator* form = openFormFromList();
    ASSERT_TRUE(form);
    roottest::tap(form->button_add_mc.get());
    ASSERT_TRUE(apptest::settleUntil([] { return searchShown(); }));
    apptest::settle(8);
    // The starting state: the search without a name finds people and shows no message. Both later
    // differences can then come only from the name typed.
    ASSERT_FALSE(searchRows().isEmpty());
    EXPECT_FALSE(apptest::SmallWindowChoices::smallWindowText().contains(t("no_recevier_found")));

    const QString nobody = QString::fromUtf16(u"زرافه");
    ASSERT_TRUE(apptest::SmallWindowChoices::searchField());
    // Here the name goes through the window's own field and button, unlike in searchFor, because
    // the test is about what that field holds afterwards.
    poptest::typeInto(apptest::SmallWindowChoices::searchField()->textField(), nobody);
    roottest::tap(poptest::buttonTitled(smallWindow(), t("search")));
    // The old window also counts as a shown search, so waiting for that alone could end before the
    // answer. Empty rows mark the new result.
    ASSERT_TRUE(apptest::settleUntil([] { return searchShown() && searchRows().isEmpty(); }));
    apptest::settle(8);
    EXPECT_TRUE(apptest::SmallWindowChoices::smallWindowText().startsWith(t("no_recevier_found")))
        << apptest::SmallWindowChoices::smallWindowText().toStdString();
    // The field is looked up again because the answer may have built the window anew; the pointer
    // from before the search is not relied on.
    ASSERT_TRUE(apptest::SmallWindowChoices::searchField());
    EXPECT_EQ(apptest::SmallWindowChoices::searchField()->data().toString(), nobody) << "the name stays to be mended";
    screenshot(QStringLiteral("/tmp/delmora-remind-nobody-found.png"));
}
