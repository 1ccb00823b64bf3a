/*
 * Edits the body of a letter as typed text, as a drawing over a template or as a picture file, and
 * shows a notice for other kinds. setUp must come before setUp2, because the pages are sized from
 * the area it stores. setUp2 builds the page that fits the letter's kind, and export_ writes text
 * or a drawing back into the current body. The file page needs no export: it changes the body as
 * soon as the user picks or deletes a picture.
 */
#include "NewMailBody.h"

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "Tolvar/Obj.h"
#include "Tolvar/TextPutter.h"
#include "delmora/dialogs/FileManagerDM.h"
#include "delmora/displayElements/ImageShow.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/pages/newMail/NewFileManager.h"
#include "delmora/pages/newMail/NewMailManager.h"
#include "drawPad/DrawPad.h"
#include "popForm/PopButton.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/display/BitmapData.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"
#include "textPad/TextPad.h"
#include "webService/types/LetterDetailModel.h"
#include "webService/webCallers/GetLetterTemplateFileReq.h"

namespace {
// The grey paper of a drawing letter, under its template.
constexpr uint32_t doodlePaper = 0x999999;
// A typed page's distance from the sides, as the form's row titles keep from the right edge.
constexpr double textMargin = 16;
}  // namespace

NewMailBody::NewMailBody() : NewMailBody(rt::Symbol::of<NewMailBody>()) {}

NewMailBody::NewMailBody(const rt::Symbol* art) : rt::MovieClip(art) {
    // The order of the layers matters: the editors lie at the bottom, the busy indicator above
    // them, and the buttons are added again to come out on top.
    editorContainer = rt::make<rt::MovieClip>();
    addChildAt(editorContainer.get(), 0);
    myPreLoader = rt::make<PreLoaderDM>();
    addChildAt(myPreLoader.get(), 1);
    buttonsMC = Obj::get<rt::MovieClip>(QStringLiteral("buttons_mc"), this);
    if (buttonsMC) {
        addChild(buttonsMC.get());
        buttonsMC->setVisible(false);
        b_next = Obj::get<rt::MovieClip>(QStringLiteral("next_mc"), buttonsMC.get());
        b_prev = Obj::get<rt::MovieClip>(QStringLiteral("preve_mc"), buttonsMC.get());
        b_add = Obj::get<rt::MovieClip>(QStringLiteral("add_mc"), buttonsMC.get());
        b_remove = Obj::get<rt::MovieClip>(QStringLiteral("remoce_mc"), buttonsMC.get());
        titleTF = Obj::get<rt::TextField>(QStringLiteral("title_txt"), buttonsMC.get());
    }
}

NewMailBody::~NewMailBody() = default;

void NewMailBody::setUp(const rt::Rectangle& area) {
    myArea = area;
    myPreLoader->setX(area.width / 2);
    myPreLoader->setY(area.height / 2);
    if (buttonsMC) buttonsMC->setX((area.width - buttonsMC->width()) / 2);
}

// Null when there is no letter, no list of bodies, or the index is past its end: with one body,
// index 0 gives it and index 1 gives null. The list keeps the ownership, so callers use the
// pointer at once and do not store it.
LetterBodyModel* NewMailBody::currentBody() const {
    if (!myLetterDetail || !myLetterDetail->Bodies || myLetterDetail->Bodies->length() <= int(val_current_index)) return nullptr;
    return myLetterDetail->Bodies->at(int(val_current_index)).as<LetterBodyModel>();
}

void NewMailBody::setUp2(const rt::Ref<LetterDetailModel>& letter) {
    myLetterDetail = letter;
    // A letter with an empty list gets one blank body, so that the save methods have somewhere to
    // write. A missing list stays missing, and then nothing is saved.
    if (letter && letter->Bodies && letter->Bodies->length() == 0) letter->Bodies->push(rt::Value(rt::make<LetterBodyModel>()));
    NewFileManager::cansel();
    // The old page and its pending template request go before the new page is built, since
    // resetInterface also clears the references the new page sets.
    resetInterface();
    val_current_index = 0;
    const rt::Value kind = letter && letter->Letter ? letter->Letter->LetterDraftTypeKind : rt::Value();
    if (kind.strictEquals(rt::Value(Constants::LetterDraftTypeKinds_Doodle))) createDoodlePage();
    else if (kind.strictEquals(rt::Value(Constants::LetterDraftTypeKinds_FileEditor))) createFileAttacherPage();
    else if (kind.strictEquals(rt::Value(Constants::LetterDraftTypeKinds_WebEditor))) createTextPage();
    else createElsewherePage();
    // Remembered for export_, which compares it with the letter's kind at that time.
    _lastCreatedPageType = kind;
}

