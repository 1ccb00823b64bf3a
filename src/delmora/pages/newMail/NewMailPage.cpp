/*
 * Drives the compose form: binds the art, obtains a letter, shows it in rows, and saves or sends
 * it. The constructor finds the clips, setUp lays them out and setUp2 names the letter; beginWork
 * starts the loading once the page is shown. A resumed draft, a new letter and an opened one all
 * meet in setUp3, which keeps the letter in service_mailSourceLoader and shows it. Pickers and
 * rows then write straight into that letter, and the show methods redraw from it. The static
 * members let the draft, its notes and the follow-up choice outlive a page; refresh clears them.
 */
#include "NewMailPage.h"

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "PopMenu2.h"
#include "Tolvar/UnicodeStatic.h"
#include "appManager/event/AppEventContent.h"
#include "contents/LinkData.h"
#include "Tolvar/Obj.h"
#include "Tolvar/ScrollQV.h"
#include "Tolvar/TextPutter.h"
#include "Tolvar/com/quorvapp/Syncer.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/pages/ServerRefusal.h"
#include "delmora/pages/YaddashtManager.h"
#include "delmora/pages/erja/ErjaManager.h"
#include "delmora/pages/newMail/NewMailBody.h"
#include "delmora/pages/newMail/NewMailField.h"
#include "delmora/pages/newMail/NewMailManager.h"
#include "delmora/pages/newMail/NewMailManagerInstance.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/art/Symbol.h"
#include "runtime/display/ColorTransform.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"
#include "webService/WebEvent.h"
#include "webService/types/InboxModel.h"
#include "webService/types/LetterDetailModel.h"
#include "webService/types/ReservedSubjectModel.h"
#include "webService/webCallers/GetInboxModel.h"
#include "webService/webCallers/GetLetterDetailReq.h"
#include "webService/webCallers/GetReservedSubjectTextReq.h"
#include "webService/webCallers/SaveLetterReq.h"
#include "webService/webCallers/SendLetterReq.h"
#include "webServiceManager/WebManager.h"

// The letter last shown, new or opened. It is the same object the form edits, not a copy, so
// changes are in the draft without a separate step. A page opened without an entry resumes it.
rt::Ref<LetterDetailModel> NewMailPage::lastMailDetail;
rt::Ref<InboxModel> NewMailPage::lastMailInboxModel;
// Not part of the letter: it is handed to the save and send requests beside it. A resumed draft
// keeps it, while a freshly loaded letter starts with it off.
bool NewMailPage::followUpFlag = false;
// Notes that came with the inbox entry. They are shown together with the new ones but are not sent
// again.
QStringList NewMailPage::OldYaddashts;
// Notes typed in this form. They wait here until a save or send returns the letter code they are
// sent under.
QStringList NewMailPage::NewYaddashts;

namespace {

const QString kindKey = QStringLiteral("LetterDraftTypeKind");
// A normal letter's confidentiality button is greyed.
constexpr uint32_t normalGrey = 0x8A8A8A;

// The comparison is strict, so a null kind or one of another type is not an edited kind.
// updateButtonsInterfaceAndInputInterface relies on this to tell its three cases apart.
bool isEditedKind(const rt::Value& kind) {
    return kind.strictEquals(rt::Value(Constants::LetterDraftTypeKinds_Doodle)) ||
           kind.strictEquals(rt::Value(Constants::LetterDraftTypeKinds_FileEditor)) ||
           kind.strictEquals(rt::Value(Constants::LetterDraftTypeKinds_WebEditor));
}

/// Calls `act` on the form when the target is clicked, for as long as the form lives.
void onClick(rt::DisplayObject* target, NewMailPage* form, std::function<void(NewMailPage&)> act) {
    // Art may lack a button: a null target gives a null cast and is passed over, so callers need
    // not check.
    auto* dispatcher = dynamic_cast<rt::EventDispatcher*>(target);
    if (!dispatcher) return;
    if (auto* clip = dynamic_cast<rt::MovieClip*>(target)) {
        clip->setButtonMode(true);
        // With its children shut off from the mouse, a click on a label or icon inside the button
        // is dispatched by the button itself.
        clip->setMouseChildren(false);
    }
    // The listener holds the form weakly, so the button, which the form owns, does not keep the
    // form alive in return.
    rt::WeakRef<NewMailPage> self(form);
    dispatcher->addEventListener(rt::MouseEvent::CLICK, [self, act = std::move(act)](rt::Event&) {
        if (auto me = self.lock()) act(*me);
    });
}

/// A two-frame button held on frame 1 until the form sets it.
rt::Ref<rt::MovieClip> stoppedButton(const QString& name, rt::DisplayObjectContainer* in) {
    // Both a missing container and a missing clip give a null Ref, which frameOn and onClick
    // accept.
    auto* clip = in ? Obj::get<rt::MovieClip>(name, in) : nullptr;
    if (clip) clip->gotoAndStop(rt::Value(1));
    return rt::Ref<rt::MovieClip>(clip);
}

void frameOn(rt::MovieClip* button, bool on) {
    if (button) button->gotoAndStop(rt::Value(on ? 2 : 1));
}

}  // namespace

// ---- binding the art ----------------------------------------------------------------------------

NewMailPage::NewMailPage() : NewMailPage(rt::Symbol::of<NewMailPage>()) {}

