// The whole application as a user drives it, on the phone and on the tablet, against the stand-in
// office server with its demo data: signing in and choosing a position, the workbench, the side
// menu and the inbox, a letter read page by page with a note added and its referrals, a referral
// made on the full-screen page, a new letter with a copy and a photograph sent and received by
// its addressee, a reminder that comes due and is put off, both searches, and the exit. Only taps,
// drags, pen strokes, typing into the native editor and the back key drive it; each step checks
// what the screen shows and what the server now holds, and writes
// /tmp/delmora-journey-PROFILE-NN-STEP.png to look at.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include "Constants.h"
#include "FullScreenDrawPad.h"
#include "Hints.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "Tolvar/UnicodeStatic.h"
#include "Layout/DynamicLinks.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "appManager/displayContentElemets/TextParag.h"
#include "popForm/PopField.h"
#include "darkBox/DarkBox.h"
#include "darkBox/ImageFile.h"
#include "delmora/displayElements/InsertText.h"
#include "delmora/menu/sliderMenuContents/DynamicMainMenu.h"
#include "delmora/menus/MainMenu.h"
#include "delmora/menus/NewMailMenu.h"
#include "delmora/pages/BodyDisplay.h"
#include "delmora/pages/MailContents.h"
#include "delmora/pages/MailMenuButtons.h"
#include "delmora/pages/MailReffers2.h"
#include "delmora/pages/MailYaddasht.h"
#include "delmora/pages/YaddashtSend.h"
#include "delmora/pages/attaches/AttachItem.h"
#include "delmora/pages/attaches/MailAttaches.h"
#include "delmora/pages/erja/ErjaDynamicItem.h"
#include "delmora/pages/erja/ErjaManager.h"
#include "delmora/pages/erja/ErjaPageFull.h"
#include "delmora/pages/erja/erjaFullPageElements/RefferOptionMenu.h"
#include "delmora/pages/loginPage/LoginItem.h"
#include "delmora/pages/mizKaar/ItemsLists.h"
#include "delmora/pages/mizKaar/MizKaar2.h"
#include "delmora/pages/mizKaar/SokhanRooz.h"
#include "delmora/pages/news/NewsBanner.h"
#include "delmora/pages/news/NewsBannerContent.h"
#include "delmora/pages/newMail/NewMailBody.h"
#include "delmora/pages/newMail/NewMailField.h"
#include "delmora/pages/newMail/NewMailPage.h"
#include "delmora/pages/remind/RemindGenerator.h"
#include "delmora/pages/search/FullSearchInput.h"
#include "delmora/pages/search/SearchPage.h"
#include "delmora/pages/search/SimpleSearchInput.h"
#include "journey/JourneySupport.h"
#include "runtime/media/CoreMobile.h"
#include "runtime/media/StageWebView.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/text/StageText.h"
#include "runtime/text/TextField.h"
#include "src/letterbody/LetterServerSupport.h"
#include "src/refer/ReferTestSupport.h"
#include "src/support/BoxScreenSupport.h"
#include "src/support/MenuTestSupport.h"
#include "src/support/PenStrokes.h"
#include "src/support/ReminderTestSupport.h"
#include "src/support/SearchTestSupport.h"
#include "src/support/SmallWindowChoices.h"
#include "textPad/TextPad.h"
#include "webService/types/LetterAttachmentModel.h"
#include "webService/types/LetterDetailModel.h"
#include "webService/types/LetterReceiverModel.h"
#include "webService/webCallers/GetDashboardReq.h"
#include "webService/webCallers/GetInboxModel.h"
#include "webService/webCallers/GetLetterAttach.h"
#include "webService/webCallers/GetLetterDetailReq.h"
#include "webService/webCallers/GetSentInboxByFolderReq.h"
#include "webService/webCallers/SendLetterReq.h"
#include "webServiceManager/WebManager.h"

namespace {

using apptest::settle;
using apptest::settleUntil;
using boxtest::BoxScreenTest;

QString t(const char* key) { return Lang::t(QLatin1String(key)); }
QString shownPage() { return App::currentAppEvent ? App::currentAppEvent->myID : QString(); }

/// The addressee of the new letter, a demo user of the server.
const QString kAddressee = QStringLiteral("maryam");
const QString kAddresseeName = QString::fromUtf16(u"مریم");
/// Who gets a copy of it.
const QString kCopyName = QString::fromUtf16(u"سارا");

struct Journey : menutest::SideMenuTest, apptest::SmallWindowChoices, ::testing::WithParamInterface<const char*> {
    // The office and its users keep one wall clock, the devices' (both profiles are in Tehran):
    // the server reads the dates it is sent as that clock's and bounds a day by its midnight.
    // Each profile starts from the demo data as it is seeded, even when both run in one program.
    static void SetUpTestSuite() {}
    void SetUp() override {
        const QByteArray zone = officeZone();
        delete server;
        server = new soaptest::OfficeServer(zone);
        SideMenuTest::SetUp();
        rt::DeviceProfile device = profile() == QLatin1String("ipad") ? rt::DeviceProfile::ipad() : rt::DeviceProfile::iphone();
        device.timeZone = zone;
        useProfile(device);
        // The server dates its reminders and letters by the real clock; the device's clock starts
        // there too.
        rt::Clock::useVirtualTime(double(QDateTime::currentMSecsSinceEpoch()));
        journey::putPhotoInLibrary(QStringLiteral("IMG_2041.jpg"));
        // Each profile writes its own letter, so that the two can share a server.
        subject = profile() == QLatin1String("ipad") ? QString::fromUtf16(u"درخواست تجهیزات آزمایشگاه")
                                                     : QString::fromUtf16(u"درخواست تجهیزات اتاق جلسه");
    }
    void TearDown() override {
        if (DarkBox::ME.unsafeGet()) DarkBox::hide();
        Hints::hide();
        ErjaManager::reset();
        BodyManager::reset();
        rt::NativeApplication::nativeApplication()->activate();
        DynamicMainMenu::activateNotificationPopUp();
        root = nullptr;
        SideMenuTest::TearDown();
    }

