// The file browser and the drawing pad with the stand-in office server, as the letter screens use
// them: an attachment downloaded from its server path is saved into a folder of "FileManager", a
// file chosen there is attached to a draft and listed with it, and a pad draws over a letter
// template's picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "Lang.h"
#include "PopMenu1.h"
#include "drawPad/DrawPad.h"
#include "fileBrowser/FileBrowser.h"
#include "popForm/PopButton.h"
#include "popForm/PopMenuContenDisplay.h"
#include "runtime/display/BitmapData.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/system/DeviceProfile.h"
#include "src/support/AppScreenTestSupport.h"
#include "src/support/SoapTestSupport.h"
#include "support/PadTestSupport.h"
#include "support/FileBrowserTestSupport.h"
#include "webService/myWebService.h"
#include "webService/types/FileModel.h"
#include "webService/types/InboxModel.h"
#include "webService/types/LetterAttachmentModel.h"
#include "webService/types/LetterTemplateModel.h"
#include "webService/webCallers/AddLetterAttach.h"
#include "webService/webCallers/GetDraftInboxByFolderReq.h"
#include "webService/webCallers/GetInboxByFolderReq.h"
#include "webService/webCallers/GetLetterAttach.h"
#include "webService/webCallers/GetLetterTemplateFileReq.h"
#include "webService/webCallers/GetLetterTemplateReq.h"

namespace {

using browsertest::choose;

QString t(const char* key) { return Lang::t(QLatin1String(key)); }

// FileBrowser and myWebService keep their state in statics that outlive a test, so it is cleared
// at both ends. The app starts and signs in only after the language file is loaded and the file
// folder emptied.
struct FileBrowserOnServerTest : apptest::AppScreenTest {
    void SetUp() override {
        AppScreenTest::SetUp();
        Lang::load(QStringLiteral("Data/language.xml"));
        FileBrowser::reset();
        base = browsertest::emptyFileManager();
        start();
        // A fatal failure here makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(soaptest::signInAsDemoUser(server));
    }
    void TearDown() override {
        // An ASSERT that fails in a test returns at once and can leave the menu open, so it is
        // closed here, with a few frames to run before the browser's state goes.
        PopMenu1::close();
        roottest::tick(4);
        FileBrowser::reset();
        myWebService::setTicket(QString());
        AppScreenTest::TearDown();
    }

    /// The file at a path the server handed out.
    QByteArray download(const QString& path) {
        auto loader = rt::make<rt::URLLoader>();
        // The cast to ByteArray below relies on the binary format; any other kind of data comes
        // back as an empty array.
        loader->dataFormat = rt::URLLoaderDataFormat::BINARY;
        bool ended = false;
        loader->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { ended = true; });
        // An I/O error ends the wait as well, so a failed download doesn't keep the pump running
        // for a COMPLETE that never comes.
        loader->addEventListener(rt::IOErrorEvent::IO_ERROR, [&](rt::Event&) { ended = true; });
        // Nothing is put between address and path, so the server's path has to bring its own
        // leading slash.
        loader->load(rt::make<rt::URLRequest>(QStringLiteral("http://") + server.address + path));
        soaptest::pumpUntil([&] { return ended; });
        auto* bytes = loader->data.as<rt::ByteArray>();
        return bytes ? bytes->data() : QByteArray();
    }
    // A failed call is only recorded with EXPECT, since ASSERT can't be used in a function that
    // returns a value. The caller still gets whatever data the request holds.
    rt::Ref<rt::Vector> attachmentsOf(const QString& letterCode) {
        auto attached = rt::make<GetLetterAttach>(false, false);
        EXPECT_TRUE(soaptest::run(*attached, [&] { attached->load(letterCode); }));
        return attached->data;
    }

    soaptest::OfficeServer server;
    QString base;
};

}  // namespace

// Looks through the inbox for the first letter with an attachment, then puts a file of the same
// name in the target folder before saving. With "a.pdf" already there, the download must end up in
// "a_1.pdf".
TEST_F(FileBrowserOnServerTest, ADownloadedAttachmentIsSavedUnderItsNameNumberedWhenTaken) {
    auto box = rt::make<GetInboxByFolderReq>(false, false);
    ASSERT_TRUE(soaptest::run(*box, [&] { box->load(rt::Value::null(), rt::Value(0), rt::Value(100)); }));
    const LetterAttachmentModel* attachment = nullptr;
    // The attachment is a plain pointer to an element of this list, so the list is declared
    // outside the loop to keep that element alive after the break.
    rt::Ref<rt::Vector> list;
    for (const rt::Value& row : box->data->items()) {
        list = attachmentsOf(row.as<InboxModel>()->LetterCode);
        if (list && list->length() > 0) {
            attachment = list->at(0).as<LetterAttachmentModel>();
            break;
        }
    }
    ASSERT_TRUE(attachment) << "the demo user has a letter with an attachment";
    const QByteArray bytes = download(attachment->DownloadUrl);
    // A failed download gives no bytes, and comparing two empty files at the end would prove
    // nothing.
    ASSERT_GT(bytes.size(), 100);
    const QString name = attachment->FileName + attachment->FileExtension;
    // QFile doesn't create missing folders, so the folder must exist before the file is opened.
    QDir().mkpath(base + QStringLiteral("/نامه‌ها"));
    QFile taken(base + QStringLiteral("/نامه‌ها/") + name);
    // Opening for writing is enough to create the file; left empty, it only takes the name.
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();

    FileBrowser::browsToSave(rt::ByteArray::fromBytes(bytes), name);
    choose(QStringLiteral("نامه‌ها"));
    choose(t("save"));
    EXPECT_FALSE(PopMenu1::isOpen());
    QFile saved(base + QStringLiteral("/نامه‌ها/") + attachment->FileName + QStringLiteral("_1") + attachment->FileExtension);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << saved.fileName().toStdString();
    EXPECT_EQ(saved.readAll(), bytes);
}