// Binds the art by instance name and attaches the listeners that need no layout. Every part may be
// missing, which is why the later code tests each pointer. Positions, titles and the drop arrows
// wait for setUp.
NewMailPage::NewMailPage(const rt::Symbol* art) : rt::MovieClip(art) {
    preLoaderMC = Obj::findThisClass<PreLoaderDM>(this, false);
    container_mc = containerMC = Obj::get<rt::MovieClip>(QStringLiteral("container_mc"), this);
    if (containerMC) containerMC->setVisible(false);
    newMailBody = Obj::findThisClass<NewMailBody>(this, true);
    // The body's place in the art is noted now, because updateYPositions moves the body later and
    // setUp still needs the first value.
    if (newMailBody) newMailBodyY0 = newMailBody->y();
    rt::MovieClip* c = containerMC.get();
    // The parts bound below are looked up inside the container, so without it nothing more can be
    // bound.
    if (!c) return;

    c_bottomButtonsLeft = Obj::get<rt::MovieClip>(QStringLiteral("left_buttons_mc"), c);
    b_fileMC = stoppedButton(QStringLiteral("attach_mc"), c_bottomButtonsLeft.get());
    b_penMC = stoppedButton(QStringLiteral("pen_mc"), c_bottomButtonsLeft.get());
    b_typeMC = stoppedButton(QStringLiteral("type_mc"), c_bottomButtonsLeft.get());
    // The kind of a letter is chosen before the page opens; the form never changes it.
    if (c_bottomButtonsLeft) c_bottomButtonsLeft->setVisible(false);

    c_bottomButtonsRight = Obj::get<rt::MovieClip>(QStringLiteral("r_buttons_mc"), c);
    rt::MovieClip* right = c_bottomButtonsRight.get();
    b_flagMC = stoppedButton(QStringLiteral("flag_mc"), right);
    b_foriatMC = stoppedButton(QStringLiteral("foriat_mc"), right);
    b_attachFilesMC = stoppedButton(QStringLiteral("attachlist_mc"), right);
    b_yaddashtMC = stoppedButton(QStringLiteral("yaddasht_mc"), right);
    b_secretMC = right ? rt::Ref<rt::MovieClip>(Obj::get<rt::MovieClip>(QStringLiteral("secret_mc"), right)) : nullptr;
    if (b_secretMC) b_secretTF = Obj::get<rt::TextField>(QStringLiteral("text_mc"), b_secretMC.get());
    // A normal letter greys the button and leaves its label: the label starts as the normal one.
    if (b_secretTF) TextPutter::OnButton(b_secretTF.get(), Constants::confidential_no, true, true, false, false, 0, false);
    // The flag is static and belongs to no letter, so it can be switched even while none is
    // loaded.
    onClick(b_flagMC.get(), this, [](NewMailPage& f) {
        followUpFlag = !followUpFlag;
        f.showFlag();
    });
    // Urgency lives in the letter itself; without a letter the click changes nothing and the
    // button shows its off frame.
    onClick(b_foriatMC.get(), this, [](NewMailPage& f) {
        if (auto l = f.letter()) l->Letter->IsUrgent = !l->Letter->IsUrgent;
        f.showForiat();
    });
    onClick(b_attachFilesMC.get(), this, [](NewMailPage& f) { f.attachAFile(); });
    onClick(b_yaddashtMC.get(), this, [](NewMailPage& f) { f.editYaddashts(); });
    onClick(b_secretMC.get(), this, [](NewMailPage& f) {
        rt::WeakRef<NewMailPage> self(&f);
        // The picker may answer after the page has gone, so its callback locks a weak reference
        // before redrawing.
        NewMailManager::selectMahramanegi(f.letter(), [self] { if (auto me = self.lock()) me->showMahramaneStatus(); });
    });

    b_addGirande = Obj::get<rt::MovieClip>(QStringLiteral("addGirande_mc"), c);
    b_addRunevessht = Obj::get<rt::MovieClip>(QStringLiteral("addRunevessht_mc"), c);
    b_addRunevesshtPenhan = Obj::get<rt::MovieClip>(QStringLiteral("addRunevesshtPenhan_mc"), c);
    b_minGirande = Obj::get<rt::MovieClip>(QStringLiteral("minGirande_mc"), c);
    b_minRunevesht = Obj::get<rt::MovieClip>(QStringLiteral("minRunevesht_mc"), c);
    b_minRuneveshtPenhan = Obj::get<rt::MovieClip>(QStringLiteral("minRuneveshtPenhan_mc"), c);
    // Each add and remove pair differs only in the copy type it passes on; that id decides which
    // of the three receiver rows is concerned.
    onClick(b_addGirande.get(), this, [](NewMailPage& f) { f.addReceivers(Constants::copy_type_orginal_id); });
    onClick(b_addRunevessht.get(), this, [](NewMailPage& f) { f.addReceivers(Constants::copy_type_copy_id); });
    onClick(b_addRunevesshtPenhan.get(), this, [](NewMailPage& f) { f.addReceivers(Constants::copy_type_BlindCarbonCopy_id); });
    onClick(b_minGirande.get(), this, [](NewMailPage& f) { f.removeReceivers(Constants::copy_type_orginal_id); });
    onClick(b_minRunevesht.get(), this, [](NewMailPage& f) { f.removeReceivers(Constants::copy_type_copy_id); });
    onClick(b_minRuneveshtPenhan.get(), this, [](NewMailPage& f) { f.removeReceivers(Constants::copy_type_BlindCarbonCopy_id); });

    b_addSendOption = Obj::get<rt::MovieClip>(QStringLiteral("addSendOption_mc"), c);
    b_addReceiverOption = Obj::get<rt::MovieClip>(QStringLiteral("addReceiverOption_mc"), c);
    if (b_addSendOption) b_addSendOption->stop();
    if (b_addReceiverOption) b_addReceiverOption->stop();
    // Unfolds or folds the three rows that setUp starts hidden below the sender. The chevron is
    // not touched here; updateYPositions follows the rows' state.
    onClick(b_addSendOption.get(), this, [](NewMailPage& f) {
        for (auto* row : {f.f_emza.get(), f.f_parvande.get(), f.f_dabirkhane.get()})
            if (row) row->switchView();
    });
    onClick(b_addReceiverOption.get(), this, [](NewMailPage& f) {
        for (auto* row : {f.f_runevesht.get(), f.f_runeveshtPenhan.get()})
            if (row) row->switchView();
    });

    f_sender = Obj::get<NewMailField>(QStringLiteral("sender_txt"), c);
    f_emza = Obj::get<NewMailField>(QStringLiteral("emza_mc"), c);
    f_dabirkhane = Obj::get<NewMailField>(QStringLiteral("dabirkhane_mc"), c);
    f_parvande = Obj::get<NewMailField>(QStringLiteral("parvande_mc"), c);
    f_mozu = Obj::get<NewMailField>(QStringLiteral("mozu_mc"), c);
    f_girande = Obj::get<NewMailField>(QStringLiteral("girande_mc"), c);
    f_runevesht = Obj::get<NewMailField>(QStringLiteral("runevesht_mc"), c);
    f_runeveshtPenhan = Obj::get<NewMailField>(QStringLiteral("runeveshtPenhan_mc"), c);
    // The subject row gets the margins too but no click listener on its value, because the user
    // types there.
    for (auto* row : {f_sender.get(), f_emza.get(), f_dabirkhane.get(), f_parvande.get(), f_mozu.get(), f_girande.get(),
                      f_runevesht.get(), f_runeveshtPenhan.get()}) {
        if (!row) continue;
        row->acitavateMargine(25);
        // A title keeps half this (16) from the right edge, and a value half of it from its title.
        row->deltaW = 32;
        // A tap on a row's value opens its picker; the row's own buttons are heard apart.
        if (row != f_mozu.get() && row->contentMC)
            row->contentMC->addEventListener(rt::MouseEvent::CLICK, this, &NewMailPage::onRowClicked);
    }
    // Leaving the stage is the signal to stop the timer, the frame listener and any requests still
    // running for this form.
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &NewMailPage::unLoad);
}

