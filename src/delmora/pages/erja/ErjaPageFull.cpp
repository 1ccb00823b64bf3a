/*
 * Edits ErjaManager::refers in place and shows it as cards, one per content group. Adding a group
 * or receiver and deleting a whole group end in updateLinks, which sorts the shared list and
 * builds the cards anew. A new receiver takes several steps: a card's event names the group, the
 * contacts are loaded or reused, and the user's pick becomes a receiver of that group. Sending
 * goes through ErjaManager, and the page goes back once that reports success.
 */
#include "delmora/pages/erja/ErjaPageFull.h"

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "Layout/DynamicLinks.h"
#include "Obj.h"
#include "appManager/event/AppEvent.h"
#include "appManager/event/AppEventContent.h"
#include "appManager/pageManager/History.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "delmora/pages/erja/ErjaManager.h"
#include "delmora/pages/erja/erjaFullPageElements/RefferEvent.h"
#include "popForm/PopButton.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "webService/types/LetterPersonModel.h"
#include "webService/types/LetterReceiverModel.h"
#include "webService/webCallers/GetReferReceiverContactReq.h"

// Shared by all instances and counted up, so each page built gets an id no earlier one had.
unsigned ErjaPageFull::erjaPageId = 0;

namespace {

// Gives null for an element of another type. The callers use the result unchecked, so refers must
// hold nothing but LetterReceiverModel.
LetterReceiverModel* receiverAt(const rt::Vector& list, int i) { return list.at(i).as<LetterReceiverModel>(); }

}  // namespace

ErjaPageFull::ErjaPageFull() : ErjaPageFull(rt::Symbol::of<ErjaPageFull>()) {}

// Takes a new page id, finds the parts and attaches the listeners for loading and for the cards'
// events. The contact loader belongs to this page, so cancelling it disturbs no other page.
ErjaPageFull::ErjaPageFull(const rt::Symbol* art) : PageContentBaseClass(art) {
    upatePagPosition();
    buttonsMC = Obj::get<rt::MovieClip>(QStringLiteral("bottmoMenu_mc"), this);
    listMC = Obj::findThisClass<DynamicLinks>(this, false);
    service_GetReferReceiverContactReq = rt::makePart<GetReferReceiverContactReq>(this, true, true);
    service_GetReferReceiverContactReq->addEventListener(rt::Event::COMPLETE, this, &ErjaPageFull::receiversLoaded);
    service_GetReferReceiverContactReq->addEventListener(rt::Event::UNLOAD, this, &ErjaPageFull::noNetToLoadReceivers);
    addEventListener(RefferEvent::REFFER_ADD_RECEIVER, this, &ErjaPageFull::addNewReceiver);
    addEventListener(RefferEvent::REFFER_DELETE_RECEIVER, this, &ErjaPageFull::deleteThisReceiver);
    addEventListener(RefferEvent::REFFER_DELETE_REFFER, this, &ErjaPageFull::deleteThisRffer);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &ErjaPageFull::unLoad);
}

ErjaPageFull::~ErjaPageFull() = default;

void ErjaPageFull::upatePagPosition() { ++erjaPageId; }

