// The referral's own rules, apart from any screen: how a group's settings reach its receivers,
// which letter code a referral goes out under, how an answer date is written for the server in
// Tehran and west of Greenwich, the order of the page's groups, and what the option rows and the
// compact form's text show.
#include <gtest/gtest.h>

#include "Constants.h"
#include "Lang.h"
#include "delmora/pages/erja/ErjaManager.h"
#include "delmora/pages/erja/ErjaPageFull.h"
#include "delmora/pages/erja/ReceiverList.h"
#include "delmora/pages/erja/erjaFullPageElements/RefferOptionMenu.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "webService/types/InboxModel.h"
#include "webService/types/LetterReceiverModel.h"

namespace {

rt::Ref<LetterReceiverModel> receiver(int contentId, const QString& code, bool header = false) {
    auto r = rt::make<LetterReceiverModel>(header);
    r->contentId = contentId;
    r->Code = code;
    r->ContactName = code;
    return r;
}

struct ReferralRulesTest : ::testing::Test {
    void SetUp() override { Lang::load(QStringLiteral("Data/language.xml")); }
    void TearDown() override { rt::Date::setTimeZone(zone_); }
    QByteArray zone_ = rt::Date::timeZone();
};

TEST_F(ReferralRulesTest, AGroupHeaderGivesItsSettingsToItsReceiversOnly) {
    auto header = receiver(3, QString(), true);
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
    letter.isLoadedFromSentBox = true;
    EXPECT_EQ(ErjaManager::letterCodeOf(letter), QStringLiteral("R-2"));
}

TEST_F(ReferralRulesTest, AnAnswerDateKeepsItsDayAndClockWhereverTheDeviceIs) {
    struct Case {
        const char* zone;
        int day, hours, minutes;
    };
    const Case cases[] = {
        {"Asia/Tehran", 24, 1, 0},        // 21:30 UTC of the day before
        {"Asia/Tehran", 24, 14, 30},
        {"America/Los_Angeles", 24, 23, 45},  // 07:45 UTC of the day after
        {"America/Los_Angeles", 1, 0, 5},
    };
    for (const Case& c : cases) {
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
    EXPECT_FALSE(ErjaManager::wallClockAsUTC(nullptr));
}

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
        order << QString::number(r->contentId) + (r->isFake() ? QStringLiteral("H") : r->Code);
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("-1s"), QStringLiteral("0H"), QStringLiteral("0y"), QStringLiteral("1H"),
                                  QStringLiteral("1x")}));
}

TEST_F(ReferralRulesTest, TheOptionRowsShowTheReferralsValues) {
    ASSERT_TRUE(rt::Date::setTimeZone("Asia/Tehran"));
    LetterReceiverModel r;
    r.CopyTypeKind = QStringLiteral("Unknown");
    QStringList rows = RefferOptionMenu::rowTexts(r);
    EXPECT_EQ(rows[0], QString()) << "a copy type other than the three shows nothing";
    EXPECT_EQ(rows[1], Lang::t(QStringLiteral("is_not_confidetial")));
    EXPECT_EQ(rows[4], QString()) << "no answer date, an empty row";
    r.CopyTypeKind = Constants::copy_type_copy_id;
    r.IsConfidential = true;
    r.AnswerDate = rt::make<rt::Date>(2015, 2, 21, 14, 5);
    rows = RefferOptionMenu::rowTexts(r);
    EXPECT_EQ(rows[0], Constants::copy_type_copy);
    EXPECT_EQ(rows[1], Lang::t(QStringLiteral("is_confidetial")));
    EXPECT_TRUE(rows[4].startsWith(QStringLiteral("1394/1/1"))) << rows[4].toStdString();
    EXPECT_TRUE(rows[4].contains(QStringLiteral("14:5")) || rows[4].contains(QStringLiteral("14:05"))) << rows[4].toStdString();
}

TEST_F(ReferralRulesTest, TheCompactFormsTextNamesEachReceiverAndItsText) {
    EXPECT_EQ(ReceiverList::textOf(nullptr), Lang::t(QStringLiteral("refer_no_refer_yet")));
    auto list = ErjaManager::newList();
    auto typed = receiver(-1, QStringLiteral("T"));
    typed->ReferText = QStringLiteral("خط یک\nخط دو");
    auto drawn = receiver(-1, QStringLiteral("D"));
    drawn->PenTypeKind = Constants::pen_slpen;
    drawn->ReferText = QStringLiteral("پنهان");
    list->push(rt::Value(typed));
    list->push(rt::Value(drawn));
    const QString text = ReceiverList::textOf(list.get());
    EXPECT_TRUE(text.startsWith(QStringLiteral("• T: \n   ")));
    EXPECT_TRUE(text.contains(ReceiverList::colorHTML(QStringLiteral("خط یک خط دو"), QStringLiteral("66"))))
        << "line breaks inside a referral text read as spaces";
    EXPECT_TRUE(text.contains(ReceiverList::colorHTML(Lang::t(QStringLiteral("refer_image")), QStringLiteral("66"))));
    EXPECT_FALSE(text.contains(QStringLiteral("پنهان"))) << "a drawn referral shows that it is drawn, not its text";
    EXPECT_EQ(ReceiverList::colorHTML(QStringLiteral("a\rb"), QStringLiteral("9900")),
              QStringLiteral("[[FONT COLOR=\"#9900\"]]a b[[/FONT]]"));
}

}  // namespace
