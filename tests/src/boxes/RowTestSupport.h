#pragma once
// Letter rows off the server: letters made in the test, the row renderer and swipe rows on a
// device stage with the shipped art and texts, and the letter events the rows send.
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "Lang.h"
#include "delmora/pages/MailEvent.h"
#include "runtime/core/Array.h"
#include "src/displayElements/ElementFixture.h"
#include "webService/types/InboxModel.h"

namespace boxtest {

/// A registered, unread letter with a subject, a sender and a received time.
inline rt::Ref<InboxModel> letter(const QString& subject = QString::fromUtf8("درخواست خرید تجهیزات"), unsigned id = 5021) {
    auto m = rt::make<InboxModel>();
    m->Subject = subject;
    m->LetterId = id;
    m->LetterCode = QString::number(id);
    m->LetterNumber = QStringLiteral("1405/11/37");
    m->ReferContactNameSender = QString::fromUtf8("رضا احمدی - مدیر مالی");
    m->ReferContactNameReceiver = QString::fromUtf8("سارا کریمی - کارشناس");
    m->ReceivedDateTimeStandard = QStringLiteral("1405/10/02 14:30");
    return m;
}

/// The letter events heard on a dispatcher, as "action" numbers (-1 for an event without a letter).
struct HeardLetters {
    std::vector<rt::Ref<InboxModel>> letters;
    std::vector<int> actions;
    void listen(rt::EventDispatcher* on) {
        on->addEventListener(MailEvent::MAIL_SELECTED, [this](rt::Event& e) {
            auto* m = dynamic_cast<MailEvent*>(&e);
            letters.push_back(m ? m->mail : nullptr);
            actions.push_back(m && m->mail ? int(m->action) : -1);
        });
    }
    void clear() {
        letters.clear();
        actions.clear();
    }
};

struct RowTest : elementtest::ElementTest {
    void SetUp() override {
        ElementTest::SetUp();
        ASSERT_TRUE(Lang::load(QStringLiteral("Data/language.xml")));
    }
};

}  // namespace boxtest
