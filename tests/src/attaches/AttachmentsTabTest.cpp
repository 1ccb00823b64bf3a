// The attachments tab of an opened letter against the stand-in office server, driven by taps:
// the demo letter's photograph, scanned form, report and text listed under column titles, each
// opened where it belongs (the viewer, or a download offered for saving); a file uploaded through
// the file browser and listed again; rows deleted with their collapse and the server's list
// after; a refused upload, a lost connection, and a failed list request that the server explained.
#include <gtest/gtest.h>

#include "PopMenu1.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "darkBox/DarkBox.h"
#include "darkBox/ImageFile.h"
#include "delmora/dialogs/FileManagerDM.h"
#include "delmora/pages/MailMenuButtons.h"
#include "delmora/pages/OpenedMail.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/pages/attaches/AttachManager.h"
#include "fileBrowser/FileBrowser.h"
#include "webService/webCallers/GetDraftInboxByFolderReq.h"
#include "popForm/PopButton.h"
#include "src/attaches/AttachTestSupport.h"
#include "src/letterbody/PanelScreenSupport.h"
#include "support/FileBrowserTestSupport.h"

using attachtest::t;
using lettertest::runFor;
using lettertest::runUntil;

namespace {

struct AttachmentsTabTest : lettertest::PanelScreenTest {
    void TearDown() override {
        if (DarkBox::ME.unsafeGet()) DarkBox::hide();
        FileBrowser::reset();
        FileManagerDM::saveThisMedia = nullptr;
        tab = nullptr;
        AttachManager::setNewAttachList(nullptr, QString());
        AttachManager::onDone = nullptr;
        PanelScreenTest::TearDown();
    }
    void open(const rt::DeviceProfile& profile = rt::DeviceProfile::iphone()) {
        startSignedIn(profile);
        base = browsertest::emptyFileManager();
        FileBrowser::reset();
        tab = addPanel<MailAttaches>(QStringLiteral("delmora.pages.attaches.MailAttaches"));
        tab->setUp(rt::Rectangle(0, 0, area.width, area.height));
    }
    /// Shows the tab on the letter and waits for its list and every row.
    void show(const QString& code, bool mayAdd = true) {
        tab->setUp2(code, mayAdd);
        tab->setVisible(true);
        ASSERT_TRUE(settled(int(attachtest::attachmentsOf(code).size())));
    }
    bool settled(int rows) {
        return runUntil([&] {
            roottest::tick();
            return !tab->preLoaderMC->visible() && int(this->rows().size()) == rows;
        });
    }
    std::vector<AttachItem*> rows() const { return attachtest::rowsOf(*tab->attachList); }
    /// Taps the add button and picks the file of the file browser, named as the browser offers.
    void uploadThroughTheBrowser(const QString& fileName) {
        PopButton* add = Obj::findThisClass<PopButton>(tab->addMC.get());
        ASSERT_TRUE(add && add->visible());
        roottest::tap(add);
        browsertest::choose(t("select_file"));
        browsertest::choose(fileName);
        browsertest::choose(t("save_name"));
    }
    /// Asks to delete the row and answers yes.
    static void deleteRow(AttachItem* row) {
        ASSERT_TRUE(row->deleteMC->visible());
        roottest::tap(row->deleteMC.get());
        attachtest::chooseInSmallPopUp(t("yes"));
    }
    static bool viewerShows(const QString& title) {
        DarkBox* box = DarkBox::ME.unsafeGet();
        return box && box->visible() && DarkBox::currentMedia() && DarkBox::currentMedia()->title == title;
    }

    rt::Ref<MailAttaches> tab;
    QString base;
};

}  // namespace