NewMailPage::~NewMailPage() {
    // unLoad sets the id to 0 after clearing, so this acts only when the page is destroyed with
    // the timer still set.
    if (attachIntervalInterfaceID) rt::clearInterval(attachIntervalInterfaceID);
}

// A small local store, shared by all forms and kept between runs, that holds the kind of letter
// last chosen.
rt::Ref<rt::SharedObject> NewMailPage::lastSelectedInputType() {
    return rt::SharedObject::getLocal(QStringLiteral("lastInputModel"), QStringLiteral("/"));
}

// The loader's data is the one home of the letter, even for a new letter that is never requested.
// It is null before beginWork and again after setUp2, so callers check the result before using it.
rt::Ref<LetterDetailModel> NewMailPage::letter() const {
    return service_mailSourceLoader ? service_mailSourceLoader->data : nullptr;
}

// ---- layout -------------------------------------------------------------------------------------

void NewMailPage::setUp(const rt::Rectangle& area) {
    // Allows setVisible to start the work; until then, showing the page only shows it.
    laidOut_ = true;
    // Arrows are matched to rows purely by their order in the art: 0 signature, 1 sender, 2 case
    // folder, 3 secretariat format, 4 subject. The table and the click handlers below both use
    // these indexes.
    dropArrows.clear();
    for (const auto& arrow : Obj::getAllChilds(QStringLiteral("drop_mc"), this))
        dropArrows.push_back(rt::Ref<rt::MovieClip>(dynamic_cast<rt::MovieClip*>(arrow.get())));
    // Pads with null entries when the art has fewer than five arrows, so that the fixed indexes
    // below stay in range.
    dropArrows.resize(5);
    if (c_bottomButtonsLeft) c_bottomButtonsLeft->setX(0);
    if (c_bottomButtonsRight) c_bottomButtonsRight->setX(area.width);

    struct Row {
        NewMailField* row;
        const char* title;
        bool input;
        InsertText::Buttons buttons;
        bool hidden;
        InsertText::Buttons toggle;
    };
    // These two helpers leave out missing buttons, so a row receives a list of real clips or an
    // empty one.
    auto only = [](const rt::Ref<rt::MovieClip>& b) { return b ? InsertText::Buttons{b} : InsertText::Buttons{}; };
    auto two = [](const rt::Ref<rt::MovieClip>& a, const rt::Ref<rt::MovieClip>& b) {
        InsertText::Buttons out;
        for (const auto& x : {a, b})
            if (x) out.push_back(x);
        return out;
    };
    // The hidden column starts five rows folded. Their toggles sit on two visible rows: the sender
    // row opens signature, case folder and secretariat format, and the main receivers row opens
    // the copies and blind copies.
    const Row rows[] = {
        {f_emza.get(), "emza", false, only(dropArrows[0]), true, {}},
        {f_sender.get(), "ferestande", false, only(dropArrows[1]), false, only(b_addSendOption)},
        {f_parvande.get(), "parvande_", false, only(dropArrows[2]), true, {}},
        {f_dabirkhane.get(), "dabirkhane_title", false, only(dropArrows[3]), true, {}},
        {f_mozu.get(), "mozu", true, only(dropArrows[4]), false, {}},
        {f_girande.get(), "girande", false, two(b_minGirande, b_addGirande), false, only(b_addReceiverOption)},
        {f_runevesht.get(), "runevesht", false, two(b_minRunevesht, b_addRunevessht), true, {}},
        {f_runeveshtPenhan.get(), "runevesht_penhan", false, two(b_minRuneveshtPenhan, b_addRunevesshtPenhan), true, {}},
    };
    for (const Row& r : rows) {
        if (!r.row) continue;
        r.row->setUp(Lang::t(QString::fromLatin1(r.title)), QString(), area.width, r.input, r.buttons, false, r.hidden, r.toggle);
        r.row->setX(0);
    }
    // An arrow opens the same picker as a tap on its row's value in onRowClicked; a change to one
    // of these choices belongs in both places.
    onClick(dropArrows[0].get(), this, [](NewMailPage& f) { rt::WeakRef<NewMailPage> self(&f);
        NewMailManager::selectEmza(f.letter(), [self] { if (auto me = self.lock()) me->showEmza(); }); });
    onClick(dropArrows[1].get(), this, [](NewMailPage& f) { rt::WeakRef<NewMailPage> self(&f);
        NewMailManager::selectSender(f.letter(), [self] { if (auto me = self.lock()) me->showSenderName(); }); });
    onClick(dropArrows[2].get(), this, [](NewMailPage& f) { rt::WeakRef<NewMailPage> self(&f);
        NewMailManager::selectParvande(f.letter(), [self] { if (auto me = self.lock()) me->showParvandeName(); }); });
    onClick(dropArrows[3].get(), this, [](NewMailPage& f) { rt::WeakRef<NewMailPage> self(&f);
        NewMailManager::selectDabirkhane(f.letter(), [self] { if (auto me = self.lock()) me->showDabirkhane(); }); });
    onClick(dropArrows[4].get(), this, [](NewMailPage& f) { f.loadMozuList(); });
    // This listener is what carries the subject into the letter, whether it was typed, picked from
    // the reserved list or set by showMozu.
    if (f_mozu) f_mozu->addEventListener(rt::Event::CHANGE, this, &NewMailPage::mozuChangdByUser);

    if (preLoaderMC) {
        preLoaderMC->setX(area.width / 2);
        preLoaderMC->setY(area.height / 2);
    }
    // The rows must be stacked before the body is set up, because the height left for the body is
    // taken from its stacked position.
    updateYPositions();
    if (newMailBody) {
        rt::Rectangle bodyArea = area;
        // The area starts at the body's y in the art, while the height is what remains below its
        // stacked y. With an area 800 high and the body stacked at 300, the body gets 500.
        bodyArea.y = newMailBodyY0;
        bodyArea.height = area.height - newMailBody->y();
        newMailBody->setUp(bodyArea);
    }
    if (containerMC) scrollMC = rt::make<ScrollQV>(containerMC.get(), area, std::nullopt, true, false, true, false, false, 0);
    // Rows fold, unfold and change height with their text, so the stack is worked out again on
    // every frame instead of at each change. unLoad removes this listener, and only setUp adds it
    // again.
    addEventListener(rt::Event::ENTER_FRAME, this, &NewMailPage::updateYPositions);
}

