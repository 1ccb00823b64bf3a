// The referral's own rules, apart from any screen: how a group's settings reach its receivers,
// which letter code a referral goes out under, how an answer date is written for the server in
// Tehran and west of Greenwich, the order of the page's groups, and what the option rows and the
// compact form's text show.
#include <gtest/gtest.h>

#include "Constants.h"
#include "Lang.h"
#include "delmora/pages/erja/AddErjaPage.h"
#include "delmora/pages/erja/ErjaManager.h"
#include "delmora/pages/erja/ErjaMenu.h"
#include "delmora/pages/erja/ErjaPageFull.h"
#include "delmora/pages/erja/ReceiverList.h"
#include "delmora/pages/erja/erjaFullPageElements/RefferOptionMenu.h"
#include "runtime/art/ArtLibrary.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "webService/types/InboxModel.h"
#include "textPad/TextPad.h"
#include "webService/types/LetterPersonModel.h"
#include "webService/types/LetterReceiverModel.h"

namespace {

// Code also serves as ContactName, so one short string identifies a receiver both in the list
// order and in the compact text. contentId is the group it belongs to. Headers are made with a
// null code.
rt::Ref<LetterReceiverModel> receiver(int contentId, const QString& code, bool header = false) {
    auto r = rt::make<LetterReceiverModel>(header);
    r->contentId = contentId;
    r->Code = code;
    r->ContactName = code;
    return r;
}

// The device's zone is process-wide. zone_ is read when the fixture is constructed, before any
// test body can change it, and TearDown puts it back; without that, a test following the Los
// Angeles cases would run with its clock there. The language file is found by a relative path, so
// the tests have to run from the directory that holds Data.
struct ReferralRulesTest : ::testing::Test {
    void SetUp() override { Lang::load(QStringLiteral("Data/language.xml")); }
    void TearDown() override { rt::Date::setTimeZone(zone_); }
    QByteArray zone_ = rt::Date::timeZone();
};

// The list runs header 3, a 3, c 4, b 3, d -1. The receiver b stands behind one of another group,
// so the merge has to match on contentId; copying from the header only until the group number
// changes would reach a and miss b.
TEST_F(ReferralRulesTest, AGroupHeaderGivesItsSettingsToItsReceiversOnly) {
    auto header = receiver(3, QString(), true);
    // The copy type, confidentiality and text given here differ from what a fresh receiver holds,
    // which the last loop shows: original copy, not confidential, no text. A receiver that the
    // merge passed over therefore cannot look merged.
    header->CopyTypeKind = Constants::copy_type_BlindCarbonCopy_id;
    header->AnswerDate = rt::make<rt::Date>(2026, 0, 5, 9, 0);
    header->PenReferContent = rt::make<rt::ByteArray>();
    header->PenTypeKind = Constants::pen_slpen;
    header->ReferText = QStringLiteral("متن");
    header->IsConfidential = true;
    header->LetterReferSendTypeId = 2;
    header->LetterReferSendTypeName = QStringLiteral("فوری");
    header->LetterReferTypeId = rt::Value(4);
    header->LetterReferTypeName = QStringLiteral("اقدام");
    auto a = receiver(3, QStringLiteral("a")), b = receiver(3, QStringLiteral("b"));
    auto other = receiver(4, QStringLiteral("c")), server = receiver(-1, QStringLiteral("d"));
    auto list = ErjaManager::newList();
    for (const auto& r : {header, a, other, b, server}) list->push(rt::Value(r));

    ErjaManager::mergeGroups(*list);

    for (const auto& r : {a, b}) {
        EXPECT_EQ(r->CopyTypeKind, Constants::copy_type_BlindCarbonCopy_id);
        EXPECT_EQ(r->AnswerDate, header->AnswerDate);
        EXPECT_EQ(r->PenReferContent, header->PenReferContent);
        EXPECT_EQ(r->PenTypeKind, Constants::pen_slpen);
        EXPECT_EQ(r->ReferText, QStringLiteral("متن"));
        EXPECT_TRUE(r->IsConfidential) << "the group's confidentiality travels with it";
        EXPECT_EQ(r->LetterReferSendTypeId, 2u);
        EXPECT_EQ(r->LetterReferSendTypeName, QStringLiteral("فوری"));
        EXPECT_EQ(r->LetterReferTypeId.toNumber(), 4);
        EXPECT_EQ(r->LetterReferTypeName, QStringLiteral("اقدام"));
    }
    // Neither of these has a header: c is alone in group 4 and d is in group -1. Both have to keep
    // their own values even though a header of group 3 came before them in the list.
    for (const auto& r : {other, server}) {
        EXPECT_EQ(r->CopyTypeKind, Constants::copy_type_orginal_id) << r->Code.toStdString();
        EXPECT_FALSE(r->IsConfidential);
        EXPECT_TRUE(r->ReferText.isEmpty());
    }
}

TEST_F(ReferralRulesTest, TheLetterCodeOfTheSentBoxIsItsParentCode) {
    InboxModel letter;
    letter.LetterCode = QStringLiteral("R-9");
    letter.LetterCodeParent = QStringLiteral("R-2");
    EXPECT_EQ(ErjaManager::letterCodeOf(letter), QStringLiteral("R-9"));
    // Only the flag changes between the two calls and both codes stay set, so the step from R-9 to
    // R-2 shows that the flag alone picks the code.
    letter.isLoadedFromSentBox = true;
    EXPECT_EQ(ErjaManager::letterCodeOf(letter), QStringLiteral("R-2"));
}

// wallClockAsUTC builds a new date whose UTC fields equal the local fields of the picked one.
// 01:00 on 24 March in Tehran is really 21:30 UTC on the 23rd; sent as that instant, it would lose
// a day for a server that reads the UTC fields. The result is instead 01:00 UTC on the 24th.
TEST_F(ReferralRulesTest, AnAnswerDateKeepsItsDayAndClockWhereverTheDeviceIs) {
    struct Case {
        const char* zone;
        int day, hours, minutes;
    };
    // Each zone has a time close to midnight, where a slip in the offset changes the day. The last
    // case also guards the month: five past midnight on 1 March, moved eight hours the wrong way,
    // would fall on 28 February and fail the month check too.
    const Case cases[] = {
        {"Asia/Tehran", 24, 1, 0},        // 21:30 UTC of the day before
        {"Asia/Tehran", 24, 14, 30},
        {"America/Los_Angeles", 24, 23, 45},  // 07:45 UTC of the day after
        {"America/Los_Angeles", 1, 0, 5},
    };
    for (const Case& c : cases) {
        // The zone has to be set before the date is built, because the constructor reads its
        // fields as local time. Months count from zero, so 2 is March.
        ASSERT_TRUE(rt::Date::setTimeZone(c.zone));
        rt::Date picked(2026, 2, c.day, c.hours, c.minutes);
        auto sent = ErjaManager::wallClockAsUTC(&picked);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->fullYearUTC(), 2026) << c.zone;
        EXPECT_EQ(sent->monthUTC(), 2) << c.zone;
        EXPECT_EQ(sent->dateUTC(), c.day) << c.zone << " " << c.hours;
        EXPECT_EQ(sent->hoursUTC(), c.hours) << c.zone;
        EXPECT_EQ(sent->minutesUTC(), c.minutes) << c.zone;
    }
    // With no date picked the result is null as well, so a referral without an answer date can go
    // through the same call.
    EXPECT_FALSE(ErjaManager::wallClockAsUTC(nullptr));
}

