/*
 * Builds a content from optional parts and gives each button at least one art frame, so both lists
 * can be read by the same position. The two static readers let callers treat a PopButtonData and a
 * plain text alike.
 */
#include "popForm/PopMenuContent.h"

#include "popForm/PopButtonData.h"
#include "popForm/PopMenuFields.h"
#include "runtime/display/DisplayObject.h"

PopMenuContent::PopMenuContent(QString mainTXT, rt::Ref<PopMenuFields> fieldDatas,
                               std::optional<std::vector<rt::Value>> buttons, rt::Ref<rt::DisplayObject> displayObject,
                               std::optional<std::vector<uint32_t>> buttonsInterface, bool resetScroll, bool justify)
    : resetScroll(resetScroll), mainTXT(std::move(mainTXT)), fieldDatas(std::move(fieldDatas)), justify(justify),
      displayObject(std::move(displayObject)) {
    if (buttons) buttonList = *buttons;
    if (buttonsInterface) {
        this->buttonsInterface = *buttonsInterface;
        // The last frame serves the buttons that have none; an empty list gives frame 0.
        const uint32_t last = this->buttonsInterface.empty() ? 0 : this->buttonsInterface.back();
        // Frames {3, 5} given for four buttons become {3, 5, 5, 5}; frames beyond the last button
        // are kept.
        if (buttons)
            while (this->buttonsInterface.size() < buttons->size()) this->buttonsInterface.push_back(last);
    } else {
        this->buttonsInterface.assign(buttonList.size(), 1);
    }
    // The parameter has been moved from by now, so the member is tested. A later change to
    // fieldDatas does not update this flag.
    haveField = bool(this->fieldDatas);
}

QString PopMenuContent::titleOf(const rt::Value& element) {
    if (const auto* data = element.as<PopButtonData>()) return data->title;
    return element.toString();
}

rt::Value PopMenuContent::idOf(const rt::Value& element) {
    if (const auto* data = element.as<PopButtonData>())
        return data->id.isUndefined() ? rt::Value::null() : rt::Value(data->id.toString());
    return rt::Value(element.toString());
}