// Stacks the parts in list order, each starting where the one before ends. If f_y0 were 10 and the
// first heights 40 and 60, the parts would land at 10, 50 and 110. A missing part takes no room.
// The list order is the order on screen.
void NewMailPage::updateYPositions() {
    double y = f_y0;
    for (rt::DisplayObject* part :
         std::initializer_list<rt::DisplayObject*>{f_mozu.get(), f_girande.get(), f_runevesht.get(), f_runeveshtPenhan.get(),
                                                   f_sender.get(), f_emza.get(), f_dabirkhane.get(), f_parvande.get(),
                                                   c_bottomButtonsRight.get(), newMailBody.get()}) {
        if (!part) continue;
        part->setY(y);
        y += part->height();
    }
    // The toggles' chevrons turn with their rows: down while folded, up while open.
    if (b_addReceiverOption && f_runevesht) {
        // One step per frame, so the chevron turns gradually. The row of copies stands for both
        // receiver rows that the toggle switches.
        if (f_runevesht->isHide()) b_addReceiverOption->prevFrame();
        else b_addReceiverOption->nextFrame();
    }
    if (b_addSendOption && f_dabirkhane) {
        // The secretariat format row stands for the three sender rows, which the toggle switches
        // together.
        if (f_dabirkhane->isHide()) b_addSendOption->prevFrame();
        else b_addSendOption->nextFrame();
    }
}

// ---- starting the work --------------------------------------------------------------------------

void NewMailPage::setUp2(const rt::Ref<InboxModel>& entry) {
    // A null entry means a new letter. Nothing is requested here: the next setVisible(true), or
    // refresh, starts the work.
    myMailModel = entry;
    if (service_mailSourceLoader) service_mailSourceLoader->cansel();
    // Dropping the loader drops the letter with it and lets beginWork run again, since that
    // returns at once while a loader exists.
    service_mailSourceLoader = nullptr;
}

// Showing a page that has already begun is harmless, as beginWork returns when its loader exists.
void NewMailPage::setVisible(bool visible) {
    // The art shows the form as it places it, before it is laid out; the work waits for setUp.
    if (visible && laidOut_) beginWork();
    rt::MovieClip::setVisible(visible);
}

// Takes one of three paths: resume the kept draft, start a new letter with defaults, or load the
// letter named by myMailModel. The last two end in controllLoaders once their jobs are counted;
// the draft goes straight to setUp3.
void NewMailPage::beginWork() {
    // The loader doubles as the mark that work has begun.
    if (service_mailSourceLoader) return;
    finished_ = false;
    if (preLoaderMC) preLoaderMC->setVisible(true);
    if (containerMC) containerMC->setVisible(false);
    service_mailSourceLoader = rt::makePart<GetLetterDetailReq>(this, true, false);
    Syncer::reset(neMailPageID);
    // One job for the letter itself. On the new-letter path the defaults' callback counts it, on
    // the opened path the loader's COMPLETE.
    Syncer::wait(neMailPageID, 1);
    service_mailSourceLoader->addEventListener(rt::Event::COMPLETE, this, &NewMailPage::controllLoaders);
    rt::WeakRef<NewMailPage> self(this);
    service_mailSourceLoader->addEventListener(rt::Event::UNLOAD, [self](rt::Event&) {
        if (auto me = self.lock()) me->loadFailed(*me->service_mailSourceLoader);
    });

    // An entry without a letter code is treated like no entry: there is nothing to ask the server
    // for.
    if (!myMailModel || myMailModel->LetterCode.isEmpty()) {
        // The draft's notes and follow-up flag are static and are left as they were, so the user
        // finds the form as it was. No request is sent; setUp3 places the draft in the loader.
        if (lastMailDetail) {
            myMailModel = lastMailInboxModel;
            setUp3(lastMailDetail);
            return;
        }
        OldYaddashts.clear();
        NewYaddashts.clear();
        isLocked = false;
        // The loader is never loaded on this path and only holds the new letter. The letter goes
        // in first, so that the defaults are written into the object the form will show.
        service_mailSourceLoader->data = rt::make<LetterDetailModel>();
        myMailModel = rt::make<InboxModel>();
        NewMailManagerInstance::getDefaultSenderEmzaParvandeDabirkhane(service_mailSourceLoader->data, [self] {
            if (auto me = self.lock()) me->controllLoaders();
        });
        return;
    }

    isLocked = true;
    // The second job, for the notes. It has to be registered before yaddashtsLoaded can run,
    // because that may be called directly just below and would otherwise use up the letter's job.
    Syncer::wait(neMailPageID, 1);
    // An entry that already carries its responses needs no second request.
    if (myMailModel->Response) {
        yaddashtsLoaded(myMailModel);
    } else {
        if (service_inboxModel) service_inboxModel->cansel();
        service_inboxModel = rt::makePart<GetInboxModel>(this, false, false);
        service_inboxModel->addEventListener(rt::Event::COMPLETE, [self](rt::Event&) {
            if (auto me = self.lock()) me->yaddashtsLoaded(me->service_inboxModel->data);
        });
        service_inboxModel->addEventListener(rt::Event::UNLOAD, [self](rt::Event&) {
            if (auto me = self.lock()) me->loadFailed(*me->service_inboxModel);
        });
        service_inboxModel->load(myMailModel->LetterCode);
    }
    // An entry from the sent box is opened by its parent's code, any other by its own. The notes
    // above are asked for by the entry's own code in both cases.
    service_mailSourceLoader->load(myMailModel->isLoadedFromSentBox ? myMailModel->LetterCodeParent : myMailModel->LetterCode);
}