    static QString profile() { return QString::fromLatin1(GetParam()); }
    /// The devices' zone, unless the run starts in the last half hour of its day: the device's
    /// clock runs minutes ahead of the server's while a reminder falls due, and the letter sent
    /// today must still be today's when it is searched for. Such a run keeps the clocks of a zone
    /// an hour ahead, where the day has just begun.
    static QByteArray officeZone() {
        const QByteArray devices = rt::DeviceProfile::iphone().timeZone;
        const QTime local = QDateTime::currentDateTime().toTimeZone(QTimeZone(devices)).time();
        return local >= QTime(23, 30) ? QByteArrayLiteral("Asia/Kabul") : devices;
    }
    /// Writes the screen as the next numbered picture of the journey; a screen that is the same
    /// from run to run is also compared with its checked-in picture, once it stands still
    /// (`Compare::golden`) or as it is now (`Compare::goldenAsDrawn`, a moment of an animation).
    enum class Compare { no, golden, goldenAsDrawn };
    void shot(const char* step, Compare compare = Compare::no) {
        const QString name = QStringLiteral("journey-%1-%2-%3").arg(profile()).arg(++shots, 2, 10, QLatin1Char('0')).arg(QString::fromLatin1(step));
        if (compare == Compare::golden) EXPECT_TRUE(apptest::settleUntilStill(*stage)) << step << " never stood still";
        const QImage image = screenshot(QStringLiteral("/tmp/delmora-") + name + QStringLiteral(".png"));
        if (compare != Compare::no) pictures::expectLikeGolden(image, golden(name), 2000);
    }
    /// Lets the small windows that came be read and put away: a notice with the back key, a
    /// reminder of the demo that has fallen due put off by an hour (its window has no way back).
    static void quiet() {
        EXPECT_TRUE(settleUntil([] {
            if (PopMenu2::isOpen()) {
                PopMenuContenDisplay* column = smallColumn();
                if (column && poptest::buttonTitled(*column, t("delay_one_houre"))) tapChoice(t("delay_one_houre"));
                else roottest::key(rt::Keyboard::BACK);
            }
            return rt::net::runningReplies() == 0 && !PopMenu2::isOpen();
        })) << "a window stays: " << (smallColumn() ? smallColumn()->mainText->text().toStdString() : std::string());
        settle(10);
    }

    // ---- the steps ---------------------------------------------------------------------------

    void signInAndEnter(const QString& user);
    void readTheFirstLetter();
    void referIt();
    void writeALetter();
    void receiveIt();
    void remindAndPutOff();
    void findIt();
    void exitToTheLogin();

    // ---- what the steps share ----------------------------------------------------------------

    /// Taps the side menu's entry (a letter shown on any tab is left at once).
    bool menuEntry(const QString& id) { return openEntry(*root, id); }
    /// Opens the box of a side-menu entry and settles on its first rows.
    void openBox(const QString& id) {
        const rt::WeakRef<MainMailLoader> before = MainMailLoader::ME;
        ASSERT_TRUE(menuEntry(id));
        ASSERT_TRUE(settleUntil([&] {
            return BoxScreenTest::box() && BoxScreenTest::box() != before.lock().get() &&
                   (BoxScreenTest::box()->mailIndex > 0 || BoxScreenTest::box()->hintMC->visible());
        })) << id.toStdString() << " shown " << shownPage().toStdString() << " menu open " << SliderManager::isOpen()
            << " group " << (menutest::links() ? menutest::links()->lastOpenedMenuIndex : -9) << " box " << bool(BoxScreenTest::box());
        ASSERT_TRUE(BoxScreenTest::atRest(*BoxScreenTest::box()));
        settle(20);
    }
    /// The row of the box showing the letter with that subject, or null.
    static SingleMailItem* rowOf(const QString& subject) {
        for (SingleMailItem* row : BoxScreenTest::rows())
            if (row->myMail && row->myMail->Subject == subject) return row;
        return nullptr;
    }
    /// Taps a row and settles on the letter's page; false when it did not open.
    [[nodiscard]] static bool openRow(SingleMailItem* row) {
        roottest::tap(row);
        const bool shown = settleUntil([] { return BoxScreenTest::letterPage() && BoxScreenTest::letterPage()->openMail->myMail; });
        settle(20);
        return shown;
    }
    static OpenedMail& letter() { return *BoxScreenTest::letterPage()->openMail; }
    static void tapTab(rt::MovieClip* button) {
        roottest::tap(button);
        settle(6);
    }
    /// The body shows in the web view with its pages.
    static bool bodyShown() {
        return BodyDisplay::webView && BodyDisplay::webView->stage() && BodyDisplay::webView->pdfPageCount() > 0;
    }
    /// The letter's referral history shown in its tab, as many rows as the server keeps.
    static size_t historyRows() {
        size_t n = 0;
        for (const auto& item : letter().mailRefers->listMC->linksInterfaceStorage) n += item ? 1 : 0;
        return n;
    }
    /// Goes to the workbench through the side menu.
    void toWorkbench() {
        ASSERT_TRUE(menuEntry(Constants::link_mizKar));
        ASSERT_TRUE(settleUntil([] { return shownPage() == Constants::link_mizKar; }));
        settle(20);
    }

