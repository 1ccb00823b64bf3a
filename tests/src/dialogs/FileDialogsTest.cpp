// The file dialogs as a user meets them in the application's large window: a picture picked in
// the photo library, previewed, named and handed to the caller; every way out handing over
// nothing; a file browsed on the device; and a file of the media viewer saved into the library or
// a folder, also under a hostile name from the server and without a connection.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "Tolvar/DeviceImage.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "darkBox/ImageFile.h"
#include "delmora/dialogs/FileManagerDM.h"
#include "delmora/dialogs/PhotoLibraryDM.h"
#include "delmora/dialogs/PhotoLibraryGrid.h"
#include "fileBrowser/FileBrowser.h"
#include "popForm/PopField.h"
#include "popForm/PopMenuContent.h"
#include "runtime/media/CameraRoll.h"
#include "runtime/media/ImagePicker.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/system/DeviceProfile.h"
#include "runtime/system/KeyboardEvent.h"
#include "src/support/ServedAppTestSupport.h"
#include "support/FileBrowserTestSupport.h"

namespace {

using browsertest::captions;
using browsertest::choose;
using browsertest::column;

QString t(const char* key) { return Lang::t(QLatin1String(key)); }

// Encodes a one-colour image in memory, so a test can compare either the exact bytes or the size
// it decodes to without keeping a sample file.
QByteArray picture(int w, int h, const char* format = "JPG") {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(31, 92, 122));
    QByteArray bytes;
    // The buffer writes straight into bytes, which is declared first and so outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Creates the missing folders first, because QFile does not, and closes the file as it goes out of
// scope, so the content is on disk when the caller gets the path back.
QString put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Where the picture used in place of a camera shot has to lie. SetUp removes it, so a test that
// does not put one there has neither camera nor picture.
QString standIn() { return rt::File::desktopDirectory()->nativePath() + u'/' + FileManagerDM::standInPicture; }

// FileManagerDM hands its result over through static members and a callback. The fixture clears
// what those statics hold between tests and counts the callbacks, since their number matters as
// much as the result.
struct FileDialogsTest : apptest::AppScreenTest {
    void SetUp() override {
        AppScreenTest::SetUp();
        // The tests pick pictures by index and count what the library holds, so a picture left by
        // an earlier test would shift both.
        QDir(rt::CameraRoll::libraryFolder()).removeRecursively();
        QFile::remove(standIn());
        base = browsertest::emptyFileManager();
        FileBrowser::reset();
    }
    void TearDown() override {
        // An ASSERT that returned early can leave a picker open, and current() is static, so it
        // would still be there for the next test.
        if (rt::ImagePicker* open = rt::ImagePicker::current()) open->cancel();
        PopMenu1::close();
        PopMenu2::close();
        roottest::tick(4);
        FileBrowser::reset();
        // These statics outlive the fixture. The callback given in startLoad captures this, so it
        // must not stay held once the fixture is destroyed.
        FileManagerDM::saveThisMedia = nullptr;
        FileManagerDM::onDone = nullptr;
        AppScreenTest::TearDown();
    }
    /// Starts the application and a load with a name asked for; counts the callbacks.
    void startLoad() {
        // Started on the first load only, so a loop of cases runs in one application, and a test
        // that has already started it on its own profile keeps that one.
        if (!App::ME) start();
        // Zeroed before the call, so that even a callback made inside loadFile is counted and an
        // earlier load's is not.
        calls = 0;
        FileManagerDM::loadFile([this] { ++calls; }, true);
        roottest::tick(12);
    }
    /// Lets the picked picture be read and decoded, and the preview open.
    void settlePick() {
        // The outcome of the wait is not checked here: after 60 ticks without a preview this still
        // returns, so callers assert previewPicture() themselves.
        roottest::tickUntil([] { return previewPicture() != nullptr; }, 60);
        roottest::tick(12);
    }
    /// The picture of the preview the window shows; null when it shows none.
    static LightImage* previewPicture() {
        // The window is held weakly and may be gone or still without contents. Each step passes a
        // null on, which lets settlePick poll this while the window is changing.
        auto window = PopMenu1::ME1.lock();
        auto content = window ? window->cashedContents : nullptr;
        auto* holder = content ? dynamic_cast<rt::DisplayObjectContainer*>(content->displayObject.get()) : nullptr;
        return holder ? Obj::findThisClass<LightImage>(holder) : nullptr;
    }
    static void typeName(const QString& name) {
        // ASSERT leaves this helper and not the test: the failure is recorded and the caller goes
        // on with its next line.
        ASSERT_FALSE(column().field.empty()) << "no name field";
        poptest::typeInto(dynamic_cast<PopField*>(column().field[0].get())->textField(), name);
    }
    /// Lets the photo library open in the window and its pictures come in.
    static PhotoLibraryGrid* libraryShown() {
        // Waits for three things in turn: the grid exists, it is on the stage, and its pictures
        // are complete. Past 60 ticks it answers whatever is there, possibly null, so callers have
        // to check.
        roottest::tickUntil([] { return PhotoLibraryDM::grid() && PhotoLibraryDM::grid()->stage() && PhotoLibraryDM::grid()->complete(); }, 60);
        roottest::tick(12);
        return PhotoLibraryDM::grid();
    }
    /// Taps the library's picture of that index, as a finger does on its grid.
    static void tapPicture(int index) {
        PhotoLibraryGrid* grid = libraryShown();
        ASSERT_TRUE(grid) << "the photo library did not open";
        ASSERT_TRUE(grid->tile(index));
        roottest::tap(grid->tile(index));
    }
    static QString nameField() {
        // A missing field answers a marker instead of an empty string; otherwise a test expecting
        // an empty name would also pass with no name field at all.
        return column().field.empty() ? QStringLiteral("<none>") : column().field[0]->data().toString();
    }
    // The caller is told exactly once, and learns that nothing was picked from the null file and
    // the empty name.
    void expectNothingHandedOver() {
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(FileManagerDM::loadedFile);
        EXPECT_EQ(FileManagerDM::loadedFileName, QString());
    }