TEST_F(AttachmentsTabTest, ListsEveryKindUnderColumnTitlesWithPicturesOrFileMarksAtBothProfiles) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        open(profile);
        show(attachtest::phoneLetter(), false);
        const auto list = rows();
        ASSERT_EQ(list.size(), 4u);
        const struct {
            const char16_t* name;
            bool picture;
            const char* mark;
        } expected[] = {{u"عکس قفسه‌های انبار", true, ""},
                        {u"فرم تحویل اسکن‌شده", true, ""},
                        {u"گزارش کامل", false, "PDF"},
                        {u"صورت‌جلسه بازدید", false, "TXT"}};
        for (size_t i = 0; i < list.size(); ++i) {
            AttachItem& row = *list[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(row.AttachModel->FileName, QString::fromUtf16(expected[i].name));
            EXPECT_EQ(row.ImageMC->visible(), expected[i].picture);
            EXPECT_EQ(row.fileIconMC->visible(), !expected[i].picture);
            if (!expected[i].picture) {
                EXPECT_EQ(row.extensionTF->text(), QString::fromLatin1(expected[i].mark));
            }
            EXPECT_FALSE(row.deleteMC->visible()) << "a received letter keeps its attachments";
            EXPECT_EQ(row.titleBackMC->visible(), i == 0) << "the column titles head the first row only";
            EXPECT_EQ(row.height(), i == 0 ? 160 : 112);
        }
        for (size_t i = 1; i < list.size(); ++i)
            EXPECT_EQ(list[i]->y(), list[i - 1]->y() + list[i - 1]->height()) << "rows follow each other without gaps";
        EXPECT_FALSE(tab->addMC->visible()) << "no new files on a received letter";
        EXPECT_FALSE(tab->bannerMC->visible());
        EXPECT_EQ(tab->attachList->y(), 0) << "the list takes the banner's place";
        EXPECT_FALSE(tab->hintMC->visible());
        runUntil([&] {
            roottest::tickWithFiles();
            return !list[0]->ImageMC->isLoading() && !list[1]->ImageMC->isLoading();
        });
        roottest::tick(24);
        look(QStringLiteral("attachments-tab"));
        App::ME->unLoad();
    }
}

// The opened letter's tab bar: the attachments tab lists the letter's files, another tab hides
// them. (The tab alone is looked at on both profiles above.)
TEST_F(AttachmentsTabTest, TheOpenedLettersAttachmentsTabListsTheLettersFiles) {
    startSignedIn(rt::DeviceProfile::iphone());
    rt::Ref<InboxModel> letter;
    const QString code = attachtest::phoneLetter();
    for (const auto& m : lettertest::inbox(1000))
        if (m->LetterCode == code) letter = m;
    ASSERT_TRUE(letter);
    auto view = addPanel<OpenedMail>(QStringLiteral("delmora.pages.OpenedMail"));
    view->setUp(rt::Rectangle(0, 0, area.width, area.height));
    view->setUp2(letter, true);
    roottest::tap(view->mailButtonsMC->attachesButton.get());
    MailAttaches& inView = *view->mailAttaches;
    EXPECT_TRUE(inView.visible());
    ASSERT_TRUE(runUntil([&] {
        roottest::tickWithFiles();
        const auto made = attachtest::rowsOf(*inView.attachList);
        return made.size() == 4 && !made[0]->ImageMC->isLoading() && !made[1]->ImageMC->isLoading();
    }));
    roottest::tick(24);
    EXPECT_FALSE(inView.addMC->visible()) << "a received letter offers no new attachment";
    look(QStringLiteral("attachments-opened-letter"));

    roottest::tap(view->mailButtonsMC->yaddashtButton.get());
    EXPECT_FALSE(inView.visible());
    // Off the stage the letter's body stops asking the server before the next test signs in.
    rt::DisplayObjectContainer* holder = view->parent();
    holder->parent()->removeChild(holder);
    roottest::tick(2);
}

