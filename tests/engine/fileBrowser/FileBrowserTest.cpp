// The file browser in the large window of the application on the phone, driven by taps: the
// folder "FileManager" on first use, walking in and back, choosing a file, saving under a free
// name, failures the user is told about, cancelling, and the search over a tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "FileManager.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "QVTextField.h"
#include "Tolvar/UnicodeStatic.h"
#include "fileBrowser/FileBrowser.h"
#include "popForm/PopButton.h"
#include "popForm/PopField.h"
#include "popForm/PopMenuContenDisplay.h"
#include "popForm/PopMenuContent.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "src/support/AppScreenTestSupport.h"
#include "support/FileBrowserTestSupport.h"
#include "support/PopupTestSupport.h"
#include "support/StorageTestSupport.h"

namespace {

using browsertest::captions;
using browsertest::choose;
using browsertest::column;
using browsertest::mainText;

// Looks captions up by key, so the tests compare with the texts the application shows and hold no
// wording of their own.
QString t(const char* key) { return Lang::t(QLatin1String(key)); }

// Starts the application with an untouched file browser for each test. The browser keeps its last
// folder, choice and results in statics, which outlive a test, so they are reset both before and
// after it.
struct FileBrowserTest : apptest::AppScreenTest {
    void SetUp() override {
        AppScreenTest::SetUp();
        FileBrowser::reset();
        // This comes before start, so the application begins with no FileManager folder. The
        // folder itself does not exist yet; put or the browser makes it.
        base = browsertest::emptyFileManager();
        start();
    }
    void TearDown() override {
        // The window is closed first and a few frames are run, so that it is done with the
        // browser's state before that state is reset.
        PopMenu1::close();
        roottest::tick(4);
        FileBrowser::reset();
        AppScreenTest::TearDown();
    }