    // The emptied folder the file browser works in: files to browse are put here, and saved files
    // are expected here.
    QString base;
    int calls = 0;
};

}  // namespace

TEST_F(FileDialogsTest, APictureFromTheLibraryIsPreviewedNamedAndHandedOver) {
    // Kept to compare with the result byte for byte, which would reveal a re-encoding that a
    // comparison of sizes would miss.
    const QByteArray bytes = picture(640, 480);
    put(rt::CameraRoll::libraryFolder() + QStringLiteral("/IMG_0007.jpg"), bytes);
    startLoad();
    EXPECT_EQ(captions(), QStringList({t("select_from_gallery"), t("take_a_photo"), t("select_file"), t("back")}));

    choose(t("select_from_gallery"));
    tapPicture(0);
    settlePick();
    LightImage* preview = previewPicture();
    ASSERT_TRUE(preview) << "no preview";
    EXPECT_TRUE(preview->getBounds(stage.get()).width > 0);
    EXPECT_EQ(captions(), QStringList({t("select"), t("back")}));
    EXPECT_EQ(calls, 0);

    choose(t("select"));
    EXPECT_EQ(nameField(), QString()) << "a photograph has no name to offer";
    typeName(QString::fromUtf8("نامه رسیده"));
    choose(t("save_name"));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(FileManagerDM::loadedFile);
    EXPECT_EQ(FileManagerDM::loadedFile->data(), bytes) << "a small picture is handed over as it was";
    EXPECT_EQ(FileManagerDM::loadedFileName, QString::fromUtf8("نامه رسیده"));
    // The typed name carries no extension; it is handed over separately, with its dot, taken from
    // the picked file.
    EXPECT_EQ(FileManagerDM::loadedFileExtention, QStringLiteral(".jpg"));
    EXPECT_FALSE(PopMenu1::isOpen());
}

