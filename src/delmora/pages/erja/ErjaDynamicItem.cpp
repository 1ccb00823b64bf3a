/*
 * Edits one referral group: its receivers, its options and either a drawing or a text. setUp takes
 * the vector of receivers from the link and its first entry as refferInfo, whose fields hold the
 * group's options and content; the handlers write there and refresh the options strip.
 * updateYPositions places the parts again after a change in the receiver list or on
 * UPDATE_LINKS_POSITION. Adding a receiver and deleting the group go out as RefferEvents. The web
 * callers are shared, so listeners are attached for one request and taken off when it completes,
 * is cancelled or the item leaves the stage.
 */
#include "delmora/pages/erja/ErjaDynamicItem.h"

#include <algorithm>

#include "Constants.h"
#include "FullScreenDrawPad.h"
#include "Hints.h"
#include "Lang.h"
#include "Layout/DynamicLinks.h"
#include "Obj.h"
#include "PopMenu2.h"
#include "TextPutter.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "appManager/event/AppEvent.h"
#include "appManager/event/AppEventContent.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "delmora/pages/erja/ClockSelector.h"
#include "delmora/pages/erja/DateSelector.h"
#include "delmora/pages/erja/erjaFullPageElements/RefferEvent.h"
#include "delmora/pages/erja/erjaFullPageElements/RefferOptionMenu.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/lang/Date.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "textPad/TextPad.h"
#include "textPad/TextPadTopMenu.h"
#include "webService/types/Folder.h"
#include "webService/types/GetLetterReferSendType.h"
#include "webService/types/LetterReceiverModel.h"
#include "webService/types/ReservedReferTextModel.h"
#include "webService/webCallers/GetEmployeePositionReservedReferTextReq.h"
#include "webService/webCallers/GetLetterReferSendTypeReq.h"
#include "webService/webCallers/GetLetterReferTypeReq.h"
#include "webServiceManager/WebManager.h"

// Mode 1 is drawing and mode 2 is text. The value is shared by all groups, so a new one opens in
// the mode last switched to by hand.
unsigned ErjaDynamicItem::lastInputType = 1;
// One caller serves all groups; the first constructor to run creates it.
rt::Ref<GetEmployeePositionReservedReferTextReq> ErjaDynamicItem::service_popularTexts;

namespace {

/// The field of that name inside the clip of that name, the clip taking no taps of its own.
rt::Ref<rt::TextField> labelIn(rt::MovieClip* holder, const QString& name) {
    // A missing holder gives an empty reference, which setUp checks before it fills the label.
    if (!holder) return {};
    return rt::Ref<rt::TextField>(Obj::get<rt::TextField>(name, holder));
}

/// A row of a chooser in the list-row look (the art's frame 4 reads as an inactive line).
rt::Ref<PopButtonData> choice(const QString& title, const rt::Value& id) {
    // The chooser's handlers get these back from the tapped row: the title as buttonTitle and the
    // id as buttonID.
    return rt::make<PopButtonData>(title, 2, id, true, false, true);
}

}  // namespace

ErjaDynamicItem::ErjaDynamicItem() : ErjaDynamicItem(rt::Symbol::of<ErjaDynamicItem>()) {}