// The page data passed in is not used, since the content comes from ErjaManager::refers. The list
// is sized before updateLinks fills it.
void ErjaPageFull::setUp(const rt::Ref<PageData>&) {
    // The buttons stand in the bar, so they move with it.
    const rt::DisplayObjectContainer* bar = buttonsMC ? static_cast<rt::DisplayObjectContainer*>(buttonsMC.get()) : this;
    button_move_send = Obj::get<PopButton>(QStringLiteral("send_move_mc"), bar);
    button_send = Obj::get<PopButton>(QStringLiteral("send_mc"), bar);
    button_add = Obj::get<PopButton>(QStringLiteral("add_mc"), bar);
    if (buttonsMC) {
        buttonsMC->setY(Constants::pagesSize().height);
        // The shift is half the stage's extra width and is relative to the current place: with 40
        // extra the bar moves 20 to the right. A second call would move it again, so this counts
        // on running once.
        buttonsMC->setX(buttonsMC->x() + Constants::stageDeltaRect().width / 2);
    }
    const std::tuple<PopButton*, const char*, uint32_t, void (ErjaPageFull::*)()> buttons[] = {
        {button_send.get(), "refer_send", 18, &ErjaPageFull::onSend},
        {button_move_send.get(), "refer_move_send", 18, &ErjaPageFull::onMoveSend},
        {button_add.get(), "refer_add", 22, &ErjaPageFull::onAddMoreErja}};
    for (const auto& [button, title, frame, action] : buttons) {
        if (!button) continue;
        button->setUp(Lang::t(QString::fromLatin1(title)), rt::Value(0), frame);
        rt::WeakRef<ErjaPageFull> self(this);
        // A plain copy, because a lambda in C++17 cannot capture a structured binding.
        auto act = action;
        button->addEventListener(rt::MouseEvent::CLICK, [self, act](rt::Event&) { if (auto me = self.lock()) (me.get()->*act)(); });
    }
    if (listMC) {
        // The page area already holds the screen's extra height: the cards fill it above the bar.
        const double bar = buttonsMC ? buttonsMC->height() : 0;
        listMC->setWidth(Constants::pagesSize().width);
        // With a page height of 1000, a bar of 120 and the list starting at 80, the list gets 800.
        listMC->setHeight(Constants::pagesSize().height - bar - listMC->y());
        listMC->addEventListener(AppEvent::PAGE_CHANGES, this, &ErjaPageFull::catchPageChange);
    }
    updateLinks();
}

// The id carries the current counter, for example refer_full_3, and stays the same until the
// counter moves on.
rt::Ref<PageData> ErjaPageFull::createPageData() {
    auto page = rt::make<PageData>();
    page->id = QStringLiteral("refer_full_") + QString::number(erjaPageId);
    return page;
}

// Orders by contentId, lowest first, so the receivers from the server with -1 come before all
// groups. Receivers of one group compare as equal.
double ErjaPageFull::referSortByContentIdFunction(const LetterReceiverModel& a, const LetterReceiverModel& b) {
    if (a.contentId != b.contentId) return a.contentId < b.contentId ? -1 : 1;
    // The header carries the group's settings, so it must stay the group's first element.
    if (a.isFake() != b.isFake()) return a.isFake() ? -1 : 1;
    return 0;
}

// A list of nothing but headers counts as empty, because a header stands for no person.
bool ErjaPageFull::controllReffers() {
    for (const rt::Value& v : ErjaManager::refers->items())
        if (auto* r = v.as<LetterReceiverModel>(); r && !r->isFake()) return true;
    return false;
}

// Sorts refers and cuts it into runs of equal contentId, one card each. A header h and receiver A
// in group 0, a header k in group 1 and a server receiver S sort to S, h, A, k. That gives the
// cards S, then h with A, then k, and the reversal shows k first and S last.
void ErjaPageFull::updateLinks() {
    auto page = createPageData();
    auto& refers = ErjaManager::refers;
    // An empty list gets a header for group 0, so there is always a card to add receivers to, also
    // after the last group was deleted.
    if (refers->length() == 0) {
        auto header = rt::make<LetterReceiverModel>(true);
        header->contentId = 0;
        refers->push(rt::Value(header));
    }
    // The comparison dereferences both elements unchecked, which again relies on refers holding
    // receivers alone.
    refers->sort([](const rt::Value& a, const rt::Value& b) {
        return referSortByContentIdFunction(*a.as<LetterReceiverModel>(), *b.as<LetterReceiverModel>());
    });
    int i = 0;
    // Each pass takes the element at i and steps on before looking for more of its group, so the
    // loop always advances.
    while (i < refers->length()) {
        auto group = ErjaManager::newList();
        const LetterReceiverModel* first = receiverAt(*refers, i);
        group->push(refers->at(i));
        QStringList codes{first->Code};
        ++i;
        // -1 marks separate receivers and not a group, so each of them gets its own card even when
        // several follow one another.
        if (first->contentId != -1)
            for (; i < refers->length() && receiverAt(*refers, i)->contentId == first->contentId; ++i) {
                const LetterReceiverModel* next = receiverAt(*refers, i);
                // A Code already on the card gets no second row. Headers are exempt from this
                // check.
                if (!next->isFake() && codes.contains(next->Code)) continue;
                codes << next->Code;
                group->push(refers->at(i));
            }
        auto link = rt::make<LinkData>();
        // The vector is new but its elements are the very objects in refers, so a setting changed
        // through a card is changed in the referral too.
        link->dynamicData = rt::Value(group);
        page->links1->push(rt::Value(link));
    }
    page->links1->reverse();
    if (listMC) listMC->setUp(page);
}