void NewMailBody::resetInterface() {
    myPreLoader->setVisible(true);
    // A template still on its way belongs to the old page; its late arrival would put a drawing
    // pad on the new one.
    if (thempLoader) thempLoader->cansel();
    // The children go before the references, because unloadTextController does nothing once
    // textEditor is null.
    editorContainer->removeChildren();
    loadedImage = nullptr;
    textEditor = nullptr;
    penPad = nullptr;
    elsewhereTF = nullptr;
    keepStoredText_ = false;
}

// Answers false only for a text that is too long, and then the body is unchanged. True does not
// mean that something was written: without a letter or an editor there is nothing to save.
bool NewMailBody::export_() {
    if (!myLetterDetail || !myLetterDetail->Letter) return true;
    // The kind can change after the page was built. If a text page is up and the letter has become
    // a drawing, the typed text must not be written into it.
    if (!_lastCreatedPageType.strictEquals(myLetterDetail->Letter->LetterDraftTypeKind)) return true;
    if (_lastCreatedPageType.strictEquals(rt::Value(Constants::LetterDraftTypeKinds_Doodle))) {
        saveCurrentDoodle();
    } else if (_lastCreatedPageType.strictEquals(rt::Value(Constants::LetterDraftTypeKinds_WebEditor))) {
        // The limit counts UTF-8 bytes and not characters: a Persian letter takes two, so 100 of
        // them count as 200.
        if (!textFits()) return false;
        saveCurrentText();
    }
    return true;
}

// ---- the text page ------------------------------------------------------------------------------

bool NewMailBody::textFits() const { return !textEditor || textEditor->text().toUtf8().size() <= maxTextBytes; }

void NewMailBody::createTextPage() {
    myPreLoader->setVisible(false);
    // The text keeps the rows' margin from both edges.
    textEditor = rt::make<TextPad>(rt::Rectangle(0, 0, myArea.width - 2 * textMargin, myArea.height), QString());
    // In an area 800 wide the editor is 768 wide and stands at x = 16, which leaves 16 on the
    // right as well.
    textEditor->setX(textMargin);
    editorContainer->addChild(textEditor.get());
    LetterBodyModel* body = currentBody();
    if (body && body->FileImage && body->FileImage->length() > 0) {
        // Reading moves the position, so it is done on a copy and the stored array keeps its own.
        auto copy = rt::make<rt::ByteArray>(body->FileImage->data());
        copy->setPosition(0);
        try {
            textEditor->setText(copy->readUTF());
        } catch (const std::exception& e) {
            // Not a text this client wrote: it stays as stored unless the user writes a new one.
            rt::trace(QStringLiteral("NewMailBody: the stored text cannot be read:"), QString::fromUtf8(e.what()));
            keepStoredText_ = true;
        }
    }
    textEditor->addEventListener(rt::Event::CHANGE, this, &NewMailBody::textTyped);
    // Checked anew in every frame, so the editor follows a pop-up or a hidden form without either
    // having to tell it.
    textEditor->addEventListener(rt::Event::ENTER_FRAME, this, &NewMailBody::controllTextVisiblity);
    textEditor->addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &NewMailBody::unloadTextController);
}

// An unreadable body is kept through export_ while this flag is set. The first edit clears it, and
// from then on the typed text replaces the stored bytes.
void NewMailBody::textTyped() { keepStoredText_ = false; }

void NewMailBody::controllTextVisiblity() {
    // The native editor draws above everything: it must step aside for the pop-ups.
    if (!textEditor) return;
    if (PopMenu1::isOpen() || PopMenu2::isOpen()) textEditor->setVisible(false);
    else textEditor->setVisible(Obj::getVisible(this));
}

// Ends the per-frame check when the editor leaves the stage. The CHANGE listener stays with the
// editor.
void NewMailBody::unloadTextController() {
    if (!textEditor) return;
    textEditor->removeEventListener(rt::Event::ENTER_FRAME, this, &NewMailBody::controllTextVisiblity);
    textEditor->removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &NewMailBody::unloadTextController);
}

