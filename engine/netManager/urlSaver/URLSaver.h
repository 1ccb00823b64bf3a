#pragma once
// Fetches one remote file and keeps a local copy that survives restarts, so that pictures,
// documents and attachments seen once show again without a connection. One object serves one
// request at a time; listen for its URLSaverEvents, then call load.
//
// A request goes one of three ways: a copy recent enough (or a file shipped with the
// application) is read and delivered; without a copy the file is downloaded, stored in the folder
// "offlines" and delivered; an outdated copy is delivered at once while a download refreshes it
// and delivers the new one. A download that fails is reported (NO_INTERNET) and tried again
// every 10 seconds until it works or is cancelled.
//
// Copies are recorded by URL in two shared objects (the copy's file URL, the time it was stored).
// A copy's name is made from its URL, readable, with a digest of the whole URL, so two URLs never
// share a file; nothing the URL, the file name or the extension contain can place or read a file
// outside the cache folders. A copy is replaced by renaming the new content over it once it is
// whole, so another request of the same URL never finds it missing or half written.
#include <QString>

#include "runtime/events/EventDispatcher.h"
#include "runtime/storage/ByteArray.h"

namespace rt {
class Date;
class File;
class FileStream;
class URLLoader;
}  // namespace rt

class URLSaver : public rt::EventDispatcher {
    RT_OBJECT("netManager.urlSaver::URLSaver")
public:
    /// With justOfflineURL, completion carries the copy's location but no bytes, and a stored
    /// copy is never read.
    explicit URLSaver(bool justOfflineURL = false);
    ~URLSaver() override;

    /// Starts the request: true when a local copy is being delivered, false when the file must
    /// be downloaded first (or the URL is empty). Copies stored before `date` (before
    /// acceptableDate without one) are outdated. The extension is appended to the stored name
    /// (".pdf" and any other spelling of pdf store it in the documents folder); a file name
    /// replaces the readable part of the stored name.
    bool load(const QString& url, const rt::Date* date = nullptr, const QString& extension = QString(),
              const QString& fileName = QString());
    /// Stops the download, the retry timer and the reading of a copy; no event follows. A copy
    /// being written is still finished and recorded.
    void cansel();

    /// Deletes the stored copy of the URL and its records; false when there is none.
    static bool deletFileIfExists(const QString& url);
    /// Deletes every copy stored before the date.
    static void deleteDatasOlderThan(const rt::Date& date);
    /// The moment before which copies count as outdated when load is given no date.
    static void activateDateControll(const rt::Date& date);

    static double acceptableDate;
    static inline const QString offlineFolderName = QStringLiteral("offlines");

    QString onlineURL;
    /// The copy's file URL; null when there is none.
    QString offlineURL;
    QString fileExtention;
    QString fileNameOnStorage;
    rt::Ref<rt::ByteArray> myLoadedBytes;
    const bool justOfflineURL;
    uint32_t maxNameLength = 100;
    uint32_t reloadTime = 10000;

private:
    void reLoadUrlLoader();
    void downloading(rt::Event& e);
    void downloadCompletes();
    void noInternetConnection();
    void saveLoadedBytes();
    void fileIsSaved(const QString& url, const QString& fileURL, quint64 request);
    void fileSaverError(const QString& message, quint64 request);
    void loadOflineFile();
    void fileLoaded();
    void fileCannotLoad();
    void completeLoadRequestAndDispatchEvent();
    /// Stops this request's download, retry and read; leaves a write in flight to finish.
    void stopWork();
    void stopDownload();
    void stopReading();
    void retryLater();
    QString storedName() const;

    rt::Ref<rt::URLLoader> urlLoader;
    bool downloadRunning_ = false;
    bool justDownlaodToUpdate = false;
    bool localFile_ = false;
    unsigned reloadTimeOutId = 0;
    rt::Ref<rt::FileStream> fileLoader;
    rt::Ref<rt::File> fileTarger;
    // Counts the requests of this object; a write that finishes for an earlier one only records.
    quint64 request_ = 0;
};
