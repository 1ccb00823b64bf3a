/*
 * Runs the media viewer from opening to closing. The static calls reach the instance through the
 * weak ME. Opening and paging both go through manageCurrentImage, which clears the displays and
 * hands the current item to loadImage; that shows the item at once or waits for its download, and
 * showReadyImage then picks the display by item type. setUp must come before show, because layOut
 * assigns the paging buttons that manageCurrentImage uses without a null check. The enabled
 * pointer doubles as the sign that the viewer is open, since close switches it off while the
 * fade-out still runs.
 */
#include "darkBox/DarkBox.h"

#include <algorithm>

#include "Tolvar/AnimData.h"
#include "Tolvar/DevicePrefrence.h"
#include "Tolvar/Obj.h"
#include "Tolvar/myMultiTouch/MouseDrag.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "darkBox/BinaryFile.h"
#include "darkBox/FlatImage.h"
#include "darkBox/ImageFile.h"
#include "darkBox/PanoramaImage.h"
#include "darkBox/SphereImage.h"
#include "darkBox/VideoImage.h"
#include "darkBox/WebOpener.h"
#include "netManager/urlSaver/URLSaverEvent.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Error.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/media/StageWebView.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/Log.h"
#include "runtime/system/NativeApplication.h"
#include "runtime/time/Clock.h"
#include "videoShow/StageVideo.h"

DarkBox::DarkBox() : DarkBox(rt::Symbol::of<DarkBox>()) {}

DarkBox::DarkBox(const rt::Symbol* art) : rt::MovieClip(art) {
    // Set before anything else, because close() below and the delayed callbacks take their weak
    // reference from ME.
    ME.reset(this);
    bannerMC = Obj::get<rt::MovieClip>(QStringLiteral("banner_mc"), this);
    titleMC = Obj::get<TitleText>(QStringLiteral("title_mc"), this);
    closeMC = Obj::get<rt::MovieClip>(QStringLiteral("close_mc"), this);
    downloadMC = Obj::get<rt::MovieClip>(QStringLiteral("download_mc"), this);
    backMC = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), this);
    precentMC = Obj::get<rt::MovieClip>(QStringLiteral("percent_mc"), this);
    preLoderMC = Obj::get<rt::MovieClip>(QStringLiteral("wait_mc"), this);
    _Watermarkdark_mc = Obj::get<rt::MovieClip>(QStringLiteral("Watermarkdark_mc"), this);

    downloadMC->setButtonMode(true);
    downloadMC->addEventListener(rt::MouseEvent::CLICK, this, &DarkBox::downloadCurrentMedia);
    preLoderMC->setVisible(false);
    precentMC->setVisible(false);
    if (_Watermarkdark_mc) {
        // The watermark takes no pointer events, so taps reach what lies beneath it.
        _Watermarkdark_mc->setMouseChildren(false);
        _Watermarkdark_mc->setMouseEnabled(false);
    }
    closeMC->addEventListener(rt::MouseEvent::CLICK, this, &DarkBox::closeMe);
    backMC->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &DarkBox::startCloseTimer);
    backMC->addEventListener(rt::MouseEvent::MOUSE_UP, this, &DarkBox::mouseUpEventControll);

    box_flat = Obj::findThisClass<FlatImage>(this);
    box_pano = Obj::findThisClass<PanoramaImage>(this);
    box_shp = Obj::findThisClass<SphereImage>(this);
    box_binary = Obj::findThisClass<BinaryFile>(this);
    box_vid = Obj::findThisClass<VideoImage>(this);
    // The web display is made here instead of being looked up in the art, so it exists whatever
    // the art contains.
    box_stageWeb = rt::make<WebOpener>();
    addChild(box_stageWeb.get());
    // The busy mark turns above the PDF's blank page too, while its page in sight is drawn; taps
    // go through it (the web view is shown only where nothing takes the taps over it).
    if (preLoderMC->parent() == this) setChildIndex(preLoderMC.get(), numChildren() - 1);
    preLoderMC->setMouseEnabled(false);
    preLoderMC->setMouseChildren(false);

    setAlpha(0);
    // There is no list and no close callback yet, so this hides the displays, switches the pointer
    // off and starts the fade that ends in onHide.
    close();
    // Art that places the viewer shows it at full opacity once made; it is hidden again where it
    // is put, before any frame draws it over the screen.
    addEventListener(rt::Event::ADDED, this, &DarkBox::hideWherePlaced);
    rt::WeakRef<DarkBox> self = ME;
    // The timer holds the viewer weakly, so it does nothing if the viewer is gone by then.
    rt::setTimeout([self] {
        if (auto box = self.lock()) box->close();
    }, 100);
    // Before every other listener, so that the viewer hears the device keys first while shown.
    rt::NativeApplication::nativeApplication()->addEventListener(rt::KeyboardEvent::KEY_DOWN, this,
                                                                 &DarkBox::catchBackButton, false, 100000, true);
}

