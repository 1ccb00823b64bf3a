// The composer's attachments pop-up over the letter's own list, driven by taps: files added
// through the file browser stay in the letter's vector under local ids that are never given twice
// (also after a save that failed cleared them), keep the name they have ("x.pdf" stays "x.pdf"),
// are deleted from the vector, and open nothing; and the rows' columns share a wider list.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "Obj.h"
#include "PopMenu1.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "delmora/pages/attaches/AttachInfo.h"
#include "darkBox/DarkBox.h"
#include "delmora/dialogs/FileManagerDM.h"
#include "delmora/pages/attaches/AttachManager.h"
#include "fileBrowser/FileBrowser.h"
#include "runtime/system/DeviceProfile.h"
#include "src/attaches/AttachTestSupport.h"
#include "src/support/AppScreenTestSupport.h"
#include "support/FileBrowserTestSupport.h"

using attachtest::t;

namespace {

rt::Ref<LetterAttachmentModel> attachment(int id, const QString& name, const QString& extension, int localId = 0) {
    auto a = rt::make<LetterAttachmentModel>();
    a->LetterAttachmentId = id;
    a->localId = localId;
    a->FileName = name;
    a->FileExtension = extension;
    a->CreateTimeStandard = QStringLiteral("1405/03/02 10:15");
    a->EmployeePositionNameCreator = QStringLiteral("علی رضایی - مدیر مالی");
    return a;
}

struct ComposerAttachmentsTest : apptest::AppScreenTest {
    void SetUp() override {
        AppScreenTest::SetUp();
        base = browsertest::emptyFileManager();
        FileBrowser::reset();
        letter = rt::make<rt::Vector>(LetterAttachmentModel::staticClassName());
    }
    void TearDown() override {
        PopMenu1::close();
        PopMenu2::close();
        roottest::tick(4);
        FileBrowser::reset();
        AttachManager::setNewAttachList(nullptr, QString());
        AttachManager::onDone = nullptr;
        FileManagerDM::onDone = nullptr;
        letter = nullptr;
        AppScreenTest::TearDown();
    }
    /// The tab the large pop-up shows, with every row made.
    static MailAttaches* popUpTab() {
        auto window = PopMenu1::ME1.lock();
        return window && PopMenu1::isOpen() ? Obj::findThisClass<MailAttaches>(window.get(), true) : nullptr;
    }
    static std::vector<AttachItem*> rowsShown() {
        roottest::tick(12);
        MailAttaches* tab = popUpTab();
        if (!tab) return {};
        roottest::tickUntil([&] { return attachtest::rowsOf(*tab->attachList).size() == size_t(tab->attachList->length()); });
        return attachtest::rowsOf(*tab->attachList);
    }
    /// The ids the pop-up lists, in order (rows further down are made as they scroll into view).
    static std::vector<int> idsShown() {
        roottest::tick(12);
        std::vector<int> ids;
        if (MailAttaches* tab = popUpTab())
            for (const rt::Value& link : tab->attachList->myPageData->links1->items())
                ids.push_back(AttachManager::getAttachInfo(*link.as<LinkData>())->LetterAttachmentId);
        return ids;
    }
    /// "new attachment" in the pop-up, then the file of the browser, named as offered.
    void addThroughTheBrowser(const QString& fileName) {
        browsertest::choose(t("new_attach"));
        browsertest::choose(t("select_file"));
        browsertest::choose(fileName);
        browsertest::choose(t("save_name"));
    }
    LetterAttachmentModel& entry(int i) const { return *letter->at(i).as<LetterAttachmentModel>(); }

    QString base;
    rt::Ref<rt::Vector> letter;  // the letter's Attachments
};

}  // namespace

// Ids given in one opening are not given again in the next; an export that failed left 0 with
// the local id kept, and the pop-up tells those entries apart again.
TEST_F(ComposerAttachmentsTest, LocalIdsAreNeverGivenTwiceAlsoAfterAFailedSave) {
    start();
    attachtest::putInFileBrowser(base, QStringLiteral("x.pdf"), "%PDF-1.4 x");
    letter->push(rt::Value(attachment(0, QStringLiteral("الف"), QStringLiteral(".txt"), -1)));
    letter->push(rt::Value(attachment(0, QStringLiteral("ب"), QStringLiteral(".txt"), -2)));
    letter->push(rt::Value(attachment(31, QStringLiteral("از سرور"), QStringLiteral(".docx"))));

    AttachManager::showAttaches(letter);
    EXPECT_EQ(idsShown(), (std::vector<int>{-1, -2, 31}));
    addThroughTheBrowser(QStringLiteral("x.pdf"));
    EXPECT_EQ(idsShown(), (std::vector<int>{-1, -2, 31, -3})) << "the list shows the file added";
    EXPECT_EQ(letter->length(), 4) << "added to the letter's own vector";
    EXPECT_EQ(entry(3).FileName, QStringLiteral("x.pdf")) << "not x.pdf.jpg";
    EXPECT_EQ(entry(3).FileExtension, QStringLiteral(".pdf"));
    EXPECT_EQ(entry(3).FileImage->data(), QByteArray("%PDF-1.4 x"));

    // Backing out of an add brings the list back; the next opening goes on below -3.
    browsertest::choose(t("new_attach"));
    browsertest::choose(t("back"));
    EXPECT_EQ(idsShown(), (std::vector<int>{-1, -2, 31, -3}));
    PopMenu1::close();
    roottest::tick(12);
    AttachManager::showAttaches(letter, true);
    addThroughTheBrowser(QStringLiteral("x.pdf"));
    EXPECT_EQ(idsShown(), (std::vector<int>{-1, -2, 31, -3, -4}));
}