ErjaDynamicItem::ErjaDynamicItem(const rt::Symbol* art) : LinkItem(art, true, true) {
    if (!service_popularTexts) service_popularTexts = rt::makeLasting<GetEmployeePositionReservedReferTextReq>(true, true);
    back1MC = Obj::get<rt::MovieClip>(QStringLiteral("back1_mc"), this);
    toTitleMC = Obj::get<rt::MovieClip>(QStringLiteral("title_mc"), this);
    contentMC = Obj::get<rt::MovieClip>(QStringLiteral("content_mc"), this);
    penHintMC = Obj::get<rt::MovieClip>(QStringLiteral("pen_hint_mc"), this);
    refferInputType = Obj::get<rt::MovieClip>(QStringLiteral("input_type_mc"), this);
    refferDeleterMC = Obj::get<rt::MovieClip>(QStringLiteral("delete_mc"), this);
    addReceiver = Obj::get<rt::MovieClip>(QStringLiteral("add_user_mc"), this);
    refferOption = Obj::get<RefferOptionMenu>(QStringLiteral("more_mc"), this);
    receiverList = Obj::get<DynamicLinks>(QStringLiteral("receivers_mc"), this);
    titleTF_ = labelIn(toTitleMC.get(), QStringLiteral("title_txt"));
    penHintTF_ = labelIn(penHintMC.get(), QStringLiteral("pen_hint_txt"));
    if (receiverList) {
        receiverList->set_dynamicHeigh(true);
        // The height the list has in the art is the zero point from which updateYPositions
        // measures how far the list has grown.
        receiversListHeight = receiverList->height();
    }
    // These starting positions are kept because updateYPositions adds offsets to them, not to the
    // current positions; otherwise each layout would push the parts further down.
    if (contentMC) contentY0 = contentMC->y();
    if (refferOption) refferOptionY0 = refferOption->y();
    if (refferInputType) {
        refferInputY0 = refferInputType->y();
        refferInputType->stop();
    }
    if (refferDeleterMC) refferDeleteY0 = refferDeleterMC->y();
    if (penHintMC) {
        penHintMC->setMouseEnabled(false);
        penHintMC->setMouseChildren(false);
    }
    myInputType = lastInputType;
}

ErjaDynamicItem::~ErjaDynamicItem() = default;

// The background's height stands for the whole group, so resizing back1MC is what changes the
// height reported to the outside.
double ErjaDynamicItem::height() const { return back1MC ? back1MC->height() : LinkItem::height(); }

