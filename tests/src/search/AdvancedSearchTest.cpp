// The search page's advanced form against the stand-in server: the query a new form sends, the
// tracking row read as a number, the sender, receiver, letter-type and secretariat rows filled
// from their lists in the small window and emptied by a press, the two date pickers, and the
// server finding the letters each field names and none outside the dates chosen.
#include <gtest/gtest.h>

#include "Constants.h"
#include "Lang.h"
#include "delmora/pages/erja/DateSelector.h"
#include "diagrams/calender/MyShamsi.h"
#include "popForm/PopMenuContenDisplay.h"
#include "src/support/SearchTestSupport.h"
#include "webService/types/InboxModel.h"

namespace {

using namespace searchtest;

// Drives the advanced search form by taps and typing and follows each choice through three places:
// the shared search model the rows write to, the query last sent, and the letters and total that
// come back. A row works as a switch: pressed while empty it opens its chooser in the small
// window, pressed while set it only empties itself. The tests therefore first take the total of an
// unnarrowed search where they need one to compare with, then set a field, search and wait, and
// compare. The model is static, so it is read through the class and not through the form.
QString t(const char* key) { return Lang::t(QLatin1String(key)); }

// Adds two lookups to the search screen's fixture: one finds a choice in the small window by how
// its caption begins, the other takes the letters now listed.
struct AdvancedSearchTest : SearchScreenTest {
    /// The first caption of the small window that starts with `prefix` (search and back left out).
    static QString choiceStartingWith(const QString& prefix) {
        // An empty prefix would match any caption, so a caller has to make sure of its name first.
        // When nothing matches, the answer is an empty string, which the tests check before
        // tapping.
        for (const QString& c : choices(2))
            if (c.startsWith(prefix) && c != t("search") && c != t("back")) return c;
        return QString();
    }
    // Answers a copy of the list, so letters taken from it stay usable after a later search has
    // replaced the rows.
    static std::vector<rt::Ref<InboxModel>> listed() { return searchPage()->mailList->myMails; }
};

TEST_F(AdvancedSearchTest, ANewFormSendsItsQueryAsItStandsAndATrackingTextThatIsNoNumberAsZero) {
    FullSearchInput* form = openAdvancedSearch();
    ASSERT_TRUE(form);
    EXPECT_FALSE(searchPage()->searchFieldSimple->visible());
    // Each picked row holds its own arrow.
    for (NewMailField* row : {form->f_sender.get(), form->f_receiver.get(), form->f_letterType.get(), form->f_secretary.get()})
        EXPECT_TRUE(Obj::get(QStringLiteral("drop_mc"), row)) << row->name().toStdString();

    roottest::tap(form->searchButton.get());
    // The request is read straight after the tap, and the wait for the search button follows; the
    // total further down is read only once the button is back.
    auto [page, query] = lastAdvancedRequest(*form);
    ASSERT_TRUE(query);
    EXPECT_EQ(page, 0);
    ASSERT_TRUE(apptest::settleUntil([&] { return form->searchButton->visible(); }));
    EXPECT_EQ(query->LetterType, QStringLiteral("None"));
    EXPECT_EQ(query->ReferCopyType, QStringLiteral("None"));
    EXPECT_EQ(query->LetterId, 0);
    EXPECT_TRUE(query->Subject.isEmpty());
    EXPECT_TRUE(query->LetterNumber.isEmpty());
    // Null is asked for here, which is stricter than empty: in Qt an empty string that was set is
    // not null.
    EXPECT_TRUE(query->LetterSender.isNull());
    EXPECT_TRUE(query->LetterFirstReceiver.isNull());
    EXPECT_TRUE(query->SecretariatToSecretariatFormatId.isNullish());
    EXPECT_FALSE(query->StartLetterDate || query->EndLetterDate);
    // The total without any narrowing, against which the searches below are measured.
    const unsigned all = form->service_search->itemCount;
    ASSERT_GT(all, 4u) << "an empty query finds every letter the position sees";
    ASSERT_FALSE(listed().empty());
    const rt::Ref<InboxModel> first = listed().front();

    struct Case {
        const char* typed;
        int sent;
    };
    // The text counts as a number only as a whole: "12a" is sent as 0, not as 12. A 0 does not
    // narrow, so each of these finds as many letters as the empty form did.
    for (const Case& c : {Case{"12a", 0}, Case{"", 0}, Case{"  ", 0}}) {
        SCOPED_TRACE(c.typed);
        poptest::typeInto(form->f_letterId->contentTF.get(), QString::fromLatin1(c.typed));
        searchAndWait(*form);
        EXPECT_EQ(lastAdvancedRequest(*form).second->LetterId, c.sent);
        EXPECT_EQ(form->service_search->itemCount, all);
    }
    // A real tracking number, taken from a listed letter, must find that one letter and no other.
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
    // The list's caption and the letter's creator name are matched only by the part before the
    // first " - ", so "A - B" is looked up as "A".
    const QString person = choiceStartingWith(creator.section(QStringLiteral(" - "), 0, 0));
    ASSERT_FALSE(person.isEmpty()) << "the sender list names the writer of a listed letter";
    ASSERT_TRUE(tapChoice(person));
    EXPECT_EQ(form->f_sender->text(), person);
    EXPECT_FALSE(FullSearchInput::searchModel->LetterSender.isEmpty());

    searchAndWait(*form);
    // What was sent is compared with the model and not with the caption, since the row shows a
    // text while the query carries the model's value.
    EXPECT_EQ(lastAdvancedRequest(*form).second->LetterSender, FullSearchInput::searchModel->LetterSender);
    EXPECT_GT(form->service_search->itemCount, 0u);
    // Some letters but fewer than all: a sender who was ignored would give the full total, and one
    // the server did not know would give none.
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
    // Leaving by "back" chooses nothing, so the row is still empty for the search that follows.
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
    // Headings and receivers are the same kind of button; a heading is told by standing on frame
    // 4. With several departments the last one is kept.
    for (PopButton* b : poptest::buttonsOf(*smallColumn()))
        if (b->currentFrame() == 4) heading = b;
    ASSERT_TRUE(heading) << "departments head the receivers";
    roottest::tap(heading);
    apptest::settle(10);
    EXPECT_TRUE(FullSearchInput::searchModel->LetterFirstReceiver.isNull()) << "a heading is no receiver";
    // The heading set no receiver, so the window is closed by hand before another row is pressed.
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
    // The model holds the server's word, while the row shows the translated caption.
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
    // The field holds a value of changing type: nullish on a new form, a number once chosen. It
    // must still be a number in the query sent, not its text.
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
    // The first picker starts at 00:00 and the second at 23:59:59, so the same day at both ends
    // would span that whole day.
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
    // With no end date the query is bounded on one side only, and the start in 2090 alone has to
    // shut out every letter.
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
    // The form is now without dates again, so finding letters shows that the empty result came
    // from the start date.
    EXPECT_GT(form->service_search->itemCount, 0u);
}

}  // namespace
