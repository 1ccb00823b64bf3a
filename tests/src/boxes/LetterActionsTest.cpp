// The letter actions from a box against the stand-in office server: the more-actions menu, delete
// (and two deletes answered late), follow toggling the flag, archiving with and without moving
// the letter, fast archive and fast signature, notes and attachments asked for from a row, and
// the link to a letter's own page.
#include <gtest/gtest.h>

#include "src/support/BoxScreenSupport.h"
#include "delmora/fax/FaxManager.h"
#include "delmora/fax/FaxPage.h"
#include "delmora/pages/erja/ErjaManager.h"
#include "webService/types/Folder.h"
#include "webService/webCallers/GetArchiveInboxByFolderReq.h"
#include "webService/webCallers/GetInboxByFolderReq.h"

using boxtest::settle;
using boxtest::settleUntil;

namespace {

// Most tests act on the first letter of the inbox and then compare two sides: what the app shows,
// through box(), list() and the pop-up columns, and what the server holds, through inboxCodes() or
// onServer().
struct LetterActions : boxtest::BoxScreenTest {
    /// The codes of the whole inbox as the server has it now.
    static QStringList inboxCodes() {
        QStringList out;
        for (const auto& m : lettertest::inbox(200)) out << m->LetterCode;
        return out;
    }
    /// Opens the box, swipes the first row open to the right and taps "more".
    void openMoreOfFirstRow() {
        // The swipe has to come first: the button tapped at 360 belongs to the strip that the
        // swipe to the right uncovers. Afterwards MainMailLoader::currentEmail is the letter of
        // that row, which the tests read.
        openBox(QStringLiteral("box_inbox"));
        ASSERT_FALSE(rows().empty());
        swipe(*rows()[0], 300);
        tapAt(*rows()[0], 360);
        ASSERT_TRUE(PopMenu1::isOpen());
    }
    static QStringList largeTitles() {
        QStringList out;
        for (PopButton* b : poptest::buttonsOf(largeColumn())) out << b->title;
        return out;
    }
    /// Waits for the box page to be built anew and its first page to arrive.
    static bool boxReloaded(const rt::WeakRef<MainMailLoader>& before) {
        // A reload is recognised by a different loader object, so the caller must take the weak
        // reference before the action that causes it. Being weak, it does not keep the old page
        // alive; once that page is gone it yields null, which also differs from the new box.
        // mailIndex above 0 means letters have arrived.
        return settleUntil([&] { return box() && box() != before.lock().get() && box()->mailIndex > 0; });
    }
};

TEST_F(LetterActions, MoreMenuListsTheActionsAfterBack) {
    openMoreOfFirstRow();
    const QStringList titles = largeTitles();
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.first(), t("back"));
    const rt::Ref<PageData> more = Contents::getPage(QStringLiteral("more_on_mail"));
    // One is taken off for the back button, which has no link of its own in the page record.
    EXPECT_EQ(titles.size() - 1, more->links1->length()) << "one button per action, the gap after back no button";
    EXPECT_TRUE(titles.contains(QString::fromUtf8("حذف")));

    // The flag is set on the letter itself, and the menu content is built directly without opening
    // a second pop-up. The list includes the gap, which has an empty title at index 1, unlike the
    // buttons read from the column. The flag is put back afterwards because the letter is shared
    // with the box.
    MainMailLoader::currentEmail->isLoadedBySearch = true;
    const QStringList found = [] {
        QStringList out;
        const rt::Ref<PopMenuContent> content = MainMailLoader::whatTodoPopMenuContent(MainMailLoader::currentEmail);
        for (const rt::Value& b : content->buttonList) out << PopMenuContent::titleOf(b);
        return out;
    }();
    EXPECT_FALSE(found.contains(QString::fromUtf8("حذف"))) << "no delete for a letter found by search";
    EXPECT_EQ(found.value(1), QString()) << "a gap after back";
    MainMailLoader::currentEmail->isLoadedBySearch = false;

    // The menu opened at the start is still up, since the content built above was not shown.
    ASSERT_TRUE(choose(largeColumn(), t("back")));
    EXPECT_FALSE(PopMenu2::isOpen()) << "back runs no action";
}