void ErjaDynamicItem::setUp(const rt::Ref<LinkData>& link) {
    // The link stays out of myLinkData: a tap on the group must not navigate.
    myData = link ? link->dynamicData.ref<rt::Vector>() : nullptr;
    // An empty group or missing main art leaves refferInfo unset, and the handlers that need it
    // then return early.
    if (!myData || myData->length() == 0 || !back1MC || !contentMC || !refferOption) return;
    // The first receiver carries the text and options for the group. The reference is kept even
    // when that receiver is later removed, which addOtherUser relies on once the vector is empty.
    refferInfo = myData->at(0).ref<LetterReceiverModel>();
    addLinkData = link;

    // Must be read before back1MC is widened below. With art 600 wide in a parent of 720 it is
    // 120: the content and the list widen by 120, and the title and the input switch move right by
    // 120.
    const double gained = myParentWidth - back1MC->width();
    // The options are set up first because their height enters the room calculation.
    refferOption->setUp(gained, refferInfo);

    // The group fills the list's height with its options open; the writing area takes what is
    // left, though never less than its smallest size. Where the page is too short for both (the
    // tablet), a new group starts with its options folded, so that its writing area shows; the
    // chevron opens them.
    const auto room = [&] { return myParentHeight - refferOption->height() - 20 - back1MC->height(); };
    // With a parent height of 900, options of 300 and a background of 400, the change is 900 - 300
    // - 20 - 400 = 180, so background and writing area both grow by 180. A negative result shrinks
    // them.
    double change = room();
    // The right side is the smallest change allowed. If the minimum were 200 and the area 250, it
    // would be -50, and a change of -120 would fold the options of a group placed for the first
    // time.
    if (change < minContentHeight - contentMC->height() && refferOption->firstPlacement()) {
        // The fold has to take effect immediately, since room() reads the options' height again on
        // the next line.
        refferOption->foldAtOnce();
        change = room();
    }
    // When even folding is not enough, the minimum wins and the group becomes taller than the
    // list.
    change = std::max(change, minContentHeight - contentMC->height());
    back1MC->setHeight(back1MC->height() + change);
    contentMC->setHeight(contentMC->height() + change);
    // The switch and the delete button sit below the writing area, so their starting positions
    // move with its bottom edge; the content's own top stays where it was.
    refferInputY0 += change;
    refferDeleteY0 += change;
    // This is the background's height without the options and without list growth;
    // updateYPositions adds both to it.
    backHeight = back1MC->height();

    back1MC->setWidth(myParentWidth);
    contentMC->setWidth(contentMC->width() + gained);
    if (receiverList) receiverList->setWidth(receiverList->width() + gained);
    if (toTitleMC) toTitleMC->setX(toTitleMC->x() + gained);
    if (refferInputType) refferInputType->setX(refferInputType->x() + gained);
    // Centred only now, because the content has just received its final width.
    if (penHintMC) penHintMC->setX(contentMC->x() + (contentMC->width() - penHintMC->width()) / 2);
    if (titleTF_) TextPutter::OnButton(titleTF_.get(), Lang::t(QStringLiteral("refer_receivers")), true);
    if (penHintTF_) TextPutter::OnButton(penHintTF_.get(), Lang::t(QStringLiteral("pen_hint")), true);

    // Existing content decides the mode over the remembered one: pen_none gives 2, text, and
    // another pen kind gives 1, drawing. This must come before updateInputInterface, which
    // overwrites PenTypeKind with the mode shown.
    if (refferInfo->PenReferContent || !refferInfo->ReferText.isEmpty())
        myInputType = refferInfo->PenTypeKind == Constants::pen_none ? 2 : 1;

    if (addReceiver) {
        addReceiver->setButtonMode(true);
        addReceiver->addEventListener(rt::MouseEvent::CLICK, this, &ErjaDynamicItem::addOtherUser);
    }
    if (toTitleMC) toTitleMC->addEventListener(rt::MouseEvent::CLICK, this, &ErjaDynamicItem::addOtherUser);
    if (receiverList) {
        // A PAGE_CHANGES from the list stands for a tap on a receiver's row and removes that
        // receiver, while a plain click on the list may add one.
        receiverList->addEventListener(AppEvent::PAGE_CHANGES, this, &ErjaDynamicItem::deleteReceiverItem);
        receiverList->addEventListener(rt::MouseEvent::CLICK, this, &ErjaDynamicItem::addReceiverFunction);
    }
    addEventListener(DynamicLinks::UPDATE_LINKS_POSITION, this, &ErjaDynamicItem::updateYPositions);
    addEventListener(RefferEvent::REFFER_CHANGE_COPY_TYPE, this, &ErjaDynamicItem::changeCoppyType);
    addEventListener(RefferEvent::REFFER_CHANGE_CONFIDENTIAL, this, &ErjaDynamicItem::changeConfidetial);
    addEventListener(RefferEvent::REFFER_CHANGE_ANSWER_DATE, this, &ErjaDynamicItem::changeAnswerDate);
    addEventListener(RefferEvent::REFFER_CHANGE_SEND_TYPE, this, &ErjaDynamicItem::changeSendType);
    addEventListener(RefferEvent::REFFER_CHANGE_REFFER_TYPE, this, &ErjaDynamicItem::changeRefferType);
    if (refferInputType) {
        refferInputType->setButtonMode(true);
        refferInputType->addEventListener(rt::MouseEvent::CLICK, this, &ErjaDynamicItem::switchInputType);
    }
    if (refferDeleterMC) {
        refferDeleterMC->setButtonMode(true);
        refferDeleterMC->addEventListener(rt::MouseEvent::CLICK, this, &ErjaDynamicItem::deleteMe);
    }
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &ErjaDynamicItem::unLoad);

    // The pad is made first, so that the layout run from updateReceiverList moves it along with
    // the content area.
    updateInputInterface();
    updateReceiverList();
}

void ErjaDynamicItem::updateReceiverList() {
    if (!receiverList) return;
    // The page is rebuilt from myData each time. Receivers marked as fake get no row but remain in
    // the vector, so its length can exceed the number of rows.
    auto page = rt::make<PageData>();
    for (const rt::Value& v : myData->items())
        if (auto* r = v.as<LetterReceiverModel>(); r && !r->isFake()) page->links1->push(rt::Value(r->linkData()));
    receiverList->setUp(page);
    updateYPositions();
}

