// The body of a letter being written, against the stand-in office server: the text page typed
// into the native editor, the drawing page over its template drawn on with the pen, the drafts
// the demo user keeps of every kind, and what a save sends of each.
#include <QImage>

#include "FullScreenDrawPad.h"
#include "appManager/event/AppEventContent.h"
#include "contents/LinkData.h"
#include "delmora/menus/NewMailMenu.h"
#include "drawPad/DrawPad.h"
#include "popForm/PopButton.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/text/StageText.h"
#include "src/compose/ComposeTestSupport.h"
#include "src/support/PenStrokes.h"
#include "textPad/TextPad.h"
#include "webService/webCallers/GetDraftInboxByFolderReq.h"
#include "webService/webCallers/GetLetterTemplateFileReq.h"
#include "webService/webCallers/SaveLetterReq.h"

namespace {

using composetest::ComposeTest;
using composetest::t;

// Builds the form a text page is stored in: the length of the UTF-8 in two bytes, high byte first,
// and then the bytes themselves. "hello" gives 00 05 and five bytes; an empty text gives just 00
// 00. The length must fit in 16 bits, since higher bits are cut off here.
QByteArray counted(const QByteArray& utf8) {
    QByteArray out(2, '\0');
    out[0] = char(utf8.size() >> 8);
    out[1] = char(utf8.size() & 0xFF);
    return out + utf8;
}

struct ComposeBodyTest : ComposeTest {
    // Valid only once a letter is open and has a body, because the first entry is taken unchecked.
    LetterBodyModel* page() const { return letter()->Bodies->at(0).as<LetterBodyModel>(); }
    // A page without a FileImage and one whose FileImage is empty both give an empty array, so a
    // test using this cannot tell them apart.
    QByteArray pageBytes() const { return page()->FileImage ? page()->FileImage->data() : QByteArray(); }

    /// Picks the first template of the picker the drawing page opens, and waits for the pad.
    QString pickTemplate() {
        const QStringList templates = choices(1);
        if (templates.isEmpty()) return QString();
        EXPECT_FALSE(templates.contains(t("back"))) << "the template list has no way back";
        if (!tapChoice(templates.last())) return QString();  // the search button comes first
        // The outcome of this wait is not returned. A caller that needs the pad has to check
        // penPad itself, as the caption handed back shows only that the choice was tapped.
        apptest::settleUntil([&] { return body()->penPad && body()->penPad->isSetUp(); });
        apptest::settle(10);
        return templates.last();
    }
};

using composetest::kDrawingDraft;
using composetest::kPictureDraft;
using composetest::kTextDraft;
using composetest::kWordDraft;

}  // namespace

TEST_F(ComposeBodyTest, ATextPageIsStoredAsCountedUtf8AndReadBack) {
    startOnWorkbench();
    ASSERT_TRUE(newLetter("text_mc"));
    // Four letters that take two bytes each in UTF-8, so the count must be 8 and not 4. An ASCII
    // word could not tell a byte count from a character count.
    const QString word = QString::fromUtf8("سلام");
    typeBody(word);
    ASSERT_TRUE(form()->exportBody());
    EXPECT_EQ(page()->FileExtension, QStringLiteral(".txt"));
    EXPECT_EQ(pageBytes(), counted(word.toUtf8()));
    EXPECT_EQ(pageBytes().size(), 10) << "00 08 and the eight bytes of a four-letter word";

    // Setting the body up again from the same letter makes the editor read the bytes just
    // exported, so the round trip is checked without a save.
    body()->setUp2(letter());
    apptest::settle(2);
    EXPECT_EQ(body()->textEditor->text(), word) << "the stored text opens again";
}

