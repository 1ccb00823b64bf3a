// The search page's advanced form against the stand-in server: the query a new form sends, the
// tracking row read as a number, the sender, receiver, letter-type and secretariat rows filled
// from their lists in the small window and emptied by a press, the two date pickers, and the
// server finding the letters each field names and none outside the dates chosen.
#include <gtest/gtest.h>

#include <QDateTime>

#include "Constants.h"
#include "Lang.h"
#include "appManager/mains/App.h"
#include "delmora/pages/erja/DateSelector.h"
#include "diagrams/calender/Calender.h"
#include "diagrams/calender/CalenderBox.h"
#include "diagrams/calender/CalenderDayData.h"
#include "diagrams/calender/MyShamsi.h"
#include "popForm/PopField.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuContenDisplay.h"
#include "runtime/system/KeyboardEvent.h"
#include "src/letterbody/LetterServerSupport.h"
#include "src/support/SearchTestSupport.h"
#include "webService/ServerTime.h"
#include "webService/types/InboxModel.h"

namespace {

using namespace searchtest;

QString t(const char* key) { return Lang::t(QLatin1String(key)); }

struct AdvancedSearchTest : SearchScreenTest {
    /// The first caption of the small window that starts with `prefix` (search and back left out).
    static QString choiceStartingWith(const QString& prefix) {
        for (const QString& c : choices(2))
            if (c.startsWith(prefix) && c != t("search") && c != t("back")) return c;
        return QString();
    }
    static std::vector<rt::Ref<InboxModel>> listed() { return searchPage()->mailList->myMails; }
    /// Opens the date picker of the row and taps today in its calendar.
    static void pickToday(FullSearchInput& form, NewMailField& row) {
        roottest::tap(&row);
        ASSERT_TRUE(apptest::settleUntil([&] { return form.dateSelector && form.dateSelector->mainCalender && PopMenu2::isOpen(); }));
        apptest::settle(15);
        CalenderBox* today = nullptr;
        for (const auto& box : form.dateSelector->mainCalender->storedBoxes)
            if (box->data->isCurrentDay()) today = box.get();
        ASSERT_TRUE(today);
        roottest::tap(today);
        ASSERT_TRUE(apptest::settleUntil([] { return !PopMenu2::isOpen(); }));
        apptest::settle(15);  // the window is gone before the next tap
    }
};

/// The office's server keeps UTC while the phone is in Tehran, three and a half hours ahead.
struct AdvancedSearchFromAnotherZone : AdvancedSearchTest {
    static void SetUpTestSuite() { server = new soaptest::OfficeServer("UTC"); }
    void SetUp() override {
        AdvancedSearchTest::SetUp();
        // The server dates its letters by the real clock; the device's clock starts there too.
        rt::Clock::useVirtualTime(double(QDateTime::currentMSecsSinceEpoch()));
    }
};

TEST_F(AdvancedSearchTest, ANewFormSendsItsQueryAsItStandsAndATrackingTextThatIsNoNumberAsZero) {
    FullSearchInput* form = openAdvancedSearch();
    ASSERT_TRUE(form);
    EXPECT_FALSE(searchPage()->searchFieldSimple->visible());
    // Each picked row holds its own arrow.
    for (NewMailField* row : {form->f_sender.get(), form->f_receiver.get(), form->f_letterType.get(), form->f_secretary.get()})
        EXPECT_TRUE(Obj::get(QStringLiteral("drop_mc"), row)) << row->name().toStdString();

    roottest::tap(form->searchButton.get());
    auto [page, query] = lastAdvancedRequest(*form);
    ASSERT_TRUE(query);
    EXPECT_EQ(page, 0);
    ASSERT_TRUE(apptest::settleUntil([&] { return form->searchButton->visible(); }));
    EXPECT_EQ(query->LetterType, QStringLiteral("None"));
    EXPECT_EQ(query->ReferCopyType, QStringLiteral("None"));
    EXPECT_EQ(query->LetterId, 0);
    EXPECT_TRUE(query->Subject.isEmpty());
    EXPECT_TRUE(query->LetterNumber.isEmpty());
    EXPECT_TRUE(query->LetterSender.isNull());
    EXPECT_TRUE(query->LetterFirstReceiver.isNull());
    EXPECT_TRUE(query->SecretariatToSecretariatFormatId.isNullish());
    EXPECT_FALSE(query->StartLetterDate || query->EndLetterDate);
    const unsigned all = form->service_search->itemCount;
    ASSERT_GT(all, 4u) << "an empty query finds every letter the position sees";
    ASSERT_FALSE(listed().empty());
    const rt::Ref<InboxModel> first = listed().front();

    struct Case {
        const char* typed;
        int sent;
    };
    for (const Case& c : {Case{"12a", 0}, Case{"", 0}, Case{"  ", 0}}) {
        SCOPED_TRACE(c.typed);
        poptest::typeInto(form->f_letterId->contentTF.get(), QString::fromLatin1(c.typed));
        searchAndWait(*form);
        EXPECT_EQ(lastAdvancedRequest(*form).second->LetterId, c.sent);
        EXPECT_EQ(form->service_search->itemCount, all);
    }
    poptest::typeInto(form->f_letterId->contentTF.get(), QString::number(first->LetterId));
    searchAndWait(*form);
    EXPECT_EQ(lastAdvancedRequest(*form).second->LetterId, int(first->LetterId));
    EXPECT_EQ(form->service_search->itemCount, 1u);
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_EQ(listed().front()->LetterCode, first->LetterCode);
}

TEST_F(AdvancedSearchTest, APickedSenderNarrowsTheSearchAndAPressOnTheSetRowEmptiesIt) {
    FullSearchInput* form = openAdvancedSearch();
    ASSERT_TRUE(form);
    searchAndWait(*form);
    const unsigned all = form->service_search->itemCount;
    ASSERT_FALSE(listed().empty());
    const QString creator = listed().front()->EmployeePositionCreatorName;
    ASSERT_FALSE(creator.isEmpty());

    roottest::tap(form->f_sender.get());
    const QString person = choiceStartingWith(creator.section(QStringLiteral(" - "), 0, 0));
    ASSERT_FALSE(person.isEmpty()) << "the sender list names the writer of a listed letter";
    ASSERT_TRUE(tapChoice(person));
    EXPECT_EQ(form->f_sender->text(), person);
    EXPECT_FALSE(FullSearchInput::searchModel->LetterSender.isEmpty());

    searchAndWait(*form);
    EXPECT_EQ(lastAdvancedRequest(*form).second->LetterSender, FullSearchInput::searchModel->LetterSender);
    EXPECT_GT(form->service_search->itemCount, 0u);
    EXPECT_LT(form->service_search->itemCount, all);
    for (const auto& letter : listed()) EXPECT_EQ(letter->EmployeePositionCreatorName, creator);

    // A press on the set row empties it and opens nothing; the next opens the list again.
    roottest::tap(form->f_sender.get());
    apptest::settle(10);
    EXPECT_TRUE(FullSearchInput::searchModel->LetterSender.isNull());
    EXPECT_TRUE(form->f_sender->text().isEmpty());
    EXPECT_FALSE(PopMenu2::isOpen());
    roottest::tap(form->f_sender.get());
    EXPECT_FALSE(choiceStartingWith(creator.section(QStringLiteral(" - "), 0, 0)).isEmpty());
    ASSERT_TRUE(tapChoice(t("back")));
    searchAndWait(*form);
    EXPECT_EQ(form->service_search->itemCount, all) << "an emptied row no longer narrows";
}

TEST_F(AdvancedSearchTest, TheReceiverListsHeadingsCannotBeChosenAndTheLetterTypeNeedsTwoPressesOnANewForm) {
    FullSearchInput* form = openAdvancedSearch();
    ASSERT_TRUE(form);

    roottest::tap(form->f_receiver.get());
    ASSERT_FALSE(choices(3).isEmpty());
    apptest::settle(15);
    PopButton* heading = nullptr;
    for (PopButton* b : poptest::buttonsOf(*smallColumn()))
        if (b->currentFrame() == 4) heading = b;
    ASSERT_TRUE(heading) << "departments head the receivers";
    roottest::tap(heading);
    apptest::settle(10);
    EXPECT_TRUE(FullSearchInput::searchModel->LetterFirstReceiver.isNull()) << "a heading is no receiver";
    PopMenu2::close();
    apptest::settle(10);

    // A new query holds "None": the first press only empties it.
    roottest::tap(form->f_letterType.get());
    apptest::settle(10);
    EXPECT_TRUE(FullSearchInput::searchModel->LetterType.isNull());
    EXPECT_FALSE(PopMenu2::isOpen());
    roottest::tap(form->f_letterType.get());
    const QStringList listedTypes = choices(4);
    for (const char* key : {"lettertype_none", "lettertype_external", "lettertype_indoor", "lettertype_internal"})
        EXPECT_TRUE(listedTypes.contains(t(key))) << key;
    ASSERT_TRUE(tapChoice(t("lettertype_internal")));
    EXPECT_EQ(FullSearchInput::searchModel->LetterType, QStringLiteral("Internal"));
    EXPECT_EQ(form->f_letterType->text(), t("lettertype_internal"));
    searchAndWait(*form);
    EXPECT_EQ(lastAdvancedRequest(*form).second->LetterType, QStringLiteral("Internal"));
    for (const auto& letter : listed()) EXPECT_EQ(letter->InOutTypeKind, QStringLiteral("Internal"));

    // A secretariat from its list narrows to its letters.
    roottest::tap(form->f_letterType.get());
    apptest::settle(10);
    roottest::tap(form->f_secretary.get());
    const QStringList secretariats = choices(2);
    ASSERT_GT(secretariats.size(), 2);
    const QString chosen = secretariats.last();
    ASSERT_TRUE(tapChoice(chosen));
    EXPECT_EQ(form->f_secretary->text(), chosen);
    EXPECT_TRUE(FullSearchInput::searchModel->SecretariatToSecretariatFormatId.isNumber()) << "its id as it came";
    searchAndWait(*form);
    EXPECT_TRUE(lastAdvancedRequest(*form).second->SecretariatToSecretariatFormatId.isNumber());
    EXPECT_LT(form->service_search->itemCount, 10u) << "the demo dates few letters from that secretariat";
}

TEST_F(AdvancedSearchTest, TheDatePickersStartAtTheDaysBoundsAndNoLetterIsFoundOutsideTheDatesChosen) {
    FullSearchInput* form = openAdvancedSearch();
    ASSERT_TRUE(form);
    roottest::tap(form->f_dateFrom.get());
    ASSERT_TRUE(apptest::settleUntil([&] { return form->dateSelector && PopMenu2::isOpen(); }));
    const rt::Date& from = *form->dateSelector->currentDate;
    EXPECT_EQ(std::make_tuple(from.hours(), from.minutes()), std::make_tuple(0.0, 0.0));
    // A day in the far future.
    auto future = rt::make<rt::Date>(2090.0, 0.0, 1.0);
    form->dateSelector->onDone(future);
    apptest::settle(10);
    EXPECT_FALSE(PopMenu2::isOpen());
    ASSERT_TRUE(FullSearchInput::searchModel->StartLetterDate);
    EXPECT_EQ(FullSearchInput::searchModel->StartLetterDate->time(), future->time());
    EXPECT_EQ(form->f_dateFrom->text(), MyShamsi::miladiToShamsi(*future)->shownText()) << "in Persian digits";

    roottest::tap(form->f_dateTo.get());
    ASSERT_TRUE(apptest::settleUntil([&] { return PopMenu2::isOpen(); }));
    const rt::Date& to = *form->dateSelector->currentDate;
    EXPECT_EQ(std::make_tuple(to.hours(), to.minutes(), to.seconds()), std::make_tuple(23.0, 59.0, 59.0));
    PopMenu2::close();
    apptest::settle(10);
    EXPECT_FALSE(FullSearchInput::searchModel->EndLetterDate) << "closing the picker sets nothing";

    searchAndWait(*form);
    EXPECT_EQ(form->service_search->itemCount, 0u) << "no letter is dated that late";
    EXPECT_TRUE(resultRows().empty());

    // A press on the set date empties it, and every letter is found again.
    roottest::tap(form->f_dateFrom.get());
    apptest::settle(10);
    EXPECT_FALSE(FullSearchInput::searchModel->StartLetterDate);
    EXPECT_TRUE(form->f_dateFrom->text().isEmpty());
    searchAndWait(*form);
    EXPECT_GT(form->service_search->itemCount, 0u);
}

TEST_F(AdvancedSearchTest, BackFromALetterFoundKeepsThePickedSenderTheTypedSubjectAndTheLetters) {
    FullSearchInput* form = openAdvancedSearch();
    ASSERT_TRUE(form);
    searchAndWait(*form);
    // A sent letter (a draft opens to be edited), found by its writer and its subject.
    rt::Ref<InboxModel> sent;
    for (const auto& letter : listed())
        if (!sent && !letter->LetterNumber.isEmpty()) sent = letter;
    ASSERT_TRUE(sent);
    roottest::tap(form->f_sender.get());
    const QString person = choiceStartingWith(sent->EmployeePositionCreatorName);
    ASSERT_TRUE(tapChoice(person));
    poptest::typeInto(form->f_subject->contentTF.get(), sent->Subject);
    searchAndWait(*form);
    const QString sender = FullSearchInput::searchModel->LetterSender;
    const unsigned found = form->service_search->itemCount;
    const QStringList subjects = searchtest::listedSubjects();
    SingleMailItem* chosen = nullptr;
    for (SingleMailItem* row : searchtest::resultRows())
        if (!chosen && row->myMail->LetterCode == sent->LetterCode) chosen = row;
    ASSERT_TRUE(chosen);
    roottest::tap(chosen);
    ASSERT_TRUE(apptest::settleUntil([] { return App::currentAppEvent->myID == QStringLiteral("single_mails"); }));
    apptest::settle(20);
    roottest::key(rt::Keyboard::BACK);
    ASSERT_TRUE(apptest::settleUntil([] { return searchPage() && App::currentAppEvent->myID == Constants::link_jostejoo; }));
    apptest::settle(30);

    form = searchPage()->searchFieldFull.get();
    EXPECT_TRUE(form->visible()) << "the advanced form, as it was left";
    EXPECT_EQ(form->f_sender->text(), person);
    EXPECT_EQ(form->f_subject->text(), sent->Subject);
    EXPECT_EQ(searchtest::listedSubjects(), subjects);
    // Searching again asks for the same.
    searchAndWait(*form);
    EXPECT_EQ(lastAdvancedRequest(*form).second->LetterSender, sender);
    EXPECT_EQ(lastAdvancedRequest(*form).second->Subject, sent->Subject);
    EXPECT_EQ(form->service_search->itemCount, found);
}

TEST_F(AdvancedSearchTest, APickerSearchThatFindsNobodySaysSoAndKeepsWhatWasTyped) {
    FullSearchInput* form = openAdvancedSearch();
    ASSERT_TRUE(form);
    roottest::tap(form->f_sender.get());
    ASSERT_GT(choices(3).size(), 3) << "the senders are listed";
    apptest::settle(15);
    ASSERT_TRUE(searchField());
    const QString nobody = QString::fromUtf16(u"زرافه");
    poptest::typeInto(searchField()->textField(), nobody);
    ASSERT_TRUE(tapChoice(t("search")));
    ASSERT_TRUE(apptest::settleUntil([] { return smallColumn() && choices(0).size() == 2; })) << "search and back alone";
    apptest::settle(10);
    EXPECT_TRUE(smallWindowText().startsWith(t("no_matches_found"))) << smallWindowText().toStdString();
    ASSERT_TRUE(searchField());
    EXPECT_EQ(searchField()->data().toString(), nobody) << "what was typed stays to be mended";
    screenshot(QStringLiteral("/tmp/delmora-search-nobody-found.png"));

    // Searching again for everyone lists them, and says nothing of finding nothing.
    poptest::typeInto(searchField()->textField(), QString());
    ASSERT_TRUE(tapChoice(t("search")));
    ASSERT_GT(choices(3).size(), 3);
    EXPECT_FALSE(smallWindowText().contains(t("no_matches_found")));
}

TEST_F(AdvancedSearchFromAnotherZone, AnEndDateOfTodayTakesInTheLettersOfTheWholeDay) {
    FullSearchInput* form = openAdvancedSearch();
    ASSERT_TRUE(form);
    ASSERT_TRUE(apptest::settleUntil([] { return ServerTime::zoneOffset().has_value(); }));
    EXPECT_EQ(*ServerTime::zoneOffset(), 0) << "the office's zone is known";
    // A letter dated now. The phone's day starts three and a half hours before the office's, so
    // the start of the phone's today is no midnight to the server.
    lettertest::letterWithReferrals(0);
    const QString subject = QString::fromUtf16(u"نامه آزمایشی گردش");
    poptest::typeInto(form->f_subject->contentTF.get(), subject);

    pickToday(*form, *form->f_dateTo);
    ASSERT_TRUE(FullSearchInput::searchModel->EndLetterDate);
    const rt::Date& end = *FullSearchInput::searchModel->EndLetterDate;
    const rt::Date now(rt::Clock::now());
    EXPECT_EQ(std::make_tuple(end.fullYear(), end.month(), end.date()), std::make_tuple(now.fullYear(), now.month(), now.date()));
    EXPECT_EQ(std::make_tuple(end.hours(), end.minutes(), end.seconds()), std::make_tuple(23.0, 59.0, 59.0)) << "to the day's end";
    EXPECT_EQ(form->f_dateTo->text(), MyShamsi::miladiToShamsi(now)->shownText());
    searchAndWait(*form);
    EXPECT_EQ(form->service_search->itemCount, 1u) << "today's letter is found";

    // From today to today: the same.
    pickToday(*form, *form->f_dateFrom);
    searchAndWait(*form);
    EXPECT_EQ(form->service_search->itemCount, 1u);
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_EQ(listed().front()->Subject, subject);
}

}  // namespace
