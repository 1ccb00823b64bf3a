/*
 * Runs sign-in as a chain of callbacks that ends in a filled position view. Both the stored
 * sign-in tried by the constructor and the one sent from the form continue in loadEmployeeList,
 * whose request answers in employeeListReady or employeeListNotReady. The request object and the
 * selected index live in WebManager, outside the page, so they can outlast it, and the page has to
 * unhook itself when it leaves the stage. Handlers don't jump between the views: they set
 * frameDirection, and amim moves the timeline on each frame. The two preLoader methods decide
 * which controls can be used meanwhile.
 */
#include "LogInPage.h"

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "Tolvar/Obj.h"
#include "Tolvar/TextPutter.h"
#include "Tolvar/UnicodeStatic.h"
#include "Tolvar/stageManager/StageManager.h"
#include "Tolvar/stageManager/StageManagerEvent.h"
#include "Layout/DynamicLinks.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "appManager/event/AppEventContent.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "delmora/displayElements/InputTexts.h"
#include "delmora/displayElements/UserImage.h"
#include "popForm/PopButton.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Array.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/text/TextField.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/EmployeePositionModel.h"
#include "webService/webCallers/GetUserEmployeePositionReq.h"
#include "webServiceManager/WebManager.h"
#include "webServiceManager/WebManagerDispatcher.h"
#include "webServiceManager/WebManagerEvent.h"

namespace {

// The first of the objects of that name at any depth, as a T.
template <class T>
rt::Ref<T> firstMatch(const QString& name, const rt::DisplayObjectContainer* in) {
    // Just the first match is tried: if it is not a T the result is null, even when a later object
    // of that name would fit.
    return rt::Ref<T>(dynamic_cast<T*>(Obj::getAllChilds(name, in)[0].get()));
}

QString t(const char* key) { return Lang::t(QLatin1String(key)); }

// Fills a label of the art with a text of the language table; a width of 0 keeps the art's.
void fillLabel(const QString& name, const char* key, const rt::DisplayObjectContainer* in, double width = 0) {
    if (auto label = firstMatch<TitleText>(name, in)) {
        if (width > 0) label->setWidth(width);
        label->setUp(t(key));
    }
}

// Null before a request exists and also while the request holds no data. The vector belongs to the
// request, so don't keep the pointer across loadEmployeeList, which puts a new request in its
// place.
rt::Vector* positions() { return WebManager::data_employeeList ? WebManager::data_employeeList->data.get() : nullptr; }

}  // namespace

LogInPage::LogInPage() : LogInPage(rt::Symbol::of<LogInPage>()) {}

LogInPage::LogInPage(const rt::Symbol* art) : rt::MovieClip(art) {
    // Comes first because the preLoader and hint calls below go straight through the clips bound
    // here.
    bindParts();
    gotoAndStop(1);
    addEventListener(rt::Event::ENTER_FRAME, this, &LogInPage::amim);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &LogInPage::unLoad);
    preLoader2(false);
    preLoader1(false);
    // The callbacks hold the page weakly: an answer that comes after the page is gone finds
    // nothing to lock and does nothing.
    rt::WeakRef<LogInPage> self(this);
    const auto toList = [self] { if (auto page = self.lock()) page->loadEmployeeList(); };
    // The same continuation is passed first and third, so both of those outcomes ask for the
    // positions, while the second goes back to the form. A true result opens the position view at
    // once, with its controls held back until the list is in.
    if (WebManager::controllLoginIfLoged(toList, [self] { if (auto page = self.lock()) page->loginFaild(); }, toList)) {
        preLoader1(true);
        preLoader2(true);
        // Has to go with the jump below: left false, amim would walk the page back to the form
        // frame by frame.
        frameDirection = true;
        gotoAndStop(rt::Value(totalFrames()));
    }
    // Runs after bindParts has put the stored values in the boxes, so hints go just to those that
    // are still empty.
    controllHelpers();
    for (const char* name : {"just_buttom_css", "my_bottom_dynamic", "my_top_dynamic"})
        for (const auto& found : Obj::getAllChilds(QLatin1String(name), this))
            if (auto* clip = dynamic_cast<rt::MovieClip*>(found.get())) {
                // A clip of any of the three names is tested against the form area; the top and
                // bottom ones are also kept in a second list, for pinning to the screen edge.
                floatingItems.emplace_back(clip);
                if (qstrcmp(name, "my_top_dynamic") == 0) topItems.emplace_back(clip);
                if (qstrcmp(name, "my_bottom_dynamic") == 0) botomItems.emplace_back(clip);
            }
    addEventListener(rt::Event::ENTER_FRAME, this, &LogInPage::controllLogoVisibility);
}

