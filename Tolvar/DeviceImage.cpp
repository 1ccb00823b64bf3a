#include "Tolvar/DeviceImage.h"

#include <cmath>

#include "Tolvar/BitmapEffects.h"
#include "runtime/core/Error.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Loader.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/storage/ByteArray.h"
#include "runtime/storage/File.h"
#include "runtime/storage/FileMode.h"
#include "runtime/storage/FileStream.h"
#include "runtime/core/LiveObjects.h"
#include "runtime/system/Log.h"

bool DeviceImage::autoResize = true;
rt::Ref<rt::ByteArray> DeviceImage::imageBytes;
rt::Ref<rt::BitmapData> DeviceImage::imageBitmapData;

namespace {
constexpr double kDefaultWidth = 1024;
constexpr double kDefaultHeight = 768;
constexpr double kJpegQuality = 70;

DeviceImage::Done& onDone() {
    static DeviceImage::Done done;
    return done;
}
double boxW = NAN;
double boxH = NAN;
rt::Ref<rt::Loader> loader;
}  // namespace

void DeviceImage::loadFile(Done done, const rt::Ref<rt::File>& file, double width, double height) {
    onDone() = std::move(done);
    try {
        auto stream = rt::make<rt::FileStream>();
        stream->open(file, rt::FileMode::READ);
        imageBytes = rt::make<rt::ByteArray>();
        stream->readBytes(*imageBytes);
        imageBytes->setPosition(0);
        stream->close();
    } catch (const rt::Error& error) {
        rt::trace(QStringLiteral("File cannot load : ") + error.toString());
        return;
    }
    if (autoResize || !std::isnan(width)) resizeLoadedImage(onDone(), width, height, imageBytes, true);
    else if (onDone()) onDone()();
}

void DeviceImage::resizeLoadedImage(Done done, double width, double height, const rt::Ref<rt::ByteArray>& bytes,
                                    bool useDefaultBox) {
    onDone() = std::move(done);
    if (!bytes && !imageBytes) {
        rt::trace(QStringLiteral("No image loaded yet"));
        if (onDone()) onDone()();
        return;
    }
    if (bytes) imageBytes = bytes;
    boxW = width;
    boxH = height;
    if (useDefaultBox) {
        if (std::isnan(boxH)) boxH = kDefaultHeight;
        if (std::isnan(boxW)) boxW = kDefaultWidth;
    }
    if (loader) loader->close();
    loader = rt::make<rt::Loader>();
    rt::LiveObjects::lasting(loader.get());
    loader->contentLoaderInfo()->addEventListener(rt::Event::COMPLETE, [](rt::Event&) { fileLoaderToResize(); });
    loader->contentLoaderInfo()->addEventListener(rt::IOErrorEvent::IO_ERROR,
                                                  [](rt::Event&) { rt::trace(QStringLiteral("File cannot load")); });
    loader->loadBytes(imageBytes->data());
}

void DeviceImage::fileLoaderToResize() {
    auto* decoded = dynamic_cast<rt::Bitmap*>(loader->content());
    if (!decoded || !decoded->bitmapData()) return;
    const rt::BitmapData* picture = decoded->bitmapData();
    if (std::isnan(boxW) || std::isnan(boxH) || (picture->width() <= boxW && picture->height() <= boxH)) {
        imageBitmapData = picture->clone();
    } else {
        // Never enlarged: only a picture wider or taller than the box is scaled down into it.
        auto smaller = BitmapEffects::changeSize(picture, boxW, boxH, true, true, false);
        imageBytes = BitmapEffects::createJPG(smaller.get(), kJpegQuality);
        imageBitmapData = smaller->clone();
    }
    if (onDone()) onDone()();
}
