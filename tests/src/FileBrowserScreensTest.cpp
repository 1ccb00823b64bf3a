// The file browser over the home screen as a user meets it on both device profiles: a folder of
// letters, scans and reports with its path, and the list a search found (the folder view compared
// with checked-in pictures).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "Lang.h"
#include "PopMenu1.h"
#include "fileBrowser/FileBrowser.h"
#include "popForm/PopButton.h"
#include "popForm/PopField.h"
#include "popForm/PopMenuContenDisplay.h"
#include "runtime/storage/File.h"
#include "runtime/system/DeviceProfile.h"
#include "src/support/AppScreenTestSupport.h"
#include "support/FileBrowserTestSupport.h"
#include "support/PopupTestSupport.h"

namespace {

using browsertest::choose;
using browsertest::column;

QString t(const char* key) { return Lang::t(QLatin1String(key)); }

// SetUp leaves the app unstarted, because each test first picks a device profile and then starts
// it.
struct FileBrowserScreensTest : apptest::AppScreenTest {
    void SetUp() override {
        AppScreenTest::SetUp();
        base = browsertest::emptyFileManager();
        // Two of the six names contain the term the search test uses, one directly in the letters
        // folder and one in a subfolder, so finding both takes a search that goes down into
        // folders.
        for (const char* f : {"مکاتبات ۱۴۰۵/گزارش کامل.pdf", "مکاتبات ۱۴۰۵/تصویر نامه امضاشده.jpg",
                              "مکاتبات ۱۴۰۵/متن پیشنهادی.docx", "مکاتبات ۱۴۰۵/جدول ارقام.xlsx",
                              "مکاتبات ۱۴۰۵/قراردادها/قرارداد پشتیبانی.pdf", "مکاتبات ۱۴۰۵/بایگانی/گزارش سال قبل.pdf"}) {
            const QString path = base + u'/' + QString::fromUtf8(f);
            // Creates the parent folders as well, and succeeds if they are already there from an
            // earlier file.
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
    }
    void TearDown() override {
        PopMenu1::close();
        roottest::tick(4);
        FileBrowser::reset();
        AppScreenTest::TearDown();
    }
    /// From a fresh start on the current profile: the folder view, then a search for the term.
    void searchFor(const QString& term) {
        // Clears what the previous profile's pass left in the browser's statics before the app
        // starts again.
        FileBrowser::reset();
        start();
        FileBrowser::browsToLoad([] {});
        // The same caption is chosen twice: the first press brings up the form with the search
        // field, the second runs the search with the typed term.
        choose(t("search"));
        poptest::typeInto(dynamic_cast<PopField*>(column().field[0].get())->textField(), term);
        choose(t("search"));
    }
    static QString profileName() { return rt::DeviceProfile::current().name; }
    QString base;
};

}  // namespace

TEST_F(FileBrowserScreensTest, AFolderOfLettersWithItsPath) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        useProfile(profile);
        FileBrowser::reset();
        start();
        FileBrowser::browsToLoad([] {});
        // Inside this folder the picture shows four files of different types and two subfolders.
        choose(QString::fromUtf8("مکاتبات ۱۴۰۵"));
        compareWithGolden(QStringLiteral("filebrowser-folder-") + profileName());
        PopMenu1::close();
        roottest::tick(4);
        App::ME->unLoad();
    }
}

TEST_F(FileBrowserScreensTest, TheFilesASearchFound) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        useProfile(profile);
        searchFor(QString::fromUtf8("گزارش"));
        // Gives the search frames to finish in before its results are counted.
        roottest::tick(12);
        ASSERT_EQ(FileBrowser::foundedFiles.size(), 2u);
        screenshot(QStringLiteral("/tmp/delmora-filebrowser-search-") + profileName() + QStringLiteral(".png"));
        PopMenu1::close();
        roottest::tick(4);
        App::ME->unLoad();
    }
}

TEST_F(FileBrowserScreensTest, TheWaitWindowCountsWhileALongSearchRuns) {
    // Numbers are padded to three digits, so 7 gives "007". Every name contains the search term;
    // with the two from SetUp, a finished search would find 402 files.
    for (int i = 0; i < 400; ++i) {
        QFile file(base + QStringLiteral("/مکاتبات ۱۴۰۵/بایگانی/نامه %1 گزارش.pdf").arg(i, 3, 10, QLatin1Char('0')));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    double calls = 0;
    const auto saved = FileBrowser::sliceClock;
    // Each reading moves this clock on by one, so a frame's share of the search depends on the
    // number of readings and not on the speed of the machine.
    FileBrowser::sliceClock = [&] { return ++calls; };  // 26 steps a frame
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        useProfile(profile);
        // No frames are run after this, unlike in the test above, so that the search is caught
        // partway: some files found, but fewer than 400.
        searchFor(QString::fromUtf8("گزارش"));
        EXPECT_GT(FileBrowser::foundedFiles.size(), 0u);
        EXPECT_LT(FileBrowser::foundedFiles.size(), 400u) << "still searching";
        screenshot(QStringLiteral("/tmp/delmora-filebrowser-wait-") + profileName() + QStringLiteral(".png"));
        PopMenu1::close();
        roottest::tick(4);
        App::ME->unLoad();
    }
    // The clock is static and the replacement refers to a local variable, so it must be put back
    // before the test returns. The checks in the loop are EXPECTs, which don't leave the test
    // early.
    FileBrowser::sliceClock = saved;
}