// Finds the parts in the art, fills in stored values and texts, and connects the handlers. It
// reads art sizes, so it must run before anything resizes the list.
void LogInPage::bindParts() {
    formAreaMC = Obj::get<rt::MovieClip>(QStringLiteral("form_area_mc"), this);
    // This dispatcher is shared and outlives the page; unLoad takes the listener off again.
    WebManager::webDispatcher().addEventListener(WebManagerEvent::LOGED_OUT, this, &LogInPage::onAppLogedOut);

    user_field = Obj::get<InputTexts>(QStringLiteral("user_field_mc"), this);
    user_field->setUp(false, QStringLiteral("default"), true);
    user_field->setText(WebManager::user());
    user_field->addEventListener(rt::Event::CHANGE, this, &LogInPage::controllHelpers);

    enter2MC = firstMatch<rt::MovieClip>(QStringLiteral("enter2_mc"), this);
    enter2MC->setButtonMode(true);
    enter2MC->addEventListener(rt::MouseEvent::CLICK, this, &LogInPage::enterTheAppIfUserLogedIn);

    pass_field = Obj::get<InputTexts>(QStringLiteral("pass_field_mc"), this);
    // controllHelpers repeats this call to restore the box, so a change to the arguments is needed
    // in both places.
    pass_field->setUp(true, QStringLiteral("default"), true);
    pass_field->setText(WebManager::pass());
    pass_field->addEventListener(rt::Event::CHANGE, this, &LogInPage::controllHelpers);

    resetFormMC = firstMatch<rt::MovieClip>(QStringLiteral("reset_pass_mc"), this);
    resetFormMC->setButtonMode(true);
    resetFormMC->addEventListener(rt::MouseEvent::CLICK, this, &LogInPage::resetFormsFunction);

    ip_field = Obj::get<InputTexts>(QStringLiteral("ip_field_mc"), this);
    ip_field->setUp(false, QString(), false);
    ip_field->setText(WebManager::ip());
    ip_field->addEventListener(rt::Event::CHANGE, this, &LogInPage::controllHelpers);

    loginMC = Obj::get<PopButton>(QStringLiteral("login_mc"), this);
    loginMC->setUp(t("login"), rt::Value(0), 12);
    loginMC->addEventListener(rt::MouseEvent::CLICK, this, &LogInPage::logInFunction);

    enterMC = firstMatch<PopButton>(QStringLiteral("enter_mc"), this);
    enterMC->addEventListener(rt::MouseEvent::CLICK, this, &LogInPage::enterTheAppIfUserLogedIn);
    enterMC->setUp(t("enter"), rt::Value(0), 13);
    switchMC = firstMatch<PopButton>(QStringLiteral("switch_mc"), this);
    switchMC->addEventListener(rt::MouseEvent::CLICK, this, &LogInPage::changeMyType);
    switchMC->setUp(t("switch_path"), rt::Value(0), 13);
    backMC = firstMatch<PopButton>(QStringLiteral("back2_mc"), this);
    backMC->addEventListener(rt::MouseEvent::CLICK, this, &LogInPage::backToLogin);
    backMC->setUp(t("exit"), rt::Value(0), 13);

    preLoader1MC = Obj::get<rt::MovieClip>(QStringLiteral("preLoader1_mc"), this);
    preLoader2MC = firstMatch<rt::MovieClip>(QStringLiteral("preLoader2_mc"), this);
    userNameField = std::make_shared<TextPutter>(firstMatch<rt::MovieClip>(QStringLiteral("types_txt"), this).get());
    userTypeField = std::make_shared<TextPutter>(firstMatch<rt::MovieClip>(QStringLiteral("semat_txt"), this).get());
    userNameField->txt->setText(QString());
    userTypeField->txt->setText(QString());

    // The picture is looked for inside the card only. Without a card userImageMC stays null, which
    // showPosition allows for.
    if (auto* card = Obj::get<rt::MovieClip>(QStringLiteral("position_mc"), this))
        userImageMC = Obj::get<UserImage>(QStringLiteral("user_image_mc"), card);
    sematsDynamicLink = firstMatch<DynamicLinks>(QStringLiteral("semat_list_mc"), this);
    // Taken once, before the first resize, as the fixed base for later heights.
    sematsDynamicLinkH0 = sematsDynamicLink->height();

    fillLabel(QStringLiteral("login_title_mc"), "login_title", this, formAreaMC->width() - 40);
    fillLabel(QStringLiteral("reset_txt"), "reset_form", this);
    fillLabel(QStringLiteral("positions_title_mc"), "my_positions", this);
}