// Replaces the old notes and forgets unsent ones, which belonged to the letter shown before. An
// entry without responses leaves both lists empty but still counts its job, so the form can open.
void NewMailPage::yaddashtsLoaded(const rt::Ref<InboxModel>& entry) {
    OldYaddashts.clear();
    if (entry && entry->Response)
        for (const rt::Value& note : entry->Response->items()) OldYaddashts << note[QStringLiteral("Text")].toString();
    NewYaddashts.clear();
    controllLoaders();
}

void NewMailPage::loadFailed(const WebServiceCaller& caller) {
    Hints::hide();
    ServerRefusal::show(caller);
}

// Called once per finished job; each call counts one, and only the last goes on. An opened letter
// therefore appears when both its text and its notes are there, in whichever order they come.
void NewMailPage::controllLoaders() {
    if (!Syncer::isFinished(neMailPageID)) return;
    rt::Ref<LetterDetailModel> l = letter();
    if (!l) return;
    followUpFlag = false;
    // Set on every letter that comes this way, new or opened; a resumed draft has passed here
    // before.
    l->SyncAttachments = l->SyncBodies = l->SyncFirstReceiver = l->SyncRelations = true;
    // Only a missing template id is filled in, so a template the letter already has is kept.
    if (l->Letter->LetterTemplateId.isNullish()) l->Letter->LetterTemplateId = rt::Value(-4);
    setUp3(l);
}

// The common end of all three starts. For a resumed draft this is also where the letter enters the
// loader, and from here on letter() returns it.
void NewMailPage::setUp3(const rt::Ref<LetterDetailModel>& l) {
    if (service_mailSourceLoader) {
        // Any load still running is stopped first, so that its reply cannot replace the letter set
        // on the next line.
        service_mailSourceLoader->cansel();
        service_mailSourceLoader->data = l;
    }
    if (preLoaderMC) preLoaderMC->setVisible(false);
    if (containerMC) containerMC->setVisible(true);
    updateHoleInterface();
}

// ---- showing ------------------------------------------------------------------------------------

void NewMailPage::updateHoleInterface() {
    showFlag();
    showSenderName();
    showEmza();
    showAttaches_();
    showYaddasht();
    showParvandeName();
    showMozu();
    showDabirkhane();
    showReceivers();
    showMahramaneStatus();
    showForiat();
    // Runs after the rows are filled, because it hands the letter to the body editor and
    // dispatches CHANGE; listeners then find the form complete.
    updateButtonsInterfaceAndInputInterface();
    // From here the letter shown is the draft that the next page without an entry resumes,
    // together with its inbox entry.
    lastMailDetail = letter();
    lastMailInboxModel = myMailModel;
}

void NewMailPage::showFlag() { frameOn(b_flagMC.get(), followUpFlag); }

void NewMailPage::showSenderName() {
    if (auto l = letter(); l && f_sender) f_sender->setText(l->Letter->ContactNameSender);
}
void NewMailPage::showEmza() {
    if (auto l = letter(); l && f_emza) f_emza->setText(l->Letter->EmployeePositionSignerName);
}
// Also run by the timer of attachAFile, so it must cope with a letter that is missing or has no
// list yet.
void NewMailPage::showAttaches_() {
    auto l = letter();
    frameOn(b_attachFilesMC.get(), l && l->Attachments && l->Attachments->length() > 0);
}
// Lit by notes of either kind, so an opened letter with old notes shows the mark before anything
// is typed.
void NewMailPage::showYaddasht() { frameOn(b_yaddashtMC.get(), !NewYaddashts.isEmpty() || !OldYaddashts.isEmpty()); }
void NewMailPage::showParvandeName() {
    if (auto l = letter(); l && f_parvande) f_parvande->setText(l->Letter->LetterFolderName);
}
void NewMailPage::showMozu() {
    // The row's change stores its text, so a null subject becomes the empty one here.
    if (auto l = letter(); l && f_mozu) f_mozu->setText(l->Letter->Subject.isNull() ? QStringLiteral("") : l->Letter->Subject);
}
void NewMailPage::showDabirkhane() {
    if (auto l = letter(); l && f_dabirkhane) f_dabirkhane->setText(l->Letter->SecretariatToSecretariatFormatName);
}
void NewMailPage::showForiat() {
    auto l = letter();
    frameOn(b_foriatMC.get(), l && l->Letter->IsUrgent);
}

void NewMailPage::showMahramaneStatus() {
    auto l = letter();
    if (!l || !b_secretMC) return;
    // Returns before the label is written, so for a normal letter only the colour is set.
    if (l->Letter->ConfidentialTypeId == Constants::confidential_no_id) {
        rt::ColorTransform grey;
        grey.setColor(normalGrey);
        b_secretMC->setColorTransform(grey);
        return;
    }
    // A plain transform takes the grey away again after a change from normal to another type.
    b_secretMC->setColorTransform(rt::ColorTransform());
    if (b_secretTF) TextPutter::OnButton(b_secretTF.get(), l->Letter->ConfidentialTypeName, true, true, false, false, 0, false);
}

// Rebuilds all three rows from the one receiver list, sorting by copy type. The remove buttons are
// hidden first and shown again only for a row that has someone in it.
void NewMailPage::showReceivers() {
    for (auto* b : {b_minGirande.get(), b_minRunevesht.get(), b_minRuneveshtPenhan.get()})
        if (b) b->setVisible(false);
    QString main, copies, blind;
    auto l = letter();
    const int count = l && l->FirstReceiver ? l->FirstReceiver->length() : 0;
    for (int i = 0; i < count; ++i) {
        auto* r = l->FirstReceiver->at(i).as<LetterReceiverModel>();
        if (!r) continue;
        // The main row is the default: a receiver whose copy type is neither copy nor blind copy
        // is listed there.
        QString* text = &main;
        rt::MovieClip* remove = b_minGirande.get();
        if (r->CopyTypeKind == Constants::copy_type_copy_id) {
            text = &copies;
            remove = b_minRunevesht.get();
        } else if (r->CopyTypeKind == Constants::copy_type_BlindCarbonCopy_id) {
            text = &blind;
            remove = b_minRuneveshtPenhan.get();
        }
        *text += r->ContactName;
        if (i != count - 1) *text += QStringLiteral("\n");
        if (remove) remove->setVisible(true);
    }
    if (f_girande) f_girande->setText(main);
    if (f_runevesht) f_runevesht->setText(copies);
    if (f_runeveshtPenhan) f_runeveshtPenhan->setText(blind);
}

