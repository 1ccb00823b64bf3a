#pragma once
// One row of the reminder list: the reminder's text (as many lines as it needs; the row grows
// with it) and its fire date, a round done toggle with its tick at the right, and a delete button
// at the left. A done reminder's text is greyed. Deleting collapses the row over 16 frames, the
// rows under it following, without a question. A tap elsewhere on the row opens the reminder's
// letter, when it has one.
//
// Art: "back_mc" (the row's background, stretched to the page), "delete_mc", "check_mc" (the
// tick), "check_back_mc" (its round box), and the clips "date_txt" and "text_txt", each holding a
// field "text_txt".
#include "Layout/LinkItem.h"
#include "runtime/display/ColorTransform.h"

namespace rt {
class MouseEvent;
class Shape;
class TextField;
}  // namespace rt
class NotifyModel;

class RemindItem : public LinkItem {
    RT_OBJECT("delmora.pages.remind::RemindItem")
public:
    RemindItem();
    explicit RemindItem(const rt::Symbol* art);

    void setUp(const rt::Ref<LinkData>& link) override;
    /// The height the list gives the row: it follows the text, and shrinks to 0 when deleted.
    double height() const override { return myHeigth; }

    rt::Ref<NotifyModel> model;
    rt::Ref<rt::MovieClip> backMC;
    rt::Ref<rt::MovieClip> deleteMC;
    rt::Ref<rt::MovieClip> checkMC;
    rt::Ref<rt::MovieClip> checkBackMC;
    rt::Ref<rt::MovieClip> dateContainer;
    rt::Ref<rt::TextField> dateTF;
    rt::Ref<rt::MovieClip> textContainer;
    rt::Ref<rt::TextField> textTF;
    static constexpr uint32_t canseledJobColor = 0xAAAAAA;
    rt::ColorTransform canseledJobTransform;
    double myHeigth = 0;
    double rad = 0;
    double radSpeed = 0.1;

private:
    void checkOrNot(rt::MouseEvent& event);
    void deleteMe(rt::MouseEvent& event);
    /// One frame of the collapse.
    void deletMe();
    void controllBackAndCheck();
    void unLoad();

    double backHeight0_ = 0;
    double textWidth0_ = 0;
    rt::Ref<rt::Shape> collapseMask_;
};
