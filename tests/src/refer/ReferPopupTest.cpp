// Referring without the full-screen page, against the stand-in office server: the compact form
// and the receiver picker in the large pop-up, the picker's options strip and its remembered
// input type, and the one-tap fast referral with its retries.
#include <gtest/gtest.h>

#include "Lang.h"
#include "PopMenu1.h"
#include "dataManager/SavedDatas2.h"
#include "delmora/pages/erja/AddErjaPage.h"
#include "delmora/pages/erja/ErjaMenu.h"
#include "delmora/pages/erja/ErjaPage.h"
#include "runtime/system/ClassRegistry.h"
#include "src/refer/ReferTestSupport.h"
#include "webService/types/LetterReferDetailModel.h"
#include "webService/types/LetterPersonModel.h"
#include "webService/webCallers/GetLetterReferReq.h"
#include "webService/webCallers/GetReferReceiverContactReq.h"

namespace {

size_t historyLength(const QString& letterCode) {
    auto req = rt::make<GetLetterReferReq>(false, false);
    if (!soaptest::run(*req, [&] { req->load(letterCode, 0, 100); })) return 0;
    return size_t(req->data->length());
}

struct ReferPopupTest : refertest::ReferScreenTest {
    template <class T>
    static T* inLargeWindow() {
        auto window = PopMenu1::ME1.lock();
        return window && PopMenu1::isOpen() ? Obj::findThisClass<T>(window.get(), true) : nullptr;
    }
    /// The person rows the small window shows.
    static std::vector<PopButton*> people() {
        std::vector<PopButton*> out;
        if (PopMenuContenDisplay* column = smallColumn())
            for (PopButton* b : poptest::buttonsOf(*column))
                if (b->ID.isString()) out.push_back(b);
        return out;
    }
};

TEST_F(ReferPopupTest, TheCompactFormAndThePickerReferALetter) {
    startSignedIn();
    ErjaManager::changeErjaPage(nullptr);
    auto letter = aLetter(1);
    ASSERT_TRUE(letter);
    const size_t before = historyLength(letter->LetterCode);
    ErjaManager::erja(letter);
    ErjaPage* form = nullptr;
    ASSERT_TRUE(apptest::settleUntil([&] { return (form = inLargeWindow<ErjaPage>()); })) << "the compact form opens";
    apptest::settle(20);
    look(QStringLiteral("refer-popup-form"));

    roottest::tap(form->button_add_more.get());
    AddErjaPage* picker = nullptr;
    ASSERT_TRUE(apptest::settleUntil([&] { return (picker = inLargeWindow<AddErjaPage>()); })) << "the picker takes its place";
    apptest::settle(20);
    ASSERT_TRUE(picker->erjaOptions);
    EXPECT_FALSE(picker->erjaOptions->mahramaneMC->visible()) << "the picker of type 1 hides confidentiality";
    look(QStringLiteral("refer-picker"));

    // A person of the server's contact list, chosen as the search offers it.
    auto contacts = rt::make<GetReferReceiverContactReq>(false, false);
    ASSERT_TRUE(soaptest::run(*contacts, [&] { contacts->load(QString()); }));
    rt::Ref<LetterPersonModel> person;
    for (const rt::Value& v : contacts->data->items())
        if (auto* p = v.as<LetterPersonModel>(); p && !p->Code.isNull() && !person) person = rt::Ref<LetterPersonModel>(p);
    ASSERT_TRUE(person);
    int added = 0;
    picker->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { ++added; });
    picker->addThisReceiver(*person);
    picker->addThisReceiver(*person);
    EXPECT_EQ(added, 1) << "the same person twice is one receiver, told once";
    ASSERT_EQ(picker->receivers->length(), 1);
    EXPECT_EQ(picker->receiverNames(), person->ContactName);
    picker->erjaOptions->val_letterType = Constants::copy_type_copy_id;
    picker->addThis();  // the confirm button, under the window's fold

    ASSERT_TRUE(apptest::settleUntil([&] { return (form = inLargeWindow<ErjaPage>()) && form->receivers->length() == 1; }))
        << "confirming brings back the form with the receiver";
    EXPECT_EQ(ErjaManager::refers->at(0).as<LetterReceiverModel>()->CopyTypeKind, Constants::copy_type_copy_id);
    apptest::settle(10);
    ErjaManager::onSendButton();
    ASSERT_TRUE(apptest::settleUntil([] { return !PopMenu1::isOpen() && !ErjaManager::sending(); }));
    EXPECT_EQ(historyLength(letter->LetterCode), before + 1);
}

TEST_F(ReferPopupTest, AFastReferralGoesWithOneTap) {
    startSignedIn();
    auto letter = aLetter(2);
    ASSERT_TRUE(letter);
    const size_t before = historyLength(letter->LetterCode);
    ErjaManager::fastErja(letter);
    const QStringList offered = choices(2);
    ASSERT_GE(offered.size(), 3) << "the back button and the position's fast referrals";
    PopButton* first = nullptr;
    for (PopButton* b : poptest::buttonsOf(*smallColumn()))
        if (b->currentFrame() == 23 && !first) first = b;
    ASSERT_TRUE(first) << "fast referrals show as fast commands";
    apptest::settle(15);
    roottest::tap(first);
    apptest::settleUntil([&] { return historyLength(letter->LetterCode) == before + 1; });
    EXPECT_EQ(historyLength(letter->LetterCode), before + 1);
}

TEST_F(ReferPopupTest, TheOptionsStripRemembersThePenOrTyping) {
    startSignedIn();
    struct Case {
        rt::Value stored;
        unsigned type;
        int frame;
    };
    const Case cases[] = {{rt::Value::null(), 1, 2}, {rt::Value(QStringLiteral("2")), 2, 1}, {rt::Value(QStringLiteral("x")), 1, 2},
                          {rt::Value(QStringLiteral("0")), 1, 2}, {rt::Value(QStringLiteral("-3")), 1, 2}};
    for (const Case& c : cases) {
        SavedDatas2::save(QStringLiteral("last_input_interface"), c.stored);
        auto menu = rt::ClassRegistry::create(QStringLiteral("delmora.pages.erja.ErjaMenu")).cast<ErjaMenu>();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->val_input_area_type, c.type) << c.stored.toString().toStdString();
        EXPECT_EQ(menu->button_pen_text->currentFrame(), c.frame);
        EXPECT_EQ(SavedDatas2::load(QStringLiteral("last_input_interface")).toString(), QString::number(c.type));
        menu->changeInputType();
        EXPECT_EQ(menu->val_input_area_type, c.type == 1 ? 2u : 1u) << "each press turns the pen into typing and back";
        EXPECT_EQ(SavedDatas2::load(QStringLiteral("last_input_interface")).toString(), QString::number(menu->val_input_area_type));
    }
}

}  // namespace