DarkBox::~DarkBox() = default;

// ---- the static face -----------------------------------------------------------------------------

void DarkBox::setUp(const rt::Rectangle& area, const QString& noNetTitle, const QString& noImageTitle,
                    Callback saveButtonFunction, bool showTitleInFullLine, bool rtf) {
    // The parameters hide the static members of the same names, so each assignment has to name the
    // class.
    DarkBox::noNetTitle = noNetTitle;
    DarkBox::noImageTitle = noImageTitle;
    DarkBox::saveButtonFunction = std::move(saveButtonFunction);
    DarkBox::showTitleInFullLine = showTitleInFullLine;
    DarkBox::rtf = rtf;
    // Comes after the assignments because layOut reads rtf, showTitleInFullLine and
    // saveButtonFunction. Without an instance the values are still kept.
    if (auto box = ME.lock()) box->layOut(area);
    if (!DevicePrefrence::isItPC()) return;
    const QString descriptor = rt::NativeApplication::nativeApplication()->applicationDescriptorText();
    // A start-up that cannot go on stops with this message, as the other descriptor checks do.
    if (descriptor.contains(QLatin1String("<android>")) &&
        !descriptor.contains(QLatin1String("android:hardwareAccelerated=\"true")))
        throw rt::Error(QStringLiteral(
            "You have to add below permition to Android manifest to make StageVideo works:\n"
            "<application android:enabled=\"true\" android:hardwareAccelerated=\"true\"/>\n\nor\n\n"
            "<application android:enabled=\"true\" android:hardwareAccelerated=\"true\">"));
}

void DarkBox::show(const Items& items, unsigned index, Callback onClose) {
    if (auto box = ME.lock()) box->showList(items, index, std::move(onClose));
}

void DarkBox::hide() {
    if (auto box = ME.lock()) box->close();
}

rt::Ref<ImageFile> DarkBox::currentMedia() {
    auto box = ME.lock();
    return box ? box->current() : nullptr;
}

unsigned DarkBox::getCurrentImageIndex() {
    auto box = ME.lock();
    // 0 stands both for the first item and for a missing viewer; currentMedia tells the two apart
    // when the list has items.
    return box ? box->currentImage : 0;
}

// ---- layout --------------------------------------------------------------------------------------