void ErjaDynamicItem::updateYPositions() {
    if (!back1MC || !contentMC || !refferOption) return;
    // g is the list's growth and h the options' height. If the list grew from 60 to 140 and the
    // options are 200 high, the options move down by 80 and everything below them by 280. Without
    // a list g is 0.
    const double g = (receiverList ? receiverList->height() : receiversListHeight) - receiversListHeight;
    refferOption->setY(refferOptionY0 + g);
    const double h = refferOption->height();
    // The background is sized from backHeight and not from its current height, so repeated calls
    // give the same result.
    back1MC->setHeight(g + h + backHeight);
    contentMC->setY(contentY0 + g + h);
    if (refferInputType) refferInputType->setY(refferInputY0 + g + h);
    if (refferDeleterMC) refferDeleterMC->setY(refferDeleteY0 + g + h);
    // The pads are separate children lying on the content area, so they have to be moved with it.
    if (textPadMC) textPadMC->setY(contentMC->y());
    if (imagePadMC) imagePadMC->setY(contentMC->y());
    if (penHintMC) penHintMC->setY(contentMC->y() + (contentMC->height() - penHintMC->height()) / 2);
}

// Shows the pad of the current mode and hides the other. Each pad is made on first use and then
// kept, so switching back and forth loses neither the text nor the drawing. PenTypeKind follows
// the visible mode.
void ErjaDynamicItem::updateInputInterface() {
    if (!contentMC || !refferInfo) return;
    // The frame number of the switch clip is the mode itself, 1 or 2.
    if (refferInputType) refferInputType->gotoAndStop(myInputType);
    if (myInputType == 1) {
        if (textPadMC) textPadMC->setVisible(false);
        if (!imagePadMC) {
            imagePadMC = rt::make<LightImage>(static_cast<const rt::Symbol*>(nullptr), 0xFFFFFF, 1);
            imagePadMC->setUp2(false);
            imagePadMC->setX(contentMC->x());
            imagePadMC->setY(contentMC->y());
            // The picture goes directly above the content background; the switch, the delete
            // button and the hint are then raised again, or they could end up beneath it.
            addChildAt(imagePadMC.get(), getChildIndex(contentMC.get()) + 1);
            for (rt::MovieClip* front : {refferInputType.get(), refferDeleterMC.get(), penHintMC.get()})
                if (front) addChild(front);
            imagePadMC->addEventListener(rt::MouseEvent::CLICK, this, &ErjaDynamicItem::editCurrentImage);
            // Needed here only for the first display; later drawings are shown from onImageEdited.
            showDrawing();
        }
        imagePadMC->setVisible(true);
        // The hint asks for a drawing only while there is none.
        if (penHintMC) penHintMC->setVisible(currentDrawing().isNull());
        refferInfo->PenTypeKind = Constants::pen_slpen;
    } else {
        if (imagePadMC) imagePadMC->setVisible(false);
        if (penHintMC) penHintMC->setVisible(false);
        if (!textPadMC) {
            const double switchHeight = refferInputType ? refferInputType->height() : 0;
            // The pad is shorter than the content area by the switch's height, which leaves the
            // strip at the bottom free for that button.
            textPadMC = rt::make<TextPad>(rt::Rectangle(0, 0, contentMC->width(), contentMC->height() - switchHeight),
                                          Lang::t(QStringLiteral("popular_texts")));
            textPadMC->setX(contentMC->x());
            textPadMC->setY(contentMC->y());
            addChild(textPadMC.get());
            // The pad's extra menu entry, titled with the popular texts caption, starts loading
            // the stock texts.
            textPadMC->addEventListener(TextPadTopMenu::EVENT_USER_OPTION, this, &ErjaDynamicItem::loadPopUlarTexts);
            textPadMC->addEventListener(rt::Event::CHANGE, this, &ErjaDynamicItem::updateRefferText);
            if (!refferInfo->ReferText.isEmpty()) textPadMC->setText(refferInfo->ReferText);
        }
        refferInfo->PenTypeKind = Constants::pen_none;
        textPadMC->setVisible(true);
    }
}