// ---- sign-in ------------------------------------------------------------------------------------

void LogInPage::logInFunction() {
    pass_field->setWrong(false);
    user_field->setWrong(false);
    ip_field->setWrong(false);
    ip_field->setUp(false, QString(), false);
    // Covers name and password; the address is tested separately below. The tests don't stop at
    // the first empty box, so one tap marks all the empty ones. With a name, no password and an
    // address, ok is false and nothing is sent.
    bool ok = true;
    if (user_field->text().isEmpty()) {
        user_field->setWrong(true);
        ok = false;
    }
    if (pass_field->text().isEmpty()) {
        pass_field->setWrong(true);
        ok = false;
    }
    if (ip_field->text().isEmpty()) {
        ip_field->setWrong(true);
        controllHelpers();
    } else if (ok) {
        sendLoginInfo();
    } else {
        controllHelpers();
    }
}

void LogInPage::sendLoginInfo() {
    // Hides the login button while the request runs, so it can't be tapped a second time.
    // loginFaild, employeeListReady and onAppLogedOut bring it back.
    preLoader1(true);
    WebManager::okToRepeateErrors();
    rt::WeakRef<LogInPage> self(this);
    WebManager::login(user_field->text(), pass_field->text(), ip_field->text(),
                      [self] { if (auto page = self.lock()) page->loadEmployeeList(); },
                      [self] { if (auto page = self.lock()) page->loginFaild(); });
}

void LogInPage::loadEmployeeList() {
    preLoader2(true);
    // The card waits empty for this user's positions: it must not show whoever signed in before.
    showPosition(nullptr);
    // Must come before the assignment below: once the pointer is replaced, the old request can't
    // be reached to unhook it, and its late answer would still call this page.
    dropEmployeeList();
    WebManager::data_employeeList = rt::make<GetUserEmployeePositionReq>(true, false);
    // Both listeners are added before load(), so an answer given at once is not missed.
    WebManager::data_employeeList->addEventListener(rt::Event::COMPLETE, this, &LogInPage::employeeListReady);
    WebManager::data_employeeList->addEventListener(rt::Event::UNLOAD, this, &LogInPage::employeeListNotReady);
    WebManager::data_employeeList->load();
    frameDirection = true;
}

// Takes off this page's listeners only. The request and its data stay in WebManager, where the
// selected position is still looked up.
void LogInPage::dropEmployeeList() {
    if (!WebManager::data_employeeList) return;
    WebManager::data_employeeList->removeEventListener(rt::Event::COMPLETE, this, &LogInPage::employeeListReady);
    WebManager::data_employeeList->removeEventListener(rt::Event::UNLOAD, this, &LogInPage::employeeListNotReady);
}