// The comparator sorts by contentId, lowest first, and puts the header first among equal ids. The
// input 1x, 0y, 1H, -1s, 0H becomes -1s, 0H, 0y, 1H, 1x. Group -1 has no header and still sorts by
// its number.
TEST_F(ReferralRulesTest, TheSortKeepsEachHeaderFirstInItsGroup) {
    auto list = ErjaManager::newList();
    // Receivers placed before their header, as a group that was emptied and refilled may be.
    for (const auto& r : {receiver(1, QStringLiteral("x")), receiver(0, QStringLiteral("y")), receiver(1, QString(), true),
                          receiver(-1, QStringLiteral("s")), receiver(0, QString(), true)})
        list->push(rt::Value(r));
    list->sort([](const rt::Value& a, const rt::Value& b) {
        return ErjaPageFull::referSortByContentIdFunction(*a.as<LetterReceiverModel>(), *b.as<LetterReceiverModel>());
    });
    QStringList order;
    for (const rt::Value& v : list->items()) {
        auto* r = v.as<LetterReceiverModel>();
        // A header has no code, so it is written as H; otherwise it would appear as a bare group
        // number.
        order << QString::number(r->contentId) + (r->isFake() ? QStringLiteral("H") : r->Code);
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("-1s"), QStringLiteral("0H"), QStringLiteral("0y"), QStringLiteral("1H"),
                                  QStringLiteral("1x")}));
}

