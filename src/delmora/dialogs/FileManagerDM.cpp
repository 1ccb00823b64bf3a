/*
 * Leads the user through two chains of dialogs, one to load a file and one to save a media item,
 * where the handler of each dialog opens the next. The steps share static members, so there is
 * room for one load and one save at a time. finish reports a load, whose result the caller reads
 * from loadedFile and the fields beside it. A save first gets the item's bytes, downloading them
 * if they are not there yet, and then offers the places that can take them.
 */
#include "delmora/dialogs/FileManagerDM.h"

#include <cmath>

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "Tolvar/DeviceImage.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "darkBox/ImageFile.h"
#include "delmora/dialogs/ZoomArea.h"
#include "fileBrowser/FileBrowser.h"
#include "netManager/urlSaver/URLSaverEvent.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "popForm/PopMenuFields.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/system/Log.h"

bool FileManagerDM::getName = false;
bool FileManagerDM::fileIsImage = false;
std::function<void()> FileManagerDM::onDone;
rt::Ref<rt::ByteArray> FileManagerDM::loadedFile;
QString FileManagerDM::loadedFileName;
QString FileManagerDM::loadedFileExtention;
rt::Ref<ImageFile> FileManagerDM::saveThisMedia;

namespace {
QString t(const char* key) { return Lang::t(QLatin1String(key)); }

// A choice of where a file comes from or goes to: a row of the list look.
rt::Value sourceButton(const char* key) {
    return rt::Value(rt::make<PopButtonData>(t(key), 2, rt::Value::null(), true, false, true));
}
// A command of a dialog; single-line commands line up two in a row.
rt::Value dialogButton(const char* key, bool singleLine = true) {
    return rt::Value(rt::make<PopButtonData>(t(key), 1, rt::Value::null(), true, singleLine, true));
}

void popUp(const QString& title, const QString& text, std::vector<rt::Value> buttons,
           PopMenu::OnButton handler, const rt::Ref<PopMenuFields>& fields = nullptr,
           const rt::Ref<rt::DisplayObject>& shown = nullptr) {
    auto content = rt::make<PopMenuContent>(text, fields, std::move(buttons), shown, std::nullopt, true, false);
    PopMenu1::popUp(title, nullptr, content, 0, std::move(handler));
}

QString standInPath() {
    return rt::File::desktopDirectory()->resolvePath(FileManagerDM::standInPicture)->nativePath();
}

// The callback may start the next load, which replaces it: it runs as a copy.
void finish() {
    if (std::function<void()> done = FileManagerDM::onDone) done();
}

// The listeners of the save's download, taken off once the download has told its end, so that a
// later download of the same item (the viewer's) opens no save dialog.
rt::EventDispatcher::Handle completeListener = 0;
rt::EventDispatcher::Handle noNetListener = 0;

// Relies on the order of the type numbers: whatever lies from TYPE_FLAT to TYPE_SPHERE, both
// included, counts as a picture.
bool isPicture(int type) { return type >= ImageFile::TYPE_FLAT && type <= ImageFile::TYPE_SPHERE; }
}  // namespace

// ---- loading a file ------------------------------------------------------------------------------

void FileManagerDM::loadFile(std::function<void()> done, bool withName) {
    onDone = std::move(done);
    getName = withName;
    // The last result is cleared before the first dialog, so it cannot be taken for the result of
    // this load.
    loadedFile = nullptr;
    loadedFileName = QStringLiteral("");
    showSources(t("select_file_type"));
}

// The text is a parameter because onImageReady opens the same list again with the reason why a
// picture failed.
void FileManagerDM::showSources(const QString& text) {
    std::vector<rt::Value> buttons{sourceButton("select_from_gallery"), sourceButton("take_a_photo")};
    if (FileBrowser::isSupported()) buttons.push_back(sourceButton("select_file"));
    buttons.emplace_back(QStringLiteral(""));
    buttons.emplace_back(t("back"));
    popUp(t("file_select"), text, std::move(buttons), &FileManagerDM::onFileSelected);
}

