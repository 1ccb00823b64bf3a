#pragma once
// One button of a pop-up content, where a bare title is not enough: its identifier, art frame,
// picture, whether it takes taps and whether it may share a row with the buttons next to it.
//
//   PopButtonData(Lang::t("yes"), 1, rt::Value(), true, true)   // a yes button that lines up
#include <cstdint>

#include "runtime/core/Value.h"

class PopButtonData : public rt::Object {
    RT_OBJECT("popForm::PopButtonData")
public:
    /// An `id` that is null or undefined leaves the identifier undefined.
    explicit PopButtonData(QString title, uint32_t buttonFrame = 1, const rt::Value& id = rt::Value::null(),
                           bool selectable = true, bool singleLine = false, bool ignoreButtonFrameOnLining = true,
                           QString buttonImage = QString());

    QString title;
    rt::Value id;
    bool selectable = true;
    bool singleLine = false;
    /// 0: the layout shows no button for this element (the back key can still choose it).
    uint32_t buttonFrame = 1;
    QString buttonImage;
    bool ignoreButtonFrameOnLining = true;
    rt::Value buttonDisplayObject;

    /// The caption, so that a description reads as its title in texts and logs.
    QString toString() const override { return title; }
};