// Finds the drawing to show or continue. One made in this application comes before the bytes from
// the server, so an edit replaces the old picture; an empty byte array counts as no drawing.
rt::Value ErjaDynamicItem::currentDrawing() const {
    if (!refferInfo) return rt::Value::null();
    if (auto drawn = refferInfo->getPenRefferContent()) return rt::Value(drawn);
    // A drawing that came from the server is only its picture file's bytes.
    if (refferInfo->PenReferContent && refferInfo->PenReferContent->length() > 0)
        return rt::Value(rt::make<rt::ByteArray>(refferInfo->PenReferContent->data()));
    return rt::Value::null();
}

void ErjaDynamicItem::showDrawing() {
    if (!imagePadMC || !contentMC) return;
    const rt::Value drawing = currentDrawing();
    // currentDrawing returns bytes, a bitmap or null, and each needs its own path: bytes go to
    // setUpBytes, a bitmap is shown directly, and null becomes a white bitmap of the content's
    // size.
    if (auto bytes = drawing.ref<rt::ByteArray>()) {
        imagePadMC->setUpBytes(bytes, true, contentMC->width(), contentMC->height(), 0, 0);
        return;
    }
    rt::Ref<rt::BitmapData> bitmap = drawing.ref<rt::BitmapData>();
    if (!bitmap) bitmap = rt::make<rt::BitmapData>(int(contentMC->width()), int(contentMC->height()), false, 0xFFFFFF);
    imagePadMC->setUpBitmapData(bitmap, true, contentMC->width(), contentMC->height(), 0, 0, true);
}

void ErjaDynamicItem::switchInputType() {
    myInputType = myInputType == 1 ? 2 : 1;
    // Only a switch by hand is remembered for later groups; a mode taken from existing content in
    // setUp is not.
    lastInputType = myInputType;
    updateInputInterface();
}

void ErjaDynamicItem::addOtherUser() {
    if (!myData || !refferInfo) return;
    // With the last receiver gone there is no entry to take the content id from, so refferInfo
    // supplies it and travels with the event.
    if (myData->length() == 0) {
        // A receiver from the server that was removed from its card: the card's text and options
        // go to the receiver chosen in its place.
        dispatchEvent(rt::make<RefferEvent>(RefferEvent::REFFER_ADD_RECEIVER, true, refferInfo->getContentId(), refferInfo));
        return;
    }
    // While receivers remain, the first one's content id names the group and no model is passed.
    dispatchEvent(rt::make<RefferEvent>(RefferEvent::REFFER_ADD_RECEIVER, true, myData->at(0).as<LetterReceiverModel>()->getContentId()));
}

void ErjaDynamicItem::addReceiverFunction() {
    // A click on the list adds a receiver only while the group has none or one; from two on, the
    // add button and the title still do.
    if (myData && myData->length() < 2) addOtherUser();
}

void ErjaDynamicItem::deleteReceiverItem(rt::Event& event) {
    // Stopped so that no further listener takes the tap on a receiver as a page change.
    event.stopImmediatePropagation();
    auto* tap = dynamic_cast<AppEventContent*>(&event);
    rt::Ref<LetterReceiverModel> removed = tap && tap->linkData ? tap->linkData->dynamicData.ref<LetterReceiverModel>() : nullptr;
    if (removed && myData) {
        const int at = myData->indexOf(rt::Value(removed));
        // indexOf gives -1 for a receiver that is no longer in the vector, and nothing is cut out
        // then.
        if (at >= 0) myData->splice(at, 1);
        updateReceiverList();
        // The id comes from the first receiver still there, or from the removed one when it was
        // the last. It has to be read after the splice: with A and B, removing A reports B's id.
        const int contentId = myData->length() ? myData->at(0).as<LetterReceiverModel>()->getContentId() : removed->getContentId();
        // Does not bubble, so only listeners on this item itself hear it.
        dispatchEvent(rt::make<RefferEvent>(RefferEvent::REFFER_DELETE_RECEIVER, false, contentId, removed));
    }
    // Sent even when nothing was removed. It bubbles to the containers, and this item's own
    // listener lays the group out again.
    dispatchEvent(rt::make<rt::Event>(DynamicLinks::UPDATE_LINKS_POSITION, true));
}

