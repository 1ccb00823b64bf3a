#pragma once
// What a pop-up window shows: a main text, an optional display object under it, a form and a
// column of buttons. A button is a title (a text), a PopButtonData, or "" for a 20-unit gap.
//
//   auto content = rt::make<PopMenuContent>(text, nullptr, std::vector<rt::Value>{Lang::t("yes"), Lang::t("no")});
//   PopMenu2::popUp(title, nullptr, content, 0, [](PopMenuEvent& e) { ... });
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/display/DisplayObject.h"

#include "popForm/PopMenuFields.h"

class PopMenuContent : public rt::Object {
    RT_OBJECT("popForm::PopMenuContent")
public:
    /// The content keeps its own copies of the button and frame lists. Frames given for fewer
    /// buttons are padded with the last frame; without frames every button shows frame 1.
    explicit PopMenuContent(QString mainTXT = QStringLiteral(""), rt::Ref<PopMenuFields> fieldDatas = nullptr,
                            std::optional<std::vector<rt::Value>> buttons = std::nullopt,
                            rt::Ref<rt::DisplayObject> displayObject = nullptr,
                            std::optional<std::vector<uint32_t>> buttonsInterface = std::nullopt,
                            bool resetScroll = true, bool justify = false);

    /// False: a new layout keeps the scroll position of the one before.
    bool resetScroll = true;
    /// Plain text, or HTML when `justify` is true.
    QString mainTXT;
    std::vector<rt::Value> buttonList;
    /// The art frame of each element of buttonList, by position.
    std::vector<uint32_t> buttonsInterface;
    rt::Ref<PopMenuFields> fieldDatas;
    bool haveField = false;
    bool justify = false;
    rt::Ref<rt::DisplayObject> displayObject;

    /// The title and identifier of a button element as the back key and the cancel button match
    /// them: a description's title and the text of its id (a null text for an undefined id); a
    /// plain element's text for both.
    static QString titleOf(const rt::Value& element);
    static rt::Value idOf(const rt::Value& element);
};
