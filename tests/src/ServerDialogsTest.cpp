// Dialogs filled from the stand-in office server as the screens fill them: the chooser of the
// signed-in user's positions, each with its holder's picture served by the server, and the pick
// list of the position's stored referral texts with its search field; driven by taps, typing and
// Escape on both device profiles and compared with checked-in pictures.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "DelmoraMain.h"
#include "Hints.h"
#include "Lang.h"
#include "PopMenu2.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "popForm/PopButtonData.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/KeyboardEvent.h"
#include "src/support/ServedAppTestSupport.h"
#include "src/support/SoapTestSupport.h"
#include "support/PopupTestSupport.h"
#include "webService/myWebService.h"
#include "webService/types/EmployeePositionModel.h"
#include "webService/types/ReservedReferTextModel.h"
#include "webService/types/SignIn.h"
#include "webService/webCallers/GetEmployeePositionReservedReferTextReq.h"
#include "webService/webCallers/GetUserEmployeePositionReq.h"
#include "webService/webCallers/SignInReq.h"

namespace {

struct ServerDialogsTest : apptest::ServedAppTest {
    static QString t(const char* key) { return Lang::t(QLatin1String(key)); }
    static QString profileName() { return rt::DeviceProfile::current().name; }

    /// Starts the application and signs in to the server as the login screen does; answers the
    /// user's positions, with the default one chosen for the calls that follow.
    std::vector<rt::Ref<EmployeePositionModel>> startSignedIn() {
        start();
        myWebService::resetConnectin(server->address);
        auto signIn = rt::make<SignInReq>();
        EXPECT_TRUE(soaptest::run(*signIn, [&] { signIn->load(server->user, server->password); }));
        if (!signIn->data) return {};
        myWebService::setTicket(signIn->data->Ticket);
        myWebService::setUserName(server->user);
        auto list = rt::make<GetUserEmployeePositionReq>(false, false);
        EXPECT_TRUE(soaptest::run(*list, [&] { list->load(); }));
        std::vector<rt::Ref<EmployeePositionModel>> out;
        for (const rt::Value& p : list->data->items()) {
            out.push_back(p.as<EmployeePositionModel>());
            if (out.back()->IsDefault) myWebService::setEmployeePositionId(out.back()->EmployeePositionId);
        }
        return out;
    }
    /// The stored referral texts of the chosen position.
    static QStringList referralTexts() {
        auto texts = rt::make<GetEmployeePositionReservedReferTextReq>(false, false);
        EXPECT_TRUE(soaptest::run(*texts, [&] { texts->load(); }));
        QStringList out;
        if (texts->data)
            for (const rt::Value& v : texts->data->items()) out << v.as<ReservedReferTextModel>()->Text;
        return out;
    }
    /// One list row per position, with its id and its holder's picture.
    static std::vector<rt::Value> positionButtons(const std::vector<rt::Ref<EmployeePositionModel>>& positions) {
        std::vector<rt::Value> out;
        for (const auto& p : positions)
            out.emplace_back(rt::make<PopButtonData>(p->FullName, 2, rt::Value(p->EmployeePositionId), true, false, true,
                                                     p->imageURL()));
        return out;
    }
    /// Opens the pick list of referral texts that contain `filter` (all when empty), searching again
    /// from its own search field, as the referral screen does; `picked` hears the chosen text.
    static void openReferralTexts(const QStringList& texts, const QString& filter, QString* picked) {
        std::vector<rt::Value> rows;
        for (qsizetype i = 0; i < texts.size(); ++i)
            if (filter.isEmpty() || texts[i].contains(filter)) rows.emplace_back(rt::make<PopButtonData>(texts[i], 2, rt::Value(int(i))));
        Hints::selector(QStringLiteral("متن ارجاع"), QStringLiteral("یکی از متن‌های آماده را انتخاب کنید"), rows,
                        [picked](PopMenuEvent& e) { *picked = e.buttonTitle; },
                        [texts, picked](const QString& typed) { openReferralTexts(texts, typed, picked); });
    }
    static PopMenuContenDisplay& column() { return *PopMenu2::ME2.lock()->myContent; }
    static QStringList rowTitles() {
        QStringList out;
        for (PopButton* b : poptest::buttonsOf(column()))
            if (b->title != t("search") && b->title != t("back")) out << b->title;
        return out;
    }
    /// Lets the pictures arrive from the server and fade in.
    static bool picturesShown() {
        const bool arrived = soaptest::pumpUntil([] {
            roottest::tick();
            for (PopButton* b : poptest::buttonsOf(column()))
                if (b->myLightImage && (b->myLightImage->isLoading() || !b->myLightImage->newBitmap)) return false;
            return true;
        });
        roottest::tick(30);
        return arrived;
    }

};

}  // namespace

