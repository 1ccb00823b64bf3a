/*
 * Shows one letter's attachments as a list and swaps list, preloader, hint and add button as a
 * request runs. Showing the tab, or finishing an upload, starts a load for letterCode; the answer
 * goes to AttachManager, and refresh builds the rows from the manager's list, not from the
 * request. Size and letter may be given in either order, because layOut waits until setUp has set
 * a height. A letter code has to be set before the tab is shown, otherwise nothing is requested.
 */
#include "delmora/pages/attaches/MailAttaches.h"

#include "Hints.h"
#include "Lang.h"
#include "Layout/DynamicLinks.h"
#include "Obj.h"
#include "TextPutter.h"
#include "contents/PageData.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/pages/attaches/AttachManager.h"
#include "popForm/PopButton.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Array.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "webService/WebEvent.h"
#include "webService/webCallers/GetLetterAttach.h"

rt::WeakRef<MailAttaches> MailAttaches::ME;
double MailAttaches::Width = NAN;

MailAttaches::MailAttaches(bool showAttachButton) : MailAttaches(rt::Symbol::of<MailAttaches>(), showAttachButton) {}

MailAttaches::MailAttaches(const rt::Symbol* art, bool showAttachButton) : rt::MovieClip(art) {
    dontShowAttachButton = !showAttachButton;
    bannerMC = Obj::get<rt::MovieClip>(QStringLiteral("banner_mc"), this);
    hintMC = Obj::get<rt::MovieClip>(QStringLiteral("hint_txt"), this);
    addMC = Obj::get<rt::MovieClip>(QStringLiteral("add_mc"), this);
    preLoaderMC = Obj::findThisClass<PreLoaderDM>(this);
    attachList = Obj::findThisClass<DynamicLinks>(this);
    attachList->changeDeltaXY(NAN, 0);
    service_attachLoader = rt::makePart<GetLetterAttach>(this, true, false);
    service_attachLoader->addEventListener(rt::Event::COMPLETE, this, &MailAttaches::attachListLoaded);
    service_attachLoader->addEventListener(rt::Event::UNLOAD, this, &MailAttaches::noNet);

    if (rt::TextField* hint = Obj::get<rt::TextField>(QStringLiteral("hint_txt"), hintMC.get()))
        TextPutter::OnButton(hint, Lang::t(QStringLiteral("no_attach_created")), true);
    if (PopButton* button = Obj::findThisClass<PopButton>(addMC.get()))
        button->setUp(Lang::t(QStringLiteral("new_attach")), rt::Value(0), button->currentFrame());
    // Both stay hidden until an answer or a refresh tells whether the list is empty and whether
    // adding is offered.
    hintMC->setVisible(false);
    addMC->setVisible(false);
    addMC->setButtonMode(true);
    addMC->addEventListener(rt::MouseEvent::CLICK, this, &MailAttaches::addAttach);
    // Taken off the display only: the members still hold both clips, so setUp and layOut can go on
    // placing them without null checks.
    if (dontShowAttachButton) {
        Obj::remove(addMC.get());
        Obj::remove(bannerMC.get());
    }
    preLoaderMC->setVisible(false);
    ME = this;
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &MailAttaches::unLoad);
}

MailAttaches::~MailAttaches() = default;

// The tab's own y is taken off the height: 600 given with the tab at y 80 leaves 520 for banner
// and list. A negative width keeps the former layout. Heigth is set before layOut, which does
// nothing while it is NAN.
void MailAttaches::setUp(const rt::Rectangle& given) {
    rt::Rectangle area = given;
    if (area.width < 0) {
        area.width = 0;
        return;
    }
    area.height -= y();
    area_ = area;
    addMC->setX(area.x + area.width);
    attachList->setWidth(area.width);
    attachList->setX(area.x);
    bannerMC->setX(area.x);
    bannerMC->setWidth(area.width);
    preLoaderMC->setX(area.x + area.width / 2);
    preLoaderMC->setY(area.height / 2);
    hintMC->setX(area.x + (area.width - hintMC->width()) / 2);
    Width = area.width;
    Heigth = area.height;
    layOut();
}