// The server takes new files only on a draft of the position's own: the opened letter offers the
// add button there, and on the letter shown next only if that one is such a draft too.
TEST_F(AttachmentsTabTest, TheOpenedLetterOffersANewAttachmentOnlyOnTheUsersOwnDraft) {
    startSignedIn(rt::DeviceProfile::iphone());
    const QString draftCode = attachtest::newDraft();
    auto drafts = rt::make<GetDraftInboxByFolderReq>(false, false);
    ASSERT_TRUE(soaptest::run(*drafts, [&] { drafts->load(rt::Value::null(), rt::Value(0), rt::Value(1000)); }));
    rt::Ref<InboxModel> draft, received;
    for (const rt::Value& row : drafts->data->items())
        if (row.as<InboxModel>()->LetterCode == draftCode) draft = row.ref<InboxModel>();
    const QString receivedCode = attachtest::phoneLetter();
    for (const auto& m : lettertest::inbox(1000))
        if (m->LetterCode == receivedCode) received = m;
    ASSERT_TRUE(draft && received);

    auto view = addPanel<OpenedMail>(QStringLiteral("delmora.pages.OpenedMail"));
    view->setUp(rt::Rectangle(0, 0, area.width, area.height));
    MailAttaches& inView = *view->mailAttaches;
    auto listed = [&] {
        return runUntil([&] {
            roottest::tick();
            return !inView.preLoaderMC->visible();
        });
    };
    const struct {
        rt::Ref<InboxModel> letter;
        bool offered;
    } cases[] = {{draft, true}, {received, false}, {draft, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter->Subject.toStdString());
        view->setUp2(c.letter, true);
        view->func_showAttaches();  // as the letter page's menu does, a draft's composer filling the view
        ASSERT_TRUE(listed());
        EXPECT_EQ(inView.addMC->visible(), c.offered);
        EXPECT_EQ(inView.bannerMC->visible(), c.offered);
    }
    // The draft's add button reaches the file source, as the user means it to.
    PopButton* add = Obj::findThisClass<PopButton>(inView.addMC.get());
    ASSERT_TRUE(add && add->visible());
    // A refusal of the sign-in before this one may still be on screen: out of the way first.
    PopMenu1::close();
    PopMenu2::close();
    roottest::tick(30);
    roottest::tap(add);
    roottest::tick(12);
    const auto asking = [] {
        for (const rt::Ref<PopMenu> window : {rt::Ref<PopMenu>(PopMenu1::ME1.lock()), rt::Ref<PopMenu>(PopMenu2::ME2.lock())})
            if (window && window->show && window->cashedContents &&
                window->cashedContents->mainTXT == Lang::t(QStringLiteral("select_file_type")))
                return true;
        return false;
    };
    EXPECT_TRUE(asking()) << "the file source asks where the file comes from";
    PopMenu1::close();
    PopMenu2::close();
    rt::DisplayObjectContainer* holder = view->parent();
    holder->parent()->removeChild(holder);
    roottest::tick(2);
}

TEST_F(AttachmentsTabTest, ALetterWithoutAttachmentsShowsTheHintAndTheAddButton) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        SCOPED_TRACE(profile.name.toStdString());
        open(profile);
        show(attachtest::newDraft());
        EXPECT_TRUE(rows().empty());
        EXPECT_TRUE(tab->hintMC->visible());
        EXPECT_TRUE(tab->addMC->visible());
        EXPECT_FALSE(tab->preLoaderMC->visible());
        look(QStringLiteral("attachments-empty"));
        App::ME->unLoad();
    }
}