TEST_F(ReferralRulesTest, TheOptionRowsShowTheReferralsValues) {
    ASSERT_TRUE(rt::Date::setTimeZone("Asia/Tehran"));
    LetterReceiverModel r;
    r.CopyTypeKind = QStringLiteral("Unknown");
    // The rows are read by position: 0 is the copy type, 1 the confidentiality and 4 the answer
    // date. A change in the order of the rows has to be followed here.
    QStringList rows = RefferOptionMenu::rowTexts(r);
    EXPECT_EQ(rows[0], QString()) << "a copy type other than the three shows nothing";
    EXPECT_EQ(rows[1], Lang::t(QStringLiteral("is_not_confidetial")));
    EXPECT_EQ(rows[4], QString()) << "no answer date, an empty row";
    r.CopyTypeKind = Constants::copy_type_copy_id;
    r.IsConfidential = true;
    // 21 March 2015 is the first day of the Persian year 1394, so a conversion one day short would
    // read 1393/12/29 and change all three parts. The five minutes show that the clock pads to two
    // digits.
    r.AnswerDate = rt::make<rt::Date>(2015, 2, 21, 14, 5);
    rows = RefferOptionMenu::rowTexts(r);
    EXPECT_EQ(rows[0], Constants::copy_type_copy);
    EXPECT_EQ(rows[1], Lang::t(QStringLiteral("is_confidetial")));
    EXPECT_EQ(rows[4], QString::fromUtf16(u"۱۳۹۴/۰۱/۰۱  ۱۴:۰۵")) << "in Persian digits, as a clock writes the time";
}

// A null list is accepted and gives the sentence for no referrals yet, so the text can be asked
// for before any list exists. Otherwise each receiver gives a bullet and its name, then its text
// on an indented line.
TEST_F(ReferralRulesTest, TheCompactFormsTextNamesEachReceiverAndItsText) {
    EXPECT_EQ(ReceiverList::textOf(nullptr), Lang::t(QStringLiteral("refer_no_refer_yet")));
    auto list = ErjaManager::newList();
    auto typed = receiver(-1, QStringLiteral("T"));
    typed->ReferText = QStringLiteral("خط یک\nخط دو");
    auto drawn = receiver(-1, QStringLiteral("D"));
    // This receiver has both a drawing kind and a text. The kind decides what is shown, so text
    // left over from earlier typing must not appear.
    drawn->PenTypeKind = Constants::pen_slpen;
    drawn->ReferText = QStringLiteral("پنهان");
    list->push(rt::Value(typed));
    list->push(rt::Value(drawn));
    const QString text = ReceiverList::textOf(list.get());
    EXPECT_TRUE(text.startsWith(QStringLiteral("• T: \n   ")));
    // The expected piece is built with colorHTML itself, so this check fixes the words and the
    // colour passed in. The form of the markup is checked once, at the end.
    EXPECT_TRUE(text.contains(ReceiverList::colorHTML(QStringLiteral("خط یک خط دو"), QStringLiteral("66"))))
        << "line breaks inside a referral text read as spaces";
    EXPECT_TRUE(text.contains(ReceiverList::colorHTML(Lang::t(QStringLiteral("refer_image")), QStringLiteral("66"))));
    EXPECT_FALSE(text.contains(QStringLiteral("پنهان"))) << "a drawn referral shows that it is drawn, not its text";
    // The colour is put behind the number sign as given: four digits stay four and are not filled
    // up to six. A lone carriage return becomes a space just as a line feed does.
    EXPECT_EQ(ReceiverList::colorHTML(QStringLiteral("a\rb"), QStringLiteral("9900")),
              QStringLiteral("[[FONT COLOR=\"#9900\"]]a b[[/FONT]]"));
}

