// The compose page as a user sees it, at both device profiles: the form with every row open, a
// drawing letter over its template, and the pop-up of a letter sent. The phone's form is compared
// with a checked-in picture.
#include "drawPad/DrawPad.h"
#include "src/compose/ComposeTestSupport.h"

namespace {

using composetest::ComposeTest;
using composetest::t;

struct ComposeLooksTest : ComposeTest, testing::WithParamInterface<const char*> {
    rt::DeviceProfile profile() const {
        return QString::fromLatin1(GetParam()) == QLatin1String("ipad") ? rt::DeviceProfile::ipad() : rt::DeviceProfile::iphone();
    }
};

}  // namespace

TEST_P(ComposeLooksTest, TheFormWithItsRowsOpenADrawingLetterAndTheSentPopUp) {
    startOnWorkbench(profile());
    ASSERT_TRUE(newLetter("text_mc"));
    NewMailPage* f = form();
    roottest::tap(f->b_addSendOption.get());
    roottest::tap(f->b_addReceiverOption.get());
    apptest::settle(30);
    for (auto* row : {f->f_emza.get(), f->f_runevesht.get(), f->f_runeveshtPenhan.get(), f->f_parvande.get(), f->f_dabirkhane.get()})
        EXPECT_FALSE(row->isHide());
    const QImage open = look(QStringLiteral("compose-form"));
    const double formRight = f->getBounds(stage.get()).right();
    EXPECT_LE(formRight, stage->stageWidth() + 1) << "nothing runs off the screen";
    if (QString::fromLatin1(GetParam()) == QLatin1String("iphone")) compareWithGolden(QStringLiteral("compose-form"));

    const QString addressee = addReceiver(f->b_addGirande.get(), QString::fromUtf8("مریم"));
    ASSERT_FALSE(addressee.isEmpty());
    typeSubject(form(), QString::fromUtf8("دعوت به جلسهٔ هماهنگی"));
    typeBody(QString::fromUtf8("با سلام، جلسهٔ هماهنگی روز شنبه ساعت ۱۰ برگزار می‌شود."));
    look(QStringLiteral("compose-filled"));
    roottest::tap(menu()->button_sendMC.get());
    ASSERT_TRUE(apptest::settleUntil([&] { return form()->service_mailSender && form()->service_mailSender->data; }));
    apptest::settle(30);
    look(QStringLiteral("compose-sent"));
    ASSERT_TRUE(tapChoice(t("back")));
    ASSERT_TRUE(apptest::settleUntil([] { return App::currentAppEvent->myID == Constants::link_mizKar; }));

    // The compose page has left before a draft asks for it again (a page asked for while it
    // still leaves steps back in as it was).
    ASSERT_TRUE(apptest::settleUntil([&] { return !form(); }));
    ASSERT_TRUE(openDraft(composetest::kDrawingDraft));
    ASSERT_TRUE(apptest::settleUntil([&] { return body()->penPad && body()->penPad->isSetUp(); }));
    apptest::settle(20);
    const rt::Rectangle pad = body()->penPad->getBounds(stage.get());
    EXPECT_NEAR(pad.y, form()->c_bottomButtonsRight->getBounds(stage.get()).bottom(), 2) << "the drawing starts right under the option buttons";
    EXPECT_NEAR(pad.width, stage->stageWidth(), 1);
    look(QStringLiteral("compose-drawing-draft"));
}

INSTANTIATE_TEST_SUITE_P(Profiles, ComposeLooksTest, testing::Values("iphone", "ipad"));