TEST_F(FileBrowserOnServerTest, AChosenFileIsAttachedToADraftAndComesBackFromTheServer) {
    QDir().mkpath(base + QStringLiteral("/اسناد"));
    const QByteArray minutes = "%PDF-1.4\nصورت‌جلسه کمیته خرید\n%%EOF\n";
    QFile file(base + QStringLiteral("/اسناد/صورت‌جلسه.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(minutes);
    // Closing flushes the bytes to disk before the browser reads the file.
    file.close();

    auto drafts = rt::make<GetDraftInboxByFolderReq>(false, false);
    ASSERT_TRUE(soaptest::run(*drafts, [&] { drafts->load(rt::Value::null(), rt::Value(0), rt::Value(10)); }));
    ASSERT_GT(drafts->data->length(), 0);
    const QString code = drafts->data->at(0).as<InboxModel>()->LetterCode;
    // The draft may already have attachments, so the check later is for one more than this count.
    const int before = attachmentsOf(code)->length();

    // Set only inside the callback, so the assertion below fails both when the upload fails and
    // when the callback never runs.
    bool attached = false;
    FileBrowser::browsToLoad([&] {
        rt::Ref<rt::File> chosen = FileBrowser::selectedFile;
        auto model = rt::make<FileModel>();
        // Cuts the extension and its dot off the name: "a.pdf" has 5 characters, less 3 for "pdf"
        // and 1 for the dot, which leaves "a". The dot goes back in front of the extension on the
        // next line.
        model->Name = chosen->name().left(chosen->name().size() - chosen->extension().size() - 1);
        model->Extension = u'.' + chosen->extension();
        model->Content = FileBrowser::selectedFileBytes;
        auto add = rt::make<AddLetterAttach>();
        attached = soaptest::run(*add, [&] { add->load(rt::Value(code), model); });
    });
    choose(QStringLiteral("اسناد"));
    choose(QStringLiteral("صورت‌جلسه.pdf"));
    ASSERT_TRUE(attached);

    const rt::Ref<rt::Vector> after = attachmentsOf(code);
    ASSERT_EQ(after->length(), before + 1);
    // The new attachment is expected at the end of the list, after those the draft already had.
    const auto* added = after->at(after->length() - 1).as<LetterAttachmentModel>();
    EXPECT_EQ(added->FileName, QStringLiteral("صورت‌جلسه"));
    EXPECT_EQ(added->FileExtension, QStringLiteral(".pdf"));
    // Fetching the file again proves that its content, non-ASCII text included, made the round
    // trip unchanged.
    EXPECT_EQ(download(added->DownloadUrl), minutes);
}

TEST_F(FileBrowserOnServerTest, APadDrawsOverALetterTemplatesPicture) {
    auto templates = rt::make<GetLetterTemplateReq>(false, false);
    ASSERT_TRUE(soaptest::run(*templates, [&] { templates->load(QStringLiteral("")); }));
    ASSERT_GT(templates->data->length(), 0);
    auto picture = rt::make<GetLetterTemplateFileReq>();
    ASSERT_TRUE(soaptest::run(*picture, [&] {
        picture->load(rt::Value(templates->data->at(0).as<LetterTemplateModel>()->LetterTemplateId));
    }));
    ASSERT_TRUE(picture->data && picture->data->length() > 0);

    for (const auto& profile : {rt::DeviceProfile::iphone(), rt::DeviceProfile::ipad()}) {
        useProfile(profile);
        // SetUp started the app before this profile was chosen, so it is started again for each
        // one.
        start();
        // The pad covers x 84 to 684 and y 60 to 908. The strokes below stay within x 200 to 600
        // and y 400 to 720, so all of them land on it.
        auto pad = rt::make<DrawPad>(0xFFFFFF, rt::Rectangle(84, 60, 600, 848), rt::Value(picture->data));
        App::ME->addChild(pad.get());
        roottest::tick(4);
        // A signature and an underline where the letter's text would go.
        roottest::drag(stage.get(), rt::Point(300, 700), rt::Point(520, 660), 10);
        // Starts where the first stroke ended, so the two join into one signature.
        roottest::drag(stage.get(), rt::Point(520, 660), rt::Point(560, 720), 6);
        roottest::drag(stage.get(), rt::Point(200, 400), rt::Point(600, 400), 10);
        roottest::tick(20);  // the capture follows the strokes
        screenshot(QStringLiteral("/tmp/delmora-pad-template-") + rt::DeviceProfile::current().name + QStringLiteral(".png"));
        const rt::Ref<rt::BitmapData> drawing = pad->export_(false, false);
        ASSERT_TRUE(drawing);
        EXPECT_GT(padtest::inkedPixels(drawing.get()), 500) << "the strokes are in the drawing";
        // The second argument adds the template to the export. If the strokes alone ink 600
        // pixels, this picture must have more than 6000.
        const rt::Ref<rt::BitmapData> withTemplate = pad->export_(false, true);
        ASSERT_TRUE(withTemplate);
        EXPECT_GT(padtest::inkedPixels(withTemplate.get()), padtest::inkedPixels(drawing.get()) * 10)
            << "the template lies under the strokes";
        // Takes down this profile's app, pad included, before the next pass starts another.
        App::ME->unLoad();
    }
}
