#include "netManager/urlSaver/URLSaver.h"

#include <QCryptographicHash>
#include <QDir>
#include <algorithm>
#include <cmath>

#include "netManager/urlSaver/URLSaverEvent.h"
#include "runtime/core/Error.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/events/ProgressEvent.h"
#include "runtime/lang/Date.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/storage/File.h"
#include "runtime/storage/FileMode.h"
#include "runtime/storage/FileStream.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/system/Log.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"

double URLSaver::acceptableDate = 0;

namespace {

// URL -> file URL of the copy, and URL -> when it was stored (ms since 1970 UTC).
rt::Ref<rt::Object> copies() { return rt::SharedObject::getLocal(QStringLiteral("URLSaverSharedObject"), QStringLiteral("/"))->data(); }
rt::Ref<rt::Object> dates() {
    return rt::SharedObject::getLocal(QStringLiteral("URLSaverSharedObjectForDate"), QStringLiteral("/"))->data();
}

void flushRecords() {
    try {
        rt::SharedObject::getLocal(QStringLiteral("URLSaverSharedObjectForDate"), QStringLiteral("/"))->flush();
        rt::SharedObject::getLocal(QStringLiteral("URLSaverSharedObject"), QStringLiteral("/"))->flush();
    } catch (const rt::Error& e) {
        rt::Log::write(QStringLiteral("URLSaver cannot write its records : ") + e.toString());
    }
}

void forget(const QString& url) {
    copies()->deleteProperty(url);
    dates()->deleteProperty(url);
    flushRecords();
}

QString cleanPath(const QString& path) { return QDir::cleanPath(path); }

bool isInside(const QString& path, const QString& folder) {
    const QString f = cleanPath(folder);
    return path.startsWith(f + QLatin1Char('/'));
}

QStringList cacheFolders() {
    return {rt::File::applicationStorageDirectory()->resolvePath(URLSaver::offlineFolderName)->nativePath(),
            rt::File::documentsDirectory()->resolvePath(URLSaver::offlineFolderName)->nativePath()};
}

// A recorded copy is only read where the cache writes.
rt::Ref<rt::File> recordedCopy(const QString& fileURL) {
    try {
        auto f = rt::make<rt::File>(fileURL);
        for (const QString& folder : cacheFolders())
            if (isInside(f->nativePath(), folder)) return f;
        rt::Log::write(QStringLiteral("URLSaver refuses a copy outside its folders : ") + fileURL);
    } catch (const rt::Error&) {
        rt::trace(QStringLiteral("I cannot find this offline file"));
    }
    return nullptr;
}

// A file the request names itself (a file shipped with the application, or one on the device's
// storage): as a path or file URL of its own, else relative to the application folder. Anything
// outside those two places is no file.
rt::Ref<rt::File> namedFile(const QString& url) {
    rt::Ref<rt::File> f;
    try {
        f = rt::make<rt::File>(url);
    } catch (const rt::Error&) {
        try {
            f = rt::File::applicationDirectory()->resolvePath(url);
        } catch (const rt::Error&) {
            return nullptr;
        }
    }
    const QString path = f->nativePath();
    if (isInside(path, rt::Paths::applicationDirectory()) || isInside(path, rt::Paths::storageRoot())) return f;
    rt::Log::write(QStringLiteral("URLSaver refuses a file outside the application's folders : ") + url);
    return nullptr;
}

// Drops what could make a name a path or unreadable: separators and control characters.
QString safePart(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char('/') && c != QLatin1Char('\\') && c.unicode() >= 0x20 && c.unicode() != 0x7f) out += c;
    return out;
}

bool hasBytes(const rt::Ref<rt::ByteArray>& b) { return b && b->length() > 0; }

}  // namespace

URLSaver::URLSaver(bool justOfflineURL) : justOfflineURL(justOfflineURL) {}

URLSaver::~URLSaver() = default;