// The picker, as the referral manager and the composer use it: what confirming stamps into every
// chosen receiver for each kind of content, and what cancelling leaves.
TEST_F(ReferralRulesTest, ConfirmingThePickerStampsItsContentIntoEveryReceiver) {
    ASSERT_TRUE(rt::ArtLibrary::loadDefault());
    ASSERT_TRUE(rt::Date::setTimeZone("Asia/Tehran"));
    const auto person = [](const QString& code) {
        auto p = rt::make<LetterPersonModel>();
        p->Code = code;
        p->ContactName = QStringLiteral("کاربر ") + code;
        return p;
    };
    struct Case {
        int inputType;
        QString penKind;
        QString text;
        bool jpeg;
    };
    // Input type 1 is a drawing, 2 typed text and 0 neither. The same text is put into the pad
    // whenever the picker has one, so the text column also shows that it reaches the receivers for
    // type 2 alone.
    const Case cases[] = {
        {1, Constants::pen_slpen, QString(), true},
        {2, Constants::pen_none, QStringLiteral("جهت اقدام"), false},
        {0, Constants::pen_none, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputType);
        // The closing callback holds this counter by reference, so it is declared before the
        // picker and outlives it.
        int closed = 0;
        auto picker = rt::make<AddErjaPage>(nullptr, [&] { ++closed; }, nullptr, 1, Constants::copy_type_copy_id, c.inputType);
        ASSERT_TRUE(picker->erjaOptions);
        picker->addThisReceiver(*person(QStringLiteral("1")));
        picker->addThisReceiver(*person(QStringLiteral("2")));
        EXPECT_EQ(picker->receiverNames(), QStringLiteral("کاربر 1، کاربر 2")) << "a comma after each name, as Persian is written";
        if (picker->textPadMC) picker->textPadMC->setText(QStringLiteral("جهت اقدام"));
        // 01:00 on 5 March in Tehran is 21:30 UTC on the 4th. The stamped date has to read day 5
        // and hour 1 in UTC, the same conversion wallClockAsUTC makes.
        picker->erjaOptions->val_due_date = rt::make<rt::Date>(2026, 2, 5, 1, 0);  // 01:00 in Tehran
        picker->saveAndClose();
        EXPECT_EQ(closed, 1);
        ASSERT_EQ(picker->receivers->length(), 2);
        const auto* first = picker->receivers->at(0).as<LetterReceiverModel>();
        for (int i = 0; i < 2; ++i) {
            const auto* r = picker->receivers->at(i).as<LetterReceiverModel>();
            EXPECT_EQ(r->CopyTypeKind, Constants::copy_type_copy_id);
            EXPECT_EQ(r->PenTypeKind, c.penKind);
            EXPECT_EQ(r->ReferText, c.text);
            ASSERT_TRUE(r->PenReferContent);
            // FF D8 are the bytes every JPEG starts with. Without a drawing the content is an
            // empty byte array and not null, so a reader can take its length in either case.
            EXPECT_EQ(r->PenReferContent->data().startsWith("\xFF\xD8"), c.jpeg);
            if (!c.jpeg) {
                EXPECT_EQ(r->PenReferContent->length(), 0u);
            }
            // Identity is compared, not equal content. For the first receiver this holds
            // trivially; the second one proves the sharing.
            EXPECT_EQ(r->PenReferContent.get(), first->PenReferContent.get()) << "one drawing shared by all";
            ASSERT_TRUE(r->AnswerDate);
            EXPECT_EQ(r->AnswerDate.get(), first->AnswerDate.get()) << "one date shared by all";
            EXPECT_EQ(r->AnswerDate->dateUTC(), 5) << "the picked day, read by the server as its wall clock";
            EXPECT_EQ(r->AnswerDate->hoursUTC(), 1);
        }
    }

    // Cancelling after choosing hands the caller nobody.
    int closed = 0;
    auto picker = rt::make<AddErjaPage>(nullptr, [&] { ++closed; });
    picker->addThisReceiver(*person(QStringLiteral("1")));
    // Cancelling runs the same closing callback as confirming, once. The caller tells the two
    // apart by the receivers, which are emptied and not set to null, so the list can still be read
    // after closing.
    picker->canseled();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(picker->receivers->length(), 0);
    EXPECT_EQ(picker->receiverNames(), QString());
}

}  // namespace