void ErjaDynamicItem::deleteMe() {
    // The id is -1 because the whole group is meant; refferInfo identifies it.
    dispatchEvent(rt::make<RefferEvent>(RefferEvent::REFFER_DELETE_REFFER, true, -1, refferInfo));
}

void ErjaDynamicItem::refreshOptions() {
    if (refferOption) refferOption->update(refferInfo);
}

void ErjaDynamicItem::changeCoppyType() {
    std::vector<rt::Value> buttons{rt::Value(choice(Constants::copy_type_orginal, rt::Value(Constants::copy_type_orginal_id))),
                                   rt::Value(choice(Constants::copy_type_copy, rt::Value(Constants::copy_type_copy_id))),
                                   rt::Value(choice(Constants::copy_type_BlindCarbonCopy, rt::Value(Constants::copy_type_BlindCarbonCopy_id)))};
    // The chooser can outlive this item, so its callback holds a weak reference and a late choice
    // is simply dropped. The other pop-ups opened below do the same.
    rt::WeakRef<ErjaDynamicItem> self(this);
    Hints::selector(Lang::t(QStringLiteral("select_letter_type")), QString(), buttons,
                    [self](PopMenuEvent& e) { if (auto me = self.lock()) me->letterTypeSelected(e); }, nullptr, true);
}

void ErjaDynamicItem::letterTypeSelected(PopMenuEvent& event) {
    if (!refferInfo) return;
    // The id is stored as text, and the strip is then redrawn from refferInfo; the options keep no
    // separate state here.
    refferInfo->CopyTypeKind = event.buttonID.toString();
    refreshOptions();
}

void ErjaDynamicItem::changeConfidetial() {
    if (!refferInfo) return;
    refferInfo->IsConfidential = !refferInfo->IsConfidential;
    refreshOptions();
}

void ErjaDynamicItem::changeSendType() {
    // Backing out of the wait stops asking: no chooser opens later unasked.
    rt::WeakRef<ErjaDynamicItem> self(this);
    Hints::pleaseWait([self](PopMenuEvent&) { if (auto me = self.lock()) me->canselSendTypes(); });
    // WebManager hands out one common caller. If the listeners stayed on after the answer, a load
    // started by another group would open a chooser here too.
    auto& caller = WebManager::data_foriatCatcher();
    caller->addEventListener(rt::Event::COMPLETE, this, &ErjaDynamicItem::sendTypesLoaded);
    caller->addEventListener(rt::Event::UNLOAD, this, &ErjaDynamicItem::reloadSendTypes);
    caller->load();
}

void ErjaDynamicItem::stopListeningForSendTypes() {
    auto& caller = WebManager::data_foriatCatcher();
    caller->removeEventListener(rt::Event::COMPLETE, this, &ErjaDynamicItem::sendTypesLoaded);
    caller->removeEventListener(rt::Event::UNLOAD, this, &ErjaDynamicItem::reloadSendTypes);
}

// A failed load is asked for again while the listeners stay on, so a later success still opens the
// chooser. Only completing, cancelling or leaving the stage ends this.
void ErjaDynamicItem::reloadSendTypes() { WebManager::data_foriatCatcher()->reLoad(20000); }

void ErjaDynamicItem::canselSendTypes() {
    // The listeners go first, so that nothing the cancel sets off can start a reload or open the
    // chooser.
    stopListeningForSendTypes();
    WebManager::data_foriatCatcher()->cansel();
}

