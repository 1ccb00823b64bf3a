#pragma once
// The picture element of pages, list rows and pop-up buttons. It fills a rectangular area with
// one picture from an address (through the download cache, read back from the cached file),
// from encoded bytes or from a decoded bitmap, resized once into a bitmap of exactly the area:
//
//   stretch  keepRatio false                 each axis scaled to the area
//   cover    keepRatio true, loadInThisArea false   the middle of the picture fills the area
//   fit      keepRatio true, loadInThisArea true    the whole picture, centred, transparent bands
//
// A width or height of 0 takes the element's displayed size on that side, -1 the picture's own
// proportion. An instance named with "_full" always fits. The picture fades in over 20 frames and
// Event.COMPLETE follows; a source that cannot be shown sends Event.UNLOAD and is tried again
// every 10 seconds while the element is on the stage. Leaving the stage releases the pixels;
// coming back shows the same source again.
//
//   icon->setUp(person->ImageUrl, false, 96, 96);       // an avatar covering 96 x 96
//   preview->setUpBytes(jpeg, true, 300, -1);            // 300 wide, as tall as its proportion
#include <QString>

#include "appManager/displayContentElemets/Image.h"

namespace rt {
class BitmapData;
class Bitmap;
class ByteArray;
class Event;
class FileStream;
class Loader;
class Sprite;
}  // namespace rt
class URLSaver;

class LightImage : public Image {
    RT_OBJECT("appManager.displayContentElemets::LightImage")
public:
    /// The marker in an instance name that forces the fit mode.
    static inline const QString _full = QStringLiteral("_full");
    /// Switches every fade-in on or off.
    static bool acitvateAnimation;
    /// Drawn over every picture of the elements that accept it; null for none.
    static rt::Ref<rt::BitmapData> watermarkBitmapData;

    /// The colour and opacity of the rectangle under the picture, which also takes the taps.
    explicit LightImage(uint32_t BackColor = 0, double BackAlpha = 0);
    explicit LightImage(const rt::Symbol* art, uint32_t BackColor = 0, double BackAlpha = 0);
    ~LightImage() override;

    /// The area's side once set up, else the displayed size. The setters still scale the clip.
    double width() const override;
    double height() const override;

    /// Shows the picture at the address. The same address again changes nothing while its
    /// picture is shown or loading; a null address shows the bytes or bitmap held.
    void setUp(const QString& address, bool loadInThisArea = false, double width = 0, double height = 0, double x = 0,
               double y = 0, bool keepRatio = true) override;
    /// Shows encoded picture bytes. The element keeps them (a copy with copyBytes) until it is
    /// set up with another source, then clears them.
    void setUpBytes(const rt::Ref<rt::ByteArray>& bytes, bool loadInThisArea = false, double width = 0,
                    double height = 0, double x = 0, double y = 0, bool copyBytes = false, bool keepRatio = true);
    /// Shows a decoded picture. The element keeps it (a copy with copyBitmap) until it is set up
    /// with another source, then disposes it.
    void setUpBitmapData(const rt::Ref<rt::BitmapData>& imageBitmap, bool loadInThisArea = false, double width = 0,
                         double height = 0, double x = 0, double y = 0, bool copyBitmap = false,
                         bool keepRatio = true);
    /// Call before setUp: false shows the next picture without fading it in.
    void setUp2(bool doAnimation = true);
    /// Whether this element draws the shared watermark over its pictures.
    void watermark(bool on);
    /// True from a set-up that starts work until its picture is shown.
    bool isLoading() const { return IsLoading; }

    /// Loads the picture file as the watermark of every element that accepts it.
    static void addWaterMark(const QString& watermarkTarget);

    bool animated = true;
    /// Alpha step per frame of the fade-in; 0 is the fade's own (0.05).
    double animateSpeed = 0;
    double W = 0;
    double H = 0;
    bool LoadInThisArea = false;
    bool keepImageRatio = false;
    uint32_t backColor;
    double backAlpha;
    bool IsLoading = false;

    /// The shown picture; its pixels are released when the element leaves the stage.
    rt::Ref<rt::Bitmap> newBitmap;
    rt::Ref<rt::ByteArray> loadedBytes;
    rt::Ref<rt::BitmapData> loadedBitmap;

private:
    void startWork();
    void startLoading();
    void stopWaitingForTheMonitor();
    void downloadFailed();
    void imageSaved(rt::Event& e);
    void newDecoder();
    void decodeHeldBytes();
    void fileLoaded();
    void storedCopyFailed();
    void imageNotFound();
    void imageLoaded();
    void cleatTheBitmap();
    void unLoad();
    void clearLastByte();
    void clearLastBitmap();
    /// Forgets every request, read, decoding and timer of the current attempt.
    void stopWork();
    void stopListeningToCache();
    void stopFileReading();
    void stopDecoding();
    bool isWatermarkEnabled() const;
    bool pictureShown() const;

    rt::Ref<rt::Loader> loader;
    rt::Ref<URLSaver> urlSaver;
    rt::Ref<rt::FileStream> fileStreamLoader;
    bool _watermark = true;
    bool downloadFailed_ = false;
    unsigned timeOutValue = 0;
    unsigned imageLoaderTimeOutId = 0;
};
