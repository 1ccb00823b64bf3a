#pragma once
// Gets the body of one letter as a local PDF: a copy stored less than 30 days ago, or else the
// server renders it (a job whose status is polled once a second), the PDF is streamed down,
// stored and handed over 50 ms later. Progress runs 0-50 while the server renders and 50-100
// while the file downloads. Asking for another letter abandons the work for the previous one.
//
//   BodyManager::getThisRefer(mail->letterGlobalCode(), showPDF, noPDF, proccess);
//   ...
//   BodyManager::forgetMe();   // the display goes; a download under way is still stored
//
// Only bytes that are a PDF are stored: a server that hands out anything else (an error page
// with a 200 status) leaves the stored copy as it was.
#include <QString>
#include <functional>

#include "runtime/core/Ref.h"

namespace rt {
class Date;
class Event;
class File;
class Timer;
class URLStream;
}  // namespace rt
class BodyManagerEvent;
class GetLetterBodyRequestStatusReq;
class RequestLetterBodyReq;

class BodyManager {
public:
    using Callback = std::function<void(BodyManagerEvent&)>;

    /// Progress may be reported any number of times, then exactly one of completion (with the
    /// file and its address) or failure (with the text to show). The same letter asked for while
    /// its request runs joins it: only the newest callbacks hear the result. `useCache` false
    /// skips the recent stored copy.
    static void getThisRefer(const QString& letterCode, Callback onComplete, Callback onFaild, Callback onProccess,
                             bool useCache = true);
    /// Detaches the current caller; the work under way goes on and its PDF is still stored.
    static void forgetMe();
    /// Ends the work under way and forgets its letter: a sign-out does, as its ticket would
    /// only bring the server's refusal of every further status poll.
    static void reset();

    static inline QString myLetterCode;
    static inline bool lastRequestCompleted = true;
    static inline QString pdfCode;
    static inline QString currentURL;
    static inline const unsigned pdfControllTime = 1000;
    static inline const unsigned delay = 50;
    static inline bool flag_statusReceived = false;
    static inline bool flag_timeIsReady = false;

    static rt::Ref<RequestLetterBodyReq> requestLetterBodyReq;
    static rt::Ref<GetLetterBodyRequestStatusReq> pdfController;
    static rt::Ref<rt::Timer> pdfControllerTimer;
    static rt::Ref<rt::URLStream> myLoader;
    static rt::Ref<rt::Timer> pdfDilay;
    static rt::Ref<rt::File> targetFile;

    /// Stored copies saved after this moment are served without asking the server: now less
    /// Constants::max_available_mail_minutes.
    static rt::Ref<rt::Date> availableFiles();

private:
    static void makeCallers();
    static void close();
    static void controllPDF();
    static void startPDFControll();
    static void youCanControllPDFAgain();
    static void controlPDFStatus();
    static void loadThisPDF(const QString& path);
    static void pdfDownloading(rt::Event& event);
    static void pdfDownloaded();
    static void openPDFWithDilay();
    static void unableToConnectToWeb();
    static void unableToDownload();
    static void controllCashOrFaild(const QString& text);
    static void complete(const rt::Ref<rt::File>& file);
    static void fail(const QString& text);
    static void progress(double percent);

    static inline Callback onComplete;
    static inline Callback onFaild;
    static inline Callback onProccess;
};
