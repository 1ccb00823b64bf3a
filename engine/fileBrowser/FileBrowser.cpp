/*
 * Runs a file dialog out of pop-up menus: the user walks through folders to pick a file, which is
 * loaded, or a folder to write given bytes to. showBrowser builds the folder window and
 * onFileSelected acts on the pressed button, often by opening the next window. A search runs on
 * ENTER_FRAME in short slices: SearchOnQue keeps calling searchOn2, which visits one entry and
 * leaves the next in lastSearchedFolder, null at the end. The state is static, so one dialog runs
 * at a time, and browsToLoad or browsToSave must set mode and callback first.
 */
#include "fileBrowser/FileBrowser.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <optional>

#include "FileManager.h"
#include "Lang.h"
#include "PopMenu1.h"
#include "QVTextField.h"
#include "Tolvar/DevicePrefrence.h"
#include "Tolvar/UnicodeStatic.h"
#include "popForm/PopButtonData.h"
#include "popForm/PopMenuContent.h"
#include "popForm/PopMenuEvent.h"
#include "popForm/PopMenuFields.h"
#include "runtime/core/Array.h"
#include "runtime/core/Error.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/Event.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/system/Log.h"

rt::Ref<rt::Sprite> FileBrowser::eventListen;
rt::Ref<rt::File> FileBrowser::selectedFile;
// Holds the loaded content after a pick, but in save mode the bytes waiting to be written.
rt::Ref<rt::ByteArray> FileBrowser::selectedFileBytes;
// Runs after a picked file has been loaded; cancelling and saving do not call it.
std::function<void()> FileBrowser::onDone;
// The folder on show, kept after the dialog ends so that the next one opens there. It is also the
// top of a search. Null stands for the list of roots.
rt::Ref<rt::File> FileBrowser::lastLocation;
QString FileBrowser::Name;
uint32_t FileBrowser::driveFrame = 7;
uint32_t FileBrowser::folderFrame = 8;
uint32_t FileBrowser::fileFrame = 9;
uint32_t FileBrowser::noFileFrame = 4;
// 1 while picking a file to load, 2 while picking a folder to save in, 0 before first use and
// after reset.
uint32_t FileBrowser::mode = 0;
std::vector<rt::Ref<rt::File>> FileBrowser::foundedFiles;
QString FileBrowser::lastSearchVal;
// The moment, on sliceClock, at which the current search slice has to stop.
double FileBrowser::queEndTime = NAN;
// The entry the search visits next, a file as well as a folder; null once the walk is over.
rt::Ref<rt::File> FileBrowser::lastSearchedFolder;
std::vector<rt::Ref<rt::File>> FileBrowser::searchQue;
double FileBrowser::frameTimes = NAN;
rt::Ref<QVTextField> FileBrowser::searchTF;
rt::Ref<rt::File> FileBrowser::baseFolder;
QString FileBrowser::baseFolderTarget;
// Milliseconds with fractions, counted from the first call, so only differences between two
// readings mean anything.
std::function<double()> FileBrowser::sliceClock = [] {
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return double(started.nsecsElapsed()) / 1e6;
};