    rt::Ref<DelmoraMain> root;
    QString subject;
    QString sentCode;       // the new letter's code
    QString referredCode;   // the letter read and referred
    QString senderName;     // who the new letter is from, as the server names the sender
    int shots = 0;
};

// ---- 1. intro, home, sign-in, positions, workbench ----------------------------------------------

void Journey::signInAndEnter(const QString& user) {
    ASSERT_TRUE(settleUntil([] { return ServedAppTest::page() != nullptr && pageAtRest(); })) << "the login page shows";
    settle(10);
    LogInPage* login = ServedAppTest::page();
    signInWith(user, server->password, server->address);
    ASSERT_TRUE(settleUntil([] { return positionsShown(); })) << "signed in and the positions arrived";
    settleUntil([] { return pageAtRest(); });
    settle(20);
    EXPECT_TRUE(WebManager::isLogedIn());
    EXPECT_EQ(myWebService::username(), user);
    shot("positions", Compare::golden);

    // The default position, tapped in the list the server sent.
    LoginItem* chosen = nullptr;
    for (const auto& item : login->sematsDynamicLink->linksInterfaceStorage)
        if (auto* row = dynamic_cast<LoginItem*>(item.get()); row && row->mydata && row->mydata->IsDefault) chosen = row;
    ASSERT_TRUE(chosen) << "the server marks a default position";
    const QString position = chosen->mydata->EmployeePositionId;
    roottest::tap(chosen);
    ASSERT_TRUE(settleUntil([] { return shownPage() == Constants::link_mizKar; })) << "the workbench opens";
    EXPECT_EQ(myWebService::employeePositionId(), position);

    // The counters, the tip of the day and the first announcement, as the server gave them.
    MizKaar2* bench = nullptr;
    ASSERT_TRUE(settleUntil([&] {
        bench = App::ME ? Obj::findThisClass<MizKaar2>(App::ME, true) : nullptr;
        return bench && !bench->myPreLoaderMC->visible() && bench->sokhanMC->textMC->alpha() == 1 && bench->newsMC->lastNew &&
               bench->newsMC->lastNew->alpha() == 1 && menutest::countsShown();
    })) << "the counters, the tip and an announcement show";
    quiet();
    const auto& dashboard = WebManager::data_dashboardLoader()->data;
    ASSERT_TRUE(dashboard);
    EXPECT_EQ(bench->unReadList->linksInterfaceStorage.size(), size_t(dashboard->length())) << "a row per counter of the server";
    EXPECT_FALSE(bench->sokhanMC->textMC->myTextTF->text().isEmpty()) << "a tip of the day";
    shot("workbench");
}

// ---- 2. side menu, inbox, a letter page by page, a note, its referrals ---------------------------

void Journey::readTheFirstLetter() {
    openSideMenu(*root);
    ASSERT_TRUE(SliderManager::isOpen());
    DynamicMenuElement* inbox = menutest::entry(Constants::link_kartabl);
    ASSERT_TRUE(inbox);
    shot("side-menu", Compare::golden);
    ASSERT_NO_FATAL_FAILURE(openBox(Constants::link_kartabl));
    EXPECT_FALSE(SliderManager::isOpen()) << "choosing a box closes the menu";

    // The rows are the server's inbox, newest first; the menu counts the whole inbox.
    const auto onServer = lettertest::inbox(5);
    ASSERT_FALSE(onServer.empty());
    const auto rows = BoxScreenTest::rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0]->myMail->LetterCode, onServer[0]->LetterCode);
    EXPECT_GT(inbox->lastCount, int(rows.size()) - 1);
    shot("inbox");

    referredCode = rows[0]->myMail->LetterCode;
    ASSERT_TRUE(openRow(rows[0]));
    EXPECT_EQ(shownPage(), QStringLiteral("single_mails"));
    EXPECT_EQ(letter().myMail->LetterCode, referredCode);

    // The body: rendered by the server, shown in the web view, turned page by page.
    ASSERT_TRUE(settleUntil([] { return bodyShown(); }, 60000)) << "the body arrives";
    settle(10);
    rt::StageWebView& view = *BodyDisplay::webView;
    EXPECT_EQ(view.scroll().y(), 0);
    shot("letter-body");
    // Turned with the finger to the end of its last page.
    const double end = view.contentHeight() - view.viewPort().height;
    ASSERT_GT(end, 0) << "a page is taller than the view";
    for (int i = 0; i < 4 * view.pdfPageCount() && view.scroll().y() < end - 1; ++i) {
        const double before = view.scroll().y();
        journey::dragPageUp(*stage, view);
        EXPECT_GT(view.scroll().y(), before) << "a drag turns the page on";
    }
    EXPECT_NEAR(view.scroll().y(), end, 1) << "the end of the last page";
    shot("letter-body-end");

    // The notes: the server's, and one added.
    auto notesOnServer = [&] {
        auto fetch = rt::make<GetInboxModel>(false, false);
        EXPECT_TRUE(soaptest::run(*fetch, [&] { fetch->load(referredCode); }));
        return fetch->data && fetch->data->Response ? fetch->data->Response->length() : -1;
    };
    const int notesBefore = notesOnServer();
    tapTab(letter().mailButtonsMC->yaddashtButton.get());
    MailYaddasht& notes = *letter().mailYaddashts;
    ASSERT_TRUE(notes.visible());
    ASSERT_TRUE(settleUntil([&] { return notes.listMC->numChildren() - 1 == notesBefore; })) << "the server's notes show";
    const QString note = QString::fromUtf16(u"پیش‌نویس پاسخ آماده است");
    poptest::typeInto(notes.yaddashtSender->inputTF.get(), note);
    roottest::tap(notes.yaddashtSender->sendBTN.get());
    ASSERT_TRUE(settleUntil([&] { return notes.listMC->numChildren() - 1 == notesBefore + 1; })) << "the note joins the list";
    EXPECT_TRUE(notes.yaddashtSender->inputTF->text().isEmpty());
    EXPECT_EQ(notesOnServer(), notesBefore + 1) << "the server keeps the note";
    settle(10);
    shot("notes");

    // The referral history, as the server keeps it.
    const size_t referrals = refertest::history(referredCode).size();
    tapTab(letter().mailButtonsMC->erjaatButton.get());
    ASSERT_TRUE(letter().mailRefers->visible());
    ASSERT_TRUE(settleUntil([&] { return !letter().mailRefers->refersPreLoaderMC->visible() && historyRows() >= std::min<size_t>(referrals, 1); }));
    settle(20);
    EXPECT_EQ(size_t(letter().mailRefers->listMC->length()), referrals);
    shot("referrals");
}

