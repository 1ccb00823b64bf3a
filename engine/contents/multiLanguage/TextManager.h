#pragma once
// Remembers the format a text field had when the language module first saw it, so that every
// language switch starts again from the authored font and not from the previous language's.
#include <vector>

#include "runtime/core/Object.h"

namespace rt {
class Event;
class TextField;
class TextFormat;
}  // namespace rt

class TextManager : public rt::Object {
    RT_OBJECT("contents.multiLanguage::TextManager")
public:
    explicit TextManager(rt::TextField* field);

    /// A fresh copy of the remembered format.
    rt::Ref<rt::TextFormat> format() const;

    /// The manager of a field: a new one that shares the remembered format when the field is known.
    static rt::Ref<TextManager> addThis(rt::TextField* field);

    /// Fields seen, and their managers, kept parallel.
    static std::vector<rt::Ref<rt::TextField>> texts;
    static std::vector<rt::Ref<TextManager>> TextManagers;

private:
    void removeThisText(rt::Event& e);
    rt::Ref<rt::TextFormat> _format;
};