void ErjaPageFull::onAddMoreErja() {
    // The id is renewed before the cards are built because createPageData reads it. Adding a
    // receiver or deleting a group rebuilds under the old id.
    upatePagPosition();
    ErjaManager::addNewErjaContentGroup();
    updateLinks();
}

// Stores the group and the settings to copy first, because the choice arrives later in
// onReceverSelected and does not carry them.
void ErjaPageFull::addNewReceiver(RefferEvent& event) {
    rt::WeakRef<ErjaPageFull> self(this);
    Hints::pleaseWait([self](PopMenuEvent&) { if (auto me = self.lock()) me->canselLoadingReceivers(); });
    selectedRefferCode = event.contentId;
    settingsForNewReceiver = event.receiver;
    // Contacts already loaded are shown again without a request, together with the search text
    // that produced them. Otherwise the text is cleared to match the unfiltered load, whose
    // COMPLETE leads to receiversLoaded.
    if (service_GetReferReceiverContactReq->data && service_GetReferReceiverContactReq->data->length() > 0) receiversLoaded();
    else {
        receiverSearch_.clear();
        service_GetReferReceiverContactReq->load(QString());
    }
}

void ErjaPageFull::receiversLoaded() {
    std::vector<rt::Value> buttons;
    for (const rt::Value& v : service_GetReferReceiverContactReq->data->items()) {
        auto* person = v.as<LetterPersonModel>();
        if (!person) continue;
        // An entry without a Code becomes a row with a null id, its name stripped of dashes:
        // "-Sales-" reads "Sales". The dashes are removed from a copy, so the model keeps its
        // name.
        if (person->Code.isNull())
            buttons.push_back(rt::Value(rt::make<PopButtonData>(QString(person->ContactName).remove(QLatin1Char('-')), 21,
                                                                rt::Value::null(), false, false, true)));
        else
            buttons.push_back(rt::Value(rt::make<PopButtonData>(person->ContactName, 20, rt::Value(person->Code), true, false, true,
                                                                person->getSenderImage())));
    }
    rt::WeakRef<ErjaPageFull> self(this);
    Hints::selector(Lang::t(QStringLiteral("select_receiver")), QString(), buttons,
                    [self](PopMenuEvent& e) { if (auto me = self.lock()) me->onReceverSelected(e); },
                    [self](const QString& text) { if (auto me = self.lock()) me->onSearchForReceiver(text); }, true,
                    receiverSearch_);
}

// The text is kept so that the selector can show it again with the results, which come back
// through receiversLoaded.
void ErjaPageFull::onSearchForReceiver(const QString& text) {
    receiverSearch_ = text;
    rt::WeakRef<ErjaPageFull> self(this);
    Hints::pleaseWait([self](PopMenuEvent&) { if (auto me = self.lock()) me->canselLoadingReceivers(); });
    service_GetReferReceiverContactReq->load(text);
}

void ErjaPageFull::canselLoadingReceivers() { service_GetReferReceiverContactReq->cansel(); }

// A failure is not shown to the user; the load is asked for again. Cancelling the wait or leaving
// the page ends it.
void ErjaPageFull::noNetToLoadReceivers() { service_GetReferReceiverContactReq->reLoad(4000); }