void FileManagerDM::onFileSelected(PopMenuEvent& event) {
    const QString chosen = event.buttonTitle;
    if (chosen == t("select_from_gallery")) {
        // Remembered for the name dialog, whose back button returns to the preview when the file
        // is a picture.
        fileIsImage = true;
        // The library's own picker wherever the library can be browsed; the stand-in picture
        // only where it cannot.
        DeviceImage::loadImageFromGallery(&FileManagerDM::onImageReady, std::nullopt, NAN, NAN, standInPath());
    } else if (chosen == t("take_a_photo")) {
        fileIsImage = true;
        DeviceImage::getCameraImage(&FileManagerDM::onImageReady, NAN, NAN, standInPath());
    } else if (chosen == t("select_file")) {
        rt::trace(QStringLiteral("Open file browser"));
        FileBrowser::browsToLoad(&FileManagerDM::onFileBrowsed);
    } else {
        // Any title that is not one of the three sources, back included, ends the load without a
        // file.
        cancelLoad();
    }
}

// The callback runs after a cancel too; the caller recognises it by the null loadedFile.
void FileManagerDM::cancelLoad() {
    loadedFile = nullptr;
    loadedFileName = QStringLiteral("");
    finish();
}

void FileManagerDM::onImageReady() {
    // A picture that could not be read or decoded is not a choice: the user sees why and picks
    // again. A pick that brought nothing (cancelled, or no picture where one stands in) ends the load.
    if (!DeviceImage::imageBytes && DeviceImage::loadFailed) {
        // onDone is not called here, as the load is still going on.
        showSources(t("image_not_readable"));
        return;
    }
    if (!DeviceImage::imageBytes) {
        cancelLoad();
        return;
    }
    // Pictures from the gallery and the camera are given this extension; only a browsed file
    // brings its own.
    loadedFileExtention = Constants::letter_content_type_jpg;
    loadedFile = DeviceImage::imageBytes;
    showImageEditor();
}

void FileManagerDM::onFileBrowsed() {
    loadedFile = FileBrowser::selectedFileBytes;
    const QString extension = FileBrowser::selectedFile ? FileBrowser::selectedFile->extension() : QString();
    // An extension "pdf" becomes ".pdf"; without a selected file only the dot is left.
    loadedFileExtention = QStringLiteral(".") + extension;
    // The comparison is exact, upper and lower case included, so just this one spelling marks a
    // browsed file as a picture.
    fileIsImage = loadedFileExtention == Constants::letter_content_type_jpg;
    // A browsed file goes to the name dialog whatever getName says, with its own name filled in.
    // getName decides only after the picture preview.
    getNameString(FileBrowser::selectedFile ? FileBrowser::selectedFile->name() : QString());
}

void FileManagerDM::showImageEditor() {
    const double width = ZoomArea::fitWidth(Constants::popContentWidth);
    const double height = Constants::popContentHeight - 170;
    auto picture = rt::make<LightImage>(0, 0);
    picture->setUp2(false);
    // The preview gets a byte array object of its own, so loadedFile stays the one meant for the
    // caller. loadedFile must not be null here.
    picture->setUpBytes(rt::make<rt::ByteArray>(loadedFile->data()), true, width, height, 0, 0, false, true);
    auto holder = ZoomArea::hold(picture.get(), width, height);
    popUp(QStringLiteral(""), QStringLiteral(""), {dialogButton("select"), dialogButton("back")},
          &FileManagerDM::onEditorButtonSelects, nullptr, holder);
}

void FileManagerDM::onEditorButtonSelects(PopMenuEvent& event) {
    // Back in the preview cancels the whole load; it does not return to the list of sources.
    if (event.buttonTitle == t("back")) {
        cancelLoad();
    } else if (event.buttonTitle == t("select")) {
        rt::trace(QStringLiteral("Get name : "), getName);
        if (getName) getNameString(QStringLiteral(""));
        else finish();
    }
}

void FileManagerDM::getNameString(const QString& name) {
    auto fields = rt::make<PopMenuFields>();
    // The translated label is also the key under which onFileNameSelected reads the name.
    fields->addField(t("file_name"), name, QStringLiteral("default"), false, true, true, 1, 1, 1, 0);
    popUp(t("new_attach"), t("select_name_for_file"), {dialogButton("save_name"), dialogButton("back")},
          &FileManagerDM::onFileNameSelected, fields);
}

void FileManagerDM::onFileNameSelected(PopMenuEvent& event) {
    if (event.buttonTitle == t("save_name")) {
        QString name = event.field ? event.field->get(t("file_name")).toString() : QString();
        // An empty or missing entry is replaced by the no_name text.
        if (name.isEmpty()) name = t("no_name");
        loadedFileName = name;
        finish();
    } else if (event.buttonTitle == t("back")) {
        if (fileIsImage) showImageEditor();
    }
}

// ---- saving a media item -------------------------------------------------------------------------