void NewMailBody::saveCurrentText() {
    LetterBodyModel* body = currentBody();
    if (!body || !textEditor || keepStoredText_) return;
    body->FileExtension = Constants::letter_content_type_text;
    auto bytes = rt::make<rt::ByteArray>();
    // The counterpart of readUTF in createTextPage: the two must change together, or saved drafts
    // no longer open. The length was checked by export_ before this call.
    bytes->writeUTF(textEditor->text());
    // Back to the start, so that the next reader begins at the text and not behind it.
    bytes->setPosition(0);
    body->FileImage = bytes;
}

// ---- the drawing page ---------------------------------------------------------------------------

void NewMailBody::createDoodlePage() {
    myPreLoader->setVisible(true);
    // Read anew on each call, because the picker's callback comes back to this method. A null or
    // -4 opens the picker, while 0 and above load that template.
    const rt::Value templ = myLetterDetail && myLetterDetail->Letter ? myLetterDetail->Letter->LetterTemplateId : rt::Value();
    // A ready letter without a template carries -4, which no server has a picture for.
    if (templ.isNullish() || templ.toNumber() < 0) selectDoodleThemp();
    else loadBackGroundForDoodle();
}

void NewMailBody::selectDoodleThemp() {
    // The picker may finish after this form is gone; the weak hold then makes its callback do
    // nothing.
    rt::WeakRef<NewMailBody> self(this);
    NewMailManager::selectDoodleThemplete(myLetterDetail, [self] {
        if (auto me = self.lock()) me->createDoodlePage();
    });
}

void NewMailBody::loadBackGroundForDoodle() {
    // Only the latest choice may answer, so an earlier request is stopped first.
    if (thempLoader) thempLoader->cansel();
    thempLoader = rt::makePart<GetLetterTemplateFileReq>(this, false, false);
    thempLoader->addEventListener(rt::Event::COMPLETE, this, &NewMailBody::themLoaded);
    thempLoader->addEventListener(rt::Event::UNLOAD, this, &NewMailBody::noNet);
    // The letter is not checked here: createDoodlePage comes this way only with a template id,
    // which it can have only from a letter.
    thempLoader->load(myLetterDetail->Letter->LetterTemplateId);
}

void NewMailBody::themLoaded() {
    myPreLoader->setVisible(false);
    LetterBodyModel* body = currentBody();
    // An empty array counts as no earlier drawing, so the pad gets null for it.
    const rt::Value earlier = body && body->FileImage && body->FileImage->length() > 0 ? rt::Value(body->FileImage) : rt::Value::null();
    // The pad stands where its rectangle says, and the page is the body's own top left corner.
    penPad = rt::make<DrawPad>(doodlePaper, rt::Rectangle(0, 0, myArea.width, myArea.height), rt::Value(thempLoader->data),
                               earlier, true);
    editorContainer->addChild(penPad.get());
    penPad->lock(false, true);
}

void NewMailBody::noNet() {
    // The template picker has no back button: reopening it offline would hold the user in a
    // loop. The hint says why the page is empty; choosing another template tries again.
    Hints::noInternet();
}

void NewMailBody::saveCurrentDoodle() {
    LetterBodyModel* body = currentBody();
    // Without a pad (no template yet, or it did not arrive) the body stays as it was.
    if (!body || !penPad || !penPad->isSetUp()) return;
    // Looks at the same template bytes that themLoaded gave to the pad. An arrived but empty
    // template counts as none and takes the other form of export.
    const bool overTemplate = thempLoader && thempLoader->data && thempLoader->data->length() > 0;
    rt::Ref<rt::BitmapData> drawing = overTemplate ? penPad->export_(false, false) : penPad->export_(true, false);
    // A failed export leaves the body's extension and bytes as they were; the two are replaced
    // together or not at all.
    if (!drawing) return;
    body->FileExtension = Constants::letter_content_type_png;
    body->FileImage = rt::ByteArray::fromBytes(drawing->encode(drawing->rect(), rt::PNGEncoderOptions(false)));
}

// ---- the file page ------------------------------------------------------------------------------