bool URLSaver::load(const QString& url, const rt::Date* date, const QString& extension, const QString& fileName) {
    stopWork();
    onlineURL = url;
    fileExtention = extension;
    fileNameOnStorage = fileName;
    offlineURL = QString();
    // Bytes of an earlier request of this object are not this one's.
    myLoadedBytes = nullptr;
    fileTarger = nullptr;
    localFile_ = false;
    if (url.isEmpty()) {
        rt::trace(QStringLiteral("Requested Url is ''. are you serius??"));
        return false;
    }
    const double notBefore = date ? date->time() : acceptableDate;
    justDownlaodToUpdate = false;

    if (!url.startsWith(QLatin1String("http"))) {
        // Never downloaded: a name that is not an address is a local file or nothing.
        auto f = namedFile(url);
        if (!f || !f->exists()) {
            rt::Log::write(QStringLiteral("URLSaver: no such file : ") + url);
            return false;
        }
        localFile_ = true;
        offlineURL = f->url();
        loadOflineFile();
        return true;
    }

    const rt::Value recorded = copies()->get(url);
    if (recorded.isString()) {
        offlineURL = recorded.toString();
        const rt::Value when = dates()->get(url);
        if (!when.isNumber() || when.toNumber() < notBefore) justDownlaodToUpdate = true;
    }
    if (!offlineURL.isNull() && !justDownlaodToUpdate) {
        loadOflineFile();
        return true;
    }
    urlLoader = rt::make<rt::URLLoader>();
    urlLoader->dataFormat = rt::URLLoaderDataFormat::BINARY;
    urlLoader->addEventListener(rt::Event::COMPLETE, this, &URLSaver::downloadCompletes);
    urlLoader->addEventListener(rt::ProgressEvent::PROGRESS, this, &URLSaver::downloading);
    urlLoader->addEventListener(rt::IOErrorEvent::IO_ERROR, this, &URLSaver::noInternetConnection);
    reLoadUrlLoader();
    if (offlineURL.isNull()) return false;
    loadOflineFile();
    return true;
}

void URLSaver::reLoadUrlLoader() {
    rt::clearTimeout(reloadTimeOutId);
    reloadTimeOutId = 0;
    if (!urlLoader) return;
    downloadRunning_ = true;
    urlLoader->load(rt::make<rt::URLRequest>(onlineURL));
}

void URLSaver::downloading(rt::Event& e) {
    auto& p = static_cast<rt::ProgressEvent&>(e);
    const double fraction = p.bytesTotal > 0 ? std::min(1.0, p.bytesLoaded / p.bytesTotal) : URLSaverEvent::unknownProgress;
    dispatchEvent(rt::make<URLSaverEvent>(URLSaverEvent::LOADING, fraction));
}

void URLSaver::downloadCompletes() {
    downloadRunning_ = false;
    auto data = urlLoader ? urlLoader->data.ref<rt::ByteArray>() : rt::Ref<rt::ByteArray>();
    if (!hasBytes(data)) {
        noInternetConnection();
        return;
    }
    // A download that finishes before the outdated copy was read delivers only itself.
    stopReading();
    myLoadedBytes = data;
    myLoadedBytes->setPosition(0);
    saveLoadedBytes();
}

void URLSaver::noInternetConnection() {
    downloadRunning_ = false;
    // A refresh that fails leaves the outdated copy, delivered or on its way.
    if (justDownlaodToUpdate) return;
    // Another request may have stored the file meanwhile.
    const rt::Value recorded = copies()->get(onlineURL);
    if (!recorded.isString()) {
        // Listeners hear of every failed attempt (a picture's preloader can say it is offline);
        // the download is tried again all the same.
        retryLater();
        dispatchEvent(rt::make<URLSaverEvent>(URLSaverEvent::NO_INTERNET));
        return;
    }
    offlineURL = recorded.toString();
    loadOflineFile();
}

void URLSaver::retryLater() {
    rt::clearTimeout(reloadTimeOutId);
    rt::Ref<URLSaver> self(this);
    reloadTimeOutId = rt::setTimeout([self] { self->reLoadUrlLoader(); }, reloadTime);
}

