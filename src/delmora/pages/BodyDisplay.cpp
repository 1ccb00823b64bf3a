/*
 * Requests a letter's body from BodyManager and turns the three kinds of answer into what the user
 * sees. setUp lays out the parts; setUp2 clears the previous letter and starts the request, after
 * which proccess, noPDF and showPDF react. A finished PDF goes to the web view, which a frame
 * handler positions and attaches, or on Android with the reader extension to a tappable hint. The
 * web view and the pipeline are shared by all displays, so unLoad detaches from both when the
 * display leaves the stage.
 */
#include "delmora/pages/BodyDisplay.h"

#include "DevicePrefrence.h"
#include "Lang.h"
#include "Obj.h"
#include "PopMenu1.h"
#include "PopMenu2.h"
#include "TextPutter.h"
#include "Tolvar/UnicodeStatic.h"
#include "UnicodeStatic.h"
#include "delmora/pages/BodyManager.h"
#include "delmora/pages/BodyManagerEvent.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/LiveObjects.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/media/StageWebView.h"
#include "runtime/storage/File.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/NativeApplication.h"
#include "webService/types/InboxModel.h"

namespace {
// Where a PDF reader is offered when the device has none: the store's own link, then its page.
const QString kReaderStoreLink = QStringLiteral("market://details?id=com.example.pdfreader");
const QString kReaderStorePage = QStringLiteral("https://play.google.com/store/apps/details?id=com.example.pdfreader");
}  // namespace

BodyDisplay::BodyDisplay() : BodyDisplay(rt::Symbol::of<BodyDisplay>()) {}

BodyDisplay::BodyDisplay(const rt::Symbol* art) : rt::MovieClip(art) {
    try {
        // A missing class and a failing lookup count alike as no extension.
        pdfLoaderSupports = rt::ClassRegistry::find(pdfReaderClassName) != nullptr;
    } catch (...) {
        pdfLoaderSupports = false;
    }
    hintMC = Obj::get<rt::MovieClip>(QStringLiteral("hint_txt"), this);
    if (hintMC) hintText = Obj::get<rt::TextField>(QStringLiteral("hint_txt"), hintMC.get());
    if (hintText) hintText->setText(QStringLiteral(""));
    preLoaderMC = Obj::get<rt::MovieClip>(QStringLiteral("preLoader_mc"), this);
    sheetMC = Obj::get<rt::MovieClip>(QStringLiteral("sheet_mc"), this);
}

void BodyDisplay::setUp(const rt::Rectangle& area) {
    if (sheetMC) {
        sheetMC->setWidth(area.width);
        sheetMC->setHeight(area.height);
    }
    preLoaderMC->setX(area.width / 2);
    preLoaderMC->setY(area.height / 2);
    graphics()->clear();
    // The fill has alpha 0: it is invisible, yet it gives the display the full size of the area,
    // which getBounds later passes to the web view.
    graphics()->beginFill(0x000000, 0);
    graphics()->drawRect(0, 0, area.width, area.height);
    graphics()->endFill();
    // The hint sits directly above the indicator. With an area 600 high, an indicator of 40 and a
    // hint of 30, y is 300 - 20 - 30 = 250.
    hintMC->setY(preLoaderMC->y() - preLoaderMC->height() / 2 - hintMC->height());
    hintMC->setX((area.width - hintMC->width()) / 2);
}

void BodyDisplay::setUp2(const rt::Ref<InboxModel>& mail, bool useCache) {
    // Comes first so that the previous letter's callbacks, frame handler and web view are gone
    // before the busy state shows.
    unLoad();
    // An earlier Android result may have left this listener, and a tap would then act on the
    // previous letter's file.
    hintMC->removeEventListener(rt::MouseEvent::CLICK, this, &BodyDisplay::actionOnPDFforAndroid);
    myMail = mail;
    hintMC->setVisible(true);
    TextPutter::OnButton(hintText.get(), QStringLiteral("-"));
    hintText->setText(QStringLiteral(""));
    preLoaderMC->setVisible(true);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &BodyDisplay::removedFromStage);
    if (!mail) return;
    // The pipeline outlives any display: it holds this one weakly.
    rt::WeakRef<BodyDisplay> self;
    self.reset(this);
    // Turns a member function into a callback. Once the display is gone, lock() gives an empty
    // reference and the call does nothing; otherwise that reference keeps the display alive until
    // the handler returns.
    auto to = [self](void (BodyDisplay::*member)(BodyManagerEvent&)) {
        return [self, member](BodyManagerEvent& e) {
            if (rt::Ref<BodyDisplay> display = self.lock()) (display.get()->*member)(e);
        };
    };
    BodyManager::getThisRefer(mail->letterGlobalCode(), to(&BodyDisplay::showPDF), to(&BodyDisplay::noPDF),
                              to(&BodyDisplay::proccess), useCache);
}