// ---- 3. a referral of two groups on the full-screen page -----------------------------------------

void Journey::referIt() {
    const size_t before = refertest::history(referredCode).size();
    auto referPage = [this] { return root ? Obj::findThisClass<ErjaPageFull>(root.get(), true) : nullptr; };
    auto cards = [&] {
        std::vector<ErjaDynamicItem*> out;
        if (ErjaPageFull* p = referPage())
            for (const auto& item : p->listMC->linksInterfaceStorage)
                if (auto* card = dynamic_cast<ErjaDynamicItem*>(item.get())) out.push_back(card);
        return out;
    };
    // Straight from the referrals tab.
    ASSERT_EQ(letter().mode, 3u);
    tapTab(letter().mailButtonsMC->erjaButton.get());
    ASSERT_TRUE(settleUntil([&] { return referPage() && shownPage() == QStringLiteral("erja_full_page"); })) << "the referral page opens";
    settle(30);
    ASSERT_EQ(cards().size(), 1u);

    // The first group: a receiver, a typed text, a copy type and an answer date from the pickers.
    const QString first = refertest::ReferScreenTest::addPerson(cards()[0], 0);
    ASSERT_FALSE(first.isEmpty());
    ErjaDynamicItem* typed = cards()[0];
    if (typed->myInputType == 1) roottest::tap(typed->refferInputType.get());
    settle(2);
    ASSERT_TRUE(typed->textPadMC) << "the group takes a typed text";
    const QString text = QString::fromUtf16(u"لطفاً بررسی و اقدام شود");
    roottest::tap(typed->textPadMC.get());
    typed->textPadMC->textArea->inputMethodText(text);
    settle(2);
    EXPECT_EQ(typed->refferInfo->ReferText, text);
    if (!typed->refferOption->menuIsOpen) {
        roottest::tap(typed->refferOption->moreButton.get());
        settle(12);
    }
    roottest::tap(typed->refferOption->field_copyType.get());
    settle(2);
    ASSERT_TRUE(tapChoice(Constants::copy_type_copy));
    roottest::tap(typed->refferOption->field_date.get());
    settle(2);
    ASSERT_TRUE(journey::tapToday()) << "the answer date's calendar";
    ASSERT_TRUE(journey::pickTime(*stage, 16, 30)) << "the answer time's clock";
    ASSERT_TRUE(typed->refferInfo->AnswerDate) << "the answer date is set";
    EXPECT_EQ(typed->refferInfo->AnswerDate->hours(), 16);
    EXPECT_EQ(typed->refferInfo->AnswerDate->minutes(), 30);
    shot("refer-typed");

    // The second group, drawn with the pen.
    roottest::tap(referPage()->button_add.get());
    settle(6);
    ASSERT_EQ(cards().size(), 2u);
    ErjaDynamicItem* drawn = cards()[0];
    if (drawn->myInputType != 1) roottest::tap(drawn->refferInputType.get());
    settle(2);
    ASSERT_TRUE(drawn->imagePadMC);
    apptest::drawTwoStrokesThroughTheEditor(*stage, drawn->imagePadMC.get());
    settle(4);
    ASSERT_TRUE(drawn->refferInfo->PenReferContent) << "the drawing is the group's text";
    const QString second = refertest::ReferScreenTest::addPerson(cards()[0], 1);
    ASSERT_FALSE(second.isEmpty());
    settle(30);
    shot("refer-drawn", Compare::golden);

    roottest::tap(referPage()->button_send.get());
    ASSERT_TRUE(settleUntil([&] { return !referPage(); })) << "sent, the page steps back";
    quiet();
    const auto rows = refertest::history(referredCode);
    ASSERT_EQ(rows.size(), before + 2) << "a row per receiver on the server";
    const auto& t1 = rows[rows.size() - 2]->ContactNameReceiver == first ? *rows[rows.size() - 2] : *rows.back();
    const auto& d1 = rows[rows.size() - 2]->ContactNameReceiver == first ? *rows.back() : *rows[rows.size() - 2];
    EXPECT_EQ(t1.ContactNameReceiver, first);
    EXPECT_EQ(t1.ReferText, text);
    EXPECT_EQ(t1.CopyTypeKind, Constants::copy_type_copy_id);
    EXPECT_EQ(d1.ContactNameReceiver, second);
    EXPECT_FALSE(d1.penImage().isEmpty());

    // Back on the letter, its history lists the two.
    ASSERT_TRUE(settleUntil([] { return BoxScreenTest::letterPage() != nullptr; })) << "back on the letter";
    tapTab(letter().mailButtonsMC->erjaatButton.get());
    ASSERT_TRUE(settleUntil([&] { return size_t(letter().mailRefers->listMC->length()) == before + 2; }))
        << "the history shows the new rows";
    settle(20);
    shot("referrals-after");
}