// Settles the letter's kind, then shows the matching editor. Three cases: an edited kind lights
// its button and is remembered; no kind takes the remembered one by calling this method again; any
// other kind is left as it is.
void NewMailPage::updateButtonsInterfaceAndInputInterface(const QString& kind) {
    auto l = letter();
    if (!l) return;
    if (c_bottomButtonsLeft) c_bottomButtonsLeft->setVisible(false);
    for (auto* b : {b_fileMC.get(), b_penMC.get(), b_typeMC.get()}) frameOn(b, false);
    // A null argument means "keep the letter's own kind", which is how updateHoleInterface calls
    // it.
    if (!kind.isNull()) l->Letter->LetterDraftTypeKind = rt::Value(kind);
    const rt::Value current = l->Letter->LetterDraftTypeKind;
    if (isEditedKind(current)) {
        const QString k = current.toString();
        frameOn(k == Constants::LetterDraftTypeKinds_Doodle        ? b_penMC.get()
                : k == Constants::LetterDraftTypeKinds_FileEditor ? b_fileMC.get()
                                                                   : b_typeMC.get(),
                true);
        // Remembered so that the next letter without a kind opens in the same editor.
        auto remembered = lastSelectedInputType();
        remembered->data()->set(kindKey, current);
        remembered->flush();
    } else if (current.isNullish() || current.toString().isEmpty()) {
        // A letter without a kind takes the one last chosen in the main menu.
        auto remembered = lastSelectedInputType();
        // The stored value may be absent or not an edited kind, in which case the text editor is
        // used. This also ends the recursion: the inner call always gets an edited kind and takes
        // the first branch.
        if (!isEditedKind(remembered->data()->get(kindKey))) remembered->data()->set(kindKey, rt::Value(Constants::LetterDraftTypeKinds_WebEditor));
        updateButtonsInterfaceAndInputInterface(remembered->data()->get(kindKey).toString());
        // The inner call has already set up the body and dispatched CHANGE; going on would do both
        // twice.
        return;
    }
    // A draft written in another editor ("Word", or a kind this client does not know) keeps its
    // kind and its body: the body area says so, and a save sends the body back as it came.
    if (newMailBody) newMailBody->setUp2(l);
    dispatchEvent(rt::make<rt::Event>(rt::Event::CHANGE));
}

bool NewMailPage::isPen() const {
    auto l = letter();
    return l && l->Letter->LetterDraftTypeKind.strictEquals(rt::Value(Constants::LetterDraftTypeKinds_Doodle));
}

// Does nothing for the other kinds, as only a drawing lies over a template.
void NewMailPage::changePenType() {
    if (isPen() && newMailBody) newMailBody->selectDoodleThemp();
}

// Needs no loaded letter in this form: it changes the remembered kind, which a new letter without
// a kind picks up, and the kept draft, which would otherwise be resumed with its old one.
void NewMailPage::changeLetterType(const QString& kind) {
    auto remembered = lastSelectedInputType();
    remembered->data()->set(kindKey, rt::Value(kind));
    remembered->flush();
    if (lastMailDetail) lastMailDetail->Letter->LetterDraftTypeKind = rt::Value(kind);
}

// ---- receivers ----------------------------------------------------------------------------------

void NewMailPage::onRowClicked(rt::MouseEvent& event) {
    rt::WeakRef<NewMailPage> self(this);
    // currentTarget is the clip the listener was attached to, so it can be compared with each
    // row's contentMC even when something inside that clip was hit.
    auto* target = event.currentTarget();
    auto rowOf = [&](const rt::Ref<NewMailField>& row) { return row && row->contentMC.get() == target; };
    if (rowOf(f_sender)) NewMailManager::selectSender(letter(), [self] { if (auto me = self.lock()) me->showSenderName(); });
    else if (rowOf(f_emza)) NewMailManager::selectEmza(letter(), [self] { if (auto me = self.lock()) me->showEmza(); });
    else if (rowOf(f_dabirkhane)) NewMailManager::selectDabirkhane(letter(), [self] { if (auto me = self.lock()) me->showDabirkhane(); });
    else if (rowOf(f_parvande)) NewMailManager::selectParvande(letter(), [self] { if (auto me = self.lock()) me->showParvandeName(); });
    else if (rowOf(f_girande)) addReceivers(Constants::copy_type_orginal_id);
    else if (rowOf(f_runevesht)) addReceivers(Constants::copy_type_copy_id);
    else if (rowOf(f_runeveshtPenhan)) addReceivers(Constants::copy_type_BlindCarbonCopy_id);
}

// The callback sets the copy type on each person before addGlobalReceivers runs, because the
// duplicate test there compares it.
void NewMailPage::addReceivers(const QString& copyType) {
    if (!letter()) return;
    rt::WeakRef<NewMailPage> self(this);
    ErjaManager::addReceverForSendMail(
        [self, copyType](const rt::Ref<rt::Vector>& got) {
            // The row that asked decides the copy type of the people it adds.
            if (got)
                for (const rt::Value& v : got->items())
                    if (auto* r = v.as<LetterReceiverModel>()) r->CopyTypeKind = copyType;
            if (auto me = self.lock()) me->addGlobalReceivers(got);
        },
        copyType, myMailModel, 2);
}

// ErjaManager is given the letter's list and hands back the receivers that are to remain, which
// then replace the whole list.
void NewMailPage::removeReceivers(const QString& copyType) {
    auto l = letter();
    if (!l) return;
    rt::WeakRef<NewMailPage> self(this);
    ErjaManager::removeSomeErja([self](const rt::Ref<rt::Vector>& left) { if (auto me = self.lock()) me->changeAllGiranehs(left); },
                                copyType, myMailModel, l->FirstReceiver);
}

