// The fax form in the large pop-up, driven by taps and typing against the stand-in office server:
// what it opens with, the attachments box, an empty number refused, numbers sent as typed, a number
// the server refuses, a lost connection that brings the form back as the user left it, and a wait
// cancelled.
#include <gtest/gtest.h>

#include "Hints.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "delmora/fax/FaxManager.h"
#include "delmora/fax/FaxPage.h"
#include "popForm/PopButton.h"
#include "popForm/PopMenuContenDisplay.h"
#include "popForm/PopMenuContent.h"
#include "runtime/text/TextField.h"
#include "src/letterbody/PanelScreenSupport.h"
#include "support/PopupTestSupport.h"
#include "webService/webCallers/SendLetterReferAsFax.h"

using lettertest::runFor;
using lettertest::runUntil;

namespace {

QString t(const char* key) { return Lang::t(QLatin1String(key)); }

struct FaxFormTest : lettertest::PanelScreenTest {
    // The manager keeps these in static members that outlive a test. They are dropped before the
    // base class takes the screen down, so the next test starts without an old form or send.
    void TearDown() override {
        FaxManager::faxPage = nullptr;
        FaxManager::service_sendFax = nullptr;
        FaxManager::letterModel = nullptr;
        PanelScreenTest::TearDown();
    }
    /// Signed in, the form opened for the second letter of the inbox as the letter box opens it.
    rt::Ref<InboxModel> openForm(const rt::DeviceProfile& profile = rt::DeviceProfile::iphone()) {
        startSignedIn(profile);
        rt::Ref<InboxModel> mail = lettertest::inbox(3).at(1);
        // The form starts with the attachments box off and no number, the two states the opening
        // test checks.
        FaxManager::fax(mail, false, QStringLiteral(""));
        roottest::tick(12);
        return mail;
    }
    // Valid only while a form has been opened, since the pointer is used without a check.
    static FaxPage& form() { return *FaxManager::faxPage; }
    /// The message over the form.
    static QString message() { return PopMenu1::ME1.lock()->cashedContents->mainTXT; }
    /// The text of the small window, or "" when it is closed.
    static QString hint() {
        // The closed state is tested first, because the contents of an earlier message may still
        // be there after the window closes.
        auto small = PopMenu2::ME2.lock();
        return Hints::isOpen() && small->cashedContents ? small->cashedContents->mainTXT : QString();
    }
    /// The arguments of the last send after the ticket and the position.
    static QStringList sent() {
        QStringList out;
        // Before the first send there is no service or no argument list; an empty list then stands
        // for nothing sent.
        if (!FaxManager::service_sendFax || !FaxManager::service_sendFax->myParam) return out;
        const auto& items = FaxManager::service_sendFax->myParam->items();
        // Starting at index 2 leaves three arguments: the letter code at 0, the attachments flag
        // at 1 and the numbers at 2.
        for (size_t i = 2; i < items.size(); ++i) out << items[i].toString();
        return out;
    }
    // A single tick keeps the clock close to the tap, so a test can still look at the wait box and
    // the arguments before the answer comes.
    static void tapSend() {
        roottest::tap(form().submitMC.get());
        roottest::tick();
    }
};

}  // namespace

TEST_F(FaxFormTest, OpensEmptyWithTheLettersNumberAtBothProfiles) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        rt::Ref<InboxModel> mail = openForm(profile);
        ASSERT_TRUE(PopMenu1::isOpen());
        EXPECT_EQ(form().letterTitleTF->text(), mail->letterTitle());
        // Without this, two empty titles would satisfy the comparison above.
        EXPECT_FALSE(mail->letterTitle().isEmpty());
        EXPECT_EQ(form().number(), QStringLiteral(""));
        EXPECT_FALSE(form().sendAttachment());
        EXPECT_EQ(message(), QStringLiteral(""));
        // The three controls are of different types, so they are cast to one base to share a loop.
        // The limit of 88 * 0.99 = 87.12 allows for small losses when the form is scaled.
        for (rt::DisplayObject* target : {static_cast<rt::DisplayObject*>(form().submitMC.get()),
                                          static_cast<rt::DisplayObject*>(form().canselMC.get()),
                                          static_cast<rt::DisplayObject*>(form().sendAttachMC.get())})
            EXPECT_GE(target->height(), 88 * 0.99) << "large enough to touch";
        look(QStringLiteral("fax"));
        // The next profile starts the program again, so this one has to be taken down inside the
        // loop.
        App::ME->unLoad();
    }
}

