/*
 * Shows a referral's options in a block that folds by stepping through the frames of its clip.
 * setUp finds the rows, restores the fold state from the shared list of folded ids and fills the
 * texts through update. From then on a tap on the fold button merely flips menuIsOpen, and the
 * frame listener moves the art one frame at a time until it agrees. Row taps leave as RefferEvents
 * and change nothing here; new values show up when update is called again.
 */
#include "delmora/pages/erja/erjaFullPageElements/RefferOptionMenu.h"

#include <algorithm>

#include "Constants.h"
#include "Lang.h"
#include "Layout/DynamicLinks.h"
#include "Obj.h"
#include "TextPutter.h"
#include "delmora/displayElements/InsertText.h"
#include "delmora/pages/erja/erjaFullPageElements/RefferEvent.h"
#include "diagrams/calender/MyShamsi.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/lang/Date.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "webService/types/LetterReceiverModel.h"

// Despite its name this holds the folded ids. An id that is absent means open, which is also the
// default of menuIsOpen.
std::vector<int> RefferOptionMenu::oppenedMenus;
// Weak references, so remembering a referral here does not keep it alive.
std::vector<rt::WeakRef<LetterReceiverModel>> RefferOptionMenu::placed;

RefferOptionMenu::RefferOptionMenu() : RefferOptionMenu(rt::Symbol::of<RefferOptionMenu>()) {}

RefferOptionMenu::RefferOptionMenu(const rt::Symbol* art) : rt::MovieClip(art) {
    // Taken before anything is widened; setUp works out the row width from it.
    myW0 = width();
    moreButton = Obj::get<rt::MovieClip>(QStringLiteral("more_mc"), this);
    menuContainer = Obj::get<rt::MovieClip>(QStringLiteral("more_menu_mc"), this);
    if (menuContainer) {
        // Holds the clip on its frame, since otherwise it would play through the fold by itself.
        menuContainer->stop();
        menuListContainer = Obj::get<rt::MovieClip>(QStringLiteral("container_mc"), menuContainer.get());
        menuBack = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), menuContainer.get());
        if (menuBack) menuBackraphic = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), menuBack.get());
    }
    if (moreButton) moreButton->stop();
    // The clip and the field inside it share one name, so the lookup is done twice, the second
    // time within the clip. Mouse input is off for both, so the caption does not take taps.
    if (auto* caption = Obj::get<rt::MovieClip>(QStringLiteral("more_title_txt"), this)) {
        caption->setMouseEnabled(false);
        caption->setMouseChildren(false);
        captionTF = Obj::get<rt::TextField>(QStringLiteral("more_title_txt"), caption);
    }
}

RefferOptionMenu::~RefferOptionMenu() = default;

// The background's height stands for the block's, so a list that asks for it during the fold gets
// the height of the current frame, not the extent of all the children.
double RefferOptionMenu::height() const { return menuBack ? menuBack->height() : rt::MovieClip::height(); }

void RefferOptionMenu::setUp(double deltaW_, const rt::Ref<LetterReceiverModel>& refer) {
    deltaW = deltaW_;
    if (menuBackraphic) menuBackraphic->setWidth(menuBackraphic->width() + deltaW);
    myID = refer ? refer->getContentId() : -1;
    // Entries whose referral is gone are dropped first, which keeps the list from growing with
    // every referral ever shown.
    std::erase_if(placed, [](const rt::WeakRef<LetterReceiverModel>& r) { return !r.lock(); });
    // Compares the objects themselves, not content ids: a new referral object with a known id
    // still counts as a first placement. A null referral never does.
    firstPlacement_ = refer && std::none_of(placed.begin(), placed.end(), [&](const auto& r) { return r.lock() == refer; });
    if (firstPlacement_) placed.emplace_back(refer);
    if (std::find(oppenedMenus.begin(), oppenedMenus.end(), myID) != oppenedMenus.end()) menuIsOpen = false;
    if (menuListContainer) {
        field_copyType = Obj::get<InsertText>(QStringLiteral("copy_type_mc"), menuListContainer.get());
        field_condfidetial = Obj::get<InsertText>(QStringLiteral("confidetial_mc"), menuListContainer.get());
        field_sendType = Obj::get<InsertText>(QStringLiteral("sendType_mc"), menuListContainer.get());
        field_refferType = Obj::get<InsertText>(QStringLiteral("refferType_mc"), menuListContainer.get());
        field_date = Obj::get<InsertText>(QStringLiteral("date_mc"), menuListContainer.get());
    }
    // An open block jumps straight to its last frame, so a rebuilt item does not unfold again
    // before the user's eyes and controllMenuStatus finds nothing left to step.
    if (menuIsOpen) {
        if (menuContainer) menuContainer->gotoAndStop(menuContainer->totalFrames());
        if (moreButton) moreButton->gotoAndStop(moreButton->totalFrames());
    } else {
        if (menuContainer) menuContainer->stop();
        if (moreButton) moreButton->stop();
    }
    if (moreButton) {
        moreButton->setButtonMode(true);
        moreButton->setX(moreButton->x() + deltaW);
    }
    if (captionTF) {
        // The field's parent clip is moved, not the field, which keeps its place inside the clip.
        if (auto* caption = captionTF->parent()) caption->setX(caption->x() + deltaW);
        TextPutter::OnButton(captionTF.get(), Lang::t(QStringLiteral("reffer_options")), true);
    }
    const std::pair<InsertText*, const char*> rows[] = {{field_copyType.get(), "copy_type_title"},
                                                        {field_condfidetial.get(), "confidential_type"},
                                                        {field_sendType.get(), "reffer_send_tpe"},
                                                        {field_refferType.get(), "reffer_type_title"},
                                                        {field_date.get(), "reffer_answer_date"}};
    // A row can be non-null only if menuListContainer was found, so reading its x below is covered
    // by the row check. With myW0 400, deltaW 100 and x 10 a row becomes 480 wide.
    for (const auto& [row, title] : rows) {
        if (!row) continue;
        // The rows keep the holder's margin on both sides.
        row->setUp(Lang::t(QString::fromLatin1(title)), QString(), myW0 + deltaW - 2 * menuListContainer->x());
        row->addEventListener(rt::MouseEvent::CLICK, this, &RefferOptionMenu::rowTapped);
    }
    if (moreButton) moreButton->addEventListener(rt::MouseEvent::CLICK, this, &RefferOptionMenu::switchTheMenu);
    addEventListener(rt::Event::ENTER_FRAME, this, &RefferOptionMenu::controllMenuStatus);
    // Comes last because the rows were just set up with empty texts.
    update(refer);
}