TEST_F(ServerDialogsTest, TheChooserShowsEachPositionWithItsPictureAndReportsTheTappedOne) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        useProfile(profile);
        const auto positions = startSignedIn();
        ASSERT_GE(positions.size(), 2u) << "the demo user holds several positions";
        rt::Value chosen;
        Hints::selector(QStringLiteral("انتخاب سمت"), QStringLiteral("سمتی را که با آن کار می‌کنید انتخاب کنید"),
                        positionButtons(positions), [&](PopMenuEvent& e) { chosen = e.buttonID; });
        EXPECT_TRUE(picturesShown()) << "every position's picture came from the server";
        QStringList names;
        for (const auto& p : positions) names << p->FullName;
        EXPECT_EQ(rowTitles(), names);
        compareWithGolden(QStringLiteral("server-positions-") + profileName());

        roottest::tap(poptest::buttonTitled(column(), positions[1]->FullName));
        EXPECT_EQ(chosen.toString(), positions[1]->EmployeePositionId);
        roottest::tick(8);
        EXPECT_FALSE(PopMenu2::isOpen());
        App::ME->unLoad();
    }
}

TEST_F(ServerDialogsTest, TheReferralTextsAreSearchedFromTheirFieldAndPickedWithATap) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        useProfile(profile);
        ASSERT_FALSE(startSignedIn().empty());
        const QStringList texts = referralTexts();
        ASSERT_GE(texts.size(), 5) << "the server keeps several texts per position";
        QString picked;
        openReferralTexts(texts, QString(), &picked);
        roottest::tick(12);
        EXPECT_EQ(rowTitles(), texts);
        compareWithGolden(QStringLiteral("server-refer-texts-") + profileName());

        // Searching reopens the list from the window's own callback with the matching texts.
        auto* search = dynamic_cast<PopField*>(column().field.at(0).get());
        ASSERT_TRUE(search);
        poptest::typeInto(search->textField(), QStringLiteral("بررسی"));
        roottest::tap(poptest::buttonTitled(column(), t("search")));
        roottest::tick(12);
        ASSERT_TRUE(PopMenu2::isOpen());
        const QStringList matching = texts.filter(QStringLiteral("بررسی"));
        ASSERT_FALSE(matching.isEmpty());
        EXPECT_EQ(rowTitles(), matching);
        compareWithGolden(QStringLiteral("server-refer-search-") + profileName());

        // The last match sits below the window's edge: the user drags the list up to reach it.
        const rt::Point from = roottest::centreOf(poptest::buttonTitled(column(), t("back")));
        roottest::drag(stage.get(), from, rt::Point(from.x, from.y - 400));
        roottest::tick(40);
        roottest::tap(poptest::buttonTitled(column(), matching.last()));
        EXPECT_EQ(picked, matching.last());
        roottest::tick(8);
        EXPECT_FALSE(PopMenu2::isOpen());
        App::ME->unLoad();
    }
}

TEST_F(ServerDialogsTest, EscapeLeavesTheReferralTextsWithoutPickingOne) {
    ASSERT_FALSE(startSignedIn().empty());
    QString picked;
    openReferralTexts(referralTexts(), QString(), &picked);
    roottest::tick(12);
    EXPECT_FALSE(roottest::key(rt::Keyboard::BACK)) << "the window takes Escape";
    roottest::tick(8);
    EXPECT_FALSE(PopMenu2::isOpen());
    EXPECT_TRUE(picked.isEmpty());
}