void ErjaDynamicItem::sendTypesLoaded() {
    stopListeningForSendTypes();
    std::vector<rt::Value> buttons;
    if (auto list = WebManager::data_foriatCatcher()->data)
        for (const rt::Value& v : list->items())
            if (auto* type = v.as<GetLetterReferSendType>()) buttons.push_back(rt::Value(choice(type->Name, rt::Value(type->LetterReferSendTypeId))));
    rt::WeakRef<ErjaDynamicItem> self(this);
    Hints::selector(Lang::t(QStringLiteral("select_foriat")), QString(), buttons,
                    [self](PopMenuEvent& e) { if (auto me = self.lock()) me->onSendTypeSelected(e); }, nullptr, true);
}

void ErjaDynamicItem::onSendTypeSelected(PopMenuEvent& event) {
    if (!refferInfo) return;
    // Name and id come from the same row and are set together, so that they keep describing one
    // send type.
    refferInfo->LetterReferSendTypeName = event.buttonTitle;
    refferInfo->LetterReferSendTypeId = event.buttonID.toUint();
    refreshOptions();
}

void ErjaDynamicItem::changeRefferType() {
    std::vector<rt::Value> buttons;
    // Unlike the send types, the folders are read from the list already held by WebManager, so
    // there is no wait and no listener to remove.
    if (auto list = WebManager::data_folders_kartabl()->data)
        for (const rt::Value& v : list->items())
            if (auto* folder = v.as<Folder>()) buttons.push_back(rt::Value(choice(folder->Name, rt::Value(folder->Id))));
    rt::WeakRef<ErjaDynamicItem> self(this);
    Hints::selector(Lang::t(QStringLiteral("select_refer_type")), QString(), buttons,
                    [self](PopMenuEvent& e) { if (auto me = self.lock()) me->onRefferTypeSelected(e); }, nullptr, true);
}

void ErjaDynamicItem::onRefferTypeSelected(PopMenuEvent& event) {
    if (!refferInfo) return;
    refferInfo->LetterReferTypeName = event.buttonTitle;
    refferInfo->LetterReferTypeId = event.buttonID;
    refreshOptions();
}

void ErjaDynamicItem::changeAnswerDate() {
    if (!refferInfo) return;
    // Clears a day left over from an earlier pick that was abandoned at the time step.
    pickedDay_ = nullptr;
    rt::WeakRef<ErjaDynamicItem> self(this);
    // Today is the device's date here: the picker asks no server.
    auto picker = rt::make<DateSelector>([self](const rt::Ref<rt::Date>& day) { if (auto me = self.lock()) me->onDateSelects(day); },
                                         [] {}, [] { PopMenu2::close(); }, refferInfo->AnswerDate, false);
    std::vector<rt::Value> buttons{rt::Value(rt::make<PopButtonData>(Lang::t(QStringLiteral("back")), 16, rt::Value::null()))};
    // First of two steps: the chosen day goes to onDateSelects, which opens the time picker, and
    // onTimeSelects stores the result.
    PopMenu2::popUp(Lang::t(QStringLiteral("due_date")), nullptr, rt::make<PopMenuContent>(QString(), nullptr, buttons, picker));
}

void ErjaDynamicItem::onDateSelects(const rt::Ref<rt::Date>& date) {
    if (!date) {
        // The picker's remove-date button.
        refferInfo->AnswerDate = nullptr;
        refreshOptions();
        PopMenu2::close();
        return;
    }
    // The day is only set aside here; AnswerDate changes once the time is confirmed.
    pickedDay_ = date;
    selectClockNow();
}

void ErjaDynamicItem::selectClockNow() {
    rt::WeakRef<ErjaDynamicItem> self(this);
    // Backing out of the time keeps the date the group had.
    auto picker = rt::make<ClockSelector>([self](const rt::Ref<rt::Date>& at) { if (auto me = self.lock()) me->onTimeSelects(at); },
                                          [] { PopMenu2::close(); }, pickedDay_);
    PopMenu2::popUp(Lang::t(QStringLiteral("set_time")), nullptr, rt::make<PopMenuContent>(QString(), nullptr, std::nullopt, picker));
}

