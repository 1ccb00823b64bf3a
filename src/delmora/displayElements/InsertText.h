#pragma once
// A titled row of a form: the title at the right, the content beside it, optional small buttons
// at both ends and a divider under it. An input row takes typed Persian through the native
// editor and reports CHANGE on every change of its text; a display row shows a text that may be
// longer than the row, either scrolling inside its window or growing with the text.
//
//   row->setUp(Lang::t("subject"), letter->Subject, 600, true);        // an input row
//   row->setUp(title, longText, 600, false, {}, false);               // grows with the text
//   row->hide();                                                      // fades and collapses
//
// Forms stack rows by height(), which follows the fade-and-collapse animation: a cosine ease of
// the collapse phase, which moves by 0.1 per frame tick.
//
// The art holds a clip "title_txt" with a field "title_txt", a clip "content_txt" with a field
// "content_txt" and, optionally, a divider "devider_mc".
#include <QString>
#include <optional>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"

namespace rt {
class TextField;
}
class FarsiInputCorrection;
class ScrollQV;

class InsertText : public rt::MovieClip {
    RT_OBJECT("delmora.displayElements::InsertText")
public:
    using Buttons = std::vector<rt::Ref<rt::DisplayObject>>;

    InsertText();
    explicit InsertText(const rt::Symbol* art);

    /// Lays the row out for `width` and puts `text` in it. Left buttons line up from x = 0
    /// rightwards, right buttons from the right edge leftwards, each followed by deltaButtons.
    void setUp(const QString& title, const QString& text, double width, bool input = false,
               const Buttons& leftButtons = {}, bool contentScroll = true, bool isHidden = false,
               const Buttons& rightButtons = {});

    QString text() const { return lastText; }
    /// A null text counts as empty. On an input row the editor takes it up and the row reports
    /// CHANGE; a display row lays it out shaped.
    void setText(const QString& text);

    /// On an input row, opens the native editor so that the soft keyboard shows.
    void activeKeyBoard();
    void hide() { isHidden = true; }
    void show() { isHidden = false; }
    void switchView() { isHidden = !isHidden; }
    bool isHide() const { return isHidden; }
    /// Adds `margin` above and below the content (phones only, and tablets told to act as phones).
    void acitavateMargine(double margin = 25);

    /// The animated height, 0 when collapsed.
    double height() const override;

    rt::Ref<rt::MovieClip> titleMC;
    rt::Ref<rt::MovieClip> contentMC;
    rt::Ref<rt::TextField> titleTF;
    rt::Ref<rt::TextField> contentTF;
    rt::Ref<rt::DisplayObject> devider;
    rt::Ref<rt::MovieClip> scrollHolderMC;
    rt::Ref<rt::MovieClip> scrollContainerMC;
    rt::Ref<ScrollQV> contentScrollerQV;
    rt::Ref<FarsiInputCorrection> myKeyBoard;
    std::optional<rt::Rectangle> scrollRectArea;

    double deltaW = 10;
    double deltaButtons = 2;
    QString lastText;
    bool input = false;
    bool lockTheScroll = false;
    bool isHidden = false;
    double alphaSpeed = 0.1;
    double myHeight = 0;
    double myHeight0 = 0;
    double sinSpeed = 0.1;
    double sinVal = 1;
    double contentHight0 = 0;
    bool contentScroll = true;
    double margin = 0;

protected:
    /// Pointer listeners on the row lock its text in place (a pressed row never scrolls).
    void listenerAdded(const QString& type, bool useCapture) override;
    void updateMyText();
    /// Per frame; with fromSetUp the requested state is reached at once.
    void controllHiddedMenu(bool fromSetUp = false);
    void unLoad();

private:
    void everyFrame() { controllHiddedMenu(false); }
    void lockScroller();
};
