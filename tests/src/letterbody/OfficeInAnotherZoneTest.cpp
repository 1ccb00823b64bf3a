// An office whose server keeps UTC, read on a phone in Tehran: a note written now and a referral
// sent now show one and the same time, the phone's, in the notes tab and in the referral history.
#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>
#include <cstdlib>

#include "Layout/DynamicLinks.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "delmora/pages/MailReffers2.h"
#include "delmora/pages/MailYaddasht.h"
#include "delmora/pages/RefersLinkItem2.h"
#include "delmora/pages/YaddashtSend.h"
#include "delmora/pages/YaddashtText.h"
#include "popForm/PopButton.h"
#include "runtime/lang/Date.h"
#include "runtime/text/TextField.h"
#include "src/letterbody/PanelScreenSupport.h"
#include "src/support/ClockReading.h"
#include "support/PopupTestSupport.h"
#include "webService/ServerTime.h"

using lettertest::runUntil;

namespace {

/// Minutes between two clocks of a day, the short way round midnight.
int minutesApart(int a, int b) {
    const int d = std::abs(a - b) % (24 * 60);
    return std::min(d, 24 * 60 - d);
}

struct OfficeInAnotherZoneTest : lettertest::PanelScreenTest {
    static void SetUpTestSuite() { server = new soaptest::OfficeServer("UTC"); }
};

TEST_F(OfficeInAnotherZoneTest, ANoteAndAReferralOfOneMomentShowThePhonesTimeInBothTabs) {
    startSignedIn(rt::DeviceProfile::iphone());
    ASSERT_EQ(rt::Date::timeZone(), QByteArray("Asia/Tehran"));
    ASSERT_TRUE(runUntil([] { return ServerTime::zoneOffset().has_value(); })) << "the office's zone is learned";
    EXPECT_EQ(*ServerTime::zoneOffset(), 0);
    const QString code = lettertest::letterWithReferrals(1);
    const rt::Date now(double(QDateTime::currentMSecsSinceEpoch()));  // the server's clock is the real one
    const int phoneClock = int(now.hours()) * 60 + int(now.minutes());

    auto notes = addPanel<MailYaddasht>(QStringLiteral("delmora.pages.MailYaddasht"));
    notes->setUp(rt::Rectangle(0, 0, area.width, area.height));
    notes->setUp2(nullptr, code);
    notes->setVisible(true);
    roottest::tick(3);
    poptest::typeInto(notes->yaddashtSender->inputTF.get(), QString::fromUtf16(u"پیگیری شد"));
    roottest::tap(notes->yaddashtSender->sendBTN.get());
    ASSERT_TRUE(runUntil([&] { return notes->listMC->numChildren() - 1 == 1; })) << "the note is drawn";
    const int noteClock = apptest::clockMinutesIn(notes->yaddashtCreator->dateTF->text());
    notes->setVisible(false);

    auto history = addPanel<MailReffers2>(QStringLiteral("delmora.pages.MailReffers2"));
    history->setUp(rt::Rectangle(0, 0, area.width, area.height));
    history->setUp2(code);
    history->setVisible(true);
    RefersLinkItem2* row = nullptr;
    ASSERT_TRUE(runUntil([&] {
        for (const auto& item : history->listMC->linksInterfaceStorage)
            if (auto* r = dynamic_cast<RefersLinkItem2*>(item.get()); r && r->dateMC && apptest::clockMinutesIn(r->dateMC->text()) >= 0) row = r;
        return row != nullptr;
    })) << "the referral is listed";
    const int referralClock = apptest::clockMinutesIn(row->dateMC->text());
    look(QStringLiteral("office-in-utc-history"));

    // Within a minute of each other and of the phone's clock (the note was written a moment later).
    ASSERT_GE(noteClock, 0) << notes->yaddashtCreator->dateTF->text().toStdString();
    ASSERT_GE(referralClock, 0) << row->dateMC->text().toStdString();
    EXPECT_LE(minutesApart(noteClock, phoneClock), 1) << notes->yaddashtCreator->dateTF->text().toStdString();
    EXPECT_LE(minutesApart(referralClock, phoneClock), 1) << row->dateMC->text().toStdString();
}

}  // namespace