QString URLSaver::storedName() const {
    QString readable;
    if (!fileNameOnStorage.isEmpty()) {
        readable = safePart(fileNameOnStorage).right(int(maxNameLength));
    } else {
        QString name = onlineURL;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const qsizetype slash = name.indexOf(QLatin1Char('/'));
        if (slash >= 0) name = name.mid(slash + 1);
        name.replace(QLatin1Char('?'), QLatin1Char('Q'));
        name.remove(QLatin1Char('/'));
        name.remove(QLatin1Char('='));
        name.remove(QLatin1Char(':'));
        readable = safePart(name).right(int(maxNameLength));
    }
    // The readable part loses characters, so distinct URLs can make the same one; the digest of
    // the whole URL keeps their copies apart.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(onlineURL.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    return readable + QLatin1Char('_') + digest + safePart(fileExtention).left(32);
}

void URLSaver::saveLoadedBytes() {
    const quint64 request = request_;
    try {
        const bool pdf = !fileExtention.isEmpty() && fileExtention.toLower().contains(u"pdf");
        auto folder = (pdf ? rt::File::documentsDirectory() : rt::File::applicationStorageDirectory())->resolvePath(offlineFolderName);
        folder->createDirectory();
        auto target = folder->resolvePath(storedName());
        offlineURL = target->url();
        // The stream writes the content beside the old copy and renames it over it when whole:
        // the old copy stays readable for whoever holds it until then.
        auto stream = rt::make<rt::FileStream>();
        rt::Ref<URLSaver> self(this);
        const QString url = onlineURL;
        const QString fileURL = offlineURL;
        stream->addEventListener(rt::Event::CLOSE, [self, url, fileURL, request](rt::Event&) {
            self->fileIsSaved(url, fileURL, request);
        });
        stream->addEventListener(rt::IOErrorEvent::IO_ERROR, [self, request](rt::Event& e) {
            self->fileSaverError(static_cast<rt::IOErrorEvent&>(e).text, request);
        });
        stream->openAsync(target, rt::FileMode::WRITE);
        stream->writeBytes(*myLoadedBytes, 0, 0);
        stream->close();
    } catch (const rt::Error& e) {
        fileSaverError(e.toString(), request);
    }
}

void URLSaver::fileIsSaved(const QString& url, const QString& fileURL, quint64 request) {
    // Recorded only once the copy is whole, and also for a request cancelled meanwhile, so that
    // no copy lies in the folder unrecorded.
    dates()->set(url, rt::Value(std::floor(rt::Date::nowTime())));
    copies()->set(url, fileURL);
    flushRecords();
    if (request != request_) return;
    loadOflineFile();
}

void URLSaver::fileSaverError(const QString& message, quint64 request) {
    rt::Log::write(QStringLiteral("URLSaver cannot store ") + onlineURL + QStringLiteral(" : ") + message);
    if (request != request_) return;
    // The records still name the copy that was there before, if any. Without a copy to show,
    // the download is tried again later rather than at once.
    if (justDownlaodToUpdate) return;
    offlineURL = QString();
    retryLater();
}

void URLSaver::loadOflineFile() {
    fileTarger = localFile_ ? namedFile(offlineURL) : recordedCopy(offlineURL);
    if (justOfflineURL || !fileTarger || !fileTarger->exists()) {
        myLoadedBytes = nullptr;
        completeLoadRequestAndDispatchEvent();
        return;
    }
    if (hasBytes(myLoadedBytes)) {
        completeLoadRequestAndDispatchEvent();
        return;
    }
    stopReading();
    // A part, so that a saver let go while it reads its copy is freed rather than kept by its own
    // listeners.
    fileLoader = rt::makePart<rt::FileStream>(this);
    fileLoader->addEventListener(rt::Event::COMPLETE, this, &URLSaver::fileLoaded);
    fileLoader->addEventListener(rt::IOErrorEvent::IO_ERROR, this, &URLSaver::fileCannotLoad);
    try {
        fileLoader->openAsync(fileTarger, rt::FileMode::READ);
    } catch (const rt::Error&) {
        fileCannotLoad();
    }
}