namespace {

QString t(const char* key) { return Lang::t(QLatin1String(key)); }

// Set while the frame listener is registered, which keeps a second search from adding another one.
std::optional<quint64> tickHandle;

// The names in a folder, in the order of its listing (sorted by name). The walk climbs through
// the same folder once per entry in it, so the folder listed last is kept.
QString listedFolder;
QStringList listedNames;

// The result refers to the shared list, so a call for another folder changes what an earlier
// caller holds. A folder that cannot be listed counts as empty, and stays so while it is the one
// kept.
const QStringList& namesIn(const rt::File& folder) {
    if (listedFolder == folder.nativePath()) return listedNames;
    listedNames.clear();
    listedFolder = folder.nativePath();
    try {
        const rt::Ref<rt::Array> listing = folder.getDirectoryListing();
        for (const rt::Value& entry : listing->items())
            if (auto f = entry.ref<rt::File>()) listedNames << f->name();
    } catch (const rt::Error& e) {
        rt::trace(QStringLiteral("The folder cannot be listed : "), e.message());
    }
    return listedNames;
}

void forgetListing() {
    listedFolder.clear();
    listedNames.clear();
}

// Null on either side gives false, even when both are null; showBrowser relies on this where there
// is no base folder.
bool samePlace(const rt::File* a, const rt::File* b) { return a && b && a->nativePath() == b->nativePath(); }

// Only the last part of a name that came from elsewhere counts, so it stays in the chosen folder.
QString safeFileName(QString name) {
    // Backslashes become slashes first, so one cut handles both kinds of path: "C:\docs\a.txt"
    // gives "a.txt".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    name = name.trimmed();
    // Tested after trimming, so " .. " is caught too. A name ending in a slash has an empty last
    // part and also becomes "file".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return QStringLiteral("file");
    return name;
}

// `name` in the folder, or, when that is taken, the first free of name_1, name_2, ... with the
// number before the extension ("photo_2.jpg", "README_1").
rt::Ref<rt::File> freeTarget(const rt::File& folder, const QString& name) {
    rt::Ref<rt::File> target = folder.resolvePath(name);
    // A dot in first place does not start an extension: ".profile" becomes ".profile_1". Only the
    // last dot counts, so "a.tar.gz" becomes "a.tar_1.gz".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 1; target->exists(); ++n) target = folder.resolvePath(base + QStringLiteral("_%1").arg(n) + extension);
    return target;
}

// The file itself travels with the button; the handlers take it back from buttonID and need not
// look anything up by name.
rt::Value entryButton(const rt::Ref<rt::File>& entry, uint32_t frame) {
    return rt::Value(rt::make<PopButtonData>(entry->name(), frame, rt::Value(entry), true, false, true));
}

// The window's own buttons line up two in a row, filled so that no outline meets the column's
// edge; a button that stands alone (cancel, the result list's back) is outlined.
rt::Value commandButton(const char* key, uint32_t frame = 1) {
    // There is no file here, so the handlers fall through to comparing captions. They translate
    // the same key, so a key changed here must be changed there as well.
    return rt::Value(rt::make<PopButtonData>(t(key), frame, rt::Value::null(), true, true));
}
constexpr uint32_t aloneFrame = 3;

rt::Value noFileLine() {
    return rt::Value(rt::make<PopButtonData>(t("no_file_here"), FileBrowser::noFileFrame, rt::Value::null(), false));
}

}  // namespace

void FileBrowser::setUp(uint32_t drive, uint32_t folder, uint32_t file, uint32_t noFile) {
    driveFrame = drive;
    folderFrame = folder;
    fileFrame = file;
    noFileFrame = noFile;
}

bool FileBrowser::isSupported() {
    rt::trace(QStringLiteral("Check the iOS action for file browser first"));
    return true;
}

void FileBrowser::browsToLoad(std::function<void()> done) {
    // The previous result goes first, so after a cancelled dialog the caller finds null and not an
    // older file.
    selectedFile = nullptr;
    selectedFileBytes = nullptr;
    mode = 1;
    onDone = std::move(done);
    showBrowser(lastLocation);
}

void FileBrowser::browsToSave(const rt::Ref<rt::ByteArray>& bytes, const QString& name) {
    // The array is shared, not copied: changes made to it before the user presses save end up in
    // the file.
    selectedFileBytes = bytes;
    mode = 2;
    Name = safeFileName(name);
    // Replaces the callback left by an earlier load.
    onDone = [] {};
    showBrowser(lastLocation);
}