// ---- 4. a new letter with a copy and a photograph ------------------------------------------------

void Journey::writeALetter() {
    ASSERT_NO_FATAL_FAILURE(toWorkbench());
    quiet();
    auto* menu = dynamic_cast<MainMenu*>(App::currentMenu());
    ASSERT_TRUE(menu && menu->stage()) << "the main menu shows";
    roottest::tap(menu->button_new_mail.get());
    settle(12);
    auto* kind = Obj::get<rt::MovieClip>(QStringLiteral("text_mc"), menu->typeSelectorMC.get());
    ASSERT_TRUE(kind && kind->stage()) << "the kind chooser opens";
    roottest::tap(kind);
    auto form = [this]() -> NewMailPage* {
        auto all = Obj::findAllClass<NewMailPage>(root.get());
        return all.empty() ? nullptr : all.back().get();
    };
    ASSERT_TRUE(settleUntil([&] { return shownPage() == Constants::link_new_mail && form() && form()->letter() && form()->containerMC->visible(); }))
        << "the compose form shows a new letter";
    settle(20);
    NewMailPage* f = form();

    // A person found by a word of the name in the list's search field, and chosen.
    auto addPerson = [&](rt::MovieClip* button, const QString& name) {
        roottest::tap(button);
        if (!settleUntil([] { return smallColumn() && !smallColumn()->field.empty(); })) return QString();
        settle(15);
        poptest::typeInto(dynamic_cast<PopField*>(smallColumn()->field.front().get())->textField(), name);
        if (!tapChoice(t("search"))) return QString();
        QString caption;
        settleUntil([&] {
            for (const QString& c : choices(2))
                if (caption.isEmpty() && c.contains(name) && c != t("search")) caption = c;
            return !caption.isEmpty();
        });
        if (caption.isEmpty() || !tapChoice(caption)) return QString();
        if (smallColumn() && poptest::buttonTitled(*smallColumn(), t("back"))) tapChoice(t("back"));
        settle(6);
        return caption;
    };
    const QString addressee = addPerson(f->b_addGirande.get(), kAddresseeName);
    ASSERT_FALSE(addressee.isEmpty()) << "the addressee is offered";
    // The copy's row unfolds with the receiver options.
    roottest::tap(f->b_addReceiverOption.get());
    settle(20);
    ASSERT_FALSE(f->f_runevesht->isHide()) << "the copy row shows";
    const QString copy = addPerson(f->b_addRunevessht.get(), kCopyName);
    ASSERT_FALSE(copy.isEmpty()) << "a copy receiver is offered";
    poptest::typeInto(f->f_mozu->contentTF.get(), subject);
    EXPECT_EQ(f->letter()->Letter->Subject, subject);
    TextPad* pad = f->newMailBody ? f->newMailBody->textEditor.get() : nullptr;
    ASSERT_TRUE(pad) << "a text letter";
    const QString body = QString::fromUtf16(u"با سلام، خواهشمند است نسبت به تأمین تجهیزات اقدام فرمایید.");
    roottest::tap(pad);
    pad->textArea->inputMethodText(body);
    settle(4);
    shot("compose", Compare::golden);

    // The photograph, from the photo library through the attachments window.
    roottest::tap(f->b_attachFilesMC.get());
    ASSERT_TRUE(settleUntil([] { return PopMenu1::isOpen(); })) << "the attachments window opens";
    settle(12);
    ASSERT_TRUE(BoxScreenTest::choose(BoxScreenTest::largeColumn(), t("new_attach")));
    ASSERT_TRUE(BoxScreenTest::choose(BoxScreenTest::largeColumn(), t("select_from_gallery")));
    ASSERT_TRUE(journey::tapFirstPicture()) << "the library shows the photograph";
    ASSERT_TRUE(settleUntil([] { return PopMenu1::isOpen() && poptest::buttonTitled(BoxScreenTest::largeColumn(), t("select")); }));
    settle(12);
    shot("photo-preview", Compare::golden);
    ASSERT_TRUE(BoxScreenTest::choose(BoxScreenTest::largeColumn(), t("select")));
    settle(12);
    ASSERT_FALSE(BoxScreenTest::largeColumn().field.empty()) << "a name is asked for";
    poptest::typeInto(dynamic_cast<PopField*>(BoxScreenTest::largeColumn().field.front().get())->textField(), QString::fromUtf16(u"عکس اتاق"));
    ASSERT_TRUE(BoxScreenTest::choose(BoxScreenTest::largeColumn(), t("save_name")));
    settle(20);
    ASSERT_EQ(f->letter()->Attachments->length(), 1) << "the photograph is on the letter";
    shot("compose-attachment");
    if (PopMenu1::isOpen()) roottest::key(rt::Keyboard::BACK);
    settle(20);

    auto* composeMenu = dynamic_cast<NewMailMenu*>(App::currentMenu());
    ASSERT_TRUE(composeMenu);
    roottest::tap(composeMenu->button_sendMC.get());
    ASSERT_TRUE(settleUntil([&] { return f->service_mailSender && f->service_mailSender->data; }, 30000)) << "the letter is sent";
    sentCode = f->service_mailSender->data->Letter->LetterCode;
    settle(20);
    shot("compose-sent");
    // The message names the letter's number and date in Persian digits.
    ASSERT_TRUE(smallColumn());
    const QString message = smallColumn()->mainText->text();
    EXPECT_TRUE(message.contains(UnicodeStatic::arabicNumber(f->service_mailSender->data->Letter->LetterNumber))) << message.toStdString();
    EXPECT_FALSE(message.contains(QRegularExpression(QStringLiteral("[0-9]")))) << message.toStdString();
    ASSERT_TRUE(tapChoice(t("back")));
    ASSERT_TRUE(settleUntil([] { return shownPage() == Constants::link_mizKar; })) << "back on the workbench";

    // What the server keeps: the receivers by their copy types, the body and the photograph.
    auto stored = rt::make<GetLetterDetailReq>(false, false);
    ASSERT_TRUE(soaptest::run(*stored, [&] { stored->load(sentCode); }));
    EXPECT_EQ(stored->data->Letter->Subject, subject);
    senderName = stored->data->Letter->ContactNameSender;
    QStringList receivers;
    for (const rt::Value& v : stored->data->FirstReceiver->items())
        receivers << v.as<LetterReceiverModel>()->CopyTypeKind + QLatin1Char(':') + v.as<LetterReceiverModel>()->ContactName;
    EXPECT_TRUE(receivers.contains(Constants::copy_type_orginal_id + QLatin1Char(':') + addressee)) << receivers.join(u' ').toStdString();
    EXPECT_TRUE(receivers.contains(Constants::copy_type_copy_id + QLatin1Char(':') + copy)) << receivers.join(u' ').toStdString();
    auto files = rt::make<GetLetterAttach>(false, false);
    ASSERT_TRUE(soaptest::run(*files, [&] { files->load(sentCode); }));
    ASSERT_EQ(files->data->length(), 1);
    EXPECT_EQ(files->data->at(0).as<LetterAttachmentModel>()->FileExtension, QStringLiteral(".jpg"));

    // It shows in the sent box.
    ASSERT_NO_FATAL_FAILURE(openBox(Constants::link_ersalshodeHa));
    EXPECT_TRUE(rowOf(subject)) << "the sent box lists the letter";
    shot("sent-box");
}