void ErjaDynamicItem::onTimeSelects(const rt::Ref<rt::Date>& date) {
    // The date arrives with both parts set: a day starting at 00:00 with 3:20 in the afternoon
    // comes back as 15:20 of that day.
    if (refferInfo) refferInfo->AnswerDate = date;
    pickedDay_ = nullptr;
    refreshOptions();
    PopMenu2::close();
}

void ErjaDynamicItem::loadPopUlarTexts() {
    rt::WeakRef<ErjaDynamicItem> self(this);
    Hints::pleaseWait([self](PopMenuEvent&) { if (auto me = self.lock()) me->canselPopularTextLoading(); });
    // Listeners are attached for this request only, as the caller is shared by all groups and
    // would otherwise notify this one about their loads.
    service_popularTexts->addEventListener(rt::Event::COMPLETE, this, &ErjaDynamicItem::poularTextsLoaded);
    service_popularTexts->addEventListener(rt::Event::UNLOAD, this, &ErjaDynamicItem::noInternetConnection);
    service_popularTexts->load();
}

void ErjaDynamicItem::stopListeningForTexts() {
    service_popularTexts->removeEventListener(rt::Event::COMPLETE, this, &ErjaDynamicItem::poularTextsLoaded);
    service_popularTexts->removeEventListener(rt::Event::UNLOAD, this, &ErjaDynamicItem::noInternetConnection);
}

// Tries again after a failure; the wait stays open, and its cancel is the user's way out.
void ErjaDynamicItem::noInternetConnection() { service_popularTexts->reLoad(10000); }

void ErjaDynamicItem::canselPopularTextLoading() {
    // As with the send types, listening ends before the cancel, so that a cancelled load cannot
    // lead to another try.
    stopListeningForTexts();
    service_popularTexts->cansel();
}

void ErjaDynamicItem::poularTextsLoaded() {
    stopListeningForTexts();
    std::vector<rt::Value> buttons;
    if (service_popularTexts->data)
        for (const rt::Value& v : service_popularTexts->data->items())
            if (auto* text = v.as<ReservedReferTextModel>()) buttons.push_back(rt::Value(choice(text->Text, rt::Value::null())));
    rt::WeakRef<ErjaDynamicItem> self(this);
    Hints::selector(Lang::t(QStringLiteral("popular_texts")), QString(), buttons,
                    [self](PopMenuEvent& e) { if (auto me = self.lock()) me->onDefaultTextSelected(e); }, nullptr, true);
}

void ErjaDynamicItem::onDefaultTextSelected(PopMenuEvent& event) {
    // The stock text replaces what the pad held; it is not appended.
    if (textPadMC) textPadMC->setText(event.buttonTitle);
}

void ErjaDynamicItem::updateRefferText() {
    // The text is copied into the model on each change of the pad, so refferInfo is current
    // without a separate save step.
    if (refferInfo && textPadMC) refferInfo->ReferText = textPadMC->text();
}

void ErjaDynamicItem::editCurrentImage() {
    if (!refferInfo) return;
    rt::WeakRef<ErjaDynamicItem> self(this);
    // The drawing goes on from the current one, also when it came from the server as bytes.
    FullScreenDrawPad::edit(0xFFFFFF, rt::Value::null(), currentDrawing(),
                            [self] { if (auto me = self.lock()) me->onImageEdited(); });
}

void ErjaDynamicItem::onImageEdited() {
    auto drawing = FullScreenDrawPad::export_();
    // Without an exported drawing the previous one stays, both in the model and on the pad.
    if (!drawing || !refferInfo) return;
    refferInfo->setPenRefferContent(*drawing);
    // Reads the drawing back through currentDrawing, which now finds the new one before any bytes
    // from the server.
    showDrawing();
    if (penHintMC) penHintMC->setVisible(false);
}

// Only detaches this item from the shared callers and does not cancel their requests, which
// another group may be waiting for.
void ErjaDynamicItem::unLoad() {
    stopListeningForTexts();
    stopListeningForSendTypes();
}

RT_REGISTER_CLASS(ErjaDynamicItem, "delmora.pages.erja.ErjaDynamicItem", "Layout.LinkItem")