void FileBrowser::showBrowser(const rt::Ref<rt::File>& folder, const QString& message) {
    lastLocation = folder;
    std::vector<rt::Value> buttons{commandButton("cansel", aloneFrame), rt::Value(QStringLiteral(""))};
    baseFolderTarget.clear();
    // On iOS browsing is tied to one folder in the application's storage, created on first use. It
    // also replaces a null location below, so the list of roots is not reached there.
    if (DevicePrefrence::isIOS()) {
        baseFolder = rt::File::applicationStorageDirectory()->resolvePath(QStringLiteral("FileManager"));
        if (!baseFolder->exists()) baseFolder->createDirectory();
        baseFolderTarget = baseFolder->nativePath();
    }
    rt::trace(QStringLiteral("lastLocation : "), lastLocation ? lastLocation->nativePath() : QStringLiteral("null"),
              QStringLiteral(" vs "), baseFolder ? baseFolder->nativePath() : QStringLiteral("null"));
    if (lastLocation) rt::trace(QStringLiteral("Location was not null : "), lastLocation->nativePath());
    else lastLocation = DevicePrefrence::isIOS() ? baseFolder : nullptr;

    // At the base folder there is no way back, which keeps iOS users from climbing above it.
    // Elsewhere baseFolder is normally null and every folder gets the button.
    if (lastLocation && !samePlace(lastLocation.get(), baseFolder.get()))
        buttons.push_back(commandButton("back"));
    if (lastLocation) buttons.push_back(commandButton(mode == 2 ? "save" : "search"));

    QString mainText;
    if (lastLocation) {
        QString path = lastLocation->nativePath();
        // The user sees the path from the base folder on: "<base>/docs" is shown as "/docs".
        if (!baseFolderTarget.isEmpty()) path.remove(baseFolderTarget);
        mainText = message.isEmpty() ? path : message + QLatin1Char('\n') + path;
        // Comparing with this count tells whether the listing added anything. In save mode files
        // are left out, so a folder holding nothing but files also gets the "no file" line.
        const size_t before = buttons.size();
        try {
            const rt::Ref<rt::Array> listing = lastLocation->getDirectoryListing();
            for (const rt::Value& item : listing->items()) {
                auto entry = item.ref<rt::File>();
                if (!entry) continue;
                const bool isFolder = entry->isDirectory();
                if (mode == 2 && !isFolder) continue;
                buttons.push_back(entryButton(entry, isFolder ? folderFrame : fileFrame));
            }
        } catch (const rt::Error& e) {
            rt::trace(QStringLiteral("The folder cannot be listed : "), e.message());
        }
        if (buttons.size() == before) buttons.push_back(noFileLine());
    } else {
        const rt::Ref<rt::Array> roots = rt::File::getRootDirectories();
        // A single root leaves nothing to choose, so it is opened at once and the message goes
        // along.
        if (roots->length() == 1) {
            showBrowser(roots->items().front().ref<rt::File>(), message);
            return;
        }
        for (const rt::Value& item : roots->items())
            if (auto root = item.ref<rt::File>()) buttons.push_back(entryButton(root, driveFrame));
        if (roots->length() == 0) buttons.push_back(noFileLine());
        mainText = message;
    }
    auto content = rt::make<PopMenuContent>(mainText, nullptr, buttons, nullptr, std::nullopt, true, false);
    rt::trace(QStringLiteral("Open browser"));
    PopMenu1::popUp(t("file_selector_title"), nullptr, content, 0, &FileBrowser::onFileSelected);
}

void FileBrowser::onFileSelected(PopMenuEvent& result) {
    // An entry is known by its file, never by its caption: a folder may be called "back".
    if (auto entry = result.buttonID.ref<rt::File>()) {
        if (entry->isDirectory()) showBrowser(entry);
        else selectThisFile(entry);
        return;
    }
    const QString title = result.buttonTitle;
    if (title == t("back")) {
        // A root has no parent, so going back from it leads to the list of roots.
        showBrowser(lastLocation ? lastLocation->parent() : nullptr);
    } else if (title == t("search")) {
        // An empty text, unlike null, wipes the last search term.
        const QString empty = QStringLiteral("");
        searchPage(&empty);
    } else if (title == t("cansel")) {
        rt::trace(QStringLiteral("Cansel"));
        // lastLocation stays, so the next dialog opens in the folder where this one was cancelled.
        selectedFile = nullptr;
        selectedFileBytes = nullptr;
    } else if (title == t("save")) {
        saveHere();
    }
}

void FileBrowser::saveHere() {
    if (!lastLocation) return;
    const rt::Ref<rt::File> target = freeTarget(*lastLocation, Name);
    rt::trace(QStringLiteral("File saved to : "), target->nativePath());
    // The writer's own text (a path and a system error) goes to the log; the user reads ours.
    const QString failure = FileManager::seveFile(target, selectedFileBytes, false, nullptr);
    // An empty text means success. After a failure the same folder opens again, and the bytes and
    // Name are still there for another try.
    if (!failure.isEmpty()) showBrowser(lastLocation, t("file_not_saved"));
}