    /// Writes a file below the base folder (its folders made as needed); a name ending in "/" is
    /// an empty folder.
    void put(const QString& relative, const QByteArray& content = "x") {
        const QString path = base + u'/' + relative;
        if (relative.endsWith(u'/')) {
            QDir().mkpath(path);
            return;
        }
        // Makes the folders above the file, since QFile creates no folders when it opens a path
        // for writing.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray read(const QString& relative) {
        QFile f(base + u'/' + relative);
        // A file that is missing or cannot be opened reads as empty, so compare with content that
        // is not empty where existence matters.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    /// Whether the wait window of a search shows (the only window with a display object).
    static bool waiting() { return bool(PopMenu1::ME1.lock()->cashedContents->displayObject); }

    // Full path of the FileManager folder, without a slash at the end; put, read and names all add
    // or skip that slash themselves.
    QString base;
};

// ---- folders --------------------------------------------------------------------------------------

TEST_F(FileBrowserTest, FirstUseShowsTheFileManagerFolderMadeForItWithoutABackButton) {
    // Checked before the browser opens, or the folder found below would not prove that the first
    // use made it.
    ASSERT_FALSE(QFileInfo::exists(base));
    FileBrowser::browsToLoad([] {});
    roottest::tick(12);
    EXPECT_TRUE(QFileInfo(base).isDir()) << "made on first use";
    EXPECT_TRUE(PopMenu1::isOpen());
    EXPECT_EQ(captions(), (QStringList{t("cansel"), t("search"), t("no_file_here")}));
    EXPECT_EQ(mainText(), QString()) << "the base folder has no path of its own";
    EXPECT_EQ(FileBrowser::lastLocation->nativePath(), base);
}

TEST_F(FileBrowserTest, FoldersOpenWithARelativePathAndBackClimbsToTheBaseWhereItStops) {
    put(QStringLiteral("نامه‌ها/۱۴۰۵/scan.jpg"));
    put(QStringLiteral("نامه‌ها/report.pdf"));
    put(QStringLiteral("notes.txt"));
    FileBrowser::browsToLoad([] {});
    // Files are listed before folders, behind the buttons. The base folder has no back button, so
    // two buttons come first here and three in the folders below it.
    EXPECT_EQ(captions(), (QStringList{t("cansel"), t("search"), QStringLiteral("notes.txt"), QStringLiteral("نامه‌ها")}));

    choose(QStringLiteral("نامه‌ها"));
    EXPECT_EQ(mainText(), QStringLiteral("/نامه‌ها"));
    EXPECT_EQ(captions(), (QStringList{t("cansel"), t("back"), t("search"), QStringLiteral("report.pdf"), QStringLiteral("۱۴۰۵")}));
    // Entries 0 to 2 are the buttons cancel, back and search, so the file is at 3 and the folder
    // at 4. The icon frame tells the two kinds apart.
    const auto& buttons = poptest::buttonsOf(column());
    EXPECT_EQ(buttons[3]->currentFrame(), int(FileBrowser::fileFrame));
    EXPECT_EQ(buttons[4]->currentFrame(), int(FileBrowser::folderFrame));

    choose(QStringLiteral("۱۴۰۵"));
    EXPECT_EQ(mainText(), QStringLiteral("/نامه‌ها/۱۴۰۵"));
    choose(t("back"));
    choose(t("back"));
    EXPECT_EQ(FileBrowser::lastLocation->nativePath(), base);
    EXPECT_FALSE(captions().contains(t("back")));

    // The device back key does nothing in the base folder: there is nothing to go back to.
    roottest::key(rt::Keyboard::BACK);
    roottest::tick(12);
    EXPECT_TRUE(PopMenu1::isOpen());
}

TEST_F(FileBrowserTest, TheNextUseShowsTheFolderShownLast) {
    put(QStringLiteral("a/b/c.txt"));
    FileBrowser::browsToLoad([] {});
    choose(QStringLiteral("a"));
    choose(QStringLiteral("b"));
    // Cancelling closes the window but keeps the folder, so the next use opens at /a/b and not at
    // the base.
    choose(t("cansel"));
    EXPECT_FALSE(PopMenu1::isOpen());
    FileBrowser::browsToLoad([] {});
    roottest::tick(12);
    EXPECT_EQ(mainText(), QStringLiteral("/a/b"));
}

// ---- choosing a file ------------------------------------------------------------------------------

TEST_F(FileBrowserTest, AChosenFileIsReportedWithItsContentAndCancelReportsNothing) {
    put(QStringLiteral("docs/قرارداد.pdf"), "%PDF-1.4 contract");
    // Counts the calls of the callback, so that a choice reported twice would fail the test as
    // well as one not reported.
    int heard = 0;
    FileBrowser::browsToLoad([&] { ++heard; });
    choose(QStringLiteral("docs"));
    choose(QStringLiteral("قرارداد.pdf"));
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(PopMenu1::isOpen());
    // An assertion, because the lines below use both pointers: a choice sets the file and its
    // bytes together.
    ASSERT_TRUE(FileBrowser::selectedFile && FileBrowser::selectedFileBytes);
    EXPECT_EQ(FileBrowser::selectedFile->name(), QStringLiteral("قرارداد.pdf"));
    EXPECT_EQ(FileBrowser::selectedFileBytes->data(), QByteArray("%PDF-1.4 contract"));
    EXPECT_EQ(FileBrowser::selectedFileBytes->position(), 0u);

    // The second use starts with a choice still set from the first. It must be cleared on opening,
    // or cancelling would leave the old file looking like the new answer.
    FileBrowser::browsToLoad([&] { ++heard; });
    EXPECT_FALSE(FileBrowser::selectedFile) << "a new use forgets the last choice";
    choose(t("cansel"));
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(FileBrowser::selectedFile);
    EXPECT_FALSE(FileBrowser::selectedFileBytes);
    EXPECT_FALSE(PopMenu1::isOpen());
}

TEST_F(FileBrowserTest, AFileThatCannotBeReadIsNotReportedAndTheFolderSaysWhy) {
    put(QStringLiteral("gone.pdf"));
    int heard = 0;
    FileBrowser::browsToLoad([&] { ++heard; });
    roottest::tick(12);
    // The list was built while the file existed, so its button is still there to be tapped and the
    // failure comes from reading.
    QFile::remove(base + QStringLiteral("/gone.pdf"));  // removed while the list shows it
    choose(QStringLiteral("gone.pdf"));
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(FileBrowser::selectedFile);
    EXPECT_TRUE(PopMenu1::isOpen());
    EXPECT_TRUE(mainText().startsWith(t("file_not_readable"))) << mainText().toStdString();
    EXPECT_TRUE(mainText().contains(QStringLiteral("gone.pdf")));
    // The folder is read again for the message, so the vanished file is gone from the list and the
    // empty-folder text stands in its place.
    EXPECT_EQ(captions().last(), t("no_file_here"));
}

TEST_F(FileBrowserTest, ACaptionLikeAButtonTextIsStillAnEntry) {
    // A folder named like the back button. Entries have to be recognised by what they are and not
    // by their caption, or this tap would go back instead of in.
    put(t("back") + QStringLiteral("/inside.txt"));
    FileBrowser::browsToLoad([] {});
    roottest::tick(12);
    // Base folder: no back button, so the only button with that caption is the folder.
    choose(t("back"));
    EXPECT_EQ(mainText(), u'/' + t("back"));
}

// ---- saving ---------------------------------------------------------------------------------------

TEST_F(FileBrowserTest, SaveModeListsOnlyFoldersAndOffersSaveInsteadOfSearch) {
    put(QStringLiteral("letters/"));
    // The file has the very name being saved and still is not listed: only folders can be chosen
    // when saving.
    put(QStringLiteral("photo.jpg"));
    FileBrowser::browsToSave(rt::ByteArray::fromBytes("JPEG"), QStringLiteral("photo.jpg"));
    roottest::tick(12);
    EXPECT_EQ(captions(), (QStringList{t("cansel"), t("save"), QStringLiteral("letters")}));
    choose(QStringLiteral("letters"));
    EXPECT_EQ(captions(), (QStringList{t("cansel"), t("back"), t("save"), t("no_file_here")}));
}

TEST_F(FileBrowserTest, SavingTakesTheFirstFreeNameAndNeverLeavesTheShownFolder) {
    struct Case {
        const char* given;       // the name the server gave
        QStringList existing;    // already in the folder
        const char* written;     // what the save writes
    };
    // The number goes before the last extension, so archive.tar.gz becomes archive.tar_1.gz. A dot
    // at the start begins no extension, so .profile becomes .profile_1. Counting goes on until a
    // name is free: with photo.jpg and photo_1.jpg taken, photo_2.jpg is used. Of a path only the
    // part after the last slash or backslash is kept, and "..", which names no file, becomes
    // "file".
    const Case cases[] = {
        {"photo.jpg", {"photo.jpg", "photo_1.jpg"}, "photo_2.jpg"},
        {"new.pdf", {"photo.jpg"}, "new.pdf"},
        {"README", {"README"}, "README_1"},
        {"archive.tar.gz", {"archive.tar.gz"}, "archive.tar_1.gz"},
        {".profile", {".profile"}, ".profile_1"},
        {"../../escape.txt", {}, "escape.txt"},
        {"a/b\\c.pdf", {}, "c.pdf"},
        {"..", {}, "file"},
        {"نامه امضاشده.jpg", {"نامه امضاشده.jpg"}, "نامه امضاشده_1.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // Each case starts from an empty inbox; files left by the case before would take names and
        // change the number chosen.
        QDir(base).removeRecursively();
        QDir().mkpath(base + QStringLiteral("/inbox"));
        for (const QString& e : c.existing) put(QStringLiteral("inbox/") + e, "old");
        // Forgets the folder shown last, so that the browser opens at the base and inbox can be
        // chosen from there.
        FileBrowser::reset();
        FileBrowser::browsToSave(rt::ByteArray::fromBytes("fresh bytes"), QString::fromUtf8(c.given));
        choose(QStringLiteral("inbox"));
        choose(t("save"));
        EXPECT_FALSE(PopMenu1::isOpen()) << "a saved file ends the browser";
        EXPECT_EQ(read(QStringLiteral("inbox/") + QString::fromUtf8(c.written)), QByteArray("fresh bytes"));
        // The files already there must keep their content: a taken name is avoided, not
        // overwritten.
        for (const QString& e : c.existing) EXPECT_EQ(read(QStringLiteral("inbox/") + e), QByteArray("old"));
        // The walk starts one level above the application's storage folder, so that a copy carried
        // out of inbox by "../.." is found too. Hidden files are included, because .profile_1 is
        // one.
        QDirIterator everything(rt::File::applicationStorageDirectory()->nativePath() + QStringLiteral("/.."),
                                QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        int fresh = 0;
        while (everything.hasNext()) {
            QFile f(everything.next());
            if (f.open(QIODevice::ReadOnly) && f.readAll() == "fresh bytes") ++fresh;
        }
        EXPECT_EQ(fresh, 1) << "written once, in the shown folder";
    }
}

TEST_F(FileBrowserTest, AFailedSaveShowsTheFolderAgainWithTheReason) {
    put(QStringLiteral("inbox/"));
    FileBrowser::browsToSave(rt::ByteArray::fromBytes(QByteArray(4096, 'z')), QStringLiteral("big.pdf"));
    choose(QStringLiteral("inbox"));
    roottest::tick(12);
    {
        // The limit of 16 bytes holds within this block, so the save of 4096 bytes fails during
        // the tap. The frames that show the message run after the limit is lifted.
        storagetest::FileSizeLimit fullDisk(16);
        roottest::tap(poptest::buttonTitled(column(), t("save")));
    }
    roottest::tick(12);
    EXPECT_TRUE(PopMenu1::isOpen());
    // The reason comes first and the folder's path on the next line, so the user still sees where
    // the save was going.
    EXPECT_EQ(mainText(), t("file_not_saved") + QStringLiteral("\n/inbox"));
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/inbox/big.pdf"))) << "nothing half-written is left";
    choose(t("save"));  // the disk has room again
    EXPECT_FALSE(PopMenu1::isOpen()) << mainText().toStdString();
    EXPECT_EQ(read(QStringLiteral("inbox/big.pdf")).size(), 4096);
}

// ---- search ---------------------------------------------------------------------------------------

struct FileBrowserSearchTest : FileBrowserTest {
    void SetUp() override {
        FileBrowserTest::SetUp();
        // Each look at the slice clock costs a millisecond: a slice of 26.7 ms takes 26 steps.
        FileBrowser::sliceClock = [this] { return ++clockCalls; };
    }
    void TearDown() override {
        // The clock above captures this fixture, so it must be taken out before the fixture is
        // destroyed.
        FileBrowser::sliceClock = saved;
        FileBrowserTest::TearDown();
    }
    /// From the folder view: the search page, the term typed, and its search button; no frame
    /// has run since.
    void search(const QString& term) {
        choose(t("search"));
        // The search page has one input field, and the next line takes it by its index.
        ASSERT_EQ(column().field.size(), 1u);
        poptest::typeInto(dynamic_cast<PopField*>(column().field[0].get())->textField(), term);
        choose(t("search"), 0);
    }
    static QStringList names(const std::vector<rt::Ref<rt::File>>& files, const QString& base) {
        QStringList out;
        // Cuts off the base path and the slash after it, so base/a/b.txt becomes a/b.txt.
        for (const auto& f : files) out << f->nativePath().mid(base.size() + 1);
        return out;
    }
    double clockCalls = 0;
    // Copied when the fixture is constructed, which is before SetUp puts its own clock in place.
    std::function<double()> saved = FileBrowser::sliceClock;
};

TEST_F(FileBrowserSearchTest, FindsFileNamesHoldingTheTermCaseSensitivelyInDepthFirstOrder) {
    for (const char* f : {"Report.pdf", "a/rep/notes.txt", "a/report.pdf", "a/z_rep_old.txt", "b/c/deep_rep.doc",
                          "b/old_rep.txt", "b/empty/", "rep/"})
        put(QString::fromUtf8(f));
    FileBrowser::browsToLoad([] {});
    // Report.pdf is left out because of its capital R. The folders rep and a/rep match by name,
    // but only files are results, and a/rep/notes.txt does not match by its own name. A folder's
    // whole subtree comes before later entries, so b/c/deep_rep.doc stands before b/old_rep.txt.
    search(QStringLiteral("rep"));
    ASSERT_TRUE(waiting());
    EXPECT_EQ(roottest::tickUntil([] { return !waiting(); }, 20), 1)
        << "a small tree is searched within a frame, and the result list opens by itself";
    EXPECT_EQ(names(FileBrowser::foundedFiles, base),
              (QStringList{"a/report.pdf", "a/z_rep_old.txt", "b/c/deep_rep.doc", "b/old_rep.txt"}));
    EXPECT_EQ(mainText(), t("founded_files_with") + QStringLiteral(" rep"));
    roottest::tick(12);
    // The list shows bare file names; the folders they were found in appear only in the paths of
    // foundedFiles.
    EXPECT_EQ(captions(), (QStringList{t("back"), QStringLiteral("report.pdf"), QStringLiteral("z_rep_old.txt"),
                                       QStringLiteral("deep_rep.doc"), QStringLiteral("old_rep.txt")}));
}

TEST_F(FileBrowserSearchTest, SearchesOnlyBelowTheShownFolderAndEndsAtOnceInAnEmptyOne) {
    put(QStringLiteral("in/x_rep.txt"));
    put(QStringLiteral("out_rep.txt"));
    put(QStringLiteral("empty/"));
    FileBrowser::browsToLoad([] {});
    choose(QStringLiteral("in"));
    // out_rep.txt matches too but lies beside the shown folder and not below it, so it must not be
    // found.
    search(QStringLiteral("rep"));
    roottest::tick(2);
    EXPECT_EQ(names(FileBrowser::foundedFiles, base), QStringList{"in/x_rep.txt"});
    choose(t("back"));    // the result list goes back to the search page, the term kept
    choose(t("back"));    // and the search page to the folder
    choose(t("back"));
    choose(QStringLiteral("empty"));
    search(QStringLiteral("rep"));
    roottest::tick(2);
    // The earlier hit must be gone: a new search starts with an empty result, even where there is
    // nothing to walk through.
    EXPECT_TRUE(FileBrowser::foundedFiles.empty());
    EXPECT_EQ(captions(), (QStringList{t("back"), t("no_file_here")}));
}

TEST_F(FileBrowserSearchTest, ALongSearchCountsAsItGoesAndShowsWhatItFoundWhenAsked) {
    // 20 folders of 40 files; every fourth file matches.
    for (int d = 0; d < 20; ++d)
        for (int f = 0; f < 40; ++f)
            put(QStringLiteral("d%1/%2%3.txt").arg(d, 2, 10, QLatin1Char('0')).arg(f % 4 == 0 ? "scan_" : "memo_").arg(f, 2, 10, QLatin1Char('0')));
    // The tree holds 800 files, of which 10 in each of the 20 folders match, 200 in all.
    FileBrowser::browsToLoad([] {});
    search(QStringLiteral("scan"));
    roottest::tick(10);
    EXPECT_TRUE(waiting());
    const size_t soFar = FileBrowser::foundedFiles.size();
    // Ten frames of about 26 steps get through some 260 entries, roughly six folders with ten hits
    // each. That is well above 10 and well below 200, so the search is caught in the middle.
    EXPECT_GT(soFar, 10u);
    EXPECT_LT(soFar, 200u);
    // The counter may be written in local digits, which toUInt does not read, so they are
    // converted first.
    const uint counted = UnicodeStatic::numberCorrection(FileBrowser::searchTF->text()).toUInt();
    EXPECT_GT(counted, 0u) << "the counter shows the count at the start of each frame";
    EXPECT_LE(counted, soFar);
    choose(t("see_the_result"));
    const size_t shown = FileBrowser::foundedFiles.size();
    roottest::tick(10);
    EXPECT_EQ(FileBrowser::foundedFiles.size(), shown) << "the walk stopped";
    // One button for each file found so far, and the back button.
    EXPECT_EQ(int(captions().size()), int(shown) + 1);

    choose(t("back"));  // the search page, with the term still in the field
    EXPECT_EQ(dynamic_cast<PopField*>(column().field[0].get())->textField()->text(), QStringLiteral("scan"));
    // The second search walks the tree from its beginning. The 200 hits below show that those of
    // the stopped search were not kept and counted twice.
    choose(t("search"));
    // About 820 entries at 26 a frame need more than 30 frames, so the work is really spread out
    // and not done in one go.
    EXPECT_GE(roottest::tickUntil([] { return !waiting(); }, 200), 20);
    EXPECT_EQ(FileBrowser::foundedFiles.size(), 200u);
    EXPECT_EQ(names(FileBrowser::foundedFiles, base).first(), QStringLiteral("d00/scan_00.txt"));
    EXPECT_EQ(names(FileBrowser::foundedFiles, base).last(), QStringLiteral("d19/scan_36.txt"));
}

TEST_F(FileBrowserSearchTest, AWaitWindowClosedFromOutsideEndsTheSearchWithoutAResultListLater) {
    for (int f = 0; f < 400; ++f) put(QStringLiteral("d/scan_%1.txt").arg(f, 3, 10, QLatin1Char('0')));
    FileBrowser::browsToLoad([] {});
    search(QStringLiteral("scan"));
    // Two frames cover about 52 of the 400 files, so the search is still running when its window
    // is closed.
    roottest::tick(2);
    ASSERT_TRUE(waiting());
    PopMenu1::close();  // as a page change or a sign-out puts every window away
    const size_t found = FileBrowser::foundedFiles.size();
    // Sixty frames would be enough to finish the walk, at about 1560 steps, so an unchanged count
    // means that it stopped and was not merely slow.
    roottest::tick(60);
    EXPECT_FALSE(PopMenu1::isOpen()) << "no result list opens by itself";
    EXPECT_EQ(FileBrowser::foundedFiles.size(), found) << "the walk stopped";
}

TEST_F(FileBrowserSearchTest, AnEmptyTermShowsTheSearchPageAgainAndAResultIsChosenLikeAFileInAFolder) {
    put(QStringLiteral("deep/er/تصویر_scan.jpg"), "JFIF");
    int heard = 0;
    FileBrowser::browsToLoad([&] { ++heard; });
    search(QString());
    EXPECT_EQ(column().field.size(), 1u) << "the search page again";
    // No counter field exists, so no wait window was opened and no search begun for the empty
    // term.
    EXPECT_FALSE(FileBrowser::searchTF);
    roottest::tick(12);
    poptest::typeInto(dynamic_cast<PopField*>(column().field[0].get())->textField(), QStringLiteral("scan"));
    choose(t("search"));
    roottest::tick(2);
    // The result lies two folders below the one shown. Tapping it reports the file and its bytes
    // through the same callback as a choice in a folder.
    choose(QStringLiteral("تصویر_scan.jpg"));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(FileBrowser::selectedFileBytes->data(), QByteArray("JFIF"));
}

TEST_F(FileBrowserSearchTest, ALinkedFolderIsNotEnteredSoALoopEnds) {
    put(QStringLiteral("a/rep1.txt"));
    // The link inside a points back to a itself. If it were followed, the same file would turn up
    // again as a/loop/rep1.txt, then a/loop/loop/rep1.txt, and so on.
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/a"), base + QStringLiteral("/a/loop")));
    FileBrowser::browsToLoad([] {});
    search(QStringLiteral("rep"));
    ASSERT_GE(roottest::tickUntil([] { return !waiting(); }, 20), 0);
    EXPECT_EQ(names(FileBrowser::foundedFiles, base), QStringList{"a/rep1.txt"});
}

}  // namespace