void URLSaver::fileLoaded() {
    auto bytes = rt::make<rt::ByteArray>();
    fileLoader->readBytes(*bytes, 0, 0);
    bytes->setPosition(0);
    stopReading();
    myLoadedBytes = bytes;
    completeLoadRequestAndDispatchEvent();
}

void URLSaver::fileCannotLoad() {
    rt::trace(QStringLiteral("Unable to load file"));
    stopReading();
    completeLoadRequestAndDispatchEvent();
}

void URLSaver::completeLoadRequestAndDispatchEvent() {
    const bool missing = !fileTarger || !fileTarger->exists();
    bool empty = false;
    if (!missing) {
        try {
            empty = fileTarger->size() == 0 && !hasBytes(myLoadedBytes);
        } catch (const rt::Error&) {
        }
    }
    // A shipped file is delivered as it is; a stored copy that is gone or empty is fetched anew.
    if (!localFile_ && (missing || empty)) {
        rt::trace(QStringLiteral("Offline url is not exists : ") + offlineURL);
        // A missing copy only loses its records: the file may be another request's copy of the
        // same URL, being renamed into place right now.
        if (empty) deletFileIfExists(onlineURL);
        else if (copies()->get(onlineURL).toString() == offlineURL) forget(onlineURL);
        rt::trace(QStringLiteral("So I have to download it again from ") + onlineURL);
        load(onlineURL);
        return;
    }
    if (justDownlaodToUpdate && downloadRunning_) {
        // The outdated copy is out; the refresh goes on and delivers again when it is stored.
        stopReading();
        rt::clearTimeout(reloadTimeOutId);
        reloadTimeOutId = 0;
    } else {
        cansel();
    }
    dispatchEvent(rt::make<URLSaverEvent>(URLSaverEvent::LOAD_COMPLETE, 1, justOfflineURL ? nullptr : myLoadedBytes,
                                          offlineURL));
}

void URLSaver::stopDownload() {
    downloadRunning_ = false;
    rt::clearTimeout(reloadTimeOutId);
    reloadTimeOutId = 0;
    if (!urlLoader) return;
    urlLoader->removeEventListener(rt::Event::COMPLETE, this, &URLSaver::downloadCompletes);
    urlLoader->removeEventListener(rt::ProgressEvent::PROGRESS, this, &URLSaver::downloading);
    urlLoader->removeEventListener(rt::IOErrorEvent::IO_ERROR, this, &URLSaver::noInternetConnection);
    urlLoader->close();
    urlLoader = nullptr;
}

void URLSaver::stopReading() {
    if (!fileLoader) return;
    fileLoader->removeEventListener(rt::Event::COMPLETE, this, &URLSaver::fileLoaded);
    fileLoader->removeEventListener(rt::IOErrorEvent::IO_ERROR, this, &URLSaver::fileCannotLoad);
    try {
        fileLoader->close();
    } catch (const rt::Error&) {
    }
    fileLoader = nullptr;
}

void URLSaver::stopWork() {
    ++request_;
    stopDownload();
    stopReading();
}

void URLSaver::cansel() { stopWork(); }

bool URLSaver::deletFileIfExists(const QString& url) {
    const rt::Value recorded = copies()->get(url);
    if (!recorded.isString()) {
        rt::trace(QStringLiteral("i can not find your image"));
        return false;
    }
    const QString fileURL = recorded.toString();
    try {
        auto f = recordedCopy(fileURL);
        if (f && f->exists()) {
            rt::trace(QStringLiteral("this file is deleted : ") + fileURL);
            f->deleteFile();
        }
    } catch (const rt::Error&) {
        rt::trace(QStringLiteral("this file is not deleted : ") + fileURL);
    }
    forget(url);
    return true;
}

void URLSaver::deleteDatasOlderThan(const rt::Date& date) {
    auto stored = dates();
    const double before = date.time();
    for (const QString& url : stored->keys()) {
        const rt::Value when = stored->get(url);
        if (when.isNumber() && when.toNumber() < before) deletFileIfExists(url);
    }
}

void URLSaver::activateDateControll(const rt::Date& date) { acceptableDate = date.time(); }
