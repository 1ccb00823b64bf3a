/*
 * Fetches one letter's PDF at a time, with all state static. getThisRefer answers from a recent
 * stored copy or sends a request; the code that comes back is polled until a path arrives, the
 * file is downloaded, checked and stored, and after a short delay complete hands it over.
 * Connection and download failures fall back to a stored copy of any age before fail is called.
 * The callbacks can be replaced or dropped while a run goes on, and lastRequestCompleted tells
 * whether one is still open.
 */
#include "delmora/pages/BodyManager.h"

#include "Constants.h"
#include "Lang.h"
#include "delmora/pages/BodyManagerEvent.h"
#include "delmora/pages/BodyStorageManager.h"
#include "runtime/core/Error.h"
#include "runtime/core/LiveObjects.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/ProgressEvent.h"
#include "runtime/lang/Date.h"
#include "runtime/lang/Str.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLStream.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/time/Timer.h"
#include "webService/types/GetLetterBodyRequestStatus.h"
#include "webService/webCallers/GetLetterBodyRequestStatusReq.h"
#include "webService/webCallers/RequestLetterBodyReq.h"
#include "webServiceManager/WebManager.h"
#include "webServiceManager/WebManagerDispatcher.h"
#include "webServiceManager/WebManagerEvent.h"

rt::Ref<RequestLetterBodyReq> BodyManager::requestLetterBodyReq;
rt::Ref<GetLetterBodyRequestStatusReq> BodyManager::pdfController;
rt::Ref<rt::Timer> BodyManager::pdfControllerTimer;
rt::Ref<rt::URLStream> BodyManager::myLoader;
rt::Ref<rt::Timer> BodyManager::pdfDilay;
rt::Ref<rt::File> BodyManager::targetFile;

namespace {
// Every PDF file starts with this signature; a download without it is not a letter's body.
const QByteArray kPdfSignature = QByteArrayLiteral("%PDF-");
}  // namespace

// Gives the oldest acceptable time for a stored copy. A negative minute rolls back into the hour
// before: were the limit 30, at 10:10 the minute becomes -20 and the result is 9:40.
rt::Ref<rt::Date> BodyManager::availableFiles() {
    auto date = rt::make<rt::Date>();
    date->setMinutes(date->minutes() - Constants::max_available_mail_minutes);
    return date;
}

void BodyManager::makeCallers() {
    // Called for each request, so this check keeps the listeners from being added twice.
    if (requestLetterBodyReq) return;
    // The two callers and the poll timer live as long as the program.
    requestLetterBodyReq = rt::make<RequestLetterBodyReq>(false, false);
    requestLetterBodyReq->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { controllPDF(); });
    requestLetterBodyReq->addEventListener(rt::Event::UNLOAD, [](rt::Event&) { unableToConnectToWeb(); });
    pdfController = rt::make<GetLetterBodyRequestStatusReq>(true, false);
    pdfController->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { controlPDFStatus(); });
    pdfController->addEventListener(rt::Event::UNLOAD, [](rt::Event&) { unableToConnectToWeb(); });
    // A repeat count of 0 makes the timer tick until it is reset.
    pdfControllerTimer = rt::make<rt::Timer>(pdfControllTime, 0);
    pdfControllerTimer->addEventListener(rt::TimerEvent::TIMER, [](rt::Event&) { youCanControllPDFAgain(); });
    WebManager::webDispatcher().addEventListener(WebManagerEvent::LOGED_OUT, [](rt::Event&) { reset(); });
    for (rt::Object* o : {static_cast<rt::Object*>(requestLetterBodyReq.get()), static_cast<rt::Object*>(pdfController.get()),
                          static_cast<rt::Object*>(pdfControllerTimer.get())})
        rt::LiveObjects::lasting(o);
}

void BodyManager::getThisRefer(const QString& letterCode, Callback complete_, Callback faild, Callback proccess, bool useCache) {
    const bool sameLetter = letterCode == myLetterCode;
    // Old work is cancelled before myLetterCode changes, because pdfDownloaded stores its bytes
    // under that code; a late download would otherwise be saved as the new letter.
    if (!sameLetter) close();
    onComplete = std::move(complete_);
    onFaild = std::move(faild);
    onProccess = std::move(proccess);
    myLetterCode = letterCode;
    makeCallers();
    // The run in progress will report to the callbacks just installed, so no second request is
    // sent, even when useCache is false.
    if (sameLetter && !lastRequestCompleted) return;

    rt::Ref<rt::File> stored = BodyStorageManager::getFileIfNewrThan(letterCode, *availableFiles());
    if (useCache && stored) {
        // The callback runs here, before getThisRefer returns.
        complete(stored);
        return;
    }
    lastRequestCompleted = false;
    requestLetterBodyReq->load(letterCode);
}

void BodyManager::forgetMe() {
    // Empty functions replace the callbacks and nothing is cancelled, so the run still stores its
    // file and marks itself completed.
    onComplete = [](BodyManagerEvent&) {};
    onFaild = [](BodyManagerEvent&) {};
    onProccess = [](BodyManagerEvent&) {};
}

void BodyManager::reset() {
    close();
    forgetMe();
    myLetterCode.clear();
    // close() leaves this flag alone, so it is set by hand.
    lastRequestCompleted = true;
}

void BodyManager::controllPDF() {
    pdfCode = requestLetterBodyReq->data;
    // The failure code is reported at once, whereas a null answer first tries the stored copy.
    if (pdfCode == Constants::pdf_engin_faild_code) {
        fail(Lang::t(QStringLiteral("pdf_error")));
    } else if (pdfCode.isNull()) {
        controllCashOrFaild(Lang::t(QStringLiteral("pdf_error")));
    } else {
        startPDFControll();
    }
}