void LogInPage::loginFaild() {
    preLoader1(false);
    // A sign-in restored at start and refused by the server: back to the form, with the stored
    // values still in the boxes, instead of a position view that waits for ever.
    preLoader2(false);
    frameDirection = false;
}

bool LogInPage::hasPositions() const { return positions() && positions()->length() > 0; }

void LogInPage::employeeListReady() {
    // Done before the card is drawn, because showSelectedEmployeePosition reads the index back
    // from WebManager. With an empty list there is no position for an index to point to, so
    // nothing is selected.
    if (hasPositions()) WebManager::setSelectedPosition(int(WebManager::getSelectedPosition(false)));
    showSelectedEmployeePosition();
    // The sign-in is over once its positions are here: its indicator, under the position card,
    // would otherwise turn (and have the screen drawn again) on every frame for as long as the
    // view stays.
    preLoader1(false);
    // Depends on the list having arrived: with at least one position, enter and switch appear;
    // with none they stay hidden.
    preLoader2(false);
    // Removed before it is added, so a second sign-in on the same page still leaves a single
    // registration.
    StageManager::eventDispatcher->removeEventListener(StageManagerEvent::STAGE_RESIZED, this, &LogInPage::updateDynamicList);
    StageManager::eventDispatcher->addEventListener(StageManagerEvent::STAGE_RESIZED, this, &LogInPage::updateDynamicList);
    updateDynamicList();
    // The list keeps its empty-list art off the display until it has nothing to show.
    if (!hasPositions() && sematsDynamicLink->noLinksMC)
        fillLabel(QStringLiteral("no_position_mc"), "no_position", sematsDynamicLink->noLinksMC.get());
}

// Resets nothing on the page itself: onAppLogedOut does that when the log-out is announced.
void LogInPage::employeeListNotReady() {
    WebManager::logOut();
    Hints::logAgain();
}

// ---- the position view --------------------------------------------------------------------------

void LogInPage::showSelectedEmployeePosition() {
    showPosition(hasPositions() ? positions()->at(int(WebManager::getSelectedPosition(false))).as<EmployeePositionModel>()
                                : nullptr);
}

QString LogInPage::choiceTitle(const EmployeePositionModel& position) {
    // The server joins the holder's name and the title with a bare dash; a dash inside the title
    // stays as it is.
    const qsizetype dash = position.FullName.indexOf(QLatin1Char('-'));
    if (dash < 0) return position.FullName.trimmed();
    // Cuts at the first dash only: "Holder-Vice-Dean" has it at index 6, giving "Holder" and
    // "Vice-Dean", listed as "Holder - Vice-Dean".
    const QString name = position.FullName.left(dash).trimmed(), title = position.FullName.mid(dash + 1).trimmed();
    // With one side empty, joining without the separator leaves no dangling dash: "Holder-"
    // becomes "Holder".
    if (name.isEmpty() || title.isEmpty()) return name + title;
    return name + QStringLiteral(" - ") + title;
}

void LogInPage::showPosition(const EmployeePositionModel* position) {
    // value() gives an empty string for a part that isn't there, so a null position or a name
    // without a dash needs no branch of its own.
    const QStringList parts = position ? position->FullName.split(QLatin1Char('-')) : QStringList();
    TextPutter::OnButton(userNameField->txt.get(), parts.value(0).trimmed(), true, true, false, false, 0, false);
    TextPutter::OnButton(userTypeField->txt.get(), parts.value(1).trimmed(), true, true, false, false, 0, false);
    // The picture follows what the card shows, not the last position selected by anybody: a user
    // with no position gets the empty picture. An empty address (not a null one) clears it.
    if (userImageMC) userImageMC->load(position ? position->imageURL() : QStringLiteral(""));
}