void FileManagerDM::saveFile(const rt::Ref<ImageFile>& media) {
    // The stored handles belong to the item they were added to, so its listeners must come off
    // before saveThisMedia changes.
    if (saveThisMedia) listenTo(saveThisMedia.get(), false);
    saveThisMedia = media;
    // Passing null just drops the previous item and stops listening to it.
    if (!media) return;
    if (media->targetBytes) {
        // With the bytes already there no download is needed; a complete event made here sends the
        // item down the same path as a finished download.
        rt::Ref<URLSaverEvent> ready = rt::make<URLSaverEvent>(URLSaverEvent::LOAD_COMPLETE, 1);
        fileDownloaded(*ready);
        return;
    }
    rt::trace(QStringLiteral("Download image"));
    Hints::pleaseWait(&FileManagerDM::canselSaveMedia);
    // Listening starts before the download does, so that an end reported from within the download
    // call is not missed.
    listenTo(media.get(), true);
    media->download(0);
}

void FileManagerDM::listenTo(ImageFile* media, bool on) {
    if (on) {
        completeListener = media->addEventListener(URLSaverEvent::LOAD_COMPLETE, [](rt::Event& e) { fileDownloaded(e); });
        noNetListener = media->addEventListener(URLSaverEvent::NO_INTERNET, [](rt::Event& e) { noNet(e); });
        return;
    }
    // A handle of 0 means that no listener is set, so switching off twice, or before anything was
    // switched on, does nothing.
    if (completeListener) media->removeEventListener(URLSaverEvent::LOAD_COMPLETE, completeListener);
    if (noNetListener) media->removeEventListener(URLSaverEvent::NO_INTERNET, noNetListener);
    completeListener = noNetListener = 0;
}

void FileManagerDM::fileDownloaded(rt::Event&) {
    if (!saveThisMedia) return;
    listenTo(saveThisMedia.get(), false);
    // The wait box sits in the window of PopMenu2, while the next dialog opens in PopMenu1, so it
    // is closed explicitly.
    Hints::hide();
    // Only pictures go into the photo library: other files would leave nothing there.
    const bool toLibrary = isPicture(saveThisMedia->type);
    const bool toFolder = FileBrowser::isSupported();
    // Reached, for example, by an item that is not a picture on a device without a file browser:
    // the user gets a message in place of a list with nothing to choose.
    if (!toLibrary && !toFolder) {
        PopMenu1::close();
        Hints::show(t("cant_save_this"), true, -1);
        return;
    }
    std::vector<rt::Value> buttons;
    if (toLibrary) buttons.push_back(sourceButton("save_to_gallery"));
    if (toFolder) buttons.push_back(sourceButton("save_to_sd"));
    buttons.push_back(dialogButton("back", false));
    popUp(t("file_save"), t("where_to_save"), std::move(buttons), &FileManagerDM::onSaveMethodSelects);
}

void FileManagerDM::onSaveMethodSelects(PopMenuEvent& event) {
    if (!saveThisMedia) return;
    if (event.buttonTitle == t("save_to_gallery")) {
        // Without a cancel callback this box has no button. The message from onImageSaved replaces
        // it, or it closes by itself when waitTimer runs out.
        Hints::pleaseWait();
        DeviceImage::saveImageToGallery(saveThisMedia->targetBytes, &FileManagerDM::onImageSaved);
    } else if (event.buttonTitle == t("save_to_sd")) {
        rt::trace(QStringLiteral("Save brows not supported yet"));
        // The item's full title goes along with the bytes to the file browser, which takes over
        // from here.
        FileBrowser::browsToSave(saveThisMedia->targetBytes, saveThisMedia->fullTitle());
    }
}

void FileManagerDM::onImageSaved() {
    Hints::show(t(DeviceImage::savedToGallery ? "image_save_gallery" : "image_not_saved_gallery"), true, -1);
}

void FileManagerDM::noNet(rt::Event&) {
    // The save ends here; the item's own download goes on for the viewer that shows it.
    if (saveThisMedia) listenTo(saveThisMedia.get(), false);
    // This message takes the place of the wait box, as both use the same window.
    Hints::noInternet();
}

void FileManagerDM::canselSaveMedia(PopMenuEvent&) {
    if (!saveThisMedia) return;
    // The listeners come off first, so nothing the item reports while it is being cancelled gets
    // back here. Unlike noNet, this also stops the item's download.
    listenTo(saveThisMedia.get(), false);
    saveThisMedia->cansel();
}
