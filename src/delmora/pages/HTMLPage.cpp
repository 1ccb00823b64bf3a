/*
 * Ties a native web view to the page's time on the stage: setUp creates and loads it, a frame
 * listener keeps it in place, and unLoad takes both away on removal.
 */
#include "HTMLPage.h"

#include "Constants.h"
#include "contents/PageData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Stage.h"
#include "runtime/media/StageWebView.h"
#include "runtime/system/ClassRegistry.h"

HTMLPage::HTMLPage() {
    // Drawn by code only.
    removeChildren();
}

QString HTMLPage::addressOf(const PageData& pageData) { return Constants::serverRoot() + pageData.content; }

void HTMLPage::setUp(const rt::Ref<PageData>& pageData) {
    const rt::Rectangle area = Constants::pagesSize();
    // With the children gone, this transparent rectangle is what gives the page its bounds, and
    // poseControll reads them for the view port.
    graphics()->beginFill(0x000000, 0);
    graphics()->drawRect(0, 0, area.width, area.height);
    sw = rt::make<rt::StageWebView>(false);
    sw->setStage(stage());
    poseControll();
    addEventListener(rt::Event::ENTER_FRAME, this, &HTMLPage::poseControll);
    sw->loadURL(addressOf(*pageData));
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &HTMLPage::unLoad);
}

void HTMLPage::poseControll() {
    if (sw && stage()) sw->setViewPort(getBounds(stage()));
}

// The listeners go first, so no later frame calls poseControll for the disposed view.
void HTMLPage::unLoad() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &HTMLPage::poseControll);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &HTMLPage::unLoad);
    if (!sw) return;
    sw->setStage(nullptr);
    sw->dispose();
    sw = nullptr;
}

RT_REGISTER_CLASS(HTMLPage, "delmora.pages.HTMLPage", "rt.display.MovieClip", {DisplayPageInterface::interfaceName})