void DarkBox::layOut(const rt::Rectangle& area) {
    // The two clips can swap roles when rtf changes between calls, so the old listeners go first.
    // Otherwise a clip could keep its former handler and page both ways on one click.
    if (nextMC) nextMC->removeEventListener(rt::MouseEvent::CLICK, this, &DarkBox::nextImage);
    if (prevMC) prevMC->removeEventListener(rt::MouseEvent::CLICK, this, &DarkBox::prevImage);
    auto* left = Obj::get<rt::MovieClip>(QStringLiteral("next_mc"), this);
    auto* right = Obj::get<rt::MovieClip>(QStringLiteral("prev_mc"), this);
    // With rtf the clip named next_mc pages forward; without it the same clip pages back and
    // prev_mc pages forward.
    nextMC = rtf ? left : right;
    prevMC = rtf ? right : left;
    for (rt::MovieClip* button : {closeMC.get(), nextMC.get(), prevMC.get()}) button->setButtonMode(true);
    nextMC->addEventListener(rt::MouseEvent::CLICK, this, &DarkBox::nextImage);
    prevMC->addEventListener(rt::MouseEvent::CLICK, this, &DarkBox::prevImage);

    setX(area.x);
    setY(area.y);
    // The content area is what the banner leaves free, in the viewer's own coordinates: an 800 by
    // 600 area with a banner 50 high gives (0, 50, 800, 550).
    imageSize = rt::Rectangle(0, bannerMC->height(), area.width, area.height - bannerMC->height());
    bannerMC->setX(0);
    closeMC->setX(area.width - closeMC->width());
    // Placed from the close button's position, so closeMC has to be moved first.
    downloadMC->setX(closeMC->x() - downloadMC->width());
    downloadMC->setVisible(bool(saveButtonFunction));
    titleMC->setX(showTitleInFullLine ? 0 : prevMC->x() + prevMC->width());
    preLoderMC->setX(imageSize.width * 0.5);
    preLoderMC->setY(imageSize.y + imageSize.height * 0.5);
    precentMC->setX(0);
    precentMC->setY(area.height);
    backMC->setWidth(area.width);
    backMC->setHeight(area.height);
    // The title fills the gap between the back button and the download button. In an area 800
    // wide, with three buttons of 50 and prevMC at 0, it starts at 50 and is 800 - 150 = 650 wide,
    // ending at 700 where the download button begins.
    titleMC->setWidth(showTitleInFullLine
                          ? area.width
                          : area.width - (closeMC->width() + prevMC->x() + prevMC->width() + downloadMC->width()));
    bannerMC->setWidth(area.width);

    // A display that the art does not contain is null here and is skipped.
    for (DefaultImage* display : std::initializer_list<DefaultImage*>{box_flat.get(), box_pano.get(), box_shp.get(),
                                                                      box_binary.get(), box_vid.get(), box_stageWeb.get()})
        if (display) display->setUp(imageSize);

    if (stage()) MouseDrag::setUp(stage(), 0.7);
    // Registrations are never dropped: the viewer makes one, for its life, that follows `rtf`.
    if (!swipesAdded_ && stage()) {
        // layOut can run many times, while a second registration would turn one swipe into two
        // page changes.
        swipesAdded_ = true;
        rt::WeakRef<DarkBox> self = ME;
        // Wraps a member function in a callback that holds the viewer weakly, so the registered
        // swipe does not keep it alive.
        auto call = [self](void (DarkBox::*member)()) {
            return [self, member] {
                if (auto box = self.lock()) (box.get()->*member)();
            };
        };
        auto swipeLeft = call(&DarkBox::mouseDragedRight);
        auto swipeRight = call(&DarkBox::mouseDraggedLeft);
        // With rtf the first callback pages back and the second pages forward; without it they
        // change places. The flag is read when the swipe happens, so a later setUp takes effect
        // without registering again.
        MouseDrag::addFunctions([swipeLeft, swipeRight] { (DarkBox::rtf ? swipeLeft : swipeRight)(); },
                                [swipeLeft, swipeRight] { (DarkBox::rtf ? swipeRight : swipeLeft)(); }, area);
    }
}

// ---- opening and paging --------------------------------------------------------------------------

void DarkBox::showList(const Items& items, unsigned index, Callback onClose) {
    closeFunction = std::move(onClose);
    images = items;
    if (images.empty()) titleMC->setUp(noImageTitle);
    // The index is stored as given. With three items and index 5, current() is null and no item
    // loads, but the back button stays visible and leads to the last item, because 4 is clamped to
    // 2.
    currentImage = index;
    totalImages = unsigned(images.size());
    setMouseChildren(true);
    setMouseEnabled(true);
    setVisible(true);
    AnimData::fadeIn(this);
    // -1 keeps the index just stored.
    manageCurrentImage(-1);
}

rt::Ref<ImageFile> DarkBox::current() const { return currentImage < images.size() ? images[currentImage] : nullptr; }

// Moves to the index, clamped to the list, or reloads the current one for -1. The inner max keeps
// the upper bound at 0 for an empty list, where totalImages - 1 would be -1 and the clamp range
// would be reversed.
void DarkBox::manageCurrentImage(int index) {
    if (index != -1) currentImage = unsigned(std::clamp(index, 0, std::max(0, int(totalImages) - 1)));
    // Runs before the new item loads, so the previous display, its download and its listeners are
    // gone by the time loadImage sets up its own.
    hideAll();
    nextMC->setVisible(true);
    prevMC->setVisible(true);
    if (currentImage == 0) prevMC->setVisible(false);
    // Adding 1 on the left avoids subtracting from an unsigned total of 0, which would wrap round;
    // an empty list therefore hides the button too.
    if (currentImage + 1 >= totalImages) nextMC->setVisible(false);
    if (rt::Ref<ImageFile> item = current()) loadImage(item);
}

void DarkBox::nextImage() { manageCurrentImage(int(currentImage) + 1); }

// From the first item this passes -1, which reloads that item; the back button is hidden there, so
// neither a click nor a swipe leads here.
void DarkBox::prevImage() { manageCurrentImage(int(currentImage) - 1); }

