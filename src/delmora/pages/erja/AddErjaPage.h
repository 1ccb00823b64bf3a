#pragma once
// The form in which receivers of a referral are chosen and what they receive is written: a search
// of people and positions on the server, the chosen ones as a line of names, a remover, the
// options strip (ErjaMenu) and a drawing pad or a text pad with the position's stock texts. On
// confirmation it stamps the options and the content into every chosen receiver and calls its
// completion callback; the caller then reads `receivers`. COMPLETE on the form tells each receiver
// added (the composer listens for it).
//
// Art: "area_mc" (where the pad goes), "receivers_txt", "mail_title_txt" (a clip holding the
// field), "erja_menu_mc" (the ErjaMenu), the buttons "add_more_mc" and "remove_mc", the
// PopButtons "cansel_mc" and "add_mc", and "back_mc" (the form's height).
#include <functional>

#include "runtime/display/MovieClip.h"

namespace rt {
class Event;
class MouseEvent;
class TextField;
class Vector;
}  // namespace rt
class DrawPad;
class ErjaMenu;
class GetEmployeePositionReservedReferTextReq;
class GetLetterReceiverContactReq;
class GetReceiverContactReq;
class GetReferReceiverContactReq;
class InboxModel;
class LetterPersonModel;
class LetterReceiverModel;
class PopButton;
class PopMenuEvent;
class ScrollQV;
class TextPad;

class AddErjaPage : public rt::MovieClip {
    RT_OBJECT("delmora.pages.erja::AddErjaPage")
public:
    AddErjaPage(rt::Ref<InboxModel> letter, std::function<void()> onClose, rt::Ref<LetterReceiverModel> receiver = nullptr,
                unsigned type = 1, const QString& copyType = QString(), int inputAreaType = -1,
                const rt::Ref<rt::Vector>& receivers = nullptr, const QString& confirmTitle = QString());
    ~AddErjaPage() override;

    /// The chosen receivers, in the order of choosing: the form's result.
    rt::Ref<rt::Vector> receivers;
    /// Opens the receiver search with an empty search text.
    void addMoreReceivers();
    /// Stamps the options and the content into every receiver, then calls on-close.
    void saveAndClose();
    double height() const override;

    // Reached by taps; public so tests can follow them.
    void loadForThisPerson(const QString& text);
    void addThisReceiver(const LetterPersonModel& person);
    void removeAnOtherRecievr();
    void addThis();
    void canseled();
    /// The chosen names as the form lists them: "A ,B".
    QString receiverNames() const;

    unsigned interfaceType = 1;
    std::function<void()> onClose;
    rt::Ref<InboxModel> myMail;
    rt::Ref<ErjaMenu> erjaOptions;
    rt::Ref<GetReferReceiverContactReq> getReferReceiverContact;
    rt::Ref<GetLetterReceiverContactReq> getLetterReceiverContactReq;
    rt::Ref<GetReceiverContactReq> currentListReq;
    rt::Ref<GetEmployeePositionReservedReferTextReq> popularTexts;
    rt::Ref<DrawPad> drawPadMC;
    rt::Ref<TextPad> textPadMC;
    rt::Ref<ScrollQV> receiversListScroller;
    rt::Ref<rt::MovieClip> areaMC;
    rt::Ref<rt::TextField> receversTF;
    rt::Ref<rt::TextField> titleTF;
    rt::Ref<rt::MovieClip> button_add_mc;
    rt::Ref<rt::MovieClip> button_remove_mc;
    rt::Ref<PopButton> button_cansel;
    rt::Ref<PopButton> button_ok;
    rt::Ref<rt::MovieClip> backMC;

private:
    void showRcievers();
    void showInputArea();
    void searchComplete();
    void noInternetConnection();
    void onSearchCanseled();
    void somePersonSelects(PopMenuEvent& event);
    void removeThisReceiverFromList(PopMenuEvent& event);
    void loadPopUlarTexts();
    void poularTextsLoaded();
    void onPopularTextSelects(PopMenuEvent& event);
    void sureForEmptyList();
    void controllTextPad();
    void unLoad();

    /// The text the receiver list was last asked for.
    QString receiverSearch_;
};
