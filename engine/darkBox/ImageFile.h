#pragma once
// One item of the media viewer: the address of a picture, panorama, sphere, video, PDF or other
// file, its title and its kind. The item downloads its own local copy through the download cache
// and reports it with URLSaverEvents of its own (LOADING with a fraction, NO_INTERNET,
// LOAD_COMPLETE); listeners then read `target` (the local path) and `targetBytes`. Once stored, an
// item stays stored: a later download completes at once, before `download` returns.
//
//   auto item = rt::make<ImageFile>(address, title, ImageFile::TYPE_PDF);
//   item->addEventListener(URLSaverEvent::LOAD_COMPLETE, this, &Attachments::fileReady);
//   item->download();
#include <QString>

#include "runtime/events/EventDispatcher.h"

namespace rt {
class ByteArray;
class Event;
}  // namespace rt
class URLSaver;

class ImageFile : public rt::EventDispatcher {
    RT_OBJECT("darkBox::ImageFile")
public:
    static constexpr int TYPE_FLAT = 1;
    static constexpr int TYPE_PANORAMA = 2;
    static constexpr int TYPE_SPHERE = 3;
    static constexpr int TYPE_VIDEO = 4;
    /// Always stored locally before it is shown.
    static constexpr int TYPE_PDF = 5;
    /// A file that cannot be shown.
    static constexpr int TYPE_BINARY = 6;

    explicit ImageFile(QString target = QString(), QString title = QString(), int type = 0, bool storeOffline = true);
    ~ImageFile() override;

    /// Starts the download after `delay` milliseconds (0: now); a delayed start still pending is
    /// replaced.
    void download(unsigned delay = 0);
    /// Drops a delayed start and stops a running download.
    void cansel();
    /// Stops the download and deletes the stored copy of the address downloaded last.
    void deleteFile();
    /// A file name to save under: the title (or the address's last part) with ".jpg" for every
    /// kind but PDFs and other files.
    QString fullTitle() const;

    /// The address to show: the remote one, then the local copy's path.
    QString target;
    QString title;
    int type;
    bool storeOffline;
    /// The address being (or last) downloaded.
    QString onlineTarget;
    /// The local copy's path; empty until a download completes.
    QString offlineTarget;
    rt::Ref<URLSaver> saver;
    unsigned timeOutId = 0;
    /// The bytes of the last completed download.
    rt::Ref<rt::ByteArray> targetBytes;

protected:
    void onImageFileSaved(rt::Event* event = nullptr, const QString& path = QString());
    void noNet(rt::Event& event);
    void loadingProcess(rt::Event& event);

private:
    void startDownload();
    void savedEvent(rt::Event& event) { onImageFileSaved(&event); }
};