// Pictures (".jpg") and PDFs open in the viewer; any other file, a ".png" picture too, is
// downloaded and offered for saving. Over an open pop-up the viewer does not open.
TEST_F(AttachmentsTabTest, ATapOpensPicturesAndPdfsInTheViewerAndOffersOtherFilesForSaving) {
    open();
    show(attachtest::phoneLetter());
    const struct {
        const char16_t* name;
        int viewerType;  // 0: not in the viewer
        QStringList saveChoices;
    } cases[] = {
        {u"عکس قفسه‌های انبار", ImageFile::TYPE_FLAT, {}},
        {u"گزارش کامل", ImageFile::TYPE_PDF, {}},
        {u"فرم تحویل اسکن‌شده", 0, {t("save_to_gallery"), t("save_to_sd"), t("back")}},
        {u"صورت‌جلسه بازدید", 0, {t("save_to_sd"), t("back")}},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        AttachItem* row = attachtest::rowNamed(*tab->attachList, name);
        ASSERT_TRUE(row);
        roottest::tap(row->nameMC.get());
        if (c.viewerType) {
            ASSERT_TRUE(viewerShows(name));
            EXPECT_EQ(DarkBox::currentMedia()->type, c.viewerType);
            EXPECT_FALSE(PopMenu1::isOpen());
            DarkBox::hide();
            roottest::tick(12);
            continue;
        }
        EXPECT_FALSE(viewerShows(name));
        ASSERT_TRUE(runUntil([] {
            roottest::tick();
            return PopMenu1::isOpen() && browsertest::mainText() == t("where_to_save");
        })) << "downloaded and offered for saving";
        EXPECT_EQ(browsertest::captions(), c.saveChoices);
        EXPECT_EQ(FileManagerDM::saveThisMedia->title, name);
        PopMenu1::close();
        roottest::tick(12);
    }


    // The same list in the composer's pop-up: the viewer would open under the window.
    auto list = rt::make<rt::Vector>(LetterAttachmentModel::staticClassName());
    for (const auto& a : attachtest::attachmentsOf(attachtest::phoneLetter())) list->push(rt::Value(a));
    AttachManager::showAttaches(list);
    roottest::tick(12);
    auto* inPopUp = Obj::findThisClass<MailAttaches>(PopMenu1::ME1.lock().get(), true);
    ASSERT_TRUE(inPopUp);
    ASSERT_TRUE(runUntil([&] {
        roottest::tick();
        return attachtest::rowsOf(*inPopUp->attachList).size() == 4;
    }));
    const QString photo = QString::fromUtf16(u"عکس قفسه‌های انبار");
    roottest::tap(attachtest::rowNamed(*inPopUp->attachList, photo)->nameMC.get());
    roottest::tick(4);
    EXPECT_FALSE(viewerShows(photo));
    EXPECT_TRUE(PopMenu1::isOpen()) << "the list stays";
}

// A file of the file browser goes to the letter under the name it has ("x.pdf" stays "x.pdf"),
// behind a wait box; then the tab asks the server again and lists it.
TEST_F(AttachmentsTabTest, AnUploadedFileReachesTheServerUnderItsNameAndIsListedAgain) {
    open();
    const QString code = attachtest::newDraft();
    show(code);
    const QByteArray minutes = "%PDF-1.4\n\xD8\xB5\xD9\x88\xD8\xB1\xD8\xAA\n%%EOF\n";
    attachtest::putInFileBrowser(base, QStringLiteral("صورت‌جلسه.pdf"), minutes);
    uploadThroughTheBrowser(QStringLiteral("صورت‌جلسه.pdf"));
    EXPECT_EQ(attachtest::smallPopUpText(), t("please_wait"));
    ASSERT_TRUE(runUntil([] {
        roottest::tick();
        return attachtest::smallPopUpText() == t("attach_sent");
    }));
    ASSERT_TRUE(settled(1));
    EXPECT_EQ(rows()[0]->AttachModel->FileName, QStringLiteral("صورت‌جلسه.pdf"));
    EXPECT_TRUE(rows()[0]->deleteMC->visible()) << "the writer's own draft";

    const auto stored = attachtest::attachmentsOf(code);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->FileName, QStringLiteral("صورت‌جلسه.pdf"));
    EXPECT_EQ(stored[0]->FileExtension, QStringLiteral(".pdf"));
    EXPECT_EQ(stored[0]->FileLength, minutes.size());
}

// A deleted row folds away in 16 frames and the rows under it close up; the first row folds to
// its title band and the tab lists again, the next row taking the titles; the server keeps what
// is left.
TEST_F(AttachmentsTabTest, DeletingCollapsesTheRowInSixteenFramesAndTheServerLosesTheFile) {
    open();
    const QString code = attachtest::newDraft();
    for (const char* name : {"یک", "دو", "سه"}) attachtest::attach(code, QString::fromUtf8(name), QStringLiteral(".txt"), "text");
    show(code);
    ASSERT_EQ(rows().size(), 3u);

    AttachItem* middle = rows()[1];
    AttachItem* last = rows()[2];
    const double middleY = middle->y();
    deleteRow(middle);
    int frames = 0;
    double previous = middle->height();
    while (middle->visible() && frames < 40) {
        roottest::tick();
        ++frames;
        EXPECT_LT(middle->height(), previous + 1e-9) << "frame " << frames;
        previous = middle->height();
        EXPECT_DOUBLE_EQ(last->y(), middleY + middle->height()) << "the row under it follows, frame " << frames;
    }
    EXPECT_EQ(frames, 16);
    EXPECT_EQ(middle->height(), 0);
    runFor(500);
    auto stored = attachtest::attachmentsOf(code);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]->FileName, QStringLiteral("یک"));
    EXPECT_EQ(stored[1]->FileName, QStringLiteral("سه"));

    deleteRow(rows()[0]);
    roottest::tick(16);
    ASSERT_TRUE(settled(1));
    EXPECT_EQ(rows()[0]->AttachModel->FileName, QStringLiteral("سه"));
    EXPECT_TRUE(rows()[0]->titleBackMC->visible()) << "the next row takes the titles";

    deleteRow(rows()[0]);
    roottest::tick(16);
    ASSERT_TRUE(settled(0));
    EXPECT_TRUE(tab->hintMC->visible());
    runFor(500);
    EXPECT_TRUE(attachtest::attachmentsOf(code).empty());
}