// Adds only receivers not yet listed. The same person counts as known only with the same copy
// type: code 12 may stand once as main receiver and once as copy, but a second main 12 is left
// out. Each addition is pushed at once, so repeats within the incoming list are caught too.
void NewMailPage::addGlobalReceivers(const rt::Ref<rt::Vector>& receivers) {
    auto l = letter();
    if (!l || !receivers) return;
    for (const rt::Value& v : receivers->items()) {
        auto* added = v.as<LetterReceiverModel>();
        if (!added) continue;
        bool known = false;
        for (const rt::Value& w : l->FirstReceiver->items())
            if (auto* r = w.as<LetterReceiverModel>(); r && r->Code == added->Code && r->CopyTypeKind == added->CopyTypeKind) known = true;
        if (!known) l->FirstReceiver->push(v);
    }
    showReceivers();
}

void NewMailPage::changeAllGiranehs(const rt::Ref<rt::Vector>& receivers) {
    auto l = letter();
    if (!l || !receivers) return;
    // A new vector is filled, so the letter's list stays separate from the one passed in, although
    // both refer to the same receivers.
    l->FirstReceiver = rt::make<rt::Vector>(LetterReceiverModel::staticClassName());
    for (const rt::Value& v : receivers->items()) l->FirstReceiver->push(v);
    showReceivers();
}

// ---- reserved subjects --------------------------------------------------------------------------

void NewMailPage::loadMozuList() {
    rt::WeakRef<NewMailPage> self(this);
    // The wait box's back button stops the request, so the list does not open after the user has
    // given up.
    Hints::pleaseWait([self](PopMenuEvent&) { if (auto me = self.lock()) me->canselLoadMozu(); });
    // A fresh loader is made for each opening; the one before is stopped so that only the newest
    // can answer.
    if (service_mozuLoader) service_mozuLoader->cansel();
    service_mozuLoader = rt::makePart<GetReservedSubjectTextReq>(this, true, false);
    service_mozuLoader->addEventListener(rt::Event::COMPLETE, this, &NewMailPage::mozuLoaded);
    service_mozuLoader->addEventListener(rt::Event::UNLOAD, this, &NewMailPage::cantLoadMozu);
    service_mozuLoader->load();
}

void NewMailPage::mozuLoaded() {
    Hints::hide();
    std::vector<rt::Value> buttons;
    // The subject's text is the button's title and its id is null, because onSubjectSelected needs
    // nothing but the text. With no data the pop-up opens with an empty list.
    if (service_mozuLoader->data)
        for (const rt::Value& v : service_mozuLoader->data->items())
            if (auto* s = v.as<ReservedSubjectModel>())
                buttons.push_back(rt::Value(rt::make<PopButtonData>(s->Text, 20, rt::Value::null(), true, false, true, QString())));
    rt::WeakRef<NewMailPage> self(this);
    Hints::selector(Lang::t(QStringLiteral("reserved_subjects")), QString(), buttons,
                    [self](PopMenuEvent& e) { if (auto me = self.lock()) me->onSubjectSelected(e); }, nullptr, true);
}

void NewMailPage::onSubjectSelected(PopMenuEvent& event) {
    if (event.buttonTitle == Lang::t(QStringLiteral("back"))) return;
    // Setting the row is enough: its change event runs mozuChangdByUser, which stores the text in
    // the letter.
    if (f_mozu) f_mozu->setText(event.buttonTitle);
}

void NewMailPage::canselLoadMozu() {
    if (service_mozuLoader) service_mozuLoader->cansel();
}

void NewMailPage::cantLoadMozu() { Hints::noInternet(); }

// The one place that writes the subject, always from the row to the letter. Without a letter the
// typed text stays in the row.
void NewMailPage::mozuChangdByUser() {
    if (auto l = letter(); l && f_mozu) l->Letter->Subject = f_mozu->text();
}

// ---- notes and attachments ----------------------------------------------------------------------

void NewMailPage::editYaddashts() {
    rt::WeakRef<NewMailPage> self(this);
    // Old and new notes are shown as one list, old first; only a newly typed text comes back, so
    // the old ones are not altered here.
    YaddashtManager::showMyYaddashts(OldYaddashts + NewYaddashts, [self](const QString& text) {
        if (auto me = self.lock()) me->giveMeNewYaddasht(text);
    });
}

void NewMailPage::giveMeNewYaddasht(const QString& text) {
    // Kept locally for now, since a new letter has no code to attach a note to until it has been
    // saved.
    NewYaddashts << text;
    showYaddasht();
}

void NewMailPage::attachAFile(rt::MouseEvent*) {
    auto l = letter();
    if (!l) return;
    // The list is created before it is handed over, so that whoever edits it and the letter share
    // the same vector. Files added there are in the letter without being copied back.
    if (!l->Attachments) l->Attachments = rt::make<rt::Vector>(LetterAttachmentModel::staticClassName());
    if (showAttaches) showAttaches(l->Attachments);
    // Opening the attachments twice must leave one timer: the old id would be lost when the new
    // one is stored.
    if (attachIntervalInterfaceID) rt::clearInterval(attachIntervalInterfaceID);
    rt::WeakRef<NewMailPage> self(this);
    // The list is changed outside the form, so the button's frame is checked once a second until
    // the page leaves the stage or is destroyed.
    attachIntervalInterfaceID = rt::setInterval([self] { if (auto me = self.lock()) me->showAttaches_(); }, 1000);
}

// ---- starting over and leaving ------------------------------------------------------------------

void NewMailPage::refresh(rt::Event*, bool again) {
    OldYaddashts.clear();
    NewYaddashts.clear();
    followUpFlag = false;
    // Must be cleared before beginWork, which would otherwise resume the old draft instead of
    // asking for defaults.
    lastMailDetail = nullptr;
    lastMailInboxModel = nullptr;
    setUp2(nullptr);
    if (again) beginWork();
}

void NewMailPage::unLoad() {
    if (service_mozuLoader) service_mozuLoader->cansel();
    if (attachIntervalInterfaceID) rt::clearInterval(attachIntervalInterfaceID);
    // Zero means no timer, so neither the destructor nor a later attachAFile clears a stale id.
    attachIntervalInterfaceID = 0;
    // The defaults are shared by every form: only the form that asked for them stops them (the
    // opened letter's composer leaves the stage just as the compose page asks for its own).
    if (letter() && NewMailManagerInstance::letter == letter()) NewMailManagerInstance::cansel();
    // Pairs with the listener added in setUp and stops the stacking on each frame once the page is
    // off the stage.
    removeEventListener(rt::Event::ENTER_FRAME, this, &NewMailPage::updateYPositions);
}

// ---- save and send ------------------------------------------------------------------------------

