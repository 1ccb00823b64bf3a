/*
 * Downloads an item's file and reports the outcome as events of the item's own. A download starts
 * now or after a timer, and startDownload either answers from the stored copy or asks the
 * URLSaver, whose events are passed on to the item's listeners. Completion rewrites target to the
 * local path.
 */
#include "darkBox/ImageFile.h"

#include <QUrl>

#include "netManager/urlSaver/URLSaver.h"
#include "netManager/urlSaver/URLSaverEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/system/Log.h"
#include "runtime/time/Clock.h"

ImageFile::ImageFile(QString target, QString title, int type, bool storeOffline)
    : target(std::move(target)), title(std::move(title)), type(type), storeOffline(type == TYPE_PDF || storeOffline) {}

ImageFile::~ImageFile() { rt::clearTimeout(timeOutId); }

void ImageFile::download(unsigned delay) {
    onlineTarget = target;
    if (delay == 0) {
        startDownload();
        return;
    }
    rt::clearTimeout(timeOutId);
    // The timer holds the item weakly, so a pending start does not keep it alive.
    timeOutId = rt::setTimeout([weak = rt::WeakRef<ImageFile>(this)] {
        if (rt::Ref<ImageFile> item = weak.lock()) {
            item->timeOutId = 0;
            item->startDownload();
        }
    }, delay);
}

void ImageFile::cansel() {
    rt::clearTimeout(timeOutId);
    timeOutId = 0;
    if (saver) saver->cansel();
}

void ImageFile::deleteFile() {
    cansel();
    if (!onlineTarget.isEmpty() && saver) URLSaver::deletFileIfExists(onlineTarget);
}

// A flat picture titled "Garden" gives "Garden.jpg"; an untitled PDF at "docs/plan.pdf" gives
// "plan.pdf".
QString ImageFile::fullTitle() const {
    const QString extension = type == TYPE_BINARY || type == TYPE_PDF ? QString() : QStringLiteral(".jpg");
    const QString name = !title.isEmpty() ? title : onlineTarget.section(QLatin1Char('/'), -1);
    return name + extension;
}

void ImageFile::startDownload() {
    if (onlineTarget.isEmpty()) {
        rt::trace(QStringLiteral("NO File selected"));
        return;
    }
    if (!offlineTarget.isEmpty()) {
        onImageFileSaved(nullptr, offlineTarget);
        return;
    }
    // Made on the first real download and reused, so the listeners are added once.
    if (!saver) {
        saver = rt::makePart<URLSaver>(this, false);
        saver->addEventListener(URLSaverEvent::LOAD_COMPLETE, this, &ImageFile::savedEvent);
        saver->addEventListener(URLSaverEvent::NO_INTERNET, this, &ImageFile::noNet);
        saver->addEventListener(URLSaverEvent::LOADING, this, &ImageFile::loadingProcess);
    }
    saver->load(onlineTarget, nullptr, type == TYPE_PDF ? QStringLiteral(".pdf") : QString(), QString());
}

// With a saver event the path and bytes come from it; with null the given path is used and
// targetBytes stays as it was.
void ImageFile::onImageFileSaved(rt::Event* event, const QString& path) {
    if (auto* saved = dynamic_cast<URLSaverEvent*>(event)) {
        // The cache names its copy by file URL; the item keeps the plain path.
        target = QUrl(saved->offlineTarget).isLocalFile() ? QUrl(saved->offlineTarget).toLocalFile() : saved->offlineTarget;
        targetBytes = saved->loadedBytes;
    } else {
        target = path;
    }
    offlineTarget = target;
    rt::trace(QStringLiteral("File saved to : "), target);
    // Sent last, so listeners already find the local path in target and offlineTarget.
    dispatchEvent(rt::make<URLSaverEvent>(URLSaverEvent::LOAD_COMPLETE, 1));
}

void ImageFile::noNet(rt::Event& event) {
    dispatchEvent(rt::make<URLSaverEvent>(event.type(), static_cast<URLSaverEvent&>(event).precent));
}

void ImageFile::loadingProcess(rt::Event& event) {
    dispatchEvent(rt::make<URLSaverEvent>(event.type(), static_cast<URLSaverEvent&>(event).precent));
}
