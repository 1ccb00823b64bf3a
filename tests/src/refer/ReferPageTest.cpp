// The full-screen referral page against the stand-in office server, driven as a user does: the
// letter's refer action, taps on the cards, their option rows and the bottom bar, typing into the
// native editor, pen strokes in the full-screen editor and the back key; what the server got.
#include <gtest/gtest.h>

#include <QImage>

#include "FullScreenDrawPad.h"
#include "Tolvar/stageManager/StageManager.h"
#include "Lang.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "delmora/pages/erja/ClockSelector.h"
#include "delmora/pages/erja/DateSelector.h"
#include "delmora/displayElements/InsertText.h"
#include "delmora/pages/erja/erjaFullPageElements/ReceiverListItem.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Matrix.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/text/StageText.h"
#include "runtime/time/Clock.h"
#include "src/refer/ReferTestSupport.h"
#include "src/support/PenStrokes.h"
#include "support/PadTestSupport.h"
#include "support/Pictures.h"
#include "textPad/TextPad.h"
#include "webService/WebServiceSaver.h"

namespace {

using refertest::ReferScreenTest;
using refertest::history;

// Any name other than "ipad" gives the phone.
rt::DeviceProfile profileNamed(const char* name) {
    return QString::fromLatin1(name) == QLatin1String("ipad") ? rt::DeviceProfile::ipad() : rt::DeviceProfile::iphone();
}

// The helpers drive the option rows, the pickers and the drawing editor, and settle a few steps
// after each action, so that the test reads the card after it has reacted.
struct ReferPageTest : ReferScreenTest {
    /// Taps one of the card's option rows.
    static void tapRow(InsertText* row) {
        roottest::tap(row);
        apptest::settle(2);
    }
    /// Picks the answer date and then its time in the two pickers the date row opens.
    void pickAnswerDate(ErjaDynamicItem* card, const rt::Ref<rt::Date>& day, int hours, int minutes) {
        // The two pickers come one after the other in the small window: finishing the date brings
        // up the clock. The helper calls their onDone directly instead of tapping days and hours.
        // A failed assertion in here returns only from the helper, so the caller checks AnswerDate
        // for itself.
        tapRow(card->refferOption->field_date.get());
        DateSelector* dates = nullptr;
        // The lambda assigns the pointer and tests it in one go: the lookup repeats until the
        // picker is in the window, and dates is then ready to use.
        ASSERT_TRUE(apptest::settleUntil([&] { return (dates = Obj::findThisClass<DateSelector>(PopMenu2::ME2.lock().get(), true)); }));
        dates->onDone(day);
        apptest::settle(4);
        ClockSelector* clock = nullptr;
        ASSERT_TRUE(apptest::settleUntil([&] { return (clock = Obj::findThisClass<ClockSelector>(PopMenu2::ME2.lock().get(), true)); }));
        // The time is set on a copy made from the day's time value, so the caller's date object
        // stays as it was.
        auto at = rt::make<rt::Date>(day->time());
        at->setHours(hours, minutes);
        clock->onDone(at);
        apptest::settle(4);
    }
    /// Draws two strokes on the card's drawing through the full-screen editor.
    void drawOn(ErjaDynamicItem* card) {
        apptest::drawTwoStrokesThroughTheEditor(*stage, card->imagePadMC.get());
        apptest::settle(4);
    }
};

TEST_F(ReferPageTest, AReferralOfTwoGroupsReachesTheServerAndItsHistory) {
    startSignedIn();
    auto letter = aLetter();
    ASSERT_TRUE(letter);
    // The letter may already have a history on the server, which outlives a single test, so the
    // new rows are counted from this figure.
    const size_t before = history(letter->LetterCode).size();
    ASSERT_TRUE(openPage(letter));
    ASSERT_EQ(cards().size(), 1u);

    // The first group: a receiver, a typed text and every option.
    ErjaDynamicItem* typed = cards()[0];
    // addPerson gives back the name of the chosen receiver, or an empty string when none was
    // chosen. The name is kept to recognise this receiver's row in the history later.
    const QString first = addPerson(typed, 0);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_EQ(cards().size(), 1u) << "the receiver joins the group";
    // The card is looked up again because adding a receiver can rebuild the cards, which would
    // leave the old pointer behind.
    typed = cards()[0];
    // A group made on the page holds a header entry besides its receivers, so one receiver makes a
    // length of 2.
    EXPECT_EQ(typed->myData->length(), 2);
    // This switches the card to typing, and only then is a text pad expected on it. The text goes
    // in through the focused field's input method, the way a keyboard delivers it, and must arrive
    // in the group's ReferText.
    roottest::tap(typed->refferInputType.get());
    apptest::settle(2);
    ASSERT_TRUE(typed->textPadMC);
    typed->textPadMC->textArea->assignFocus();
    typed->textPadMC->textArea->inputMethodText(QStringLiteral("لطفاً بررسی و اقدام شود"));
    apptest::settle(2);
    EXPECT_EQ(typed->refferInfo->ReferText, QStringLiteral("لطفاً بررسی و اقدام شود"));

    tapRow(typed->refferOption->field_copyType.get());
    ASSERT_TRUE(tapChoice(Constants::copy_type_copy));
    // Confidentiality is a plain switch: one tap sets it and no choice follows, unlike the rows
    // around it.
    tapRow(typed->refferOption->field_condfidetial.get());
    tapRow(typed->refferOption->field_sendType.get());
    // The test takes the offered names as they come and picks by position, so it does not depend
    // on what the office calls its types. At least two must be offered for the picks here and
    // below.
    const QStringList sendTypes = choices(1);
    ASSERT_GE(sendTypes.size(), 2);
    ASSERT_TRUE(tapChoice(sendTypes.last()));
    tapRow(typed->refferOption->field_refferType.get());
    const QStringList referTypes = choices(1);
    ASSERT_GE(referTypes.size(), 2);
    ASSERT_TRUE(tapChoice(referTypes[1]));
    pickAnswerDate(typed, rt::make<rt::Date>(2026, 11, 24), 14, 30);
    // The choices are read from the group's own entry; whether they also reach its receiver is
    // checked later, on the server's history.
    EXPECT_EQ(typed->refferInfo->CopyTypeKind, Constants::copy_type_copy_id);
    EXPECT_TRUE(typed->refferInfo->IsConfidential);
    EXPECT_EQ(typed->refferInfo->LetterReferSendTypeName, sendTypes.last());
    EXPECT_EQ(typed->refferInfo->LetterReferTypeName, referTypes[1]);
    ASSERT_TRUE(typed->refferInfo->AnswerDate);
    EXPECT_EQ(typed->refferInfo->AnswerDate->hours(), 14);
    EXPECT_EQ(typed->refferOption->field_copyType->text(), Constants::copy_type_copy);

    // A second group, drawn with the pen.
    roottest::tap(page()->button_add.get());
    apptest::settle(6);
    ASSERT_EQ(cards().size(), 2u);
    // The newest group stands first, so index 0 is now the new card and no longer the typed one.
    // Its length of 1 is the header alone.
    ErjaDynamicItem* drawn = cards()[0];
    EXPECT_EQ(drawn->myData->length(), 1) << "the newest group, empty, comes first";
    // An input type of 1 is pen mode. The tap toggles, so it is made only when the card did not
    // open in that mode; otherwise it would switch the drawing off.
    if (drawn->myInputType != 1) roottest::tap(drawn->refferInputType.get());
    apptest::settle(2);
    ASSERT_TRUE(drawn->imagePadMC);
    drawOn(drawn);
    ASSERT_TRUE(drawn->refferInfo->PenReferContent) << "the drawing is kept as the group's pen text";
    EXPECT_EQ(drawn->refferInfo->PenTypeKind, Constants::pen_slpen);
    // The second group takes the person at index 1, so that its receiver's name differs from the
    // first one and the two history rows can be told apart.
    const QString second = addPerson(drawn, 1);
    ASSERT_FALSE(second.isEmpty());
    look(QStringLiteral("refer-two-groups"));

    // Send, pressed twice while the first is on its way: one referral.
    roottest::tap(page()->button_send.get());
    // The second tap follows with no settling in between, so it falls while the first send is
    // still under way. If both went through, the history would grow by four rows instead of two.
    roottest::tap(page()->button_send.get());
    ASSERT_TRUE(apptest::settleUntil([&] { return !page(); })) << "after success the page steps back";
    const auto rows = history(letter->LetterCode);
    ASSERT_EQ(rows.size(), before + 2) << "one row per receiver, the headers left out, sent once";
    // The last two rows belong to this referral, but their order is not taken for granted. The
    // first receiver's name decides which row is t, the typed one, and the other becomes d, the
    // drawn one.
    const auto& typedRow = *rows[rows.size() - 2];
    const auto& drawnRow = *rows.back();
    EXPECT_TRUE(typedRow.ContactNameReceiver == first || drawnRow.ContactNameReceiver == first);
    const auto& t = typedRow.ContactNameReceiver == first ? typedRow : drawnRow;
    const auto& d = typedRow.ContactNameReceiver == first ? drawnRow : typedRow;
    EXPECT_EQ(t.ReferText, QStringLiteral("لطفاً بررسی و اقدام شود"));
    EXPECT_EQ(t.CopyTypeKind, Constants::copy_type_copy_id) << "the group's copy type reached its receiver";
    EXPECT_TRUE(t.IsConfidential) << "the group's confidentiality reached its receiver";
    EXPECT_EQ(t.LetterReferTypeName, referTypes[1]);
    EXPECT_FALSE(d.penImage().isEmpty()) << "the drawing went as the pen text";
    // The second group was not marked, so this shows that the first group's options did not spill
    // over to it.
    EXPECT_FALSE(d.IsConfidential);
}

TEST_F(ReferPageTest, DeletingReceiversAndGroups) {
    startSignedIn();
    ASSERT_TRUE(openPage(aLetter()));
    const QString name = addPerson(cards()[0], 0);
    ASSERT_FALSE(name.isEmpty());
    // The same index picks the same person a second time, which must leave the group as it was.
    addPerson(cards()[0], 0);
    // The chooser may still be open after the refused choice. Back is pressed only in that case,
    // because with no window open the same key would leave the page.
    if (PopMenu2::isOpen()) roottest::key(rt::Keyboard::BACK);
    apptest::settle(8);
    // The length of 2 is the group's header and its single receiver.
    EXPECT_EQ(ErjaManager::refers->length(), 2) << "the same person is not added to the group again";
    EXPECT_EQ(cards()[0]->myData->length(), 2);

    // A receiver's remove mark takes it out at once, without a question; the group stays.
    ErjaDynamicItem* card = cards()[0];
    // The list's first row stands for the only receiver, and its remove mark is found by name
    // inside the row.
    auto* row = dynamic_cast<LinkItem*>(card->receiverList->linksInterfaceStorage.front().get());
    ASSERT_TRUE(row);
    roottest::tap(Obj::get<rt::MovieClip>(QStringLiteral("delete_mc"), row));
    apptest::settle(2);
    // The header is what remains of the group, so its card stays on the page with nobody on it.
    EXPECT_EQ(ErjaManager::refers->length(), 1);
    EXPECT_FALSE(PopMenu2::isOpen()) << "no question is asked";
    EXPECT_EQ(cards().size(), 1u);

    // Send with only the empty group says so.
    roottest::tap(page()->button_send.get());
    // Tapping the hint's back button does two things: it proves that the hint came up and clears
    // it away before the next step.
    EXPECT_TRUE(tapChoice(Lang::t(QStringLiteral("back")))) << "the hint of no receiver shows";

    // Deleting the group asks first, then leaves one fresh group.
    roottest::tap(page()->button_add.get());
    apptest::settle(4);
    ASSERT_EQ(cards().size(), 2u);
    // The newest of the two groups is deleted. The older, empty one stays behind, which takes the
    // count from 2 to 1.
    roottest::tap(cards()[0]->refferDeleterMC.get());
    ASSERT_TRUE(tapChoice(Lang::t(QStringLiteral("yes"))));
    apptest::settle(4);
    EXPECT_EQ(cards().size(), 1u);
}

TEST_F(ReferPageTest, ReplyReceiversStandAloneAndDeleteOneByOne) {
    startSignedIn();
    auto one = rt::make<LetterReceiverModel>(false);
    one->Code = QStringLiteral("P-1");
    one->ContactName = QStringLiteral("الف");
    auto two = rt::make<LetterReceiverModel>(false);
    two->Code = QStringLiteral("P-2");
    two->ContactName = QStringLiteral("ب");
    // The list handed to the page holds bare receivers without group headers, as a reply brings
    // them. That is why two entries make two cards, and why deleting one leaves a length of 1, not
    // a header as well.
    auto list = ErjaManager::newList();
    list->push(rt::Value(one));
    list->push(rt::Value(two));
    ASSERT_TRUE(openPage(aLetter(), list));
    ASSERT_EQ(cards().size(), 2u) << "each receiver from the server is a group of its own";
    roottest::tap(cards()[0]->refferDeleterMC.get());
    ASSERT_TRUE(tapChoice(Lang::t(QStringLiteral("yes"))));
    apptest::settle(4);
    EXPECT_EQ(ErjaManager::refers->length(), 1) << "only that receiver goes";
    EXPECT_EQ(cards().size(), 1u);
    roottest::tap(page()->button_add.get());
    apptest::settle(4);
    // The new group goes to the end of the list, although a new group's card is shown first on the
    // page. Hence the last entry is the one to look at.
    EXPECT_EQ(ErjaManager::refers->at(ErjaManager::refers->length() - 1).as<LetterReceiverModel>()->contentId, 0)
        << "a new group after server receivers starts at 0";
}

// A drawn referral that comes from the server is only its picture file: the card shows it, and
// the editor goes on drawing over it instead of starting on blank paper.
TEST_F(ReferPageTest, ADrawingFromTheServerShowsOnItsCardAndIsDrawnOnNotReplaced) {
    startSignedIn();
    // One flat colour over the whole picture lets any sampled point tell whether the drawing
    // shows. JPEG shifts colours slightly, so the comparisons below allow a difference of 40.
    QImage red(400, 200, QImage::Format_RGB32);
    red.fill(QColor(0xd6, 0x45, 0x41));
    auto drawn = rt::make<LetterReceiverModel>(false);
    drawn->Code = QStringLiteral("P-1");
    drawn->ContactName = QStringLiteral("الف");
    drawn->PenTypeKind = Constants::pen_slpen;
    drawn->PenReferContent = rt::ByteArray::fromBytes(pictures::encoded(red, "JPEG"));
    auto list = ErjaManager::newList();
    list->push(rt::Value(drawn));
    ASSERT_TRUE(openPage(aLetter(), list));
    ASSERT_EQ(cards().size(), 1u);
    ErjaDynamicItem* card = cards()[0];
    EXPECT_EQ(card->myInputType, 1u) << "a drawn referral opens in pen mode";
    ASSERT_TRUE(card->imagePadMC);
    // The picture loads over several steps, so the test waits for the pad to finish before it
    // looks at the hint and the pixels.
    ASSERT_TRUE(apptest::settleUntil([&] { return !card->imagePadMC->isLoading(); }));
    apptest::settle(4);
    EXPECT_FALSE(card->penHintMC->visible()) << "no call to draw where there is a drawing";
    const rt::Rectangle area = card->contentMC->getBounds(stage.get());
    // The card's bounds are in stage units while the rendered image is in screen pixels, so the
    // middle goes through the stage's scale and offset. With a scale of 0.5 and an offset of 10, a
    // middle at x 300 is read at pixel 160.
    const rt::Matrix m = stage->screenMatrix();
    const QImage screen = stage->renderImage();
    const uint32_t middle = pictures::pixel(screen, int(m.a * (area.x + area.width / 2) + m.tx), int(m.d * (area.y + area.height / 2) + m.ty));
    EXPECT_TRUE(pictures::near(middle, 0xFFD64541, 40)) << "the drawing shows: " << pictures::hex(middle);
    look(QStringLiteral("refer-server-drawing"));

    apptest::drawTwoStrokesThroughTheEditor(*stage, card->imagePadMC.get());
    apptest::settle(4);
    // The result is read back through the entry that would be sent, so it shows what the receiver
    // would get and not just what the card displays.
    rt::Ref<rt::BitmapData> result = card->refferInfo->getPenRefferContent();
    ASSERT_TRUE(result) << "the edited drawing is kept";
    const QImage edited = result->image();
    // Every fourth pixel in both directions is enough: an image of 400 by 200 would give 100 by
    // 50, or 5000 samples. The strokes may cover part of the red, but a drawing started on blank
    // paper would leave almost none.
    int reddish = 0;
    for (int y = 0; y < edited.height(); y += 4)
        for (int x = 0; x < edited.width(); x += 4) reddish += pictures::near(pictures::pixel(edited, x, y), 0xFFD64541, 40);
    EXPECT_GT(reddish, 500) << "the server's drawing is still under the new strokes";
}

// A receiver from the server stands alone on its card; removing it leaves the card with its text,
// and the card's add button chooses who receives that text instead.
TEST_F(ReferPageTest, ACardWhoseOnlyReceiverWasRemovedTakesANewOneWithItsText) {
    startSignedIn();
    auto one = rt::make<LetterReceiverModel>(false);
    one->Code = QStringLiteral("P-1");
    one->ContactName = QStringLiteral("الف");
    one->ReferText = QStringLiteral("جهت اقدام فوری");
    one->IsConfidential = true;
    auto list = ErjaManager::newList();
    list->push(rt::Value(one));
    ASSERT_TRUE(openPage(aLetter(), list));
    ASSERT_EQ(cards().size(), 1u);
    ErjaDynamicItem* card = cards()[0];
    auto* row = dynamic_cast<LinkItem*>(card->receiverList->linksInterfaceStorage.front().get());
    ASSERT_TRUE(row);
    roottest::tap(Obj::get<rt::MovieClip>(QStringLiteral("delete_mc"), row));
    apptest::settle(2);
    // A receiver from the server has no header entry, so removing it empties the card's data
    // completely. On a group made on the page, the same step leaves a length of 1.
    EXPECT_EQ(card->myData->length(), 0);
    EXPECT_EQ(ErjaManager::refers->length(), 0) << "nobody receives it now";

    const QString name = addPerson(card, 0);
    ASSERT_FALSE(name.isEmpty()) << "the add button still chooses a receiver";
    ASSERT_EQ(cards().size(), 1u);
    // The new receiver takes the empty place by itself. No header is added beside it, so the
    // length is 1 and index 0 is the chosen person.
    ASSERT_EQ(ErjaManager::refers->length(), 1);
    const auto* chosen = ErjaManager::refers->at(0).as<LetterReceiverModel>();
    EXPECT_EQ(chosen->ContactName, name);
    EXPECT_EQ(chosen->ReferText, QStringLiteral("جهت اقدام فوری")) << "the card's text goes to the new receiver";
    EXPECT_TRUE(chosen->IsConfidential);
    // The card and the list must share one object and not two equal ones, so that later edits on
    // the card reach the entry that is sent.
    EXPECT_EQ(cards()[0]->refferInfo.get(), chosen);
}

// Backing out of the wait for the send types stops asking: when the server can be reached again,
// no chooser opens by itself.
TEST_F(ReferPageTest, BackingOutOfAFailingSendTypeRequestStopsIt) {
    startSignedIn();
    ASSERT_TRUE(openPage(aLetter()));
    ErjaDynamicItem* card = cards()[0];
    // The options start open or folded depending on the device, and the row to be tapped lies
    // among them. They are unfolded only when closed, since another tap on the chevron would fold
    // them.
    if (!card->refferOption->menuIsOpen) {
        roottest::tap(card->refferOption->moreButton.get());
        apptest::settle(12);
    }
    // This server turns every connection away, so the request for the send types keeps failing and
    // the wait box has a reason to stay up.
    soaptest::RefusingServer refusing;
    lettertest::switchServer(refusing.address());
    // No stored reply of the send types to fall back on: replies are filed under another position.
    WebServiceSaver::changeGlobalIndex2(QStringLiteral("a position without stored replies"));
    roottest::tap(card->refferOption->field_sendType.get());
    apptest::settle(30);
    ASSERT_TRUE(Hints::isOpen()) << "the wait box shows while the request fails";
    // Back closes the wait box here, and it must also end the request behind it; the rest of the
    // test is about that second effect.
    roottest::key(rt::Keyboard::BACK);
    apptest::settle(8);
    EXPECT_FALSE(PopMenu2::isOpen());

    lettertest::switchServer(server->address);
    // The server can be reached again and the clock jumps 25 seconds, past the twenty seconds that
    // such callers wait before they repeat. A request still alive would now be sent, get its
    // answer in the steps that follow and open the chooser.
    rt::Clock::advance(25000);
    apptest::settle(60);
    EXPECT_FALSE(PopMenu2::isOpen()) << "no chooser opens unasked";
}

TEST_F(ReferPageTest, TheBackKeyLeavesThePageAndKeepsTheReferral) {
    startSignedIn();
    ASSERT_TRUE(openPage(aLetter()));
    ASSERT_FALSE(addPerson(cards()[0], 0).isEmpty());
    // No small window is open at this point, so the key acts on the page itself.
    roottest::key(rt::Keyboard::BACK);
    ASSERT_TRUE(apptest::settleUntil([&] { return !page(); })) << "the back key steps back from the page";
    // The header and the receiver are both still in the shared list after the page has gone.
    EXPECT_EQ(ErjaManager::refers->length(), 2) << "the referral in preparation survives until the next refer";
}

// The page test's fixture is run once per device name, which serves to pick the profile, the
// expected folding and the reference picture.
struct ReferPageLookTest : ReferPageTest, ::testing::WithParamInterface<const char*> {};

TEST_P(ReferPageLookTest, TheFullPageWithATypedAndADrawnGroup) {
    startSignedIn(profileNamed(GetParam()));
    ASSERT_TRUE(openPage(aLetter()));
    ASSERT_FALSE(addPerson(cards()[0], 0).isEmpty());
    // The writing area and its switch lie inside the page on both devices: the tablet's shorter
    // page starts a new group with its options folded.
    ErjaDynamicItem* typed = cards()[0];
    // Both limits are taken in stage units, like the bounds of the parts compared with them: the
    // top of the visible area and the top edge of the send button, which marks the bottom bar.
    const rt::Rectangle visible = StageManager::stageVisibleArea();
    const rt::Rectangle bar = page()->button_send->getBounds(stage.get());
    for (rt::MovieClip* part : {typed->contentMC.get(), typed->refferInputType.get()}) {
        const rt::Rectangle r = part->getBounds(stage.get());
        EXPECT_GE(r.y, visible.y);
        EXPECT_LE(r.y + r.height, bar.y) << "under the bottom bar";
    }
    // Comparing with a std::string compares the characters; two char pointers would be compared by
    // address.
    EXPECT_EQ(typed->refferOption->menuIsOpen, GetParam() == std::string("iphone"));
    roottest::tap(typed->refferInputType.get());
    apptest::settle(2);
    ASSERT_TRUE(typed->textPadMC);
    typed->textPadMC->setText(QStringLiteral("جهت بررسی و اعلام نظر"));
    roottest::tap(page()->button_add.get());
    apptest::settle(6);
    // Adding the group moved the typed card down, so index 0 is the new, empty group from here on.
    ErjaDynamicItem* drawn = cards()[0];
    if (drawn->myInputType != 1) roottest::tap(drawn->refferInputType.get());
    apptest::settle(2);
    ASSERT_TRUE(drawn->imagePadMC);
    roottest::tap(drawn->imagePadMC.get());
    ASSERT_TRUE(FullScreenDrawPad::instance() && FullScreenDrawPad::instance()->visible()) << "a tap on the drawing opens the editor";
    // The stroke is dragged on the stage itself because the editor now covers the page. The done
    // button then hands the drawing back to the card.
    roottest::drag(stage.get(), rt::Point(200, 400), rt::Point(500, 300), 8);
    roottest::tick();
    roottest::tap(FullScreenDrawPad::instance()->doneMC.get());
    apptest::settle(4);
    ASSERT_FALSE(addPerson(cards()[0], 1).isEmpty());
    // The receivers' pictures arrive from the server and fade in before the picture is taken.
    apptest::settleUntil([&] {
        // The wait goes on while any receiver row on any card still has a picture loading. Rows of
        // another class and rows without a picture do not hold it up.
        for (ErjaDynamicItem* card : cards())
            for (const auto& row : card->receiverList->linksInterfaceStorage)
                if (auto* r = dynamic_cast<ReceiverListItem*>(row.get()); r && r->userImage && r->userImage->isLoading()) return false;
        return true;
    });
    // Loading is not the end of it: the pictures still fade in, and a half-faded one would make
    // the comparison with the reference picture differ from run to run.
    apptest::settle(40);
    look(QStringLiteral("refer-page"));
    // The name carries the device, so the phone and the tablet each have a reference picture of
    // their own.
    compareWithGolden(QStringLiteral("refer-page-") + QString::fromLatin1(GetParam()));
    // The chevron opens folded options; a group rebuilt later keeps them as the user left them.
    RefferOptionMenu* options = cards()[0]->refferOption.get();
    // On the phone the options are open already and this part is passed over; on the tablet it
    // checks that the chevron unfolds them.
    if (!options->menuIsOpen) {
        roottest::tap(options->moreButton.get());
        apptest::settle(12);
        ASSERT_TRUE(cards()[0]->refferOption->menuIsOpen);
    }
    apptest::settle(4);
    look(QStringLiteral("refer-options-open"));
    // The card is fetched afresh for the last picture, which shows the choices of the copy type
    // over the open options.
    roottest::tap(cards()[0]->refferOption->field_copyType.get());
    apptest::settle(12);
    look(QStringLiteral("refer-copy-types"));
}

// The names must match the strings compared above: "ipad" selects the tablet, and "iphone" is the
// one for which unfolded options are expected.
INSTANTIATE_TEST_SUITE_P(Profiles, ReferPageLookTest, ::testing::Values("iphone", "ipad"));

}  // namespace
