#pragma once
// The in-app file browser, inside the large pop-up window: each folder is a list of buttons, one
// per entry, with buttons to go back, to search below the folder, to save, or to cancel. It picks
// a file to attach (load mode) or a folder to save a downloaded file into (save mode).
//
//   FileBrowser::browsToLoad([] { attach(FileBrowser::selectedFile, FileBrowser::selectedFileBytes); });
//   FileBrowser::browsToSave(bytes, u"report.pdf"_qs);
//
// On iOS it is kept inside the folder "FileManager" of the application storage; elsewhere it
// starts at the file system's roots. There is one browser: everything is static, and the folder
// shown last is shown again on the next use.
//
// A search walks the tree below the shown folder depth first, one entry per step, in slices of
// four fifths of a frame, so the window keeps moving; a live counter shows the matches.
#include <QString>
#include <functional>
#include <vector>

#include "runtime/core/Ref.h"

namespace rt {
class ByteArray;
class File;
class Sprite;
}  // namespace rt
class PopMenuEvent;
class QVTextField;

class FileBrowser {
public:
    /// The source of the frame ticks that drive the search (never on the display).
    static rt::Ref<rt::Sprite> eventListen;
    /// Load mode: the file the user chose.
    static rt::Ref<rt::File> selectedFile;
    /// Load mode: the content of the chosen file. Save mode: the bytes to save.
    static rt::Ref<rt::ByteArray> selectedFileBytes;
    /// Load mode: called once a file is chosen and read.
    static std::function<void()> onDone;
    /// The folder shown now; null shows the roots.
    static rt::Ref<rt::File> lastLocation;
    /// Save mode: the name to save under, as the server gave it.
    static QString Name;
    static uint32_t driveFrame;
    static uint32_t folderFrame;
    static uint32_t fileFrame;
    static uint32_t noFileFrame;
    /// 1 load, 2 save, 0 before the first use.
    static uint32_t mode;
    static std::vector<rt::Ref<rt::File>> foundedFiles;
    /// The search term, kept between searches.
    static QString lastSearchVal;
    /// When the current search slice ends, on sliceClock.
    static double queEndTime;
    /// The next entry the search visits; null once the walk is complete.
    static rt::Ref<rt::File> lastSearchedFolder;
    static std::vector<rt::Ref<rt::File>> searchQue;
    /// The length of one frame in milliseconds, set when the search page opens.
    static double frameTimes;
    /// The live counter of the wait window.
    static rt::Ref<QVTextField> searchTF;
    /// iOS: the folder "FileManager" of the application storage.
    static rt::Ref<rt::File> baseFolder;
    /// iOS: the native path of baseFolder; empty elsewhere.
    static QString baseFolderTarget;
    /// Milliseconds of real time, which ends a search slice. The virtual clock of the tests stands
    /// still within a frame, so they count calls here instead.
    static std::function<double()> sliceClock;

    /// Replaces the button frames of drives, folders, files and the empty-folder line.
    static void setUp(uint32_t driveFrame, uint32_t folderFrame, uint32_t fileFrame, uint32_t noFileFrame);
    /// Always true (asked before the browser is offered).
    static bool isSupported();
    /// Lets the user choose a file; `onDone` hears of it, which then reads selectedFile and
    /// selectedFileBytes. Cancelling calls nothing.
    static void browsToLoad(std::function<void()> onDone);
    /// Lets the user choose a folder and saves the bytes there under `name`, numbered when the
    /// name is taken. Only the last part of `name` counts: it never leads to another folder.
    static void browsToSave(const rt::Ref<rt::ByteArray>& bytes, const QString& name);
    /// Shows a folder (null: the roots); a message stands above its path.
    static void showBrowser(const rt::Ref<rt::File>& folder, const QString& message = QString());
    /// Forgets the last folder, search and choice, and stops a search (sign-out, tests).
    static void reset();

private:
    static void onFileSelected(PopMenuEvent& result);
    static void selectThisFile(const rt::Ref<rt::File>& file);
    static void saveHere();
    static void searchPage(const QString* term);
    static void onSearchButton(PopMenuEvent& result);
    static void startSearch();
    static void startSearchig();
    static void SearchOnQue();
    static void searchOn2(const rt::Ref<rt::File>& entry);
    static void stopSearching();
    static void onSearchButton2(PopMenuEvent& result);
    static void ShowSearchResult();
    static void onResultButton(PopMenuEvent& result);
};