void BodyManager::startPDFControll() {
    // A running timer is not restarted, so its ticks keep their rhythm across questions.
    if (!pdfControllerTimer->running()) pdfControllerTimer->start();
    flag_statusReceived = false;
    flag_timeIsReady = false;
    pdfController->load(pdfCode);
}

void BodyManager::youCanControllPDFAgain() {
    flag_timeIsReady = true;
    if (flag_statusReceived) startPDFControll();
}

void BodyManager::controlPDFStatus() {
    rt::Ref<GetLetterBodyRequestStatus> status = pdfController->data;
    if (status && !status->Error.isNull()) {
        // Stops the poll timer, which would otherwise go on ticking after the failure.
        close();
        fail(status->Error);
    } else if (!status || status->Url.isNull()) {
        // Preparation on the server fills the first half of the progress: a Percent of 80 is
        // reported as 40. A missing status counts as 0 and polling continues.
        progress((status ? status->Percent : 0) * 0.5);
        flag_statusReceived = true;
        if (flag_timeIsReady) startPDFControll();
    } else {
        // Polling ends before the download starts. The order matters, since close() also closes
        // myLoader and would cut off a new stream.
        close();
        loadThisPDF(status->Url);
    }
}

void BodyManager::loadThisPDF(const QString& path) {
    // The server hands out a path; the address in front of it is the one typed at login, with its
    // scheme when it was typed with one. Escapes are resolved as in a URI: those standing for "?",
    // "#" and the other reserved characters stay, so they remain part of the file's name.
    QString decoded = path;
    try {
        decoded = rt::Str::decodeURI(path);
    } catch (const rt::Error&) {
        // A broken escape: the path goes as the server wrote it.
    }
    currentURL = Constants::serverRoot() + decoded;
    myLoader = rt::make<rt::URLStream>();
    myLoader->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { pdfDownloaded(); });
    myLoader->addEventListener(rt::ProgressEvent::PROGRESS, [](rt::Event& e) { pdfDownloading(e); });
    myLoader->addEventListener(rt::IOErrorEvent::IO_ERROR, [](rt::Event&) { unableToDownload(); });
    myLoader->load(rt::make<rt::URLRequest>(currentURL));
}

void BodyManager::pdfDownloading(rt::Event& event) {
    auto& p = static_cast<rt::ProgressEvent&>(event);
    // A server that gives no total size has sent all it will.
    const double part = p.bytesTotal > 0 ? p.bytesLoaded / p.bytesTotal : 1;
    // The download fills the second half: 250 of 1000 bytes gives 50 + 50 * 0.25 = 62.5.
    progress(50 + 50 * part);
}

void BodyManager::pdfDownloaded() {
    auto bytes = rt::make<rt::ByteArray>();
    myLoader->readBytes(rt::Value(bytes));
    // An error page sent in place of the file, for instance, arrives as a normal completion and is
    // caught here before it can be stored.
    if (!bytes->data().startsWith(kPdfSignature)) {
        unableToDownload();
        return;
    }
    BodyStorageManager::saveTheseBytes(bytes, myLetterCode);
    targetFile = BodyStorageManager::loadThisRefer(myLetterCode);
    // Must precede the new delay timer, because close() stops pdfDilay.
    close();
    // The run stays open during the delay: the same letter asked for again joins it, while another
    // letter stops this timer through close().
    pdfDilay = rt::make<rt::Timer>(delay, 1);
    pdfDilay->addEventListener(rt::TimerEvent::TIMER, [](rt::Event&) { openPDFWithDilay(); });
    pdfDilay->start();
}

void BodyManager::openPDFWithDilay() { complete(targetFile); }

void BodyManager::unableToConnectToWeb() {
    close();
    controllCashOrFaild(Lang::t(QStringLiteral("no_internet")));
}

void BodyManager::unableToDownload() {
    close();
    controllCashOrFaild(Lang::t(QStringLiteral("unable_to_complete_download")));
}

// Takes a stored copy however old, unlike the age check in getThisRefer, so a reader without a
// connection can still see the letter.
void BodyManager::controllCashOrFaild(const QString& text) {
    if (rt::Ref<rt::File> stored = BodyStorageManager::loadThisRefer(myLetterCode)) complete(stored);
    else fail(text);
}

// Cancels whatever stage is active without calling a callback or marking the run completed;
// callers do that themselves.
void BodyManager::close() {
    try {
        if (requestLetterBodyReq) requestLetterBodyReq->cansel();
        if (pdfController) pdfController->cansel();
        if (pdfDilay) pdfDilay->stop();
        if (pdfControllerTimer) pdfControllerTimer->reset();
        // Comes last because closing a stream that is not open may throw, and by then the other
        // stages have been stopped.
        if (myLoader) myLoader->close();
    } catch (...) {
        // Cancelling what has already ended is harmless.
    }
}

void BodyManager::complete(const rt::Ref<rt::File>& file) {
    // Set before the callback, so that a callback asking for the same letter again starts a new
    // request instead of joining this finished one.
    lastRequestCompleted = true;
    BodyManagerEvent event(file);
    if (onComplete) onComplete(event);
}

void BodyManager::fail(const QString& text) {
    // The same order as in complete, for the same reason: a retry from within the callback must
    // find the run closed.
    lastRequestCompleted = true;
    BodyManagerEvent event(nullptr, text);
    if (onFaild) onFaild(event);
}

void BodyManager::progress(double percent) {
    BodyManagerEvent event(nullptr, QStringLiteral(""), percent);
    if (onProccess) onProccess(event);
}