// Turns the picked contact into a receiver of the remembered group. The back row and rows without
// a Code match no contact and end here without a change.
void ErjaPageFull::onReceverSelected(PopMenuEvent& event) {
    const QString code = event.buttonID.toString();
    rt::Ref<LetterPersonModel> person;
    for (const rt::Value& v : service_GetReferReceiverContactReq->data->items())
        if (auto* p = v.as<LetterPersonModel>(); p && !p->Code.isNull() && p->Code == code) person = rt::Ref<LetterPersonModel>(p);
    if (!person) return;
    // A person already in the group is not added again: the group shows all that is sent.
    for (const rt::Value& v : ErjaManager::refers->items())
        if (auto* r = v.as<LetterReceiverModel>(); r && !r->isFake() && r->contentId == selectedRefferCode && r->Code == code) return;
    auto receiver = rt::make<LetterReceiverModel>(false);
    // This is what places the receiver: updateLinks finds its card by contentId alone, wherever it
    // stands in refers.
    receiver->contentId = selectedRefferCode;
    receiver->ContactName = event.buttonTitle;
    receiver->Code = code;
    receiver->EmployeePositionId = person->EmployeePositionId;
    receiver->ContactPositionId = rt::Value(person->ContactPositionId);
    receiver->setImage(person->getSenderImage());
    // The new receiver starts with the settings the card had when adding began. They are dropped
    // afterwards so that they cannot reach a later receiver.
    if (settingsForNewReceiver) receiver->takeReferSettingsOf(*settingsForNewReceiver);
    settingsForNewReceiver = nullptr;
    addCreatedReceiverToItsGroup(receiver);
}

// Appending is enough, since updateLinks sorts the list before it cuts the groups.
void ErjaPageFull::addCreatedReceiverToItsGroup(const rt::Ref<LetterReceiverModel>& receiver) {
    ErjaManager::refers->push(rt::Value(receiver));
    updateLinks();
}

// Changes the shared list alone and does not rebuild the cards. A receiver that is not in the list
// is ignored.
void ErjaPageFull::deleteThisReceiver(RefferEvent& event) {
    const int at = ErjaManager::refers->indexOf(rt::Value(event.receiver));
    if (at >= 0) ErjaManager::refers->splice(at, 1);
}

// Remembers which group was meant until the user confirms; nothing is deleted before that.
void ErjaPageFull::deleteThisRffer(RefferEvent& event) {
    removeThisReffer = event.receiver;
    rt::WeakRef<ErjaPageFull> self(this);
    Hints::ask(QString(), Lang::t(QStringLiteral("are_you_sure_to_delete_reffer")), [self] { if (auto me = self.lock()) me->yesDeleteThisReffer(); });
}

void ErjaPageFull::yesDeleteThisReffer() {
    if (!removeThisReffer) return;
    auto& refers = ErjaManager::refers;
    // A receiver from the server stands alone in its group: only it goes.
    if (removeThisReffer->contentId == -1) {
        const int at = refers->indexOf(rt::Value(removeThisReffer));
        if (at >= 0) refers->splice(at, 1);
    } else {
        // Runs from the end because splice moves the later elements down. For the contentIds 0, 2,
        // 2, 3 and group 2, indexes 2 and 1 go and 0, 3 remain; a forward loop would skip the
        // second 2. The header goes with its group.
        for (int i = refers->length() - 1; i >= 0; --i)
            if (receiverAt(*refers, i)->contentId == removeThisReffer->contentId) refers->splice(i, 1);
    }
    removeThisReffer = nullptr;
    updateLinks();
}

// A press during a running send is dropped silently, before the receiver check, so it brings up no
// hint either.
void ErjaPageFull::send(bool move) {
    if (ErjaManager::sending()) return;
    if (!controllReffers()) {
        Hints::show(Lang::t(QStringLiteral("select_atlist_one_receiver")), true, -1);
        return;
    }
    rt::WeakRef<ErjaPageFull> self(this);
    // The page is held weakly because the user may leave it before the server answers; the send
    // itself does not depend on it.
    ErjaManager::sendRefer(move, [self] { if (auto me = self.lock()) me->leaveThisPage(); });
}

void ErjaPageFull::onSend() { send(false); }
void ErjaPageFull::onMoveSend() { send(true); }

void ErjaPageFull::leaveThisPage() { dispatchEvent(History::lastPage()); }

// Page changes asked for by the list are only logged and lead nowhere.
void ErjaPageFull::catchPageChange(rt::Event&) { rt::trace(QStringLiteral("referral page: a page change from the list")); }

// Stops a contact load still running, so that its answer does not open a selector after the page
// has left the stage.
void ErjaPageFull::unLoad() { service_GetReferReceiverContactReq->cansel(); }

RT_REGISTER_CLASS(ErjaPageFull, "delmora.pages.erja.ErjaPageFull", "contents.displayPages.PageContentBaseClass",
                  {DisplayPageInterface::interfaceName})