void FileBrowser::selectThisFile(const rt::Ref<rt::File>& file) {
    selectedFile = file;
    selectedFileBytes = FileManager::loadFile(file);
    if (!selectedFileBytes) {
        // A file that is gone or unreadable is not a choice: the user sees why and picks again.
        selectedFile = nullptr;
        // The folder window opens even when the file was picked from the search results.
        showBrowser(lastLocation, t("file_not_readable") + QLatin1Char(' ') + file->name());
        return;
    }
    // Calls a copy, because the callback may start another dialog, which replaces onDone while it
    // is still running.
    if (std::function<void()> done = onDone) done();
}

// ---- search -------------------------------------------------------------------------------------

void FileBrowser::searchPage(const QString* term) {
    // Null keeps the last term, so coming back from the wait window or the results fills the field
    // with it again.
    if (term) lastSearchVal = *term;
    foundedFiles.clear();
    // One frame at 30 frames a second, about 33.3 ms; SearchOnQue derives its slice from it.
    frameTimes = 1000.0 / 30;
    auto fields = rt::make<PopMenuFields>();
    fields->addField(t("search"), lastSearchVal, QString(), false, true, true, 1, 1, 1, 0);
    auto content = rt::make<PopMenuContent>(
        QStringLiteral(""), fields,
        std::vector<rt::Value>{commandButton("search"), commandButton("back")});
    PopMenu1::popUp(t("file_selector_title"), nullptr, content, 0, &FileBrowser::onSearchButton);
}

void FileBrowser::onSearchButton(PopMenuEvent& result) {
    if (result.buttonTitle != t("search")) {
        showBrowser(lastLocation);
        return;
    }
    lastSearchVal = result.field ? result.field->get(t("search")).toString() : QString();
    // Every file name contains the empty text, so an empty term would match all files; the page is
    // shown again instead.
    if (lastSearchVal.isEmpty()) {
        searchPage(nullptr);
        return;
    }
    startSearch();
}

void FileBrowser::startSearch() {
    rt::trace(QStringLiteral("Start the search about : "), lastSearchVal);
    auto counter = rt::make<rt::MovieClip>();
    searchTF = rt::make<QVTextField>(0x000000, 30, QStringLiteral("B Yekan Regular"), QStringLiteral("center"), 0);
    searchTF->setWidth(400);
    searchTF->setX(-searchTF->width() / 2);
    searchTF->setText(QStringLiteral("0"));
    counter->addChild(searchTF.get());
    // The walk starts at the folder on show and ends when it has climbed back to it.
    lastSearchedFolder = lastLocation;
    startSearchig();
    auto content = rt::make<PopMenuContent>(
        t("founded_items"), nullptr,
        std::vector<rt::Value>{commandButton("back"), commandButton("see_the_result")},
        counter);
    PopMenu1::popUp(t("please_wait"), nullptr, content, 0, &FileBrowser::onSearchButton2);
}

void FileBrowser::startSearchig() {
    searchQue.clear();
    const rt::Ref<rt::Array> roots = rt::File::getRootDirectories();
    for (const rt::Value& root : roots->items())
        if (auto f = root.ref<rt::File>()) searchQue.push_back(f);
    // A new search has to see the folders as they are now, not as the previous walk left them.
    forgetListing();
    if (!eventListen) eventListen = rt::make<rt::Sprite>();
    if (!tickHandle) tickHandle = eventListen->addEventListener(rt::Event::ENTER_FRAME, [](rt::Event&) { SearchOnQue(); });
}

void FileBrowser::SearchOnQue() {
    // The wait window put away by anything but its own buttons (a page change, a sign-out): the
    // walk ends there, and no result list comes up later that nobody asked for.
    if (!PopMenu1::isOpen()) {
        stopSearching();
        return;
    }
    if (searchTF) searchTF->setText(UnicodeStatic::arabicNumber(QString::number(foundedFiles.size())));
    // Four fifths of a frame, about 26.7 ms, go to the search and the rest is left for drawing.
    // The time is checked between entries, so one slow listing can overrun it.
    queEndTime = sliceClock() + frameTimes * 4 / 5;
    while (sliceClock() < queEndTime) {
        if (!lastSearchedFolder) {
            // The listener goes before the results open; otherwise the next frame would find the
            // walk finished and open them again.
            stopSearching();
            ShowSearchResult();
            return;
        }
        searchOn2(lastSearchedFolder);
    }
}