// The server's refusal is its own answer: shown in its words and never sent again.
TEST_F(AttachmentsTabTest, ARefusedUploadShowsTheServersReasonAndIsNotSentAgain) {
    open();
    show(attachtest::phoneLetter());  // a received letter: its attachments are not the user's to change
    attachtest::putInFileBrowser(base, QStringLiteral("یادداشت.txt"), "note");
    soaptest::LogCapture log;
    uploadThroughTheBrowser(QStringLiteral("یادداشت.txt"));
    ASSERT_TRUE(runUntil([] {
        roottest::tick();
        return attachtest::smallPopUpText() != t("please_wait");
    }));
    EXPECT_EQ(attachtest::smallPopUpText(), QStringLiteral("اجازه انجام این کار را ندارید."));
    PopMenu2::close();
    runFor(60000, 200);
    EXPECT_EQ(log.count(QStringLiteral("AddLetterAttach > ")), 1);
    EXPECT_EQ(attachtest::smallPopUpText(), QString()) << "nothing more is shown";
}

// While the server cannot be reached the file goes again every 20 seconds as long as its wait box
// is open; once the box is closed, nothing more is sent.
TEST_F(AttachmentsTabTest, ALostConnectionRepeatsTheUploadOnlyWhileItsWaitBoxIsOpen) {
    open();
    const QString code = attachtest::newDraft();
    show(code);
    attachtest::putInFileBrowser(base, QStringLiteral("عکس.txt"), "first");
    soaptest::RefusingServer down;

    lettertest::switchServer(down.address());
    uploadThroughTheBrowser(QStringLiteral("عکس.txt"));
    runFor(15000);
    EXPECT_EQ(attachtest::smallPopUpText(), t("please_wait")) << "still waiting";
    EXPECT_TRUE(AttachManager::uploadWaiting());
    lettertest::switchServer(server->address);
    ASSERT_TRUE(runUntil([] {
        roottest::tick();
        return attachtest::smallPopUpText() == t("attach_sent");
    }, 50, 30000)) << "sent again and taken";
    ASSERT_EQ(attachtest::attachmentsOf(code).size(), 1u);
    PopMenu2::close();
    roottest::tick(12);
    ASSERT_TRUE(settled(1));

    lettertest::switchServer(down.address());
    uploadThroughTheBrowser(QStringLiteral("عکس.txt"));
    runFor(15000);
    attachtest::chooseInSmallPopUp(t("back"));
    lettertest::switchServer(server->address);
    runFor(60000, 200);
    EXPECT_EQ(attachtest::attachmentsOf(code).size(), 1u) << "a closed wait box sends nothing more";
}

// A list request the server turned down keeps the server's words; the no-connection hint is for
// a server that cannot be reached.
TEST_F(AttachmentsTabTest, AListTheServerRefusedShowsItsReasonNotTheNoConnectionHint) {
    open();
    tab->setUp2(QStringLiteral("no-such-letter"));
    tab->setVisible(true);
    ASSERT_TRUE(runUntil([] {
        roottest::tick();
        return !attachtest::smallPopUpText().isEmpty();
    }));
    EXPECT_NE(attachtest::smallPopUpText(), t("no_internet"));
    EXPECT_FALSE(tab->preLoaderMC->visible());
    EXPECT_TRUE(rows().empty());
}