TEST_F(ComposerAttachmentsTest, ALocalAttachmentShowsItsPictureOpensNothingAndIsDeletedFromTheLetter) {
    start();
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(0x1f, 0x5c, 0x7a));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    attachtest::putInFileBrowser(base, QStringLiteral("امضا.jpg"), jpeg);
    letter->push(rt::Value(attachment(0, QStringLiteral("گزارش.pdf"), QStringLiteral(".pdf"), -1)));
    letter->push(rt::Value(attachment(0, QStringLiteral("یادداشت"), QStringLiteral(".txt"), -2)));

    AttachManager::showAttaches(letter);
    browsertest::choose(t("new_attach"));
    browsertest::choose(t("select_file"));
    browsertest::choose(QStringLiteral("امضا.jpg"));
    browsertest::choose(t("save_name"));
    std::vector<AttachItem*> rows = rowsShown();
    ASSERT_EQ(rows.size(), 3u);
    AttachItem* photo = rows[2];
    EXPECT_EQ(entry(2).FileName, QStringLiteral("امضا.jpg"));
    EXPECT_TRUE(photo->ImageMC->visible()) << "its own bytes as its picture";
    EXPECT_TRUE(rows[0]->fileIconMC->visible()) << "a PDF shows its mark";
    roottest::tickUntil([&] { return !photo->ImageMC->isLoading(); });
    roottest::tick(20);
    screenshot(QStringLiteral("/tmp/delmora-attachments-popup-iphone.png"));

    roottest::tap(photo->nameMC.get());
    roottest::tick(4);
    EXPECT_TRUE(PopMenu1::isOpen());
    EXPECT_FALSE(DarkBox::ME.unsafeGet() && DarkBox::ME.unsafeGet()->visible()) << "a local file opens nothing";

    roottest::tap(rows[1]->deleteMC.get());
    attachtest::chooseInSmallPopUp(t("yes"));
    roottest::tick(16);
    ASSERT_EQ(letter->length(), 2);
    EXPECT_EQ(entry(0).FileName, QStringLiteral("گزارش.pdf"));
    EXPECT_EQ(entry(1).FileName, QStringLiteral("امضا.jpg"));
    EXPECT_FALSE(rows[1]->visible()) << "the row folded away";
}

TEST_F(ComposerAttachmentsTest, ThePopUpAtTheTabletProfile) {
    useProfile(rt::DeviceProfile::ipad());
    start();
    letter->push(rt::Value(attachment(-1, QStringLiteral("برآورد هزینه‌ها.pdf"), QStringLiteral(".pdf"))));
    letter->push(rt::Value(attachment(-2, QStringLiteral("صورت‌جلسه"), QStringLiteral(".txt"))));
    AttachManager::showAttaches(letter);
    ASSERT_EQ(rowsShown().size(), 2u);
    roottest::tick(20);
    screenshot(QStringLiteral("/tmp/delmora-attachments-popup-ipad.png"));
}

// The row stretches from its art's width to the list's: the picture follows the right edge, each
// of the three columns takes a third of the extra width, and the name and date columns move over.
TEST_F(ComposerAttachmentsTest, ColumnsShareTheExtraWidthOfAWiderList) {
    start();
    auto narrow = rt::make<AttachItem>();
    const double artWidth = narrow->backMC->width();
    AttachManager::setNewAttachList(nullptr, QString());
    AttachManager::attachList->push(rt::Value(attachment(7, QStringLiteral("پیوست"), QStringLiteral(".txt"))));
    auto tab = rt::make<MailAttaches>();
    App::ME->addChild(tab.get());
    tab->setUp(rt::Rectangle(0, 0, artWidth + 90, 900));
    tab->refresh();
    roottest::tickUntil([&] { return attachtest::rowsOf(*tab->attachList).size() == 1; });
    AttachItem& row = *attachtest::rowsOf(*tab->attachList).at(0);

    EXPECT_DOUBLE_EQ(row.backMC->width(), artWidth + 90);
    EXPECT_DOUBLE_EQ(row.titleBackMC->width(), artWidth + 90);
    EXPECT_DOUBLE_EQ(row.ImageMC->x(), narrow->ImageMC->x() + 90);
    const struct {
        const char* column;
        rt::MovieClip* wide;
        rt::MovieClip* art;
        double moved;
    } columns[] = {{"name", row.nameMC.get(), narrow->nameMC.get(), 60},       {"name title", row.nameTitleMC.get(), narrow->nameTitleMC.get(), 60},
                   {"date", row.dateMC.get(), narrow->dateMC.get(), 30},       {"date title", row.dateTitleMC.get(), narrow->dateTitleMC.get(), 30},
                   {"creator", row.creatorMC.get(), narrow->creatorMC.get(), 0}, {"creator title", row.creatorTitleMC.get(), narrow->creatorTitleMC.get(), 0}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.column);
        EXPECT_DOUBLE_EQ(c.wide->x(), c.art->x() + c.moved);
        EXPECT_DOUBLE_EQ(Obj::get<rt::TextField>(QStringLiteral("text_txt"), c.wide)->width(),
                         Obj::get<rt::TextField>(QStringLiteral("text_txt"), c.art)->width() + 30);
    }
    App::ME->removeChild(tab.get());
}
