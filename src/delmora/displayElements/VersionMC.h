#pragma once
// A label of the art showing the application's version number from the application descriptor,
// in Persian digits.
// The art holds one text field among the clip's direct children.
#include <QString>

#include "runtime/display/MovieClip.h"

namespace rt {
class TextField;
class XML;
}  // namespace rt

class VersionMC : public rt::MovieClip {
    RT_OBJECT("delmora.displayElements::VersionMC")
public:
    VersionMC();
    explicit VersionMC(const rt::Symbol* art);

    /// The descriptor text parsed with the attributes of its first element removed (its
    /// namespace among them), so that its children are found by their plain names.
    static rt::Ref<rt::XML> clearXML(const QString& text);

    rt::Ref<rt::TextField> versinTF;
};