// ---- 4b. the addressee signs in: unread in the inbox, the photograph in the viewer ---------------

void Journey::receiveIt() {
    ASSERT_TRUE(menuEntry(QStringLiteral("exit")));
    ASSERT_TRUE(settleUntil([] { return ServedAppTest::page() && ServedAppTest::page()->loginMC->visible(); }))
        << "the login form: " << shownPage().toStdString() << " page " << bool(ServedAppTest::page()) << " logged in " << WebManager::isLogedIn()
        << " menu " << SliderManager::isOpen() << " windows " << PopMenu1::isOpen() << PopMenu2::isOpen();
    Hints::hide();
    ASSERT_NO_FATAL_FAILURE(signInAndEnter(kAddressee));
    ASSERT_NO_FATAL_FAILURE(openBox(Constants::link_kartabl));
    SingleMailItem* row = rowOf(subject);
    ASSERT_TRUE(row) << "the letter is in the addressee's inbox";
    EXPECT_FALSE(row->myMail->isRed) << "unread";
    shot("addressee-inbox");
    ASSERT_TRUE(openRow(row));
    EXPECT_TRUE(settleUntil([&] { return BoxScreenTest::onServer(letter().myMail->LetterCode) &&
                                         BoxScreenTest::onServer(letter().myMail->LetterCode)->isRed; }))
        << "opening it marks it read on the server";

    tapTab(letter().mailButtonsMC->attachesButton.get());
    MailAttaches& tab = *letter().mailAttaches;
    AttachItem* photoRow = nullptr;
    ASSERT_TRUE(settleUntil([&] {
        roottest::tickWithFiles();
        for (const auto& item : tab.attachList->linksInterfaceStorage)
            if (auto* r = dynamic_cast<AttachItem*>(item.get()); r && r->AttachModel && r->AttachModel->FileExtension == QStringLiteral(".jpg"))
                photoRow = r;
        return photoRow != nullptr;
    })) << "the attachments tab lists the photograph";
    settle(20);
    shot("addressee-attachments");
    roottest::tap(photoRow->nameMC.get());
    ASSERT_TRUE(settleUntil([] {
        DarkBox* box = DarkBox::ME.unsafeGet();
        return box && box->visible() && DarkBox::currentMedia();
    })) << "the viewer opens";
    settle(60);
    shot("viewer", Compare::golden);
    roottest::key(rt::Keyboard::BACK);
    ASSERT_TRUE(settleUntil([] { return !DarkBox::ME.unsafeGet() || !DarkBox::ME.unsafeGet()->visible(); })) << "back closes the viewer";
    settle(10);
}