// If the same letter is still being fetched, BodyManager joins that run instead of starting a
// second one.
void BodyDisplay::reLoad() { setUp2(myMail, false); }

// U+066A is the Arabic percent sign; it precedes the digits in the string.
void BodyDisplay::proccess(BodyManagerEvent& event) { hintText->setText(QChar(0x066A) + UnicodeStatic::arabicNumber(QString::number(event.precent))); }

void BodyDisplay::noPDF(BodyManagerEvent& event) {
    preLoaderMC->setVisible(false);
    // An error message must not keep the tap that opens a PDF.
    hintMC->removeEventListener(rt::MouseEvent::CLICK, this, &BodyDisplay::actionOnPDFforAndroid);
    TextPutter::OnButton(hintText.get(), event.errorText, true, true);
}

void BodyDisplay::showPDF(BodyManagerEvent& event) {
    hintMC->setVisible(false);
    preLoaderMC->setVisible(false);
    if (pdfLoaderSupports && DevicePrefrence::isAndroid()) {
        // Kept because the file is needed later, when the hint is tapped.
        pdfFile = event.pdfFile;
        hintMC->setVisible(true);
        // This reader only decides the wording. The tap makes its own and checks again, so an
        // application installed in between is found.
        rt::Ref<PDFReaderExtension> reader = newReader();
        const bool canOpen = reader && reader->hasPDFApplication(pdfFile);
        hintText->setText(UnicodeStatic::convert(Lang::t(canOpen ? QStringLiteral("view_pdf") : QStringLiteral("no_pdf_reader_here"))));
        hintMC->addEventListener(rt::MouseEvent::CLICK, this, &BodyDisplay::actionOnPDFforAndroid);
        return;
    }
    if (!webView) {
        // leak() gives up the reference without destroying the view, so the static pointer stays
        // valid for later displays.
        webView = rt::make<rt::StageWebView>(false).leak();
        rt::LiveObjects::lasting(webView);
    }
    // Placed once at once, then on each frame, so the view does not wait for the next frame to
    // appear.
    controllWebplace();
    addEventListener(rt::Event::ENTER_FRAME, this, &BodyDisplay::controllWebplace);
    webView->loadURL(event.url);
}

void BodyDisplay::controllWebplace() {
    // Without a stage there are no stage coordinates to give the view; taking it off is left to
    // unLoad.
    if (!stage()) return;
    webView->setViewPort(getBounds(stage()));
    // Null means off the stage. The view is attached only when every condition below holds at
    // once.
    rt::Stage* wanted = nullptr;
    if (!hide && !PopMenu1::isOpen() && !PopMenu2::isOpen() && Obj::isAccesibleByMouse(this)) wanted = stage();
    // Only a change of visibility touches the view's stage.
    if (webView->stage() != wanted) webView->setStage(wanted);
}

void BodyDisplay::actionOnPDFforAndroid(rt::MouseEvent&) {
    rt::Ref<PDFReaderExtension> reader = newReader();
    if (reader && reader->hasPDFApplication(pdfFile)) {
        reader->openPDF(pdfFile);
        return;
    }
    rt::navigateToURL(kReaderStoreLink);
    rt::navigateToURL(kReaderStorePage);
}

// An exception while creating the extension becomes null, which callers treat as no reader
// available.
rt::Ref<PDFReaderExtension> BodyDisplay::newReader() const {
    try {
        return rt::ClassRegistry::create(pdfReaderClassName).cast<PDFReaderExtension>();
    } catch (...) {
        return nullptr;
    }
}

void BodyDisplay::removedFromStage() { unLoad(); }

void BodyDisplay::unLoad() {
    // Only the callbacks are dropped. A download under way carries on and is stored, so asking for
    // the same letter again can still profit from it.
    BodyManager::forgetMe();
    removeEventListener(rt::Event::ENTER_FRAME, this, &BodyDisplay::controllWebplace);
    if (webView) webView->setStage(nullptr);
}

RT_REGISTER_CLASS(BodyDisplay, "delmora.pages.BodyDisplay", "rt.display.MovieClip")
