#pragma once
// The one full-screen media viewer: a list of items shown one at a time over the application,
// under a banner with the item's title, a close button, a download button and the paging
// buttons. Each kind of item has its display (flat picture, panorama, sphere, video, PDF, other
// file); items stored locally first download with a busy indicator and a progress bar. The user
// pages with the buttons or a quick horizontal swipe and closes the viewer with the close button,
// a short tap on the background or the device back and home keys, which it takes before anything
// else while shown.
//
//   DarkBox::setUp(visibleArea, Lang::t("no_internet"), "", [this] { save(); });   // once, at start-up
//   DarkBox::show(items, 2, [this] { viewerClosed(); });
//
// The instance is part of the main timeline's art; everything else uses the static members.
#include <QString>
#include <functional>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Rectangle.h"

namespace rt {
class Event;
class KeyboardEvent;
class MouseEvent;
}  // namespace rt
class BinaryFile;
class FlatImage;
class ImageFile;
class PanoramaImage;
class SphereImage;
class StageVideo;
class TitleText;
class VideoImage;
class WebOpener;

class DarkBox : public rt::MovieClip {
    RT_OBJECT("darkBox::DarkBox")
public:
    using Callback = std::function<void()>;
    using Items = std::vector<rt::Ref<ImageFile>>;

    DarkBox();
    explicit DarkBox(const rt::Symbol* art);
    ~DarkBox() override;

    /// Keeps the texts, the save function and the layout flags, then lays the viewer out over the
    /// area. With rtf (right to left) the next item lies to the left and a swipe to the right
    /// shows it. On a desktop system, an application descriptor for Android without hardware
    /// acceleration throws an rt::Error that says what the descriptor needs.
    static void setUp(const rt::Rectangle& area, const QString& noNetTitle = QStringLiteral("No Internet Connection Available"),
                      const QString& noImageTitle = QString(), Callback saveButtonFunction = {},
                      bool showTitleInFullLine = false, bool rtf = true);
    /// Opens the viewer on a copy of the list at the index; onClose runs at every close.
    static void show(const Items& items, unsigned index = 0, Callback onClose = {});
    static void hide();
    /// The item shown now; null when the index lies beyond the list.
    static rt::Ref<ImageFile> currentMedia();
    static unsigned getCurrentImageIndex();

    static inline rt::WeakRef<DarkBox> ME;
    static inline QString noNetTitle;
    static inline QString noImageTitle;
    static inline Callback saveButtonFunction;
    static inline bool showTitleInFullLine = false;
    static inline bool rtf = true;

    Items images;
    unsigned currentImage = 0;
    unsigned totalImages = 0;
    Callback closeFunction;
    rt::Rectangle imageSize;
    double mouseDownTime = NAN;
    unsigned mouseUpMinimomTime = 100;
    rt::Ref<StageVideo> stageVideo;
    rt::Ref<FlatImage> box_flat;
    rt::Ref<PanoramaImage> box_pano;
    rt::Ref<SphereImage> box_shp;
    rt::Ref<BinaryFile> box_binary;
    rt::Ref<VideoImage> box_vid;
    rt::Ref<WebOpener> box_stageWeb;
    rt::Ref<rt::MovieClip> bannerMC;
    rt::Ref<TitleText> titleMC;
    rt::Ref<rt::MovieClip> closeMC;
    rt::Ref<rt::MovieClip> downloadMC;
    rt::Ref<rt::MovieClip> backMC;
    rt::Ref<rt::MovieClip> nextMC;
    rt::Ref<rt::MovieClip> prevMC;
    rt::Ref<rt::MovieClip> precentMC;
    rt::Ref<rt::MovieClip> preLoderMC;
    rt::Ref<rt::MovieClip> _Watermarkdark_mc;

    /// The instance's side of the static members of the same purpose.
    void layOut(const rt::Rectangle& area);
    void showList(const Items& items, unsigned index, Callback onClose);
    void close();
    rt::Ref<ImageFile> current() const;

private:
    void nextImage();
    void prevImage();
    void closeMe();
    void downloadCurrentMedia();
    void startCloseTimer();
    void mouseUpEventControll();
    void catchBackButton(rt::KeyboardEvent& event);
    void mouseDragedRight();
    void mouseDraggedLeft();
    bool mouseSwipEnambed() const;
    void manageCurrentImage(int index = -1);
    void loadImage(const rt::Ref<ImageFile>& item);
    void showPrecent(rt::Event& event);
    void noInternet();
    void imageDownloaded(rt::Event& event);
    void showReadyImage(ImageFile* item);
    void hideBusyOncePdfDrawn();
    void hideAll();
    void onHide();
    void hideWherePlaced(rt::Event& event);
    void listenTo(ImageFile* item);
    void dropStageVideo();

    rt::Ref<ImageFile> listened_;
    bool swipesAdded_ = false;
};
