/*
 * Shows a PDF in a native web view laid over a painted sheet, or passes it to the system on
 * Android. The sheet and the view's position come from setUp, and show attaches the view and loads
 * the file. The click and per-frame listeners are added in hide, so a hide has to come before a
 * show that relies on them. The flag stageVewIsOpened tells the per-frame check and hide whether a
 * document is in the view.
 */
#include "darkBox/WebOpener.h"

#include <exception>

#include "Tolvar/DevicePrefrence.h"
#include "Tolvar/Obj.h"
#include "darkBox/DarkBox.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/media/StageWebView.h"
#include "runtime/storage/File.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"

WebOpener::WebOpener() : DefaultImage(nullptr) { myStageWeb = rt::make<rt::StageWebView>(false); }

void WebOpener::setUp(const rt::Rectangle& area) {
    DefaultImage::setUp(area);
    graphics()->clear();
    graphics()->beginFill(0xFFFFFF, 1);
    graphics()->drawRect(0, 0, area.width, area.height);
    graphics()->endFill();
    controllStageRect();
}

void WebOpener::controllStageRect() {
    // The view port is taken in stage coordinates, so without a stage the method waits for the
    // event and then runs again.
    if (!stage()) {
        addEventListener(rt::Event::ADDED_TO_STAGE, this, &WebOpener::controllStageRect);
        return;
    }
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &WebOpener::controllStageRect);
    myStageWeb->setViewPort(getBounds(stage()));
}

void WebOpener::show(const QString& target) {
    setVisible(true);
    setMouseChildren(true);
    setMouseEnabled(true);
    pdftarget = rt::make<rt::File>(target);
    // This branch returns before the flag is set, so the per-frame check does not attach the web
    // view.
    if (DevicePrefrence::isAndroid()) {
        openPDF();
        DarkBox::hide();
        return;
    }
    stageVewIsOpened = true;
    myStageWeb->setStage(stage());
    rt::trace(QStringLiteral("show the PDF : ") + pdftarget->nativePath());
    myStageWeb->loadURL(pdftarget->url());
}

void WebOpener::openPDF() {
    if (!pdftarget) return;
    rt::trace(QStringLiteral("open the PDF : ") + pdftarget->url());
    rt::navigateToURL(pdftarget->url());
}

void WebOpener::controllStage() {
    if (!stageVewIsOpened) return;
    rt::Stage* wanted = stage() && Obj::isAccesibleByMouse(this, true) ? stage() : nullptr;
    // Comparing first means the stage is set only when the covered state changes, not on each
    // frame.
    if (myStageWeb->stage() != wanted) myStageWeb->setStage(wanted);
}

void WebOpener::hide() {
    try {
        DefaultImage::hide();
        if (stageVewIsOpened && stage()) {
            myStageWeb->dispose();
            myStageWeb = rt::make<rt::StageWebView>(false);
            // The new view has no position yet, and setUp is not run again for the next show.
            myStageWeb->setViewPort(getBounds(stage()));
        }
        myStageWeb->setStage(nullptr);
    } catch (const std::exception&) {
    }
    // With the flag down, controllStage returns early and leaves the empty view off the stage.
    stageVewIsOpened = false;
    setVisible(false);
    addEventListener(rt::MouseEvent::CLICK, this, &WebOpener::openPDF);
    addEventListener(rt::Event::ENTER_FRAME, this, &WebOpener::controllStage);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &WebOpener::unLoad);
}

void WebOpener::unLoad() {
    removeEventListener(rt::MouseEvent::CLICK, this, &WebOpener::openPDF);
    removeEventListener(rt::Event::ENTER_FRAME, this, &WebOpener::controllStage);
}