// Takes one step of a depth-first walk. With b/c.txt and d.txt in /a the visits are /a, /a/b,
// /a/b/c.txt, /a/d.txt; the climb then reaches /a and the walk ends.
void FileBrowser::searchOn2(const rt::Ref<rt::File>& entry) {
    // A linked folder is not entered: a link to a folder above it would never end the walk.
    const bool isFolder = entry->isDirectory() && !QFileInfo(entry->nativePath()).isSymLink();
    if (isFolder) {
        const QStringList& names = namesIn(*entry);
        // An empty or unreadable folder has no first entry, so the walk goes on with the climb
        // below.
        if (!names.isEmpty()) {
            lastSearchedFolder = entry->resolvePath(names.front());
            return;
        }
    } else if (!entry->isDirectory() && entry->name().contains(lastSearchVal, Qt::CaseSensitive)) {
        // Folders, linked ones included, are not matched by name, and upper and lower case differ.
        foundedFiles.push_back(entry);
    }
    // Climb to the next entry after this one, or after the nearest folder above it that has one.
    rt::Ref<rt::File> current = entry;
    // Collected apart because SearchOnQue passes lastSearchedFolder itself as entry: assigning it
    // earlier would change entry too.
    rt::Ref<rt::File> next;
    while (true) {
        rt::Ref<rt::File> parent = current->parent();
        // Tested before looking at siblings, so the walk does not spill over into the folders
        // beside the starting one.
        if (samePlace(current.get(), lastLocation.get()) || !parent) break;
        const QStringList& siblings = namesIn(*parent);
        // The first name after this one: an entry that vanished meanwhile still has its place.
        const auto after = std::upper_bound(siblings.begin(), siblings.end(), current->name());
        if (after != siblings.end()) {
            next = parent->resolvePath(*after);
            break;
        }
        current = parent;
    }
    lastSearchedFolder = next;
}

// Can be called when no search runs. The files found so far are kept, so they can still be shown.
void FileBrowser::stopSearching() {
    if (eventListen && tickHandle) eventListen->removeEventListener(rt::Event::ENTER_FRAME, *tickHandle);
    tickHandle.reset();
}

void FileBrowser::onSearchButton2(PopMenuEvent& result) {
    stopSearching();
    // Any other button shows what has been found up to now, even though the walk was cut short.
    if (result.buttonTitle == t("back")) searchPage(nullptr);
    else ShowSearchResult();
}

void FileBrowser::ShowSearchResult() {
    std::vector<rt::Value> buttons{commandButton("back", aloneFrame), rt::Value(QStringLiteral(""))};
    for (const rt::Ref<rt::File>& file : foundedFiles) buttons.push_back(entryButton(file, fileFrame));
    if (foundedFiles.empty()) buttons.push_back(noFileLine());
    auto content = rt::make<PopMenuContent>(Lang::label(QStringLiteral("founded_files_with")) + lastSearchVal, nullptr, buttons);
    PopMenu1::popUp(t("search"), nullptr, content, 0, &FileBrowser::onResultButton);
}

void FileBrowser::onResultButton(PopMenuEvent& result) {
    // The back button carries no file and leads to the search page, which keeps the term but drops
    // the results.
    if (auto file = result.buttonID.ref<rt::File>()) selectThisFile(file);
    else searchPage(nullptr);
}

void FileBrowser::reset() {
    // Has to come before eventListen is released, since the listener is removed through it. The
    // frame numbers from setUp and sliceClock keep their values.
    stopSearching();
    eventListen = nullptr;
    selectedFile = nullptr;
    selectedFileBytes = nullptr;
    onDone = nullptr;
    lastLocation = nullptr;
    Name.clear();
    mode = 0;
    foundedFiles.clear();
    lastSearchVal.clear();
    queEndTime = NAN;
    lastSearchedFolder = nullptr;
    searchQue.clear();
    frameTimes = NAN;
    searchTF = nullptr;
    baseFolder = nullptr;
    baseFolderTarget.clear();
    forgetListing();
}
