/*
 * Shows the user's name and the unread counts from a dashboard loader shared through WebManager.
 * setUp hooks the page to the loader and starts it. An answer is drawn and ends the page's
 * interest in further ones, while a failure leaves the listener in place, so the answer to the
 * repeated request is still drawn. unLoad unhooks the page when it leaves the stage.
 */
#include "MizKaar.h"

#include "Constants.h"
#include "Tolvar/Obj.h"
#include "Tolvar/TextPutter.h"
#include "UnreadList.h"
#include "delmora/displayElements/PopNumber.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "webService/webCallers/GetDashboardReq.h"
#include "webServiceManager/WebManager.h"

MizKaar::MizKaar() : MizKaar(rt::Symbol::of<MizKaar>()) {}

MizKaar::MizKaar(const rt::Symbol* art) : rt::MovieClip(art) {
    unReadList = Obj::findThisClass<UnreadList>(this, true);
    containerMC = Obj::get<rt::MovieClip>(QStringLiteral("container_mc"), this);
    // Without the container the name field and the badge stay null, and the later methods check
    // for that.
    if (containerMC) {
        if (auto* holder = Obj::get<rt::MovieClip>(QStringLiteral("name_txt"), containerMC.get()))
            nameTF = Obj::get<rt::TextField>(QStringLiteral("name_txt"), holder);
        unReadNum = Obj::get<PopNumber>(QStringLiteral("num1_mc"), containerMC.get());
    }
    if (nameTF) nameTF->setText(QString());
}

void MizKaar::setUp(const rt::Ref<PageData>&) {
    if (containerMC) containerMC->setX(Constants::pagesSize().width * 0.5);
    if (nameTF) TextPutter::OnButton(nameTF.get(), WebManager::user_full_name, true, true, false, false, 0, false);
    auto& dashboard = *WebManager::data_dashboardLoader();
    // Both listeners go on before load(), so an immediate answer is caught.
    dashboard.addEventListener(rt::Event::COMPLETE, this, &MizKaar::showUnreadCounts);
    dashboard.addEventListener(rt::Event::UNLOAD, this, &MizKaar::reloadDashboard);
    dashboard.load();
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &MizKaar::unLoad);
}

void MizKaar::showUnreadCounts() {
    auto& dashboard = *WebManager::data_dashboardLoader();
    dashboard.removeEventListener(rt::Event::COMPLETE, this, &MizKaar::showUnreadCounts);
    if (unReadNum) unReadNum->setUp(dashboard.UnreadCount, true, true);
    if (unReadList) unReadList->setUp(dashboard.data);
}

// The failure listener stays on after this, so repeated failures keep asking until unLoad removes
// it.
void MizKaar::reloadDashboard() { WebManager::data_dashboardLoader()->reLoad(20000); }

void MizKaar::unLoad() {
    auto& dashboard = *WebManager::data_dashboardLoader();
    dashboard.removeEventListener(rt::Event::UNLOAD, this, &MizKaar::reloadDashboard);
    // Needed for a page that leaves before an answer came; otherwise showUnreadCounts has removed
    // it already.
    dashboard.removeEventListener(rt::Event::COMPLETE, this, &MizKaar::showUnreadCounts);
}

RT_REGISTER_CLASS(MizKaar, "delmora.pages.mizKaar.MizKaar", "rt.display.MovieClip", {DisplayPageInterface::interfaceName})
