#pragma once
// What the composer's tests share: the whole application signed in to the stand-in office server
// as the demo user, a new letter opened from the main menu's kind chooser, the compose form found
// on the stage, the choices of the small window tapped by their captions, and a look at the
// screen written to /tmp/delmora-NAME-PROFILE.png.
#include <gtest/gtest.h>

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "PopMenu2.h"
#include "Tolvar/Obj.h"
#include "appManager/mains/App.h"
#include "appManager/event/AppEventContent.h"
#include "contents/LinkData.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/menus/MainMenu.h"
#include "delmora/menus/NewMailMenu.h"
#include "delmora/pages/erja/ErjaManager.h"
#include "delmora/pages/newMail/NewFileManager.h"
#include "delmora/pages/newMail/NewMailBody.h"
#include "delmora/pages/newMail/NewMailField.h"
#include "delmora/pages/newMail/NewMailManager.h"
#include "delmora/pages/newMail/NewMailPage.h"
#include "popForm/PopButton.h"
#include "popForm/PopField.h"
#include "popForm/PopMenuContenDisplay.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/text/StageText.h"
#include "runtime/text/TextField.h"
#include "src/letterbody/LetterServerSupport.h"
#include "src/support/ServedAppTestSupport.h"
#include "src/support/SmallWindowChoices.h"
#include "textPad/TextPad.h"
#include "webService/types/LetterDetailModel.h"
#include "webService/webCallers/GetDraftInboxByFolderReq.h"
#include "webService/webCallers/GetLetterDetailReq.h"
#include "webService/webCallers/SaveLetterReq.h"
#include "webService/webCallers/SendLetterReq.h"

namespace composetest {

inline QString t(const char* key) { return Lang::t(QLatin1String(key)); }

/// The signed-in position's draft of that subject as its draft box lists it, or null.
inline rt::Ref<InboxModel> draftListed(const QString& subject) {
    auto box = rt::make<GetDraftInboxByFolderReq>(false, false);
    if (!soaptest::run(*box, [&] { box->load(rt::Value::null(), rt::Value(0), rt::Value(50)); })) return nullptr;
    for (const rt::Value& row : box->data->items())
        if (row.as<InboxModel>()->Subject == subject) return row.ref<InboxModel>();
    return nullptr;
}

struct ComposeTest : apptest::ServedAppTest, apptest::SmallWindowChoices {
    void SetUp() override {
        ServedAppTest::SetUp();
        forgetComposer();
    }
    void TearDown() override {
        // Replies on their way arrive while their server lives: one failing later, against a
        // server gone with its suite, would put a hint over the next suite's first screen.
        apptest::settleUntil([] { return rt::net::runningReplies() == 0; }, 5000);
        Hints::hide();
        forgetComposer();
        ErjaManager::reset();
        root = nullptr;
        ServedAppTest::TearDown();
    }
    /// Nothing held from an earlier letter: no letter in memory, no remembered kind.
    static void forgetComposer() {
        NewMailPage::lastMailDetail = nullptr;
        NewMailPage::lastMailInboxModel = nullptr;
        NewMailPage::followUpFlag = false;
        NewMailPage::OldYaddashts.clear();
        NewMailPage::NewYaddashts.clear();
        NewMailPage::lastSelectedInputType()->clear();
        NewMailManager::reset();
        NewFileManager::storedMail = nullptr;
        NewMailPage::showAttaches = nullptr;
    }

    /// The application on the profile, on the workbench.
    void startOnWorkbench(const rt::DeviceProfile& profile = rt::DeviceProfile::iphone()) {
        useProfile(profile);
        root = ServedAppTest::startOnWorkbench();
    }

    /// The form of the page shown last (a page that leaves stays a moment beside the new one), or null.
    NewMailPage* form() const {
        if (!root) return nullptr;
        auto all = Obj::findAllClass<NewMailPage>(root.get());
        return all.empty() ? nullptr : all.back().get();
    }
    /// The form shows a letter (its busy indicator gone).
    bool ready() const {
        NewMailPage* f = form();
        return f && f->letter() && f->containerMC->visible();
    }
    rt::Ref<LetterDetailModel> letter() const { return form() ? form()->letter() : nullptr; }

    /// Taps the main menu's new-letter button and the kind ("text_mc", "pen_mc" or "file_mc"),
    /// then settles until the compose page is open (and, with `waitReady`, its letter shown).
    bool newLetter(const char* kind, bool waitReady = true) {
        apptest::settleUntil([] {
            auto* shown = dynamic_cast<MainMenu*>(App::currentMenu());
            return shown && shown->stage() && shown->button_new_mail->stage();
        });
        auto* menu = dynamic_cast<MainMenu*>(App::currentMenu());
        EXPECT_TRUE(menu && menu->stage()) << "the main menu shows";
        if (!menu || !menu->stage()) return false;
        Hints::hide();
        apptest::settle(12);
        roottest::tap(menu->button_new_mail.get());
        apptest::settle(12);
        auto* choice = Obj::get<rt::MovieClip>(QString::fromLatin1(kind), menu->typeSelectorMC.get());
        EXPECT_TRUE(choice && choice->stage()) << "the kind chooser opens";
        if (!choice || !choice->stage()) return false;
        roottest::tap(choice);
        const bool open = apptest::settleUntil([&] { return App::currentAppEvent && App::currentAppEvent->myID == Constants::link_new_mail && form(); });
        if (!open || !waitReady) return open;
        const bool shown = apptest::settleUntil([&] { return ready(); });
        apptest::settle(20);  // the rows settle
        return shown;
    }

