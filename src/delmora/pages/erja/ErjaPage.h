#pragma once
// The compact referral form of the large pop-up, used when the full-screen page is switched off,
// and, never shown, by the composer's receiver remover. It shows the letter's number, the
// receivers so far with their referral texts, and send, move-and-send, back, add and remove. Only
// removing is its own work: the other four go to the functions its creator hands in. A removal is
// told by CHANGE on the form.
//
// Art: "back_mc" (the form's height), "mail_title_txt" (a clip holding the field), "list_mc" (a
// ReceiverList), the PopButtons "send_mc", "send_move_mc", "cansel_mc" and the buttons
// "add_more_mc" and "remove_mc".
#include <functional>

#include "runtime/display/MovieClip.h"

namespace rt {
class MouseEvent;
class TextField;
class Vector;
}  // namespace rt
class InboxModel;
class PopButton;
class PopMenuEvent;
class ReceiverList;

class ErjaPage : public rt::MovieClip {
    RT_OBJECT("delmora.pages.erja::ErjaPage")
public:
    using Action = std::function<void()>;
    ErjaPage(rt::Ref<InboxModel> letter, Action onSend, Action onMoveSend, Action onCancel, Action onAdd,
             rt::Ref<rt::Vector> receivers);
    ~ErjaPage() override;

    void showErjas();
    /// Opens the list of receivers to pick one to remove.
    void removeAnOtherRecievr();
    void removeThisReceiverFromList(PopMenuEvent& event);
    double height() const override;

    rt::Ref<InboxModel> myMail;
    /// The receivers shown; removals change this very vector.
    rt::Ref<rt::Vector> receivers;
    rt::Ref<rt::MovieClip> backMC;
    rt::Ref<rt::TextField> titleTF;
    rt::Ref<ReceiverList> erjaList;
    rt::Ref<PopButton> button_send;
    rt::Ref<PopButton> button_move_send;
    rt::Ref<PopButton> button_cansel;
    rt::Ref<rt::MovieClip> button_add_more;
    rt::Ref<rt::MovieClip> button_remove;

private:
    void cameOnStage();
    Action onSend_, onMoveSend_, onCancel_, onAdd_;
};