TEST_F(FaxFormTest, TheCheckBoxTogglesWithEachTapAndTravelsWithTheSend) {
    // Every case opens with the box off, so an odd number of taps sends "true" and an even number
    // "false".
    const struct {
        int taps;
        QString sentFlag;
    } cases[] = {{1, QStringLiteral("true")}, {2, QStringLiteral("false")}, {3, QStringLiteral("true")}};
    openForm();
    poptest::typeInto(form().numbersTF.get(), QStringLiteral("02188776655"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taps);
        Hints::hide();
        // Opening the form again with the same letter and number resets the box, so taps from the
        // case before do not add up.
        FaxManager::fax(FaxManager::letterModel, false, QStringLiteral("02188776655"));
        roottest::tick(12);
        for (int i = 0; i < c.taps; ++i) roottest::tap(form().sendAttachMC.get());
        // The second frame shows the ticked box, the first the empty one; the picture must agree
        // with the flag that is sent.
        EXPECT_EQ(form().sendAttachMC->currentFrame(), c.sentFlag == QLatin1String("true") ? 2 : 1);
        tapSend();
        ASSERT_EQ(sent().size(), 3);
        EXPECT_EQ(sent()[1], c.sentFlag);
        // Waiting for the confirmation ends this send before the next case opens its form.
        ASSERT_TRUE(runUntil([] { return hint() == t("fax_sent"); }));
    }
}

TEST_F(FaxFormTest, AnEmptyNumberIsRefusedAndTypedNumbersAreSentAsTheyAre) {
    rt::Ref<InboxModel> mail = openForm();
    tapSend();
    roottest::tick(12);
    EXPECT_EQ(message(), t("fax_problem"));
    // TearDown clears the service after each test, so a null here means that this tap created no
    // send.
    EXPECT_FALSE(FaxManager::service_sendFax) << "nothing was sent";
    look(QStringLiteral("fax-problem"));

    // Two numbers in one text, typed in Persian digits: the box hands them on in plain digits.
    poptest::typeInto(form().numbersTF.get(), QStringLiteral("۰۲۱-۸۸۷۷۶۶۵۵,021-88776644"));
    tapSend();
    EXPECT_TRUE(Hints::isOpen()) << "the wait box while the server answers";
    // The digits are made plain while the hyphens and the comma stay, and the two numbers are not
    // split into separate arguments.
    EXPECT_EQ(sent(), (QStringList{mail->letterGlobalCode(), QStringLiteral("false"), QStringLiteral("021-88776655,021-88776644")}))
        << "one text, as typed";
    ASSERT_TRUE(runUntil([] { return hint() == t("fax_sent"); }));
    EXPECT_TRUE(PopMenu1::isOpen()) << "the form stays until the user goes back";
    roottest::tick(12);
    look(QStringLiteral("fax-sent"));

    // The confirmation in the small window is closed first, then the form below it by its own
    // cancel button.
    roottest::tap(PopMenu2::ME2.lock()->myContent ? poptest::buttonsOf(*PopMenu2::ME2.lock()->myContent).at(0) : nullptr);
    roottest::tick(12);
    roottest::tap(form().canselMC.get());
    roottest::tick(12);
    EXPECT_FALSE(PopMenu1::isOpen());
    EXPECT_FALSE(Hints::isOpen());
}

TEST_F(FaxFormTest, ANumberTheServerRefusesBringsTheFormBackWithTheServersWord) {
    openForm();
    poptest::typeInto(form().numbersTF.get(), QStringLiteral("12"));
    tapSend();
    // The pop-up is tested before its message is read, and a text that is not empty tells the
    // returned form from the one first opened.
    ASSERT_TRUE(runUntil([] { return PopMenu1::isOpen() && !message().isEmpty(); }));
    // A refusal and a lost connection both bring the form back; only the message tells them apart.
    EXPECT_NE(message(), t("no_internet")) << "the server answered: the connection is fine";
    EXPECT_EQ(form().number(), QStringLiteral("12"));
}

TEST_F(FaxFormTest, ALostConnectionBringsTheFormBackAsTheUserLeftIt) {
    openForm();
    poptest::typeInto(form().numbersTF.get(), QStringLiteral("02188776655"));
    // Ticking the box moves it from its default, so finding it ticked later proves that the state
    // was carried over and not just reset.
    roottest::tap(form().sendAttachMC.get());
    soaptest::RefusingServer refusing;
    // Switched only now, because signing in and opening the form need the working server.
    lettertest::switchServer(refusing.address());
    tapSend();
    ASSERT_TRUE(runUntil([] { return PopMenu1::isOpen() && message() == t("no_internet"); }, 200, 30000));
    EXPECT_FALSE(Hints::isOpen()) << "the wait box is gone";
    EXPECT_EQ(form().number(), QStringLiteral("02188776655"));
    EXPECT_TRUE(form().sendAttachment());
    roottest::tick(12);
    look(QStringLiteral("fax-offline"));
    // The following tests use the shared server again.
    lettertest::switchServer(server->address);
}

TEST_F(FaxFormTest, CancellingTheWaitCancelsTheSendAndNoHintFollows) {
    openForm();
    poptest::typeInto(form().numbersTF.get(), QStringLiteral("02188776655"));
    tapSend();
    ASSERT_TRUE(Hints::isOpen());
    // Lets the wait box build its buttons before one is looked up by its title.
    roottest::tick(12);
    PopButton* back = poptest::buttonTitled(*PopMenu2::ME2.lock()->myContent, t("back"));
    ASSERT_TRUE(back);
    roottest::tap(back);
    // Time enough for an answer to come in, so a send that was not really cancelled would show its
    // hint here.
    runFor(3000);
    EXPECT_FALSE(Hints::isOpen()) << "no fax_sent after a cancelled send";
    EXPECT_TRUE(PopMenu1::isOpen()) << "the form is still there";
}