TEST_F(LetterActions, DeleteAsksThenTheBoxComesBackWithoutTheLetter) {
    openMoreOfFirstRow();
    const QString code = MainMailLoader::currentEmail->LetterCode;
    // Taken before either answer, so the same reference serves to show that "no" keeps the page
    // and that "yes" replaces it.
    const rt::WeakRef<MainMailLoader> before(box());
    ASSERT_TRUE(choose(largeColumn(), QString::fromUtf8("حذف")));
    ASSERT_TRUE(PopMenu2::isOpen());
    ASSERT_TRUE(choose(smallColumn(), t("no")));
    settle(20);
    EXPECT_EQ(box(), before.lock().get()) << "no deletes nothing";
    EXPECT_TRUE(inboxCodes().contains(code));

    // The large menu was used up by the first round, so the second asks for the action directly;
    // it works on currentEmail, which is still the same letter.
    MainMailLoader::whatTodo(Constants::action_delete);
    settle(12);
    ASSERT_TRUE(choose(smallColumn(), t("yes")));
    ASSERT_TRUE(boxReloaded(before));
    EXPECT_FALSE(inboxCodes().contains(code));
    for (const auto& m : list().myMails) EXPECT_NE(m->LetterCode, code) << "the box asked the server, not the cache";
}

TEST_F(LetterActions, TwoDeletesConfirmedBeforeEitherAnswerEachCallTheirOwnCallback) {
    openBox(QStringLiteral("box_inbox"));
    ASSERT_GE(list().myMails.size(), 2u);
    int first = 0, second = 0;
    // Each delete gets a counter of its own, so a callback overwritten by the second request would
    // show as 0 and 2 instead of 1 and 1.
    MailManager::deleteMail(MainMailLoader::cashedFolder, list().myMails[0], [&] { ++first; });
    settle(12);
    ASSERT_TRUE(choose(smallColumn(), t("yes")));
    MailManager::deleteMail(MainMailLoader::cashedFolder, list().myMails[1], [&] { ++second; });
    settle(12);
    ASSERT_TRUE(choose(smallColumn(), t("yes")));
    // Waiting for the sum lets a wrong split such as 0 and 2 end the wait too, and the checks
    // below then report it. The extra settling gives a surplus call time to arrive.
    ASSERT_TRUE(settleUntil([&] { return first + second == 2; }));
    settle(20);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(LetterActions, FollowTogglesTheFlagEachTime) {
    openBox(QStringLiteral("box_inbox"));
    const rt::Ref<InboxModel> letter = list().myMails.at(0);
    int reminders = 0;
    // The hook is replaced by a counter, so no reminder form opens over the box between the two
    // presses.
    LetterHooks::remindEmail = [&](const rt::Ref<InboxModel>&) { ++reminders; };
    const bool start = letter->IsFlagged;
    for (int press = 1; press <= 2; ++press) {
        MainMailLoader::currentEmail = letter;
        MainMailLoader::whatTodo(Constants::action_follow);
        // The first press inverts the starting flag and the second restores it. Whatever the
        // start, just one of the two presses sets the flag, hence one reminder in the end.
        const bool expected = press % 2 == 1 ? !start : start;
        ASSERT_TRUE(settleUntil([&] { return letter->IsFlagged == expected; })) << press;
        EXPECT_EQ(onServer(letter->LetterCode)->IsFlagged, expected) << press;
    }
    EXPECT_EQ(reminders, 1) << "the reminder form opens only when the letter gets its flag";
}

TEST_F(LetterActions, ArchivingWithMoveTakesTheLetterOutAndRefreshesTheBox) {
    openBox(QStringLiteral("box_inbox"));
    // Without move comes first: it leaves the letter and the box in place, so the second round can
    // archive the same first letter again, this time with move.
    for (bool move : {false, true}) {
        const rt::Ref<InboxModel> letter = list().myMails.at(0);
        const rt::WeakRef<MainMailLoader> before(box());
        MainMailLoader::currentEmail = letter;
        MainMailLoader::whatTodo(Constants::action_archive);
        settle(12);
        ASSERT_TRUE(choose(largeColumn(), t("archive_sazmani")));
        // More than two buttons means the folders have arrived in the column; the last button is
        // then taken as the folder to file in.
        ASSERT_TRUE(settleUntil([] { return PopMenu1::isOpen() && poptest::buttonsOf(largeColumn()).size() > 2; }));
        settle(12);
        PopButton* folder = poptest::buttonsOf(largeColumn()).back();
        roottest::tap(folder);
        settle(12);
        ASSERT_TRUE(choose(largeColumn(), t(move ? "archive_and_move" : "archive_title")));
        // The small pop-up with its back button reports the end of the archiving, so the server's
        // inbox is read after it and not before.
        ASSERT_TRUE(settleUntil([] { return PopMenu2::isOpen() && poptest::buttonTitled(smallColumn(), t("back")); }));
        EXPECT_EQ(inboxCodes().contains(letter->LetterCode), !move);
        if (move) {
            EXPECT_TRUE(boxReloaded(before)) << "a letter moved out refreshes the box";
            for (const auto& m : list().myMails) EXPECT_NE(m->LetterCode, letter->LetterCode);
        } else {
            // Time for an unwanted reload to happen before the loader is compared with the old
            // one.
            settle(20);
            EXPECT_EQ(box(), before.lock().get()) << "archiving without move leaves the box as it is";
        }
        // The report must be gone before the next round, which waits for a small pop-up again and
        // would otherwise find this one.
        PopMenu2::close();
        settle(10);
    }
}

TEST_F(LetterActions, FastArchiveFromTheSwipedRowFilesTheLetter) {
    openBox(QStringLiteral("box_inbox"));
    SingleMailItem& row = *rows().at(0);
    // Copied now, because the command has the box built anew and the row belongs to the old one.
    const QString code = row.myMail->LetterCode;
    const rt::WeakRef<MainMailLoader> before(box());
    swipe(row, -300);
    tapAt(row, 450);
    // The column holds a back button as well, so a second button shows that the commands have come
    // from the server.
    ASSERT_TRUE(settleUntil([] { return PopMenu2::isOpen() && poptest::buttonsOf(smallColumn()).size() > 1; }));
    settle(12);
    PopButton* command = nullptr;
    for (PopButton* b : poptest::buttonsOf(smallColumn()))
        if (b->title != t("back")) command = b;
    ASSERT_TRUE(command);
    roottest::tap(command);
    ASSERT_TRUE(boxReloaded(before)) << "the box shows what the command left in it";
    EXPECT_EQ(MailManager::currentMailForFastArchive->LetterCode, code);
}

TEST_F(LetterActions, FastSignatureSignsWithTheChosenSignature) {
    openBox(QStringLiteral("box_inbox"));
    SingleMailItem& row = *rows().at(0);
    const QString code = row.myMail->LetterCode;
    // The swipe to the left uncovers the strip that also holds fast archive: that one is tapped at
    // 450, the signature at 700.
    swipe(row, -300);
    tapAt(row, 700);
    ASSERT_TRUE(settleUntil([] { return PopMenu2::isOpen() && poptest::buttonsOf(smallColumn()).size() > 1; }));
    settle(12);
    PopButton* signature = nullptr;
    for (PopButton* b : poptest::buttonsOf(smallColumn()))
        if (b->title != t("back")) signature = b;
    ASSERT_TRUE(signature);
    roottest::tap(signature);
    // The server is asked again on each try, and a letter it does not return counts as not signed
    // yet.
    ASSERT_TRUE(settleUntil([&] {
        auto kept = onServer(code);
        return kept && !kept->EmployeePositionSignatureName.isEmpty();
    })) << "the server shows the letter signed";
}

TEST_F(LetterActions, NotesChosenFromARowOpenTheLetterOnItsNotesTab) {
    openMoreOfFirstRow();
    const QString code = MainMailLoader::currentEmail->LetterCode;
    ASSERT_TRUE(choose(largeColumn(), QString::fromUtf8("یادداشت‌ها")));
    // The page can exist before its letter is set, so both are waited for before the code is read.
    ASSERT_TRUE(settleUntil([] { return letterPage() && letterPage()->openMail->myMail; }));
    settle(4);
    EXPECT_EQ(letterPage()->openMail->myMail->LetterCode, code);
    EXPECT_EQ(letterPage()->openMail->mode, 2u);
}

TEST_F(LetterActions, LetterPageLinkNeedsACodeAndThePageRecord) {
    openBox(QStringLiteral("box_inbox"));
    const rt::Ref<InboxModel> kept = list().myMails.at(0);
    // Eight characters repeated 15 times make 120, well over the 53 allowed for the title, three
    // of which are the dots.
    auto long_ = boxtest::letter(QString::fromUtf8("درخواست ").repeated(15), 77);
    ASSERT_TRUE(MailManager::getMailPage(long_));
    // getMailPage writes the letter into this one page record: its code becomes the content and
    // its shortened subject the title.
    const rt::Ref<PageData> page = Contents::getPage(QStringLiteral("single_mails"));
    EXPECT_EQ(page->content, QStringLiteral("77"));
    EXPECT_LE(page->title.size(), 53);
    EXPECT_TRUE(page->title.endsWith(QStringLiteral("...")));
    // Without a code the last letter is returned whatever it is; with a code it must match, so 78
    // finds nothing while 77 does.
    EXPECT_EQ(MailManager::getLastSelectedMail(), long_);
    EXPECT_EQ(MailManager::getLastSelectedMail(QStringLiteral("77")), long_);
    EXPECT_FALSE(MailManager::getLastSelectedMail(QStringLiteral("78")));

    auto noCode = boxtest::letter();
    noCode->LetterCode = QStringLiteral("");
    // A letter with an empty code and a null letter both give no page, and neither replaces the
    // letter remembered above.
    EXPECT_FALSE(MailManager::getMailPage(noCode));
    EXPECT_FALSE(MailManager::getMailPage(nullptr));
    EXPECT_EQ(MailManager::getLastSelectedMail(), long_) << "a refused letter is not remembered";
}

TEST_F(LetterActions, SwipedRowButtonsAndTheMoreMenuReachTheReferralAndFaxFlows) {
    // Tapping a button of the row swiped open to the right: refer opens the referral page for
    // the letter, fast referral asks for the position's fast referrals.
    openBox(QStringLiteral("box_inbox"));
    SingleMailItem& row = *rows().at(0);
    // The reference keeps the letter for the comparisons after the referral page has taken the
    // place of the box.
    const rt::Ref<InboxModel> letter = row.myMail;
    swipe(row, 300);
    tapAt(row, 70);
    ASSERT_TRUE(settleUntil([] { return PopMenu2::isOpen() && poptest::buttonsOf(smallColumn()).size() > 1; }))
        << "the fast referrals to choose from";
    EXPECT_EQ(ErjaManager::currentErjaForFastActions, letter);
    PopMenu2::close();
    settle(10);

    // The row is still swiped open from before: the fast referral pop-up was closed without a
    // choice, so the box was not left.
    tapAt(row, 220);
    ASSERT_TRUE(settleUntil([] { return pageShown() == QStringLiteral("erja_full_page"); })) << "the referral page opens";
    EXPECT_EQ(ErjaManager::currentMail, letter);
}

TEST_F(LetterActions, FaxAndReplyFromTheMoreMenu) {
    openMoreOfFirstRow();
    const rt::Ref<InboxModel> letter = MainMailLoader::currentEmail;
    ASSERT_TRUE(choose(largeColumn(), QString::fromUtf8("ارسال فکس")));
    // The fax page must be on the stage as well as created, since the pop-up could be open with
    // the earlier menu.
    ASSERT_TRUE(settleUntil([] { return PopMenu1::isOpen() && FaxManager::faxPage && FaxManager::faxPage->stage(); }))
        << "the fax form opens";
    EXPECT_EQ(FaxManager::letterModel, letter);
    PopMenu1::close();
    settle(10);

    // Answering the sender: the referral flow starts on the letter with its sender to refer to.
    swipe(*rows().at(0), 300);
    // The steps of openMoreOfFirstRow are repeated without opening the box, which is still shown
    // under the closed pop-up. The first row is therefore the same letter as before.
    tapAt(*rows().at(0), 360);
    ASSERT_TRUE(PopMenu1::isOpen());
    ASSERT_TRUE(choose(largeColumn(), QString::fromUtf8("پاسخ")));
    ASSERT_TRUE(settleUntil([] { return pageShown() == QStringLiteral("erja_full_page"); })) << "the referral page opens";
    EXPECT_EQ(ErjaManager::currentMail, letter);
    // The list is checked for null before its length is read.
    ASSERT_TRUE(ErjaManager::refers);
    EXPECT_GT(ErjaManager::refers->length(), 0) << "with the sender to answer";
}

}  // namespace
