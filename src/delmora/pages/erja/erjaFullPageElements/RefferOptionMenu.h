#pragma once
// The fold-out block of option rows in one group of the full-screen referral page: copy type,
// confidentiality, send type, referral type and answer date, each on a titled row. It only shows
// values and reports taps (a RefferEvent naming the option); the group item opens the chooser,
// writes the result and calls update. The fold button folds the block open and shut frame by
// frame, sending UPDATE_LINKS_POSITION on every step so the lists around re-lay; a group folded
// shut stays folded when the page is rebuilt, for as long as the application runs.
//
// Art: "more_mc" (the fold button, its frames following the fold), "more_title_txt" (a clip
// holding the block's caption field), "more_menu_mc" (frame 1 folded, the last open) holding
// "container_mc" with the RefferField rows "copy_type_mc", "confidetial_mc", "sendType_mc",
// "refferType_mc", "date_mc", and "back_mc" (the block's height) holding the widened "back_mc".
#include <QVariantList>
#include <vector>

#include "runtime/display/MovieClip.h"

namespace rt {
class Event;
class MouseEvent;
class TextField;
}  // namespace rt
class InsertText;
class LetterReceiverModel;

class RefferOptionMenu : public rt::MovieClip {
    RT_OBJECT("delmora.pages.erja.erjaFullPageElements::RefferOptionMenu")
public:
    RefferOptionMenu();
    explicit RefferOptionMenu(const rt::Symbol* art);
    ~RefferOptionMenu() override;

    /// Content ids of the blocks the user folded shut, shared by all blocks.
    static std::vector<int> oppenedMenus;

    void setUp(double deltaW, const rt::Ref<LetterReceiverModel>& refer);
    void update(const rt::Ref<LetterReceiverModel>& refer);
    double height() const override;
    /// What the rows show for a referral, in row order.
    static QStringList rowTexts(const LetterReceiverModel& refer);
    /// Folds the block open or shut.
    void switchTheMenu();
    /// Whether this block is the first laid out for its referral (a rebuilt item's is not).
    bool firstPlacement() const { return firstPlacement_; }
    /// Folds the block shut at once, without the animation; it stays folded when rebuilt.
    void foldAtOnce();

    bool menuIsOpen = true;
    int myID = -1;
    double myW0 = 0;
    double deltaW = 0;
    rt::Ref<rt::MovieClip> moreButton;
    rt::Ref<rt::MovieClip> menuContainer;
    rt::Ref<rt::MovieClip> menuListContainer;
    rt::Ref<rt::MovieClip> menuBack;
    rt::Ref<rt::MovieClip> menuBackraphic;
    rt::Ref<rt::TextField> captionTF;
    rt::Ref<InsertText> field_copyType;
    rt::Ref<InsertText> field_condfidetial;
    rt::Ref<InsertText> field_sendType;
    rt::Ref<InsertText> field_refferType;
    rt::Ref<InsertText> field_date;

private:
    /// The referrals whose blocks were laid out, so a rebuilt item knows its group.
    static std::vector<rt::WeakRef<LetterReceiverModel>> placed;
    bool firstPlacement_ = false;
    void controllMenuStatus();
    void rowTapped(rt::MouseEvent& event);
};