// A CopyTypeKind that matches none of the three ids gives an empty text, as does a missing
// AnswerDate; the list still has five entries, so the positions hold.
QStringList RefferOptionMenu::rowTexts(const LetterReceiverModel& refer) {
    QString copyType;
    if (refer.CopyTypeKind == Constants::copy_type_orginal_id) copyType = Constants::copy_type_orginal;
    else if (refer.CopyTypeKind == Constants::copy_type_copy_id) copyType = Constants::copy_type_copy;
    else if (refer.CopyTypeKind == Constants::copy_type_BlindCarbonCopy_id) copyType = Constants::copy_type_BlindCarbonCopy;
    const QString confidential = Lang::t(refer.IsConfidential ? QStringLiteral("is_confidetial") : QStringLiteral("is_not_confidetial"));
    const QString date = refer.AnswerDate ? MyShamsi::miladiToShamsi(*refer.AnswerDate)->shownText(true) : QString();
    return {copyType, confidential, refer.LetterReferSendTypeName, refer.LetterReferTypeName, date};
}

void RefferOptionMenu::update(const rt::Ref<LetterReceiverModel>& refer) {
    if (!refer) return;
    const QStringList texts = rowTexts(*refer);
    // The order must match the list returned by rowTexts, because texts and rows are paired by
    // index.
    InsertText* rows[] = {field_copyType.get(), field_condfidetial.get(), field_sendType.get(), field_refferType.get(), field_date.get()};
    for (int i = 0; i < 5; ++i)
        if (rows[i]) rows[i]->setText(texts[i]);
}

void RefferOptionMenu::rowTapped(rt::MouseEvent& event) {
    // The current target is the row the listener sits on, even when the tap landed on something
    // inside it.
    auto* row = event.currentTargetAs<InsertText>();
    QString type;
    if (row == field_copyType.get()) type = RefferEvent::REFFER_CHANGE_COPY_TYPE;
    else if (row == field_condfidetial.get()) type = RefferEvent::REFFER_CHANGE_CONFIDENTIAL;
    else if (row == field_sendType.get()) type = RefferEvent::REFFER_CHANGE_SEND_TYPE;
    else if (row == field_refferType.get()) type = RefferEvent::REFFER_CHANGE_REFFER_TYPE;
    else if (row == field_date.get()) type = RefferEvent::REFFER_CHANGE_ANSWER_DATE;
    // A folded block's rows cannot be seen, so they take no taps.
    if (type.isEmpty() || !menuIsOpen) return;
    // The event names just the option: contentId is -1 and there is no receiver, so whoever
    // handles it must already know which referral it belongs to.
    dispatchEvent(rt::make<RefferEvent>(type, false, -1));
}

void RefferOptionMenu::switchTheMenu() {
    menuIsOpen = !menuIsOpen;
    // The id is removed in both directions and added back only when folding, so it is listed at
    // most once. Nothing moves here; the frames follow in controllMenuStatus.
    oppenedMenus.erase(std::remove(oppenedMenus.begin(), oppenedMenus.end(), myID), oppenedMenus.end());
    if (!menuIsOpen) oppenedMenus.push_back(myID);
}

// switchTheMenu records the fold, then both clips go to frame 1. As no frame is left to step, no
// UPDATE_LINKS_POSITION is sent for this fold.
void RefferOptionMenu::foldAtOnce() {
    if (!menuIsOpen) return;
    switchTheMenu();
    if (menuContainer) menuContainer->gotoAndStop(1);
    if (moreButton) moreButton->gotoAndStop(1);
}

// Runs on every frame and takes at most one step. A clip of 10 frames folds from 10 to 1 in nine
// steps, and a tap halfway turns it round from the frame it has reached.
void RefferOptionMenu::controllMenuStatus() {
    if (!menuContainer) return;
    bool moved = false;
    if (menuIsOpen) {
        if (menuContainer->currentFrame() < menuContainer->totalFrames()) {
            menuContainer->nextFrame();
            if (moreButton) moreButton->nextFrame();
            moved = true;
        }
    } else if (menuContainer->currentFrame() >= 2) {
        menuContainer->prevFrame();
        if (moreButton) moreButton->prevFrame();
        moved = true;
    }
    // Sent only after a real step, so a block at rest does not make the lists lay themselves out
    // again on every frame. It bubbles, which is how it reaches the lists around the block.
    if (moved) dispatchEvent(rt::make<rt::Event>(DynamicLinks::UPDATE_LINKS_POSITION, true));
}

RT_REGISTER_CLASS(RefferOptionMenu, "delmora.pages.erja.erjaFullPageElements.RefferOptionMenu", "rt.display.MovieClip")