void LogInPage::updateDynamicList() {
    // Worked out from the height in the art, not the current one, so repeated resizes don't add
    // up. With 400 in the art, a delta of 100 gives 500 and a later delta of 50 gives 450, not
    // 550.
    sematsDynamicLink->setHeight(sematsDynamicLinkH0 + StageManager::stageDelta().height);
    // Built and handed over even without positions, so rows of an earlier user are replaced by an
    // empty page.
    auto page = rt::make<PageData>();
    if (rt::Vector* list = positions())
        for (const rt::Value& position : list->items()) {
            auto link = rt::make<LinkData>();
            // LoginItem::setUp takes the position back out of this field.
            link->dynamicData = position;
            page->links1->push(rt::Value(link));
        }
    sematsDynamicLink->setUp(page);
}

void LogInPage::changeMyType() {
    if (!hasPositions()) return;
    rt::Vector* list = positions();
    const int current = int(WebManager::getSelectedPosition(false));
    std::vector<rt::Value> buttons;
    // Two passes over the same list change the order of the rows but not their ids, which are the
    // list index plus 2. If only index 2 of three positions is a default, the rows are 2, 0, 1
    // with ids 4, 2, 3. EmployeeSelected relies on this offset.
    for (bool defaults : {true, false})
        for (int i = 0; i < list->length(); ++i)
            if (auto* p = list->at(i).as<EmployeePositionModel>(); p && p->IsDefault == defaults)
                buttons.emplace_back(rt::make<PopButtonData>(choiceTitle(*p), i == current ? chosenRowFrame : rowFrame, rt::Value(i + 2),
                                                             true, false, true, QString()));
    buttons.emplace_back(QStringLiteral(""));
    buttons.emplace_back(rt::make<PopButtonData>(t("back"), 16, rt::Value::null(), true, false, true, QString()));
    auto content = rt::make<PopMenuContent>(QStringLiteral(""), nullptr, buttons, nullptr, std::nullopt, true, false);
    rt::WeakRef<LogInPage> self(this);
    PopMenu1::popUp(t("select_user_type"), nullptr, content, 0, [self](PopMenuEvent& e) {
        if (auto page = self.lock()) page->EmployeeSelected(e);
    });
}

void LogInPage::EmployeeSelected(PopMenuEvent& event) {
    // Only a position entry selects: the back entry (and the back key, which picks it) has no id.
    if (!event.buttonID.isNumber()) return;
    // Undoes the offset given in changeMyType: id 4 is index 2. Ids 0 and 1 would come out
    // negative and are dropped below.
    const int index = int(event.buttonID.toNumber() - 2);
    if (index < 0) return;
    WebManager::setSelectedPosition(index);
    showSelectedEmployeePosition();
}

// Shared by both enter controls. It makes no check of its own: preLoader2 decides when they can be
// tapped. The page change is left to whoever handles the event.
void LogInPage::enterTheAppIfUserLogedIn() {
    auto link = rt::make<LinkData>();
    link->id = Constants::link_mizKar;
    dispatchEvent(rt::make<AppEventContent>(link, false, false));
}

// The view turns back in onAppLogedOut, so a log-out started elsewhere takes the same path.
void LogInPage::backToLogin() { WebManager::logOut(); }

void LogInPage::onAppLogedOut() {
    frameDirection = false;
    preLoader1(false);
    // A restored sign-in whose position list could not be had logs out while that list's
    // indicator still turns: nothing loads for the form, so it stops too.
    preLoader2(false);
}

// ---- the form -----------------------------------------------------------------------------------