    /// Taps a row's value, as a user opens its picker.
    static void tapRow(NewMailField* row) {
        roottest::tap(row->contentMC.get());
        apptest::settle(2);
    }
    /// Drags the form up, as a user scrolls it, until the object's centre is well inside the screen.
    void scrollTo(const rt::DisplayObject* object) {
        const double x = stage->stageWidth() / 2.0, height = stage->stageHeight(), by = height * 0.3;
        // A page still gliding takes a tap as the hand that stops it, not as a press on a button,
        // and on a loaded machine a drag is measured faster and throws the page farther: drag
        // either way until the object is in sight, then wait for the page to stand still.
        auto waitForRest = [&] {
            rt::Point last = roottest::centreOf(object);
            int still = 0;
            apptest::settleUntil([&] {
                const rt::Point now = roottest::centreOf(object);
                still = now.x == last.x && now.y == last.y ? still + 1 : 0;
                last = now;
                return still >= 3;
            });
        };
        for (int i = 0; i < 8; ++i) {
            const double y = roottest::centreOf(object).y;
            if (y > height * 0.85) roottest::drag(stage.get(), rt::Point(x, height * 0.8), rt::Point(x, height * 0.8 - by), 8);
            else if (y < height * 0.15) roottest::drag(stage.get(), rt::Point(x, height * 0.2), rt::Point(x, height * 0.2 + by), 8);
            else break;
            waitForRest();
        }
        waitForRest();
    }
    /// Types the subject through the native editor.
    static void typeSubject(NewMailPage* f, const QString& text) { poptest::typeInto(f->f_mozu->contentTF.get(), text); }

    NewMailMenu* menu() const { return dynamic_cast<NewMailMenu*>(App::currentMenu()); }
    NewMailBody* body() const { return form() ? form()->newMailBody.get() : nullptr; }

    /// Types into the text page's native editor.
    void typeBody(const QString& text) {
        TextPad* pad = body() ? body()->textEditor.get() : nullptr;
        ASSERT_TRUE(pad) << "no text page";
        pad->textArea->assignFocus();
        pad->textArea->inputMethodText(text);
        apptest::settle(2);
    }
    /// Taps an add button, searches the list for `name` as a user finds someone in a long list,
    /// and picks the last contact whose caption holds it; answers the caption.
    QString addReceiver(rt::MovieClip* addButton, const QString& name) {
        roottest::tap(addButton);
        choices(2);
        apptest::settle(15);  // the window settles before a tap reaches it
        PopMenuContenDisplay* column = smallColumn();
        auto* search = column && !column->field.empty() ? dynamic_cast<PopField*>(column->field.at(0).get()) : nullptr;
        if (!search) return QString();
        poptest::typeInto(search->textField(), name);
        roottest::tap(poptest::buttonTitled(*column, t("search")));
        // The searched list comes in the same window once the server answered.
        QString caption;
        apptest::settleUntil([&] {
            PopMenuContenDisplay* shown = rt::net::runningReplies() == 0 ? smallColumn() : nullptr;
            caption.clear();
            if (shown)
                for (PopButton* b : poptest::buttonsOf(*shown))
                    if (b->title.contains(name) && roottest::centreOf(b).y < stage->stageHeight()) caption = b->title;
            return !caption.isEmpty();
        });
        if (caption.isEmpty() || !tapChoice(caption)) return QString();
        // The list stays for more people; its back closes it.
        if (smallColumn() && poptest::buttonTitled(*smallColumn(), t("back"))) tapChoice(t("back"));
        apptest::settle(6);
        return caption;
    }
    /// Opens a draft of the demo user by its subject, handed to the compose page as the letter
    /// reader hands one over.
    bool openDraft(const QString& subject) {
        rt::Ref<InboxModel> draft = draftListed(subject);
        if (!draft) return false;
        root->dispatchEvent(rt::make<AppEventContent>(NewFileManager::openDraftMainOnNewPage(draft)));
        const bool shown = apptest::settleUntil([&] { return form() && ready() && letter()->Letter->LetterCode == draft->LetterCode; });
        apptest::settle(20);
        return shown;
    }
    /// Saves with the top menu and answers the code of the saved letter, the result closed.
    QString save() {
        roottest::tap(menu()->button_saveMC.get());
        if (!apptest::settleUntil([&] { return form()->service_mailSaver && form()->service_mailSaver->data; })) return QString();
        const QString code = form()->service_mailSaver->data->Letter->LetterCode;
        Hints::hide();
        PopMenu2::close();
        apptest::settle(4);
        return code;
    }

    /// The letter as the server keeps it.
    static rt::Ref<LetterDetailModel> stored(const QString& code) {
        auto req = rt::make<GetLetterDetailReq>(false, false);
        if (!soaptest::run(*req, [&] { req->load(code); })) return nullptr;
        return req->data;
    }

    static QString profileName() { return rt::DeviceProfile::current().name; }
    QImage look(const QString& name) {
        return screenshot(QStringLiteral("/tmp/delmora-") + name + QLatin1Char('-') + profileName() + QStringLiteral(".png"));
    }

    rt::Ref<DelmoraMain> root;
};

// The demo user's drafts, one of each kind.
inline const QString kTextDraft = QString::fromUtf8("پیش‌نویس درخواست تمدید قرارداد نگهداری");
inline const QString kDrawingDraft = QString::fromUtf8("یادداشت دست‌نویس دربارهٔ جلسهٔ هماهنگی");
inline const QString kPictureDraft = QString::fromUtf8("تصویر نامهٔ امضاشدهٔ پیمانکار");
inline const QString kWordDraft = QString::fromUtf8("پیش‌نویس گزارش سالانه (ویرایشگر متن)");

}  // namespace composetest