void DarkBox::loadImage(const rt::Ref<ImageFile>& item) {
    // An earlier PDF may still be waiting for its page. Its frame listener would hide the busy
    // mark that this item is about to show.
    removeEventListener(rt::Event::ENTER_FRAME, this, &DarkBox::hideBusyOncePdfDrawn);
    titleMC->setUp(item->title);
    if (!item->storeOffline) {
        preLoderMC->setVisible(false);
        precentMC->setVisible(false);
        showReadyImage(item.get());
        return;
    }
    preLoderMC->setVisible(true);
    precentMC->setVisible(true);
    precentMC->setWidth(0);
    // The busy mark, the bar and the listeners have to be in place before the download starts: an
    // item already stored reports completion inside download(0), and showReadyImage then hides the
    // mark and the bar again.
    listenTo(item.get());
    item->download(0);
}

// Keeps the viewer listening to one item at a time, which listened_ also holds alive. Passing null
// just stops listening.
void DarkBox::listenTo(ImageFile* item) {
    if (listened_) {
        listened_->removeEventListener(URLSaverEvent::LOAD_COMPLETE, this, &DarkBox::imageDownloaded);
        listened_->removeEventListener(URLSaverEvent::NO_INTERNET, this, &DarkBox::noInternet);
        listened_->removeEventListener(URLSaverEvent::LOADING, this, &DarkBox::showPrecent);
    }
    listened_ = item;
    if (!item) return;
    item->addEventListener(URLSaverEvent::LOAD_COMPLETE, this, &DarkBox::imageDownloaded);
    item->addEventListener(URLSaverEvent::NO_INTERNET, this, &DarkBox::noInternet);
    item->addEventListener(URLSaverEvent::LOADING, this, &DarkBox::showPrecent);
}

void DarkBox::showPrecent(rt::Event& event) {
    const double fraction = static_cast<URLSaverEvent&>(event).precent;
    // The bar grows to the width of the background: a fraction of 0.25 over 800 gives 200. A
    // negative fraction leaves the bar as it is.
    if (fraction >= 0) precentMC->setWidth(backMC->width() * fraction);
}

void DarkBox::noInternet() { titleMC->setUp(noNetTitle); }

void DarkBox::imageDownloaded(rt::Event& event) {
    // The item dispatches this event itself, so the target is the item whose file is ready.
    if (auto* item = dynamic_cast<ImageFile*>(event.target())) showReadyImage(item);
}

// Runs on each frame after a PDF was opened, and removes itself once the page is drawn.
void DarkBox::hideBusyOncePdfDrawn() {
    if (box_stageWeb->myStageWeb->preparing()) return;
    preLoderMC->setVisible(false);
    removeEventListener(rt::Event::ENTER_FRAME, this, &DarkBox::hideBusyOncePdfDrawn);
}

void DarkBox::showReadyImage(ImageFile* item) {
    preLoderMC->setVisible(false);
    precentMC->setVisible(false);
    switch (item->type) {
    case ImageFile::TYPE_FLAT: box_flat->show(item->target); break;
    case ImageFile::TYPE_PANORAMA: box_pano->show(item->target); break;
    case ImageFile::TYPE_SPHERE: box_shp->show(item->target); break;
    case ImageFile::TYPE_VIDEO:
        // The test ignores case and looks anywhere in the address, so "CLIP.FLV?x=1" matches too.
        // Such a video gets a StageVideo of its own, made anew each time; other videos go to the
        // display from the art.
        if (item->target.toLower().contains(QStringLiteral(".flv"))) {
            dropStageVideo();
            stageVideo = rt::make<StageVideo>(imageSize.width, imageSize.height);
            stageVideo->setX(imageSize.x);
            stageVideo->setY(imageSize.y);
            addChild(stageVideo.get());
            stageVideo->loadThiwVideo(item->target);
        } else if (box_vid) {
            box_vid->setUp(imageSize);
            box_vid->show(item->target);
        }
        break;
    case ImageFile::TYPE_BINARY: box_binary->show(item->target); break;
    case ImageFile::TYPE_PDF:
        box_stageWeb->show(item->target);
        // The page in sight is drawn away from the frames: the busy mark turns until it is.
        if (box_stageWeb->myStageWeb->preparing()) {
            preLoderMC->setVisible(true);
            addEventListener(rt::Event::ENTER_FRAME, this, &DarkBox::hideBusyOncePdfDrawn);
        }
        break;
    default: rt::trace(QStringLiteral("The viewer has no display for the item type ") + QString::number(item->type));
    }
}