void NewMailBody::createFileAttacherPage() {
    myPreLoader->setVisible(false);
    // The page is also rebuilt in place after a deletion, so the old picture and button are taken
    // away before new ones are made.
    if (loadedImage) Obj::remove(loadedImage.get());
    loadedImage = nullptr;
    if (sendFileButton) Obj::remove(sendFileButton.get());
    sendFileButton = rt::make<PopButton>(Lang::t(QStringLiteral("send_file")), rt::Value(0), 1);
    editorContainer->addChild(sendFileButton.get());
    sendFileButton->setX(myArea.width / 2);
    sendFileButton->setY(myArea.height / 2);
    sendFileButton->addEventListener(rt::MouseEvent::CLICK, this, &NewMailBody::loadNewFile);
    // A draft's picture stays, and shows, until the user picks another or deletes it.
    LetterBodyModel* body = currentBody();
    // showFile moves and renames the button made above, so this has to come last.
    if (body && body->FileImage && body->FileImage->length() > 0) showFile(body->FileImage);
}

// From here on loadedImage is set, which is what turns the button's next tap into a deletion. In
// an area 900 high with a button 80 high, the picture gets the upper 820 and the button's y is
// 860.
void NewMailBody::showFile(const rt::Ref<rt::ByteArray>& bytes) {
    loadedImage = rt::make<ImageShow>();
    const double buttonHeight = sendFileButton->height();
    loadedImage->setUp(rt::Rectangle(0, 0, myArea.width, myArea.height - buttonHeight));
    editorContainer->addChildAt(loadedImage.get(), 0);
    sendFileButton->setY(myArea.height - buttonHeight / 2);
    sendFileButton->setUp(Lang::t(QStringLiteral("del_body_file")), rt::Value(0), 1);
    // The viewer gets its own copy, so its reading cannot move the position in the body's array.
    auto shown = rt::make<rt::ByteArray>(bytes->data());
    loadedImage->loadImage(shown);
}

// One button with two meanings: with a picture shown it deletes, otherwise it opens the file
// picker. Deleting stores an empty array and not null, and the length checks elsewhere treat both
// as no picture.
void NewMailBody::loadNewFile() {
    if (loadedImage) {
        // The button deletes the picture: the page starts again, empty.
        if (LetterBodyModel* body = currentBody()) body->FileImage = rt::make<rt::ByteArray>();
        createFileAttacherPage();
        return;
    }
    rt::WeakRef<NewMailBody> self(this);
    FileManagerDM::loadFile([self] {
        if (auto me = self.lock()) me->onImageSelects();
    }, true);
}

void NewMailBody::onImageSelects() {
    // The picker can come back without a file; the body and the page then stay as they are.
    if (!FileManagerDM::loadedFile) return;
    LetterBodyModel* body = currentBody();
    if (!body) return;
    body->FileExtension = Constants::letter_content_type_jpg;
    // Copied, because loadedFile is shared by all users of the picker and a later choice may
    // replace it.
    body->FileImage = rt::make<rt::ByteArray>(FileManagerDM::loadedFile->data());
    showFile(body->FileImage);
}

// ---- a body of another editor -------------------------------------------------------------------

void NewMailBody::createElsewherePage() {
    // Null is replaced by the remembered kind before the body is built; what comes here is a
    // kind this form does not edit. Its body is left alone.
    if (!myLetterDetail || !myLetterDetail->Letter || myLetterDetail->Letter->LetterDraftTypeKind.isNullish()) return;
    // Reached only for a letter with a kind of its own; without one the indicator keeps turning.
    // export_ has no branch for such a kind, so the body goes back unchanged.
    myPreLoader->setVisible(false);
    elsewhereTF = rt::make<rt::TextField>();
    elsewhereTF->setDefaultTextFormat(rt::make<rt::TextFormat>(QStringLiteral("B Yekan Regular"), 22, 0x5C6B75).get());
    elsewhereTF->setMultiline(true);
    elsewhereTF->setWordWrap(true);
    // The 48 is the margin of 24 on both sides: an area 800 wide gives a notice 752 wide.
    elsewhereTF->setWidth(myArea.width - 48);
    elsewhereTF->setX(24);
    elsewhereTF->setY(24);
    editorContainer->addChild(elsewhereTF.get());
    TextPutter::onTextArea(elsewhereTF.get(), Lang::t(QStringLiteral("body_edited_elsewhere")), true);
}

RT_REGISTER_CLASS(NewMailBody, "delmora.pages.newMail.NewMailBody", "rt.display.MovieClip")