void MailAttaches::layOut() {
    if (std::isnan(Heigth)) return;  // not laid out yet: setUp places it
    const double bannerBottom = bannerMC->y() + bannerMC->height();
    attachList->setY(offersAdd() ? bannerBottom : 0);
    attachList->setHeight(area_.height - attachList->y());
    bannerMC->setVisible(offersAdd());
    // Bounds in the hint's own coordinates give the offset of its top edge from its origin. With
    // the list at y 40 and 400 high, and a hint 60 high whose top is at -10, y becomes 40 + 170 +
    // 10 = 220, so the visible top lands at 210 and the hint is centred.
    const rt::Rectangle hint = hintMC->getBounds(hintMC.get());
    hintMC->setY(attachList->y() + (attachList->height() - hint.height) / 2 - hint.y);
}

void MailAttaches::setUp2(const QString& code, bool mayAdd) {
    letterCode = code;
    if (mayAdd == mayAddAttach) return;
    mayAddAttach = mayAdd;
    // Can only hide the button. One hidden during a load stays hidden until showWork(false)
    // decides again.
    addMC->setVisible(addMC->visible() && offersAdd());
    layOut();
}

void MailAttaches::setVisible(bool value) {
    if (value) beginWork();
    else service_attachLoader->cansel();
    rt::MovieClip::setVisible(value);
}

void MailAttaches::showWork(bool busy) {
    preLoaderMC->setVisible(busy);
    attachList->setVisible(!busy);
    addMC->setVisible(!busy && offersAdd());
    hintMC->setVisible(false);
}

void MailAttaches::beginWork() {
    // Without a code there is no letter to ask about, and the list on screen is left alone.
    if (letterCode.isEmpty()) return;
    showWork(true);
    service_attachLoader->load(letterCode);
}

void MailAttaches::attachListLoaded() {
    showWork(false);
    AttachManager::setNewAttachList(service_attachLoader->data, letterCode);
    refresh();
}

void MailAttaches::noNet() {
    const rt::Ref<WebEvent> failure = service_attachLoader->connectinError;
    // Counts as a lost connection when there is no failure object, or when the connection code
    // comes without a hint. The same code with a hint is treated as the server's answer and is not
    // retried.
    const bool connectionLost =
        !failure || (failure->connectionProblemCode == WebEvent::error_connection_problem && failure->problemHint.isEmpty());
    if (!connectionLost) {
        // The server said why: its words are shown, and asking again would only repeat them.
        showWork(false);
        if (!failure->problemHint.isEmpty()) Hints::show(failure->problemHint, true, -1);
        return;
    }
    Hints::noInternet();
    // The preloader stays up while the retry waits, since showWork(false) is not called on this
    // path.
    if (visible() && stage()) service_attachLoader->reLoad(20000);
}

void MailAttaches::refresh() {
    showWork(false);
    const rt::Ref<PageData> page = AttachManager::creatPageDataFromLastAttachList();
    hintMC->setVisible(page->links1->length() == 0);
    attachList->setUp(page);
}

void MailAttaches::refreshLast() {
    if (auto tab = ME.lock()) tab->refresh();
}

void MailAttaches::addAttach(rt::MouseEvent&) {
    // The upload can finish after the tab is gone, so the callback holds it weakly and then does
    // nothing.
    rt::WeakRef<MailAttaches> self(this);
    AttachManager::uploadLocalAttaches(
        [self] {
            if (auto tab = self.lock()) tab->onFileAttached();
        },
        letterCode);
}

void MailAttaches::onFileAttached() { beginWork(); }

void MailAttaches::unLoad() { service_attachLoader->cansel(); }

RT_REGISTER_CLASS(MailAttaches, "delmora.pages.attaches.MailAttaches", "rt.display.MovieClip")