// Every way out of the flow before a name is given calls back once with nothing.
TEST_F(FileDialogsTest, EveryWayOutHandsOverNothing) {
    // One picture serves all the cases, which share the library; the preview case at the end taps
    // it as index 0.
    put(rt::CameraRoll::libraryFolder() + QStringLiteral("/IMG_0001.jpg"), picture(300, 200));
    struct Case {
        const char* what;
        // Runs with the source dialog open and has to end with the large window closed, which the
        // loop checks after each case.
        std::function<void()> leave;
    } cases[] = {
        {"back in the source dialog", [] { choose(t("back")); }},
        {"the back key in the source dialog", [] {
             roottest::key(rt::Keyboard::BACK);
             roottest::tick(12);
         }},
        {"back in the photo library", [] {
             choose(t("select_from_gallery"));
             ASSERT_TRUE(libraryShown());
             choose(t("back"));
         }},
        {"the back key in the photo library", [] {
             choose(t("select_from_gallery"));
             ASSERT_TRUE(libraryShown());
             roottest::key(rt::Keyboard::BACK);
             roottest::tick(12);
         }},
        {"the photo library put away by another window", [] {
             choose(t("select_from_gallery"));
             ASSERT_TRUE(libraryShown());
             // Opening another window over the library takes its place without any button being
             // tapped. The new window is closed again afterwards because the shared check expects
             // none open.
             PopMenu1::popUp(QStringLiteral("other"), nullptr, rt::make<PopMenuContent>(QStringLiteral("other")));
             roottest::tick(12);
             EXPECT_FALSE(rt::ImagePicker::current()) << "the picker no one sees any more ends";
             PopMenu1::close();
         }},
        {"no camera and no stand-in picture", [] { choose(t("take_a_photo")); }},
        {"back in the preview", [this] {
             choose(t("select_from_gallery"));
             tapPicture(0);
             settlePick();
             ASSERT_TRUE(previewPicture());
             choose(t("back"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startLoad();
        c.leave();
        // These frames also give a second, unwanted callback time to arrive, which would make the
        // count 2 instead of 1.
        roottest::tick(12);
        expectNothingHandedOver();
        EXPECT_FALSE(PopMenu1::isOpen());
    }
}

TEST_F(FileDialogsTest, WithoutACameraTheStandInPictureIsPreviewedAndAnEmptyNameBecomesNoName) {
    put(standIn(), picture(800, 600));
    startLoad();
    choose(t("take_a_photo"));
    settlePick();
    ASSERT_TRUE(previewPicture());
    choose(t("select"));

    // Back from the name returns to the preview of the same picture, and select asks again.
    choose(t("back"));
    ASSERT_TRUE(previewPicture());
    // Going back from the name is a step within the flow and not a way out of it, so the caller
    // has not been called yet.
    EXPECT_EQ(calls, 0);
    choose(t("select"));
    EXPECT_EQ(nameField(), QString());
    choose(t("save_name"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(FileManagerDM::loadedFileName, t("no_name"));
    ASSERT_TRUE(FileManagerDM::loadedFile);
    // Compared by decoded size: the picture may have been encoded anew, but 800 by 600 must not
    // have been scaled down.
    EXPECT_EQ(QImage::fromData(FileManagerDM::loadedFile->data()).size(), QSize(800, 600));
}

// A browsed file offers its own name; a jpg is a picture (back returns to its preview), a pdf is
// not (back only closes, and the caller hears nothing).
TEST_F(FileDialogsTest, ABrowsedFileOffersItsNameAndIsAPictureOnlyWhenItIsAJpg) {
    put(base + QStringLiteral("/گزارش.pdf"), "%PDF-1.4 report");
    put(base + QStringLiteral("/امضا.jpg"), picture(200, 100));

    startLoad();
    choose(t("select_file"));
    choose(QStringLiteral("گزارش.pdf"));
    EXPECT_EQ(nameField(), QStringLiteral("گزارش.pdf"));
    EXPECT_FALSE(FileManagerDM::fileIsImage);
    EXPECT_EQ(FileManagerDM::loadedFileExtention, QStringLiteral(".pdf"));
    choose(t("back"));
    EXPECT_FALSE(PopMenu1::isOpen());
    EXPECT_EQ(calls, 0);

    // The load above ended without a callback; a new one starts from the source dialog all the
    // same, with the count back at 0.
    startLoad();
    choose(t("select_file"));
    choose(QStringLiteral("امضا.jpg"));
    EXPECT_TRUE(FileManagerDM::fileIsImage);
    EXPECT_EQ(FileManagerDM::loadedFileExtention, QStringLiteral(".jpg"));
    choose(t("back"));
    settlePick();
    EXPECT_TRUE(previewPicture()) << "back from a picture's name shows the picture";
    // Passing through the preview drops the file's own name: select asks anew, and saving the
    // field untouched gives the no-name caption, not the name the browser had offered.
    choose(t("select"));
    choose(t("save_name"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(FileManagerDM::loadedFileName, t("no_name"));
}

// The server names attachments; a name that looks like a path still lands in the chosen folder
// under a plain name, and only pictures are offered to the photo library.
TEST_F(FileDialogsTest, ADownloadedFileIsSavedInTheChosenFolderWhateverTheServerCallsIt) {
    // The stored file's own name matches none of the expected ones, so a correct result can only
    // have come from the title.
    const QString source = put(testenv::storageRoot() + QStringLiteral("/Documents/served/report.bin"), "report bytes");
    start();
    struct Case {
        const char* title;
        // The last part of the title after either kind of slash: "..\\..\\windows.pdf" gives
        // "windows.pdf" and "/etc/cron.d/job" gives "job". A title of just ".." leaves no usable
        // name and becomes "file".
        const char* savedAs;
    } cases[] = {
        {"../../../../escaped.pdf", "escaped.pdf"},
        {"..\\..\\windows.pdf", "windows.pdf"},
        {"/etc/cron.d/job", "job"},
        {"..", "file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto media = rt::make<ImageFile>(source, QString::fromUtf8(c.title), ImageFile::TYPE_BINARY);
        FileManagerDM::saveFile(media);
        // The bytes are not in memory here, so the dialog opens only after the item has been
        // fetched, even from a local path; hence a wait and not a fixed number of ticks.
        ASSERT_TRUE(apptest::settleUntil([] { return PopMenu1::isOpen(); }));
        roottest::tick(12);
        EXPECT_EQ(captions(), QStringList({t("save_to_sd"), t("back")})) << "no photo library for a file";
        choose(t("save_to_sd"));
        choose(t("save"));
        QFile saved(base + u'/' + QString::fromUtf8(c.savedAs));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "not in the chosen folder: " << QDir(base).entryList().join(u' ').toStdString();
        EXPECT_EQ(saved.readAll(), QByteArray("report bytes"));
        // Removed so that the search of the storage root after the loop meets only strays.
        saved.remove();
    }
    // Nothing was written anywhere else under the storage root.
    QDirIterator it(testenv::storageRoot(), {QStringLiteral("escaped.pdf"), QStringLiteral("windows.pdf"), QStringLiteral("job")},
                    QDir::Files, QDirIterator::Subdirectories);
    // The message is evaluated only when the expectation fails, so next() is called only if there
    // is a match to name.
    EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
}

TEST_F(FileDialogsTest, APictureTheViewerHoldsGoesToTheLibraryWithoutWaiting) {
    start();
    auto media = rt::make<ImageFile>(QStringLiteral("http://127.0.0.1:9/never.jpg"), QStringLiteral("نقشه"), ImageFile::TYPE_FLAT);
    // With the bytes already set the item needs no download, and its unreachable address plays no
    // part.
    media->targetBytes = rt::make<rt::ByteArray>(picture(320, 240));
    FileManagerDM::saveFile(media);
    EXPECT_FALSE(PopMenu2::isOpen()) << "no wait box for bytes already there";
    roottest::tick(12);
    EXPECT_EQ(captions(), QStringList({t("save_to_gallery"), t("save_to_sd"), t("back")}));
    choose(t("save_to_gallery"));
    // The choice is made in the large window but the outcome is told in the small one. The lock
    // keeps that window alive for both saves of this test.
    auto hint = PopMenu2::ME2.lock();
    ASSERT_TRUE(hint);
    // tickUntil answers a negative number when the limit passes without the condition being met,
    // which is what the comparison with 0 catches.
    ASSERT_GE(roottest::tickUntil([&] { return hint->cashedContents && hint->cashedContents->mainTXT == t("image_save_gallery"); }, 60), 0);
    EXPECT_TRUE(PopMenu2::isOpen());
    const QStringList saved = rt::CameraRoll::pictures();
    ASSERT_EQ(saved.size(), 1) << rt::CameraRoll::libraryFolder().toStdString();
    EXPECT_EQ(QImage(saved.front()).size(), QSize(320, 240));

    // A "picture" that is none is not reported as saved.
    media->targetBytes = rt::make<rt::ByteArray>(QByteArray("not a picture"));
    // Same item and type as before, so the library is still offered; only the bytes decide that
    // the save fails.
    FileManagerDM::saveFile(media);
    roottest::tick(12);
    choose(t("save_to_gallery"));
    ASSERT_GE(roottest::tickUntil([&] { return hint->cashedContents->mainTXT == t("image_not_saved_gallery"); }, 60), 0);
    // Still the one picture of the first save: the failed one left no file behind.
    EXPECT_EQ(rt::CameraRoll::pictures().size(), 1);
}

TEST_F(FileDialogsTest, WithoutAConnectionTheSaveEndsWithTheHintAndNeverComesBack) {
    start();
    auto media = rt::make<ImageFile>(QStringLiteral("http://127.0.0.1:9/scan.jpg"), QString(), ImageFile::TYPE_FLAT);
    FileManagerDM::saveFile(media);
    auto hint = PopMenu2::ME2.lock();
    ASSERT_TRUE(hint && hint->cashedContents);
    EXPECT_EQ(hint->cashedContents->mainTXT, t("please_wait"));
    // The same small window changes its contents from the wait text to the hint, so the pointer
    // taken before stays good.
    ASSERT_TRUE(apptest::settleUntil([&] { return hint->cashedContents->mainTXT == t("no_internet"); }));
    EXPECT_FALSE(PopMenu1::isOpen());

    // The item's download is the viewer's to retry; when it completes later, no save dialog opens.
    PopMenu2::close();
    roottest::tick(12);
    const QString stored = put(testenv::storageRoot() + QStringLiteral("/Documents/served/scan.jpg"), picture(20, 20));
    // Pointing the item at a local file lets its next download succeed. A filled offlineTarget
    // then marks the completion to which the abandoned save must not react.
    media->target = stored;
    media->download();
    ASSERT_TRUE(apptest::settleUntil([&] { return !media->offlineTarget.isEmpty(); }));
    roottest::tick(12);
    EXPECT_FALSE(PopMenu1::isOpen());
    media->cansel();
}

TEST_F(FileDialogsTest, CancellingTheWaitStopsTheDownload) {
    start();
    auto media = rt::make<ImageFile>(QStringLiteral("http://127.0.0.1:9/late.jpg"), QString(), ImageFile::TYPE_FLAT);
    FileManagerDM::saveFile(media);
    roottest::tick(12);
    auto hint = PopMenu2::ME2.lock();
    ASSERT_TRUE(hint && hint->myContent);
    PopButton* back = poptest::buttonTitled(*hint->myContent, t("back"));
    ASSERT_TRUE(back);
    roottest::tap(back);
    roottest::tick(12);
    EXPECT_FALSE(PopMenu2::isOpen());
    // Without this the checks below would prove nothing, since an item that never began
    // downloading also has an empty offlineTarget.
    ASSERT_TRUE(media->saver) << "the download had started";
    testenv::pumpFor(200);
    // Pumping lets real network events arrive, while this moves the runtime's own clock far ahead,
    // so that timers still pending come due within the test. The second pump lets their effects
    // show.
    rt::Clock::advance(30000);
    testenv::pumpFor(100);
    EXPECT_TRUE(media->offlineTarget.isEmpty());
    EXPECT_FALSE(PopMenu2::isOpen()) << "no no-connection hint after the user gave up";
}

// The source choice is written to /tmp to look at, on both profiles.
TEST_F(FileDialogsTest, ThePhotoLibraryOpensInTheWindowWithEveryPictureAndSaysWhenItIsEmpty) {
    struct Case {
        const char* what;
        int pictures;
    };
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        for (const Case& c : {Case{"seven pictures", 7}, Case{"an empty library", 0}}) {
            SCOPED_TRACE(profile.name.toStdString() + " " + c.what);
            // The runs share one library folder: without this the empty run would show the seven
            // pictures of the run before it.
            QDir(rt::CameraRoll::libraryFolder()).removeRecursively();
            // Widths run from 400 to 640 at a constant height of 300, so the tiles are tried with
            // pictures of different proportions.
            for (int i = 0; i < c.pictures; ++i)
                put(rt::CameraRoll::libraryFolder() + QStringLiteral("/IMG_%1.jpg").arg(i), picture(400 + 40 * i, 300));
            useProfile(profile);
            // Started here explicitly for each profile and case, because startLoad leaves an
            // application that is already running as it is.
            start();
            startLoad();
            choose(t("select_from_gallery"));
            PhotoLibraryGrid* grid = libraryShown();
            ASSERT_TRUE(grid);
            ASSERT_TRUE(rt::ImagePicker::current());
            EXPECT_FALSE(rt::ImagePicker::current()->hasWindow()) << "no window of its own beside the application";
            EXPECT_EQ(PopMenu1::ME1.lock()->cashedContents->displayObject.get(), grid);
            EXPECT_EQ(captions(), QStringList{t("back")});
            EXPECT_EQ(browsertest::mainText(), c.pictures ? QString() : t("no_picture_in_gallery"));
            // Every picture has its tile, shown whole inside the window's column, the first at the
            // right as a Persian page reads; each shows its picture.
            const rt::Rectangle area = browsertest::column().maxAreaMC->getBounds(stage.get());
            for (int i = 0; i < c.pictures; ++i) {
                rt::Sprite* tile = grid->tile(i);
                ASSERT_TRUE(tile);
                const rt::Rectangle r = tile->getBounds(stage.get());
                // Both rectangles are in stage coordinates, and the one unit of slack on either
                // side allows for rounding.
                EXPECT_GE(r.x, area.x - 1);
                EXPECT_LE(r.x + r.width, area.x + area.width + 1);
                EXPECT_EQ(tile->numChildren(), 3) << "its place, its picture and the picture's rounded corners";
            }
            if (c.pictures > 1) EXPECT_GT(grid->tile(0)->x(), grid->tile(1)->x());
            screenshot(QStringLiteral("/tmp/delmora-photo-library-%1-%2.png").arg(profile.name).arg(c.pictures));
            // Leaving by back ends this load, so the next run starts without an open picker or
            // window.
            choose(t("back"));
            expectNothingHandedOver();
        }
    }
}

// Nothing is compared here: the test drives the dialog on each profile and leaves a screenshot, so
// the callback can be empty.
TEST_F(FileDialogsTest, TheSourceChoiceOnBothProfiles) {
    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        useProfile(profile);
        start();
        FileManagerDM::loadFile([] {}, true);
        // Gives the window time to finish opening before the picture is taken.
        roottest::tick(20);
        screenshot(QStringLiteral("/tmp/delmora-file-source-") + profile.name + QStringLiteral(".png"));
        PopMenu1::close();
        roottest::tick(4);
        App::ME->unLoad();
    }
}