// ---- closing -------------------------------------------------------------------------------------

void DarkBox::hideAll() {
    // Goes through the whole list, not just the current item, so that no download started while
    // paging keeps running.
    for (const rt::Ref<ImageFile>& item : images) item->cansel();
    // From here on, a late event from the old item can no longer open a display.
    listenTo(nullptr);
    dropStageVideo();
    for (DefaultImage* display : std::initializer_list<DefaultImage*>{box_flat.get(), box_pano.get(), box_binary.get(),
                                                                      box_stageWeb.get(), box_shp.get(), box_vid.get()})
        if (display) display->hide();
}

// Unloads the video before it leaves the display list and the reference is dropped. Does nothing
// when no stage video exists.
void DarkBox::dropStageVideo() {
    if (!stageVideo) return;
    stageVideo->unLoad();
    Obj::remove(stageVideo.get());
    stageVideo = nullptr;
}

void DarkBox::close() {
    // The callback runs first, while the list and the index are untouched, so it can still ask for
    // currentMedia. It is kept afterwards and runs again if close is called again.
    if (closeFunction) closeFunction();
    hideAll();
    if (rt::Ref<ImageFile> item = current()) item->cansel();
    // Input stops at once, although the viewer stays visible until the fade ends and onHide runs.
    setMouseChildren(false);
    setMouseEnabled(false);
    rt::WeakRef<DarkBox> self = ME;
    AnimData::fadeOut(this, [self] {
        if (auto box = self.lock()) box->onHide();
    });
}

void DarkBox::onHide() { setVisible(false); }

void DarkBox::hideWherePlaced(rt::Event& event) {
    // The event also arrives for children added inside the viewer; those must not use up this
    // one-time step.
    if (event.target() != this) return;
    removeEventListener(rt::Event::ADDED, this, &DarkBox::hideWherePlaced);
    if (mouseEnabled()) return;  // already shown by a caller
    // Stops the fade-out begun in the constructor, so it does not go on changing the opacity set
    // here.
    AnimData::cansel(this);
    setAlpha(0);
    setVisible(false);
}

void DarkBox::closeMe() { close(); }

void DarkBox::downloadCurrentMedia() {
    if (saveButtonFunction) saveButtonFunction();
}

void DarkBox::startCloseTimer() { mouseDownTime = rt::Clock::getTimer(); }

void DarkBox::mouseUpEventControll() {
    // A release without a press (NaN) never closes.
    if (rt::Clock::getTimer() - mouseDownTime < mouseUpMinimomTime) closeMe();
    mouseDownTime = NAN;
}

// While the viewer is hidden the keys pass on untouched. While it is visible, stopping the event
// keeps later listeners from acting on it, and preventing the default keeps the system from its
// own response, such as leaving the application.
void DarkBox::catchBackButton(rt::KeyboardEvent& event) {
    if (!visible()) return;
    if (event.keyCode != rt::Keyboard::BACK && event.keyCode != rt::Keyboard::HOME) return;
    event.stopImmediatePropagation();
    event.preventDefault();
    close();
}

// ---- swipes --------------------------------------------------------------------------------------

bool DarkBox::mouseSwipEnambed() const {
    rt::Ref<ImageFile> item = current();
    // A sideways drag moves the panorama itself, so it must not turn the page as well; spheres are
    // left out in the same way.
    if (item && (item->type == ImageFile::TYPE_PANORAMA || item->type == ImageFile::TYPE_SPHERE)) return false;
    return mouseEnabled();
}

void DarkBox::mouseDragedRight() {
    // Sends a click to the button instead of calling prevImage, so a swipe takes the same path as
    // a tap. The button's visibility also stops the swipe at the first item.
    if (visible() && prevMC->visible() && mouseSwipEnambed()) prevMC->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK));
}

void DarkBox::mouseDraggedLeft() {
    // The forward counterpart: the button is hidden at the last item, which ends the paging there.
    if (visible() && nextMC->visible() && mouseSwipEnambed()) nextMC->dispatchEvent(rt::make<rt::MouseEvent>(rt::MouseEvent::CLICK));
}

RT_REGISTER_CLASS(DarkBox, "darkBox.DarkBox", "rt.display.MovieClip")
