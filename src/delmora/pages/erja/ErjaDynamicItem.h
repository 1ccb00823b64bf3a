#pragma once
// One content group on the full-screen referral page: its receivers as small rows, its option rows
// (copy type, confidentiality, send type, referral type, answer date) and its referral text,
// typed in a text pad or drawn with the pen. It edits the group's settings element (the header,
// or the lone receiver of a server receiver's group) in place and tells the page, by bubbling
// RefferEvents, when a receiver is to be added, was removed, or the referral is to be deleted.
//
// Art: "back1_mc", "title_mc", "content_mc" (the white writing area), "pen_hint_mc", "input_type_mc"
// (frame 1 pen, 2 typed), "delete_mc", "add_user_mc", "more_mc" (the RefferOptionMenu) and
// "receivers_mc" (a DynamicLinks of ReceiverListItems).
#include "Layout/LinkItem.h"
#include "runtime/core/Array.h"

namespace rt {
class Date;
class Event;
class MouseEvent;
class TextField;
}  // namespace rt
class AppEventContent;
class DynamicLinks;
class GetEmployeePositionReservedReferTextReq;
class LetterReceiverModel;
class LightImage;
class PopMenuEvent;
class RefferOptionMenu;
class TextPad;

class ErjaDynamicItem : public LinkItem {
    RT_OBJECT("delmora.pages.erja::ErjaDynamicItem")
public:
    ErjaDynamicItem();
    explicit ErjaDynamicItem(const rt::Symbol* art);
    ~ErjaDynamicItem() override;

    /// The input type last chosen anywhere (1 pen, 2 typed), for groups with nothing written yet.
    static unsigned lastInputType;
    /// The one request of the stock referral texts that all items share.
    static rt::Ref<GetEmployeePositionReservedReferTextReq> service_popularTexts;
    /// The smallest writing area a group gets, however little room the list has.
    static constexpr double minContentHeight = 240;

    void setUp(const rt::Ref<LinkData>& link) override;
    double height() const override;
    void updateReceiverList();
    void updateYPositions();
    void updateInputInterface();

    // Reached by taps and the option rows; public so tests can follow them.
    void switchInputType();
    void addOtherUser();
    void addReceiverFunction();
    void deleteMe();
    void changeCoppyType();
    void changeConfidetial();
    void changeSendType();
    void changeRefferType();
    void changeAnswerDate();
    void loadPopUlarTexts();
    void editCurrentImage();

    rt::Ref<rt::Vector> myData;
    rt::Ref<LetterReceiverModel> refferInfo;
    rt::Ref<LinkData> addLinkData;
    rt::Ref<rt::MovieClip> back1MC;
    rt::Ref<rt::MovieClip> toTitleMC;
    rt::Ref<rt::MovieClip> contentMC;
    rt::Ref<rt::MovieClip> penHintMC;
    rt::Ref<rt::MovieClip> refferInputType;
    rt::Ref<rt::MovieClip> refferDeleterMC;
    rt::Ref<rt::MovieClip> addReceiver;
    rt::Ref<RefferOptionMenu> refferOption;
    rt::Ref<DynamicLinks> receiverList;
    unsigned myInputType = 1;
    rt::Ref<TextPad> textPadMC;
    rt::Ref<LightImage> imagePadMC;
    double receiversListHeight = 0;
    double backHeight = 0;
    double contentY0 = 0;
    double refferOptionY0 = 0;
    double refferInputY0 = 0;
    double refferDeleteY0 = 0;

private:
    void deleteReceiverItem(rt::Event& event);
    void letterTypeSelected(PopMenuEvent& event);
    void sendTypesLoaded();
    void reloadSendTypes();
    void canselSendTypes();
    void stopListeningForSendTypes();
    void onSendTypeSelected(PopMenuEvent& event);
    void onRefferTypeSelected(PopMenuEvent& event);
    void onDateSelects(const rt::Ref<rt::Date>& date);
    void selectClockNow();
    void onTimeSelects(const rt::Ref<rt::Date>& date);
    void poularTextsLoaded();
    void noInternetConnection();
    void canselPopularTextLoading();
    void stopListeningForTexts();
    void onDefaultTextSelected(PopMenuEvent& event);
    void updateRefferText();
    void onImageEdited();
    /// The group's drawing: the bitmap drawn here, else the picture bytes it came with; null when
    /// it has none.
    rt::Value currentDrawing() const;
    void showDrawing();
    void refreshOptions();
    void unLoad();

    /// The day picked in the date picker while the time is being picked.
    rt::Ref<rt::Date> pickedDay_;
    rt::Ref<rt::TextField> titleTF_;
    rt::Ref<rt::TextField> penHintTF_;
};