bool NewMailPage::exportBody() {
    auto l = letter();
    if (!l) return true;
    // Tested before anything is changed, so a refusal leaves the letter and its attachment ids
    // untouched.
    if (newMailBody && !newMailBody->textFits()) {
        Hints::show(Lang::t(QStringLiteral("body_text_too_long")), true, -1);
        return false;
    }
    // Worked out afresh each time, so it turns false again when the last attachment has been
    // removed.
    l->Letter->HasAttachment = false;
    if (l->Attachments)
        for (const rt::Value& v : l->Attachments->items()) {
            auto* a = v.as<LetterAttachmentModel>();
            if (!a) continue;
            l->Letter->HasAttachment = true;
            // Negative ids mark files added on this device. One with id -3 goes out as 0 and keeps
            // -3 in localId; on a second attempt its id is 0, so this branch is skipped and
            // localId is not overwritten.
            if (a->LetterAttachmentId < 0) {
                // A file added here goes out as new (id 0); its local id stays with it, so that
                // after a failed save the attachments are still told apart.
                a->localId = a->LetterAttachmentId;
                a->LetterAttachmentId = 0;
            }
        }
    // The result can be left unread: export_ refuses only a text that is too long, and textFits
    // has already ruled that out.
    if (newMailBody) newMailBody->export_();
    return true;
}

void NewMailPage::saveMyLetter(rt::MouseEvent*) {
    // One request at a time: a second press while a save or a send is running is ignored. sending_
    // covers both buttons.
    if (sending_ || !letter()) return;
    // Comes before sending_ is set, so a refused body does not leave the buttons blocked.
    if (!exportBody()) return;
    sending_ = true;
    Hints::pleaseWait();
    service_mailSaver = rt::makePart<SaveLetterReq>(this);
    service_mailSaver->addEventListener(rt::Event::COMPLETE, this, &NewMailPage::mailSeved);
    rt::WeakRef<NewMailPage> self(this);
    service_mailSaver->addEventListener(rt::Event::UNLOAD, [self](rt::Event&) {
        if (auto me = self.lock()) me->sendFailed(*me->service_mailSaver);
    });
    WebManager::okToRepeateErrors();
    service_mailSaver->load(letter(), false, followUpFlag);
}

void NewMailPage::saveAndSendLetter(rt::MouseEvent*) {
    if (sending_ || !letter()) return;
    if (!exportBody()) return;
    // Only sending demands a subject; a draft may be saved without one. The body has been exported
    // by now, which does no harm, as the next attempt exports it again.
    if (letter()->Letter->Subject.isEmpty()) {
        Hints::show(Lang::t(QStringLiteral("subject_cant_be_null")), true, -1);
        return;
    }
    // Set only after all checks have passed; finishWith or sendFailed clears it when the request
    // ends.
    sending_ = true;
    Hints::pleaseWait();
    service_mailSender = rt::makePart<SendLetterReq>(this, false, false);
    service_mailSender->addEventListener(rt::Event::COMPLETE, this, &NewMailPage::mailSent);
    rt::WeakRef<NewMailPage> self(this);
    service_mailSender->addEventListener(rt::Event::UNLOAD, [self](rt::Event&) {
        if (auto me = self.lock()) me->sendFailed(*me->service_mailSender);
    });
    WebManager::okToRepeateErrors();
    service_mailSender->load(letter(), false, followUpFlag);
}

void NewMailPage::mailSeved() {
    const auto& saved = service_mailSaver->data;
    // A reply without data still counts as saved, with an empty letter code handed on for the
    // notes.
    finishWith(saved ? saved->Letter->LetterCode : QString(), Lang::t(QStringLiteral("mail_saved_title")),
               Lang::t(QStringLiteral("mail_saved")));
}

void NewMailPage::mailSent() {
    const auto& sent = service_mailSender->data;
    const QString number = sent ? sent->Letter->LetterNumber : QString();
    const QString date = sent ? sent->Letter->LetterDateStandard : QString();
    // The message puts number and date in brackets on two lines, both passed through arabicNumber.
    // With no data in the reply the brackets stay empty.
    finishWith(sent ? sent->Letter->LetterCode : QString(), Lang::t(QStringLiteral("mail_sent")),
               Lang::t(QStringLiteral("letter_number")) + QStringLiteral(" (") + UnicodeStatic::arabicNumber(number) +
                   QStringLiteral(")\n") + Lang::t(QStringLiteral("letter_date")) + QStringLiteral(" (") +
                   UnicodeStatic::arabicNumber(date) + QStringLiteral(")"));
}

// The shared end of save and send. The order matters: the notes go out under the letter's code
// before refresh clears them, and the way home waits for the pop-up's only button.
void NewMailPage::finishWith(const QString& letterCode, const QString& title, const QString& text) {
    sending_ = false;
    finished_ = true;
    saveNewYaddashts(letterCode);
    rt::WeakRef<NewMailPage> self(this);
    PopMenu2::popUp(title, nullptr, rt::make<PopMenuContent>(text, nullptr, std::vector<rt::Value>{rt::Value(Lang::t(QStringLiteral("back")))}),
                    0, [self](PopMenuEvent&) { if (auto me = self.lock()) me->gotoHomePage(); });
    WebManager::updateMainMenu();
    // Drops the draft so that the next compose page starts a new letter; false keeps this page
    // from starting one while the pop-up is open.
    refresh(nullptr, false);
}

// Sends the new notes only; the old ones came from the server with the entry.
void NewMailPage::saveNewYaddashts(const QString& letterCode) { YaddashtManager::sendTheseYaddashts(NewYaddashts, letterCode); }

// The page does not move itself: it dispatches a link to the home page for the application to
// follow.
void NewMailPage::gotoHomePage() {
    auto link = rt::make<LinkData>();
    link->id = Constants::link_mizKar;
    dispatchEvent(rt::make<AppEventContent>(link, false, false));
}

void NewMailPage::sendFailed(const WebServiceCaller& caller) {
    // The letter, its notes and the follow-up choice stay: the user can try again.
    sending_ = false;
    // The wait box raised before the request is taken down first, so that it does not stay over
    // the refusal message.
    Hints::hide();
    ServerRefusal::show(caller);
}

RT_REGISTER_CLASS(NewMailPage, "delmora.pages.newMail.NewMailPage", "rt.display.MovieClip")
