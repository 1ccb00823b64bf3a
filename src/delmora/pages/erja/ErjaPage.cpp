/*
 * Shows a letter's receivers in a list and passes the presses on send, move-and-send, back and add
 * to functions given at construction. Removing is handled here: a selector offers the receivers,
 * and the picked one is taken out of the vector the creator handed in, so the creator sees the
 * change in its own list. After a removal the list is redrawn first and CHANGE is sent second. The
 * list is first filled when the form is on the stage.
 */
#include "delmora/pages/erja/ErjaPage.h"

#include "Hints.h"
#include "Lang.h"
#include "Obj.h"
#include "TextPutter.h"
#include "delmora/pages/erja/ReceiverList.h"
#include "popForm/PopButton.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Array.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "webService/types/InboxModel.h"
#include "webService/types/LetterReceiverModel.h"

// The receivers vector is shared with the creator, not copied. Any function may be empty, in which
// case its button does nothing, and any part missing from the art is passed over.
ErjaPage::ErjaPage(rt::Ref<InboxModel> letter, Action onSend, Action onMoveSend, Action onCancel, Action onAdd,
                   rt::Ref<rt::Vector> receivers_)
    : rt::MovieClip(rt::Symbol::of<ErjaPage>()), myMail(std::move(letter)), receivers(std::move(receivers_)),
      onSend_(std::move(onSend)), onMoveSend_(std::move(onMoveSend)), onCancel_(std::move(onCancel)), onAdd_(std::move(onAdd)) {
    backMC = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), this);
    if (auto* holder = Obj::get<rt::MovieClip>(QStringLiteral("mail_title_txt"), this))
        titleTF = Obj::get<rt::TextField>(QStringLiteral("mail_title_txt"), holder);
    if (titleTF && myMail) TextPutter::OnButton(titleTF.get(), myMail->letterTitle(), false, true, false, true);
    erjaList = Obj::get<ReceiverList>(QStringLiteral("list_mc"), this);
    button_send = Obj::get<PopButton>(QStringLiteral("send_mc"), this);
    button_move_send = Obj::get<PopButton>(QStringLiteral("send_move_mc"), this);
    button_cansel = Obj::get<PopButton>(QStringLiteral("cansel_mc"), this);
    // Ties each button to its text and to the member holding its function. The table holds
    // addresses of members, so they stay right only as long as the form lives.
    const std::pair<PopButton*, std::pair<QString, Action*>> buttons[] = {
        {button_send.get(), {QStringLiteral("refer_send"), &onSend_}},
        {button_move_send.get(), {QStringLiteral("refer_move_send"), &onMoveSend_}},
        {button_cansel.get(), {QStringLiteral("back"), &onCancel_}}};
    rt::WeakRef<ErjaPage> self(this);
    for (const auto& [button, what] : buttons) {
        if (!button) continue;
        // Passing the current frame back in keeps the look the button was given in the art.
        button->setUp(Lang::t(what.first), rt::Value(0), button->currentFrame());
        Action* action = what.second;
        // The form is locked before the pointer is used, because the pointer leads into the form
        // itself. The lock also keeps the form alive while the function runs, even if that
        // function closes it.
        button->addEventListener(rt::MouseEvent::CLICK, [self, action](rt::Event&) {
            if (auto me = self.lock(); me && *action) (*action)();
        });
    }
    button_add_more = Obj::get<rt::MovieClip>(QStringLiteral("add_more_mc"), this);
    if (button_add_more) {
        button_add_more->setButtonMode(true);
        button_add_more->addEventListener(rt::MouseEvent::CLICK, [self](rt::Event&) {
            if (auto me = self.lock(); me && me->onAdd_) me->onAdd_();
        });
    }
    button_remove = Obj::get<rt::MovieClip>(QStringLiteral("remove_mc"), this);
    if (button_remove) {
        button_remove->setButtonMode(true);
        button_remove->addEventListener(rt::MouseEvent::CLICK, this, &ErjaPage::removeAnOtherRecievr);
    }
    // A form built while already on the stage would get no ADDED_TO_STAGE, so it fills its list at
    // once.
    if (stage()) showErjas();
    else addEventListener(rt::Event::ADDED_TO_STAGE, this, &ErjaPage::cameOnStage);
}

ErjaPage::~ErjaPage() = default;

// Reports the background's height where there is one, so a long receiver list does not change the
// size the form claims.
double ErjaPage::height() const { return backMC ? backMC->height() : rt::MovieClip::height(); }

void ErjaPage::cameOnStage() {
    // Once: the text's snapshot adds children of its own.
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &ErjaPage::cameOnStage);
    showErjas();
}

// Has to be called again after any change to the vector made from outside.
void ErjaPage::showErjas() {
    if (erjaList) erjaList->setUp(receivers);
}

// Each row carries the receiver's Code as its button id, and removal goes by that, not by the
// name. Without a receivers vector the selector opens with no rows of its own.
void ErjaPage::removeAnOtherRecievr() {
    std::vector<rt::Value> buttons;
    if (receivers)
        for (const rt::Value& v : receivers->items())
            if (auto* r = v.as<LetterReceiverModel>())
                buttons.push_back(rt::Value(rt::make<PopButtonData>(r->ContactName, 20, rt::Value(r->Code), true, false, true)));
    rt::WeakRef<ErjaPage> self(this);
    Hints::selector(QString(), Lang::t(QStringLiteral("select_receiver_to_remove")), buttons,
                    [self](PopMenuEvent& e) { if (auto me = self.lock()) me->removeThisReceiverFromList(e); }, nullptr, true);
}

// Takes out the first receiver with the picked Code and stops there: for the codes A, B, A,
// picking A leaves B, A. A Code no longer in the vector changes nothing and sends no CHANGE.
void ErjaPage::removeThisReceiverFromList(PopMenuEvent& event) {
    if (event.buttonTitle == Lang::t(QStringLiteral("back")) || !receivers) return;
    for (int i = 0; i < receivers->length(); ++i)
        if (auto* r = receivers->at(i).as<LetterReceiverModel>(); r && r->Code == event.buttonID.toString()) {
            receivers->splice(i, 1);
            showErjas();
            dispatchEvent(rt::make<rt::Event>(rt::Event::CHANGE));
            return;
        }
}

RT_REGISTER_CLASS(ErjaPage, "delmora.pages.erja.ErjaPage", "rt.display.MovieClip")
