#pragma once
// One image entry of a page: the address of a picture (or of any file the entry names), its
// box and caption. The system reads image entries only for their addresses.
#include <QString>

#include "runtime/core/Object.h"

namespace rt {
class Loader;
class MovieClip;
class XML;
}  // namespace rt

class ImageData : public rt::Object {
    RT_OBJECT("contents::ImageData")
public:
    /// From an `img` element, or all defaults without one (a null address, NaN box).
    explicit ImageData(const rt::XML* description = nullptr);

    QString targURL;
    double width;
    double height;
    double x;
    double y;
    QString text = QStringLiteral("");
    /// The container loadTarget loads the picture into; only records read from an element have one.
    rt::Ref<rt::MovieClip> swfContainer;
    /// The loader of the last loadTarget.
    rt::Ref<rt::Loader> loader;

    rt::Ref<rt::XML> exportXml() const;
    /// Empties the container and starts loading the picture at targURL into it; the container
    /// is returned at once and shows the picture when it arrives (null for a record without one).
    rt::Ref<rt::MovieClip> loadTarget();
    rt::Ref<ImageData> clone() const;

private:
    void loadFaild();
    void loadComplete();
};
