#pragma once
// The file dialogs of the application, in the large pop-up window:
//
// - Getting a file for a letter: the user picks the source (the photo library, the camera or the
//   in-app file browser), sees a picked picture in a zoomable preview, names the file, and the
//   caller's callback reads loadedFile (null when the user cancelled), loadedFileName and
//   loadedFileExtention.
// - Saving a file the media viewer shows: downloaded first when needed, then saved into the
//   photo library (pictures only) or into a folder of the file browser.
//
//   FileManagerDM::loadFile([] { if (FileManagerDM::loadedFile) attach(FileManagerDM::loadedFile); }, true);
//   FileManagerDM::saveFile(viewer->currentMedia());
//
// One load or save at a time: a new one replaces the callback and the results of the last.
#include <QString>
#include <functional>

#include "runtime/core/Ref.h"

namespace rt {
class ByteArray;
class Event;
}  // namespace rt
class ImageFile;
class PopMenuEvent;

class FileManagerDM {
public:
    /// Starts a load; with `getName` the user names the file before onDone hears of it.
    static void loadFile(std::function<void()> onDone, bool getName);
    /// Starts saving a media item of the viewer.
    static void saveFile(const rt::Ref<ImageFile>& media);

    /// Where a picture stands in for the camera (and the photo library, where it cannot be
    /// browsed): a file of this name in the desktop folder.
    static inline const QString standInPicture = QStringLiteral("testImage3.jpg");

    static bool getName;
    static bool fileIsImage;
    static std::function<void()> onDone;
    /// The file's bytes; null when the user cancelled.
    static rt::Ref<rt::ByteArray> loadedFile;
    /// The name the user gave ("" when cancelled).
    static QString loadedFileName;
    /// The extension with its leading dot (".jpg" for photographs).
    static QString loadedFileExtention;
    static rt::Ref<ImageFile> saveThisMedia;

private:
    /// The choice of where the file comes from, under `text`.
    static void showSources(const QString& text);
    static void onFileSelected(PopMenuEvent& event);
    static void onImageReady();
    static void onFileBrowsed();
    static void showImageEditor();
    static void onEditorButtonSelects(PopMenuEvent& event);
    static void getNameString(const QString& name);
    static void onFileNameSelected(PopMenuEvent& event);
    static void cancelLoad();
    static void fileDownloaded(rt::Event& event);
    static void onSaveMethodSelects(PopMenuEvent& event);
    static void onImageSaved();
    static void noNet(rt::Event& event);
    static void canselSaveMedia(PopMenuEvent& event);
    static void listenTo(ImageFile* media, bool on);
};
