#pragma once
// What the referral screens' tests share: the whole application on a device profile signed in
// to the stand-in office server as the demo user, a letter of its inbox referred from there, the
// full-screen referral page found on the stage, and a look at the screen written to
// /tmp/delmora-NAME-PROFILE.png.
#include <gtest/gtest.h>

#include "Hints.h"
#include "Obj.h"
#include "PopMenu2.h"
#include "appManager/mains/App.h"
#include "delmora/pages/erja/ErjaDynamicItem.h"
#include "delmora/pages/erja/ErjaManager.h"
#include "delmora/pages/erja/ErjaPageFull.h"
#include "delmora/pages/erja/erjaFullPageElements/RefferOptionMenu.h"
#include "Layout/DynamicLinks.h"
#include "popForm/PopButton.h"
#include "popForm/PopMenuContenDisplay.h"
#include "runtime/system/DeviceProfile.h"
#include "src/letterbody/LetterServerSupport.h"
#include "src/support/ServedAppTestSupport.h"
#include "src/support/SmallWindowChoices.h"
#include "support/PopupTestSupport.h"
#include "webService/types/LetterReceiverModel.h"
#include "webService/types/LetterReferDetailModel.h"
#include "webService/webCallers/GetLetterReferReq.h"
#include "webService/webCallers/GetLetterReferTypeReq.h"
#include "webServiceManager/WebManager.h"

namespace refertest {

/// The referral history of the letter as the server keeps it.
inline std::vector<rt::Ref<LetterReferDetailModel>> history(const QString& letterCode) {
    auto req = rt::make<GetLetterReferReq>(false, false);
    std::vector<rt::Ref<LetterReferDetailModel>> out;
    if (!soaptest::run(*req, [&] { req->load(letterCode, 0, 100); })) return out;
    for (const rt::Value& v : req->data->items()) out.push_back(v.ref<LetterReferDetailModel>());
    return out;
}

struct ReferScreenTest : apptest::ServedAppTest, apptest::SmallWindowChoices {
    void TearDown() override {
        Hints::hide();
        ErjaManager::reset();
        ErjaDynamicItem::lastInputType = 1;
        RefferOptionMenu::oppenedMenus.clear();
        root = nullptr;
        ServedAppTest::TearDown();
    }

    /// The application on the profile, signed in, the inbox's referral types known as the login
    /// manager knows them after signing in.
    void startSignedIn(const rt::DeviceProfile& profile = rt::DeviceProfile::iphone()) {
        useProfile(profile);
        root = start();
        ASSERT_TRUE(lettertest::signIn(*server));
        auto& types = *WebManager::data_folders_kartabl();
        ASSERT_TRUE(soaptest::run(types, [&] { types.load(QStringLiteral("Inbox")); }));
    }

    /// A letter of the demo user's inbox.
    static rt::Ref<InboxModel> aLetter(int index = 0) {
        auto letters = lettertest::inbox(10);
        return int(letters.size()) > index ? letters[size_t(index)] : nullptr;
    }

    /// The referral page on the stage, or null.
    ErjaPageFull* page() const { return root ? Obj::findThisClass<ErjaPageFull>(root.get(), true) : nullptr; }

    /// Refers the letter as its refer action does and settles on the page.
    ErjaPageFull* openPage(const rt::Ref<InboxModel>& letter, const rt::Ref<rt::Vector>& receivers = nullptr) {
        ErjaManager::erja(letter, receivers);
        EXPECT_TRUE(apptest::settleUntil([&] { return page() && App::currentAppEvent && App::currentAppEvent->myID == QStringLiteral("erja_full_page"); }))
            << "the referral page opens";
        apptest::settle(30);
        return page();
    }

    /// Taps the card's add-receiver button and picks the person at `index` of the selector.
    static QString addPerson(ErjaDynamicItem* card, int index) {
        roottest::tap(card->addReceiver.get());
        std::vector<PopButton*> people;
        apptest::settleUntil([&] {
            people.clear();
            if (PopMenuContenDisplay* column = smallColumn())
                for (PopButton* b : poptest::buttonsOf(*column))
                    if (b->ID.isString()) people.push_back(b);
            return int(people.size()) > index;
        });
        if (int(people.size()) <= index) return QString();
        apptest::settle(15);  // the window settles before a tap reaches its rows
        const QString name = people[size_t(index)]->title;
        roottest::tap(people[size_t(index)]);
        apptest::settle(6);
        return name;
    }
    /// The group cards in list order (the newest first).
    std::vector<ErjaDynamicItem*> cards() const {
        std::vector<ErjaDynamicItem*> out;
        if (ErjaPageFull* p = page())
            for (const auto& item : p->listMC->linksInterfaceStorage)
                if (auto* card = dynamic_cast<ErjaDynamicItem*>(item.get())) out.push_back(card);
        return out;
    }

    static QString profileName() { return rt::DeviceProfile::current().name; }
    QImage look(const QString& name) {
        return screenshot(QStringLiteral("/tmp/delmora-") + name + QLatin1Char('-') + profileName() + QStringLiteral(".png"));
    }

    rt::Ref<DelmoraMain> root;
};

}  // namespace refertest