// ---- 5. a reminder on the letter that falls due and is put off -----------------------------------

void Journey::remindAndPutOff() {
    ASSERT_TRUE(BoxScreenTest::letterPage());
    roottest::tap(letter().mailButtonsMC->moreButton.get());
    ASSERT_TRUE(settleUntil([] { return PopMenu1::isOpen(); }));
    settle(12);
    PopButton* remind = nullptr;
    for (PopButton* b : poptest::buttonsOf(BoxScreenTest::largeColumn()))
        if (b->ID.toString() == Constants::action_remind) remind = b;
    ASSERT_TRUE(remind) << "the letter's actions offer a reminder";
    ASSERT_TRUE(BoxScreenTest::choose(BoxScreenTest::largeColumn(), remind->title));
    ASSERT_TRUE(settleUntil([] { return remindtest::reminderForm() && remindtest::reminderForm()->receivers->length() == 1; }))
        << "the form opens with its receiver";
    settle(10);
    RemindGenerator* form = remindtest::reminderForm();

    // A few minutes on by the device's clock.
    const double dueMs = rt::Clock::now() + 4 * 60000;
    const rt::Ref<rt::Date> due = rt::make<rt::Date>(dueMs);
    roottest::tap(form->dateButton.get());
    EXPECT_EQ(journey::markedToday(), journey::solarDay(rt::Clock::now())) << "the calendar marks the device's today";
    ASSERT_TRUE(journey::tapDay(journey::solarDay(dueMs)));
    roottest::tap(form->clockButton.get());
    ASSERT_TRUE(journey::pickTime(*stage, int(due->hours()), int(due->minutes())));
    const QString text = QString::fromUtf16(u"پیگیری تأمین تجهیزات");
    poptest::typeInto(form->inputTF.get(), text);
    shot("reminder-form");
    roottest::tap(form->button_ok.get());
    ASSERT_TRUE(settleUntil([] { return !PopMenu1::isOpen(); })) << "sent, the form closes";
    quiet();
    const rt::Ref<NotifyModel> stored = remindtest::serverReminder(text);
    ASSERT_TRUE(stored) << "the server keeps the reminder";
    EXPECT_EQ(stored->LetterCode, letter().myMail->LetterCode);
    ASSERT_NEAR(stored->FireDate->time(), dueMs, 60000) << "the day and time chosen";

    // The clock runs on; the notification fires and its window offers the delays.
    DynamicMainMenu* menu = menutest::menu();
    ASSERT_TRUE(menu);
    // The device holds a notification for it, due a few minutes on.
    double dueAt = NAN;
    EXPECT_TRUE(settleUntil([&] {
        for (const auto& n : rt::CoreMobile::mobile()->pendingNotifications())
            if (n.message == text) dueAt = n.fireTime * 1000;
        return !std::isnan(dueAt);
    })) << "the reminder is scheduled on the device";
    ASSERT_FALSE(std::isnan(dueAt));
    EXPECT_NEAR(dueAt, dueMs, 60000) << "due a few minutes on";
    const bool fired = settleUntil([&] {
        if (PopMenu2::isOpen()) {
            if (menu->LastDispatchedNotifocation && menu->LastDispatchedNotifocation->NotifyText == text) return true;
            // Another reminder's window, which has no way back: put off by an hour.
            if (!tapChoice(t("delay_one_houre"))) roottest::key(rt::Keyboard::BACK);
            return false;
        }
        rt::Clock::advance(std::clamp(dueAt - rt::Clock::now(), 1000.0, 10000.0));
        return false;
    }, 180000);
    ASSERT_TRUE(fired) << "the reminder's notification pops up when it falls due";
    settle(15);
    shot("reminder-due");
    ASSERT_TRUE(tapChoice(t("delay_one_houre")));
    const double expected = double(QDateTime::currentMSecsSinceEpoch()) + 3600000;
    EXPECT_TRUE(settleUntil([&] {
        auto r = remindtest::serverReminder(text);
        return r && std::abs(r->FireDate->time() - expected) < 120000;
    })) << "the server holds it an hour on";
    quiet();
}

