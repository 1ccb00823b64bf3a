#pragma once
// The body editor of the compose form. It edits the first page of the letter's Bodies in the way
// the letter's draft kind asks for:
//   "WebEditor"   a text pad; stored as one length-prefixed UTF-8 text, ".txt"
//   "Doodle"      a drawing pad over the letter template; the strokes stored as PNG, ".png"
//   "FileEditor"  a picture chosen from the gallery, camera or files; its bytes, ".jpg"
// A draft of any other kind ("Word", or one this client does not know) was written in another
// editor: the area says so and its body goes back to the server as it came.
//
//   body->setUp(area);          // once
//   body->setUp2(letter);       // whenever the form shows a letter
//   if (!body->export_()) ...   // before save or send: the body the server gets
//
// The page controls of the art ("buttons_mc") are kept for letters of several pages; only one page
// is edited, so they stay hidden.
#include <QString>

#include "runtime/core/Value.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"

namespace rt {
class ByteArray;
class TextField;
}  // namespace rt
class DrawPad;
class GetLetterTemplateFileReq;
class ImageShow;
class LetterBodyModel;
class LetterDetailModel;
class PopButton;
class PreLoaderDM;
class TextPad;

class NewMailBody : public rt::MovieClip {
    RT_OBJECT("delmora.pages.newMail::NewMailBody")
public:
    NewMailBody();
    explicit NewMailBody(const rt::Symbol* art);
    ~NewMailBody() override;

    /// The most UTF-8 bytes a text page can hold (its length prefix is two bytes).
    static constexpr int maxTextBytes = 0xFFFF;

    void setUp(const rt::Rectangle& area);
    void setUp2(const rt::Ref<LetterDetailModel>& letter);
    /// Asks for a letter template, then builds the drawing page over it.
    void selectDoodleThemp();
    /// Writes the editor's content into the page being edited. False, with nothing written, when
    /// the typed text is longer than a text page holds.
    bool export_();
    /// Whether the typed text fits a text page.
    bool textFits() const;

    rt::Ref<LetterDetailModel> myLetterDetail;
    rt::Rectangle myArea;
    unsigned val_current_index = 0;
    rt::Value _lastCreatedPageType;
    rt::Ref<rt::MovieClip> editorContainer;
    rt::Ref<PreLoaderDM> myPreLoader;
    rt::Ref<rt::MovieClip> buttonsMC;
    rt::Ref<rt::MovieClip> b_next;
    rt::Ref<rt::MovieClip> b_prev;
    rt::Ref<rt::MovieClip> b_add;
    rt::Ref<rt::MovieClip> b_remove;
    rt::Ref<rt::TextField> titleTF;
    rt::Ref<TextPad> textEditor;
    rt::Ref<DrawPad> penPad;
    rt::Ref<GetLetterTemplateFileReq> thempLoader;
    rt::Ref<ImageShow> loadedImage;
    rt::Ref<PopButton> sendFileButton;
    /// The note shown for a body written in another editor.
    rt::Ref<rt::TextField> elsewhereTF;

private:
    LetterBodyModel* currentBody() const;
    void resetInterface();
    void createTextPage();
    void saveCurrentText();
    void controllTextVisiblity();
    void unloadTextController();
    void textTyped();
    void createDoodlePage();
    void loadBackGroundForDoodle();
    void themLoaded();
    void noNet();
    void saveCurrentDoodle();
    void createFileAttacherPage();
    void showFile(const rt::Ref<rt::ByteArray>& bytes);
    void loadNewFile();
    void onImageSelects();
    void createElsewherePage();

    /// The stored text could not be read; it stays as stored until the user types.
    bool keepStoredText_ = false;
};
