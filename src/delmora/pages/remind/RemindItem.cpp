/*
 * Shows one reminder as a list row and carries out its two actions, marking it done and deleting
 * it. setUp() takes the model from RemindManager and stretches the background by the height the
 * text needs beyond one line. Both actions go to RemindManager first and change the row's look
 * afterwards. During a collapse each frame lowers myHeigth, which height() reports, and sends a
 * bubbling event so that the list can place its rows anew.
 */
#include "RemindItem.h"

#include <cmath>

#include "Constants.h"
#include "Obj.h"
#include "TextPutter.h"
#include "delmora/pages/remind/RemindManager.h"
#include "diagrams/calender/MyShamsi.h"
#include "Layout/DynamicLinks.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Shape.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "webService/types/NotifyModel.h"

namespace {

/// The collapse ends once the angle reaches a quarter turn: on the 16th frame.
constexpr double kQuarterTurn = 1.5705;

void asButton(rt::MovieClip* button) {
    if (!button) return;
    button->setButtonMode(true);
    // Makes the clip itself the target of a tap, whatever part of its art is hit.
    button->setMouseChildren(false);
}

}  // namespace

RemindItem::RemindItem() : RemindItem(rt::Symbol::of<RemindItem>()) {}

RemindItem::RemindItem(const rt::Symbol* art) : LinkItem(art, true, false) {
    canseledJobTransform.setColor(canseledJobColor);
    backMC = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), this);
    deleteMC = Obj::get<rt::MovieClip>(QStringLiteral("delete_mc"), this);
    checkMC = Obj::get<rt::MovieClip>(QStringLiteral("check_mc"), this);
    checkBackMC = Obj::get<rt::MovieClip>(QStringLiteral("check_back_mc"), this);
    dateContainer = Obj::get<rt::MovieClip>(QStringLiteral("date_txt"), this);
    dateTF = dateContainer ? Obj::get<rt::TextField>(QStringLiteral("text_txt"), dateContainer.get()) : nullptr;
    textContainer = Obj::get<rt::MovieClip>(QStringLiteral("text_txt"), this);
    textTF = textContainer ? Obj::get<rt::TextField>(QStringLiteral("text_txt"), textContainer.get()) : nullptr;

    // The background spans the page; the toggle keeps to the right edge and the text takes the
    // width gained.
    backMC->stop();
    // On a page 768 wide with a background drawn 640 wide, gained is 128: the tick and its box
    // move right by 128 and the text field grows by 128.
    const double gained = Constants::pagesSize().width - backMC->width();
    backMC->setWidth(Constants::pagesSize().width);
    checkMC->setX(checkMC->x() + gained);
    checkBackMC->setX(checkBackMC->x() + gained);
    textTF->setWidth(textTF->width() + gained);
    // The tick lies over its box; without this it would take the tap meant for checkBackMC.
    checkMC->setMouseEnabled(false);
    textWidth0_ = textTF->width();
    textTF->setText(QStringLiteral(""));
    dateTF->setText(QStringLiteral(""));
    backHeight0_ = backMC->height();
    myHeigth = backHeight0_;

    setMouseEnabled(false);
    asButton(checkBackMC.get());
    asButton(deleteMC.get());
    checkBackMC->addEventListener(rt::MouseEvent::CLICK, this, &RemindItem::checkOrNot);
    deleteMC->addEventListener(rt::MouseEvent::CLICK, this, &RemindItem::deleteMe);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &RemindItem::unLoad);
}

void RemindItem::setUp(const rt::Ref<LinkData>& link) {
    LinkItem::setUp(link);
    // RemindManager's model is kept, and checkOrNot() later changes its IsFinal directly.
    model = RemindManager::getNotify(*link);
    // One line of text, measured, is what the background was drawn for.
    textTF->setWidth(textWidth0_);
    TextPutter::onTextArea(textTF.get(), QStringLiteral("-"));
    const double oneLine = textTF->height();
    TextPutter::onTextArea(textTF.get(), model->NotifyText, true);
    const double extra = std::max(0.0, textTF->height() - oneLine);
    TextPutter::OnButton(dateTF.get(), model->FireDate ? MyShamsi::miladiToShamsi(*model->FireDate)->shownText(true)
                                                       : QStringLiteral(""),
                         false);
    // Added to the height first drawn, not the current one, so a repeated setUp() does not make
    // the row grow each time.
    backMC->setHeight(backHeight0_ + extra);
    myHeigth = backMC->height();
    controllBackAndCheck();
}

void RemindItem::controllBackAndCheck() {
    checkMC->setVisible(model && model->IsFinal);
    // The plain transform takes the grey off again when a reminder is set back to not done.
    textContainer->setColorTransform(model && model->IsFinal ? canseledJobTransform : rt::ColorTransform());
}

void RemindItem::checkOrNot(rt::MouseEvent& event) {
    // The row itself would take the tap for opening the letter.
    event.stopPropagation();
    if (!model) return;
    model->IsFinal = !model->IsFinal;
    RemindManager::updateNotify(*model);
    controllBackAndCheck();
}

void RemindItem::deleteMe(rt::MouseEvent& event) {
    event.stopPropagation();
    // rad leaves 0 on the first collapse frame, so a later call does not delete twice; until that
    // frame the disabled button below stops a second tap.
    if (!model || rad > 0) return;
    RemindManager::deleteNotify(*model);
    // What is below the shrinking height is cut off, so the rows that move up are not covered.
    collapseMask_ = rt::make<rt::Shape>();
    addChild(collapseMask_.get());
    setMask(collapseMask_.get());
    deleteMC->setMouseEnabled(false);
    checkBackMC->setMouseEnabled(false);
    addEventListener(rt::Event::ENTER_FRAME, this, &RemindItem::deletMe);
}

void RemindItem::deletMe() {
    const double full = backMC->height();
    // The height follows a sine, fast at first and slow at the end. For a row 100 high the first
    // frame still gives 100, the sixth (rad 0.5) about 52 and the eleventh (rad 1.0) about 16.
    myHeigth = full * (1 - std::sin(rad));
    rad += radSpeed;
    if (rad >= kQuarterTurn) {
        removeEventListener(rt::Event::ENTER_FRAME, this, &RemindItem::deletMe);
        setVisible(false);
        // At rad 1.5 the sine is about 0.997, which would leave a sliver of the row, so the end is
        // set outright.
        myHeigth = 0;
    }
    rt::Graphics* g = collapseMask_->graphics();
    g->clear();
    g->beginFill(0, 1);
    g->drawRect(0, 0, backMC->width(), myHeigth);
    g->endFill();
    // Sent on the last frame too, after the height became 0, so that the rows below can close the
    // gap fully.
    dispatchEvent(rt::make<rt::Event>(DynamicLinks::UPDATE_LINKS_POSITION, true));
}

// A row taken off the stage in mid-collapse would otherwise go on shrinking and sending events.
void RemindItem::unLoad() { removeEventListener(rt::Event::ENTER_FRAME, this, &RemindItem::deletMe); }

RT_REGISTER_CLASS(RemindItem, "delmora.pages.remind.RemindItem", "Layout.LinkItem")