// ---- 6. the letter found by both searches --------------------------------------------------------

void Journey::findIt() {
    ASSERT_TRUE(menuEntry(Constants::link_jostejoo));
    ASSERT_TRUE(settleUntil([] { return searchtest::searchPage() != nullptr; })) << "the search page opens";
    settle(20);
    SearchPage* search = searchtest::searchPage();
    roottest::tap(search->simpleButtonMC.get());
    settle(10);
    SimpleSearchInput* simple = search->searchFieldSimple.get();
    ASSERT_TRUE(simple->visible());
    poptest::typeInto(simple->f_subject->contentTF.get(), subject);
    roottest::tap(simple->searchButton.get());
    ASSERT_TRUE(settleUntil([&] { return simple->searchButton->visible() && !searchtest::resultRows().empty(); })) << "found";
    settle(10);
    EXPECT_TRUE(searchtest::listedSubjects().contains(subject));
    shot("simple-search");

    // A result opens the letter; the back key comes back to the search.
    SingleMailItem* found = nullptr;
    for (SingleMailItem* row : searchtest::resultRows())
        if (row->myMail->Subject == subject) found = row;
    ASSERT_TRUE(found);
    roottest::tap(found);
    ASSERT_TRUE(settleUntil([] { return shownPage() == QStringLiteral("single_mails") && BoxScreenTest::letterPage(); }))
        << "a result opens the letter";
    settle(20);
    EXPECT_EQ(letter().myMail->Subject, subject);
    shot("found-letter");
    roottest::key(rt::Keyboard::BACK);
    ASSERT_TRUE(settleUntil([] { return shownPage() == Constants::link_jostejoo && searchtest::searchPage(); })) << "back to the search";
    settle(20);
    search = searchtest::searchPage();

    // The advanced form: the sender and a date range from the calendar.
    roottest::tap(search->advancedButtonMC.get());
    settle(10);
    FullSearchInput* full = search->searchFieldFull.get();
    ASSERT_TRUE(full->visible());
    const QString sender = senderName.section(QStringLiteral(" - "), 0, 0).section(QLatin1Char('-'), 0, 0).trimmed();
    ASSERT_FALSE(sender.isEmpty());
    roottest::tap(full->f_sender.get());
    QString person;
    const QStringList senders = choices(2);
    for (const QString& c : senders)
        if (c == senderName || (person.isEmpty() && c.startsWith(sender))) person = c;
    ASSERT_FALSE(person.isEmpty()) << "the demo user is among the senders";
    ASSERT_TRUE(tapChoice(person));
    roottest::tap(full->f_dateFrom.get());
    ASSERT_TRUE(journey::tapToday());
    roottest::tap(full->f_dateTo.get());
    ASSERT_TRUE(journey::tapToday());
    EXPECT_FALSE(full->f_dateFrom->text().isEmpty());
    EXPECT_FALSE(full->f_dateTo->text().isEmpty());
    roottest::tap(full->searchButton.get());
    ASSERT_TRUE(settleUntil([&] { return full->searchButton->visible() && full->service_search->data; })) << "searched";
    settle(10);
    // The range is today to today: the letter sent a moment ago is in it.
    EXPECT_TRUE(searchtest::listedSubjects().contains(subject)) << "found by its sender and today's date: "
                                                                << searchtest::listedSubjects().join(u" | ").toStdString();
    shot("advanced-search");
}

// ---- 7. exit --------------------------------------------------------------------------------------

void Journey::exitToTheLogin() {
    ASSERT_TRUE(menuEntry(QStringLiteral("exit")));
    ASSERT_TRUE(settleUntil([] { return ServedAppTest::page() && ServedAppTest::page()->loginMC->visible() && pageAtRest(); }))
        << "the login form shows again";
    EXPECT_FALSE(WebManager::isLogedIn());
    settle(20);
    shot("exit");
}

TEST_P(Journey, TheWholeApplicationAsAUserDrivesIt) {
    root = stage->createMainTimeline(QStringLiteral("DelmoraMain")).cast<DelmoraMain>();
    roottest::tick(10);
    shot("intro", Compare::goldenAsDrawn);
    roottest::tick(30);
    ASSERT_NO_FATAL_FAILURE(signInAndEnter(server->user));
    ASSERT_NO_FATAL_FAILURE(readTheFirstLetter());
    ASSERT_NO_FATAL_FAILURE(referIt());
    ASSERT_NO_FATAL_FAILURE(writeALetter());
    ASSERT_NO_FATAL_FAILURE(receiveIt());
    ASSERT_NO_FATAL_FAILURE(remindAndPutOff());
    ASSERT_NO_FATAL_FAILURE(findIt());
    ASSERT_NO_FATAL_FAILURE(exitToTheLogin());
}

INSTANTIATE_TEST_SUITE_P(Profiles, Journey, ::testing::Values("iphone", "ipad"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
