/*
 * Keeps a photo library as a plain folder of files, with no index: listing and numbering read the
 * folder afresh each time. Browsing hands the listed paths to the picker and turns its answer into
 * an event, while saving encodes a bitmap, writes it under a new number and reports the outcome
 * later through the clock. Both callbacks hold the object weakly, so a caller that wants the
 * result must keep it alive.
 */
#include "runtime/media/CameraRoll.h"

#include <QDir>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>

#include "runtime/core/Error.h"
#include "runtime/display/BitmapData.h"
#include "runtime/media/ErrorEvent.h"
#include "runtime/media/ImagePicker.h"
#include "runtime/media/MediaEvent.h"
#include "runtime/media/MediaType.h"
#include "runtime/storage/File.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/Log.h"
#include "runtime/system/Paths.h"
#include "runtime/time/Clock.h"

namespace rt {

QString CameraRoll::libraryFolder() {
    const QString folder = Paths::storageRoot() + QStringLiteral("/Pictures");
    QDir().mkpath(folder);
    return folder;
}

QStringList CameraRoll::pictures() {
    QStringList out;
    const QDir dir(libraryFolder());
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        // The format is detected from the file's content, so a file that is no readable image is
        // left out whatever its extension.
        if (!QImageReader::imageFormat(path).isEmpty()) out.append(path);
    }
    return out;
}

void CameraRoll::browseForImage(const Ref<CameraRollBrowseOptions>&) {
    ImagePicker::open(pictures(), [weak = WeakRef<CameraRoll>(this)](const QString& path) {
        Ref<CameraRoll> roll = weak.lock();
        if (!roll) return;
        // An empty path is the picker's sign for a cancelled choice.
        if (path.isEmpty()) roll->dispatchEvent(make<Event>(Event::CANCEL));
        else roll->dispatchEvent(make<MediaEvent>(MediaEvent::SELECT, false, false,
                                                  make<MediaPromise>(make<File>(path), MediaType::IMAGE)));
    });
}

void CameraRoll::addBitmapData(BitmapData* bitmapData) {
    if (!bitmapData || bitmapData->isDisposed()) throw ArgumentError(QStringLiteral("no picture to save"), 2007);
    const QByteArray jpeg = bitmapData->encode(bitmapData->rect(), JPEGEncoderOptions(90));

    // The next free number after the highest in the library.
    static const QRegularExpression numbered(QStringLiteral("^IMG_(\\d+)\\.jpg$"), QRegularExpression::CaseInsensitiveOption);
    // Gaps are not refilled: with IMG_0001.jpg and IMG_0005.jpg the next is IMG_0006.jpg. An empty
    // library starts at IMG_0001.jpg, and past 9999 the number simply grows to five digits.
    int highest = 0;
    for (const QString& name : QDir(libraryFolder()).entryList(QDir::Files)) {
        const auto m = numbered.match(name);
        if (m.hasMatch()) highest = std::max(highest, m.captured(1).toInt());
    }
    const QString path = QDir(libraryFolder()).filePath(QStringLiteral("IMG_%1.jpg").arg(highest + 1, 4, 10, QLatin1Char('0')));
    QSaveFile file(path);
    // QSaveFile puts the file in place only on commit(), so a failed write leaves no partial
    // picture in the library. The steps short-circuit: an empty encoding never opens the file.
    const bool saved = !jpeg.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size() && file.commit();
    if (!saved) trace(QStringLiteral("the picture could not be saved to the library:"), path);
    // Success and failure are both sent from the clock, so listeners hear of them after this call
    // has returned.
    Clock::schedule(0, [weak = WeakRef<CameraRoll>(this), saved, path] {
        Ref<CameraRoll> roll = weak.lock();
        if (!roll) return;
        if (saved) roll->dispatchEvent(make<Event>(Event::COMPLETE));
        else roll->dispatchEvent(make<ErrorEvent>(ErrorEvent::ERROR, false, false,
                                                  QStringLiteral("the picture could not be saved to ") + path, 2038));
    });
}

RT_REGISTER_CLASS(CameraRoll, "rt.media::CameraRoll", "rt.events::EventDispatcher")

}  // namespace rt