TEST_F(ComposeBodyTest, StoredTextThePadCannotReadStaysUntilTheUserTypes) {
    startOnWorkbench();
    ASSERT_TRUE(newLetter("text_mc"));
    struct Case {
        const char* name;
        QByteArray stored;
        QString shown;
        // True where the stored bytes must survive an export as long as nothing is typed;
        // otherwise the export rewrites them in the counted form.
        bool keptUntouched;
    };
    // In the first case "pl" reads as the count 0x706C, or 28,780, with only 15 bytes after it. In
    // the second the count 5 takes "hello" and leaves " world" out of the pad and of the next
    // save. Its length of 13 is given explicitly because the leading zero byte would otherwise end
    // the literal at once.
    const Case cases[] = {
        {"plain UTF-8 whose first bytes count past the end", QByteArray("plain letter text"), QString(), true},
        {"a count that fits", QByteArray("\x00\x05hello world", 13), QStringLiteral("hello"), false},
        {"nothing stored", QByteArray(), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case puts a new array on the same page, so what the case before exported or typed
        // does not carry over.
        page()->FileImage = rt::make<rt::ByteArray>(c.stored);
        body()->setUp2(letter());
        apptest::settle(2);
        EXPECT_EQ(body()->textEditor->text(), c.shown);
        ASSERT_TRUE(form()->exportBody());
        // For the case with nothing stored this expects two zero bytes, not an empty array: an
        // empty text is still written with its count.
        EXPECT_EQ(pageBytes(), c.keptUntouched ? c.stored : counted(c.shown.toUtf8())) << "a save writes the counted form";
        // Only the unreadable bytes need this second half. It shows that they are kept just until
        // an edit, after which the pad's text replaces them.
        if (c.keptUntouched) {
            typeBody(QStringLiteral("new"));
            ASSERT_TRUE(form()->exportBody());
            EXPECT_EQ(pageBytes(), counted("new")) << "typed into, the pad's text is stored";
        }
    }
}

TEST_F(ComposeBodyTest, ATextTooLongForAPageIsRefusedWithAMessageAndNothingIsSent) {
    startOnWorkbench();
    ASSERT_TRUE(newLetter("text_mc"));
    typeSubject(form(), QStringLiteral("long"));
    // The two-byte count ends at 65,535. The 40,000 characters are below that and their bytes are
    // above it, so a limit checked in characters would let this text through.
    typeBody(QString(40000, QChar(0x0633)));  // 80,000 bytes of UTF-8
    soaptest::LogCapture log;
    // Save and send are both pressed, and the null services below show that neither press got as
    // far as a request.
    roottest::tap(menu()->button_saveMC.get());
    roottest::tap(menu()->button_sendMC.get());
    apptest::settle(4);
    EXPECT_TRUE(log.contains(QStringLiteral("Hint: ") + t("body_text_too_long")));
    EXPECT_FALSE(form()->service_mailSaver || form()->service_mailSender) << "nothing was sent";
    EXPECT_EQ(body()->textEditor->text().size(), 40000) << "the text stays to be shortened";

    body()->textEditor->setText(QString(100, QChar(0x0633)));
    EXPECT_FALSE(save().isEmpty()) << "shortened, it saves";
}

TEST_F(ComposeBodyTest, ADrawingPageStoresOnlyItsStrokesOverTheTemplatesRectangle) {
    startOnWorkbench();
    ASSERT_TRUE(newLetter("pen_mc"));
    ASSERT_FALSE(pickTemplate().isEmpty());
    DrawPad* pad = body()->penPad.get();
    ASSERT_TRUE(pad && pad->isLock) << "the pad draws only in the full-screen editor";
    scrollTo(pad);
    // Remembered before the save, to be compared with the id that the server gives back for the
    // stored letter.
    const double templateId = letter()->Letter->LetterTemplateId.toNumber();
    EXPECT_GT(templateId, 0);

    // A fatal assertion inside a helper returns only from that helper. The wrapper makes such a
    // failure stop this test as well.
    ASSERT_NO_FATAL_FAILURE(apptest::drawTwoStrokesThroughTheEditor(*stage, pad));
    apptest::settle(10);
    look(QStringLiteral("compose-drawing"));

    ASSERT_TRUE(form()->exportBody());
    EXPECT_EQ(page()->FileExtension, QStringLiteral(".png"));
    const QImage drawing = QImage::fromData(pageBytes(), "PNG");
    ASSERT_FALSE(drawing.isNull());
    const QImage paper = QImage::fromData(body()->thempLoader->data->data());
    EXPECT_EQ(drawing.size(), paper.size()) << "taken over the template's rectangle";
    // Every fourth pixel of every fourth row is looked at, one in sixteen, and counted if it is
    // not fully transparent.
    int inked = 0;
    for (int y = 0; y < drawing.height(); y += 4)
        for (int x = 0; x < drawing.width(); x += 4) inked += qAlpha(drawing.pixel(x, y)) > 0;
    EXPECT_GT(inked, 0) << "the strokes are there";
    // The limit is a quarter of the samples. A drawing of 800 by 1200 has 60,000 samples and may
    // have fewer than 15,000 inked; an opaque template underneath would ink them all.
    EXPECT_LT(inked, drawing.width() * drawing.height() / 16 / 4) << "and nothing of the template";

    const QString code = save();
    ASSERT_FALSE(code.isEmpty());
    auto kept = stored(code);
    EXPECT_EQ(kept->Letter->LetterTemplateId.toNumber(), templateId);
    EXPECT_EQ(kept->Bodies->at(0).as<LetterBodyModel>()->FileExtension, QStringLiteral(".png"));
}

TEST_F(ComposeBodyTest, ATemplatePictureThatDoesNotArriveShowsTheNoConnectionHint) {
    startOnWorkbench();
    ASSERT_TRUE(newLetter("pen_mc"));
    const QStringList templates = choices(1);
    ASSERT_FALSE(templates.isEmpty());
    // The address changes after the template list has arrived, so it is the chosen template's
    // picture that fails to load and not the list.
    lettertest::switchServer(QStringLiteral("127.0.0.1:9"));
    soaptest::LogCapture log;
    ASSERT_TRUE(tapChoice(templates.last()));
    ASSERT_TRUE(apptest::settleUntil([&] { return log.contains(QStringLiteral("Hint: ") + t("no_internet")); }, 60000));
    apptest::settle(10);
    EXPECT_TRUE(choices(0).contains(t("back"))) << "the hint with its way back, not the template list again";
    const QByteArray before = pageBytes();
    ASSERT_TRUE(form()->exportBody());
    EXPECT_EQ(pageBytes(), before) << "without its pad the drawing page leaves the body alone";
    lettertest::switchServer(server->address);
}

TEST_F(ComposeBodyTest, DraftsOfEveryKindOpenWithTheirBodiesAndSaveThemBack) {
    startOnWorkbench();
    struct Case {
        QString subject;
        QString kind;
        QString extension;
    };
    const Case cases[] = {
        {kTextDraft, Constants::LetterDraftTypeKinds_WebEditor, QStringLiteral(".txt")},
        {kPictureDraft, Constants::LetterDraftTypeKinds_FileEditor, QStringLiteral(".jpg")},
        {kWordDraft, QStringLiteral("Word"), QStringLiteral(".docx")},
        {kDrawingDraft, Constants::LetterDraftTypeKinds_Doodle, QStringLiteral(".png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject.toStdString());
        ASSERT_TRUE(openDraft(c.subject));
        EXPECT_EQ(letter()->Letter->LetterDraftTypeKind.toString(), c.kind) << "a draft keeps its kind";
        EXPECT_EQ(form()->f_mozu->text(), c.subject);
        // Taken before the save, as the reference for the bytes that the server returns
        // afterwards.
        const QByteArray original = pageBytes();
        ASSERT_FALSE(original.isEmpty());
        if (c.kind == Constants::LetterDraftTypeKinds_WebEditor) { EXPECT_FALSE(body()->textEditor->text().isEmpty()); }
        if (c.kind == Constants::LetterDraftTypeKinds_FileEditor) {
            EXPECT_TRUE(body()->loadedImage) << "the draft's picture shows";
            EXPECT_EQ(body()->sendFileButton->title, t("del_body_file"));
        }
        if (c.kind == QLatin1String("Word")) { EXPECT_TRUE(body()->elsewhereTF) << "the body area says it is edited elsewhere"; }
        if (c.kind == Constants::LetterDraftTypeKinds_Doodle) {
            // The pad has to be ready before the save. Without it an export leaves the body alone,
            // and the test would pass without the drawing having been exported.
            ASSERT_TRUE(apptest::settleUntil([&] { return body()->penPad && body()->penPad->isSetUp(); }));
            apptest::settle(10);
            look(QStringLiteral("compose-drawing-draft"));
        }
        const QString code = save();
        ASSERT_FALSE(code.isEmpty());
        auto kept = stored(code);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->Letter->LetterDraftTypeKind.toString(), c.kind);
        ASSERT_EQ(kept->Bodies->length(), 1);
        EXPECT_EQ(kept->Bodies->at(0).as<LetterBodyModel>()->FileExtension, c.extension);
        // A drawing is exported from its pad again, so its PNG is not held to the same bytes. Its
        // kind, extension and number of bodies are still checked.
        if (c.kind != Constants::LetterDraftTypeKinds_Doodle) {
            EXPECT_EQ(kept->Bodies->at(0).as<LetterBodyModel>()->FileImage->data(), original) << "the body went back as it came";
        }
        // Each round has to end on the workbench with the form gone, or the next draft would be
        // opened over this one.
        roottest::key(rt::Keyboard::BACK);
        // The workbench shows, and the compose page has gone.
        ASSERT_TRUE(apptest::settleUntil([&] { return App::currentAppEvent->myID == Constants::link_mizKar && !form(); }));
    }
}

TEST_F(ComposeBodyTest, APictureBodyDeletedEmptiesThePage) {
    startOnWorkbench();
    ASSERT_TRUE(openDraft(kPictureDraft));
    ASSERT_TRUE(body()->loadedImage);
    apptest::settle(20);
    scrollTo(body()->sendFileButton.get());
    // The same button deletes the picture while one is loaded and offers to send a file when none
    // is. Its title, checked below, tells which of the two it is.
    roottest::tap(body()->sendFileButton.get());
    apptest::settle(4);
    EXPECT_FALSE(body()->loadedImage);
    EXPECT_TRUE(pageBytes().isEmpty());
    EXPECT_EQ(body()->sendFileButton->title, t("send_file"));
}
