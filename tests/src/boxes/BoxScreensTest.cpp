// How a letter box and an opened letter look at both profiles: a box of fixed letters compared
// with its checked-in picture, a row swiped open to either side and the more-actions menu written
// to /tmp to look at, the single-letter page on each tab, and an opened letter of fixed content
// compared with its picture.
#include <gtest/gtest.h>

#include "delmora/pages/BodyDisplay.h"
#include "delmora/pages/MailContents.h"
#include "delmora/pages/MailMenuButtons.h"
#include "src/support/BoxScreenSupport.h"
#include "support/Pictures.h"

using boxtest::settle;
using boxtest::settleUntil;

namespace {

/// Letters of every look: read and unread, flagged, urgent, confidential, with notes, attachments,
/// a deadline, a draft's id, a long subject. The server's dates move with the day the demo is made.
rt::Ref<rt::Vector> fixedLetters() {
    auto list = rt::make<rt::Vector>(InboxModel::staticClassName());
    auto add = [&](const char* subject, const char* sender, auto change) {
        auto m = boxtest::letter(QString::fromUtf8(subject), 9000 + unsigned(list->length()));
        m->ReferContactNameSender = QString::fromUtf8(sender);
        m->ReceivedDateTimeStandard = QStringLiteral("1405/10/%1 %2:15").arg(12 - list->length(), 2, 10, QLatin1Char('0')).arg(9 + list->length());
        m->LetterNumber = QStringLiteral("1405/11/%1").arg(40 - list->length());
        change(*m);
        list->push(rt::Value(m));
    };
    add("درخواست خرید تجهیزات اداری", "رضا احمدی - مدیر مالی", [](InboxModel& m) { m.HasAttachment = true; });
    add("گزارش عملکرد سه‌ماههٔ دوم", "سارا کریمی - کارشناس برنامه‌ریزی", [](InboxModel& m) {
        m.isRed = true;
        m.Response = rt::Array::of({rt::Value(QStringLiteral("note"))});
    });
    add("دعوت به جلسهٔ هیئت مدیره", "علی رضایی - مدیر عامل", [](InboxModel& m) {
        m.IsUrgent = true;
        m.IsFlagged = true;
        m.DeadlineDateTime = QStringLiteral("2026-12-30");
        m.LetterDateStandard = QStringLiteral("1405/10/09");
    });
    add("قرارداد پشتیبانی سامانه‌ها", "مریم حسینی - کارشناس حقوقی", [](InboxModel& m) {
        m.isRed = true;
        m.IsConfidential = true;
        m.IconIndex = 1;
    });
    add("پیش‌نویس بخشنامهٔ ساعات کاری زمستان و ترتیب حضور همکاران در روزهای تعطیل رسمی", "واحد منابع انسانی",
        [](InboxModel& m) {
            m.LetterNumber = QString();
            m.IconIndex = 3;
        });
    add("صورت‌جلسهٔ کمیتهٔ فنی", "حسن محمدی - مدیر فنی", [](InboxModel& m) {
        m.isRed = true;
        m.IconIndex = 2;
    });
    return list;
}

struct BoxScreens : boxtest::BoxScreenTest {
    /// The box page showing the fixed letters instead of the server's.
    void showFixedLetters() {
        // No page of the server's may arrive after them.
        box()->InboxMailLoader->cansel();
        list().reset(Constants::pagesSize().width, Constants::pagesSize().height);
        list().addMailList(fixedLetters(), 6, nullptr);
        settle(30);
    }
    static QString profile() { return rt::DeviceProfile::current().name; }
};

TEST_F(BoxScreens, BoxAndItsMenusAtBothProfiles) {
    for (const auto& device : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(device.name.toStdString());
        openBox(QStringLiteral("box_inbox"), device);
        showFixedLetters();
        ASSERT_EQ(rows().size(), 6u);
        look(QStringLiteral("boxes-box"));
        compareWithGolden(QStringLiteral("boxes-box-") + profile());

        swipe(*rows()[1], 300);
        look(QStringLiteral("boxes-swiped-right"));
        swipe(*rows()[2], -300);
        look(QStringLiteral("boxes-swiped-left"));
        tapAt(*rows()[2], 300);
        settle(12);
        ASSERT_TRUE(PopMenu1::isOpen());
        look(QStringLiteral("boxes-more"));
        restart();
    }
}

TEST_F(BoxScreens, LetterPageOnEachTabAtBothProfiles) {
    for (const auto& device : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(device.name.toStdString());
        openBox(QStringLiteral("box_inbox"), device);
        ASSERT_FALSE(rows().empty());
        ASSERT_TRUE(openRow(*rows()[0]));
        OpenedMail& view = *letterPage()->openMail;
        settleUntil([&] { return !view.mailCOntentsMC->mailBody->preLoaderMC->visible(); }, 8000);
        settle(10);
        look(QStringLiteral("boxes-letter-contents"));
        const std::pair<rt::MovieClip*, const char*> tabs[] = {{view.mailButtonsMC->yaddashtButton.get(), "boxes-letter-notes"},
                                                              {view.mailButtonsMC->erjaatButton.get(), "boxes-letter-referrals"},
                                                              {view.mailButtonsMC->attachesButton.get(), "boxes-letter-attachments"}};
        for (const auto& [button, name] : tabs) {
            roottest::tap(button);
            settle(40);
            look(QString::fromLatin1(name));
        }

        // A letter of fixed content whose body the server cannot find: a stable picture.
        roottest::tap(view.mailButtonsMC->viewMailMC.get());
        auto fixed = fixedLetters()->at(2).ref<InboxModel>();
        fixed->LetterCode = QStringLiteral("999999");
        letterPage()->setUp2(fixed);
        // The server knows no such letter: the body says so where it would show, and marking the
        // letter read and asking for its body each say so in a small window, which the user closes
        // with the back key.
        ASSERT_TRUE(settleUntil([&] { return !view.mailCOntentsMC->mailBody->preLoaderMC->visible(); }));
        ASSERT_TRUE(apptest::dismissWindowsUntilQuiet());
        settle(30);
        // The header and tabs are compared; the body under them turns its busy sign at no fixed
        // angle (the body has pictures of its own).
        const QImage shot = look(QStringLiteral("boxes-letter"));
        const rt::Point bodyTop = stage->screenMatrix().transformPoint(view.mailCOntentsMC->mailBody->localToGlobal(rt::Point(0, 0)));
        pictures::expectLikeGolden(shot.copy(0, 0, shot.width(), int(bodyTop.y)), golden(QStringLiteral("boxes-letter-") + profile()), 2000);
        restart();
    }
}

}  // namespace