void LogInPage::controllHelpers() {
    // Runs whenever an edit ends, which is also while the finger that ended it lands on the next
    // box: a box is set up again only when its look must change, or that next box would lose the
    // editor the tap is opening and take no keys.
    if (user_field->text().isEmpty() && !user_field->showsHint()) {
        user_field->setText(t("login_user_name"));
        user_field->clearAfterClick();
    }
    if (pass_field->text().isEmpty()) {
        if (!pass_field->showsHint()) {
            pass_field->setText(t("login_pass"));
            pass_field->clearAfterClick();
        }
    } else if (pass_field->clearsWhenEdited()) {
        pass_field->setUp(true, QStringLiteral("default"), true);
    }
    if (ip_field->text().isEmpty() && !ip_field->showsHint()) {
        ip_field->setText(UnicodeStatic::convert(t("login_ip"), false, false));
        ip_field->clearAfterClick();
    }
}

void LogInPage::resetFormsFunction() {
    // Emptying comes first, because controllHelpers puts hints in empty boxes only.
    clearFields(false);
    controllHelpers();
}

void LogInPage::clearFields(bool clearAddress) {
    user_field->setText(QStringLiteral(""));
    if (clearAddress) ip_field->setText(QStringLiteral(""));
    pass_field->setText(QStringLiteral(""));
}

// The indicator and the login button swap places, so one of them is shown at a time.
void LogInPage::preLoader1(bool busy) {
    preLoader1MC->setVisible(busy);
    loginMC->setVisible(!busy);
}

void LogInPage::preLoader2(bool busy) {
    preLoader2MC->setVisible(busy);
    // Without a position there is nothing to enter or switch to; exit stays.
    const bool positionsShown = !busy && (hasPositions() || !WebManager::data_employeeList);
    enterMC->setVisible(positionsShown);
    switchMC->setVisible(positionsShown);
    for (rt::MovieClip* clip : {static_cast<rt::MovieClip*>(backMC.get()), enter2MC.get()}) {
        // Exit depends on busy alone, so a user without positions can still leave. Taps are
        // switched off for the clip and its children alike, or a child could still take them.
        const bool takes = clip == backMC.get() ? !busy : positionsShown;
        clip->setMouseEnabled(takes);
        clip->setMouseChildren(takes);
    }
    // Stays in view while busy, though it takes no taps then; it is hidden only when loading is
    // over and there is nothing to enter.
    enter2MC->setVisible(busy || positionsShown);
}

// ---- every frame --------------------------------------------------------------------------------

void LogInPage::amim() {
    // One step per frame, so changing frameDirection midway turns the page round from the frame it
    // is on.
    if (frameDirection) nextFrame();
    else prevFrame();
}

void LogInPage::controllLogoVisibility() {
    // Tested on each frame because the timeline can bring the form area over an item, or take it
    // away, as it moves.
    for (const auto& item : floatingItems) item->setVisible(!item->hitTestObject(formAreaMC.get()));
    const rt::Rectangle screen = Constants::stageRealSize;
    // Adds the distance between the screen's top and the item's origin. With the top at -20, the
    // origin at 30 and y at 50, the new y is 0. Once the item is in place the distance is 0, so
    // running this each frame doesn't make it drift.
    for (const auto& item : topItems) item->setY(item->y() + (screen.y - item->localToGlobal(rt::Point(0, 0)).y));
    for (const auto& item : botomItems)
        item->setY(item->y() + (screen.y + screen.height - item->localToGlobal(rt::Point(0, 0)).y));
}

// The stage dispatcher, the web dispatcher and the position request outlive the page. A listener
// newly added to any of them has to be taken off here too.
void LogInPage::unLoad() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &LogInPage::amim);
    removeEventListener(rt::Event::ENTER_FRAME, this, &LogInPage::controllLogoVisibility);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &LogInPage::unLoad);
    StageManager::eventDispatcher->removeEventListener(StageManagerEvent::STAGE_RESIZED, this, &LogInPage::updateDynamicList);
    WebManager::webDispatcher().removeEventListener(WebManagerEvent::LOGED_OUT, this, &LogInPage::onAppLogedOut);
    dropEmployeeList();
}

RT_REGISTER_CLASS(LogInPage, "delmora.pages.loginPage.LogInPage", "rt.display.MovieClip")
