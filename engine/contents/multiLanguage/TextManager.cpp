/*
 * Keeps the format a field had when first passed to addThis, until the field leaves the stage. The
 * first manager of a field enters itself in the two static lists and listens for the removal;
 * later ones only take a copy of that format. After a removal the entry is gone, so the next
 * addThis reads the field's format afresh.
 */
#include "TextManager.h"

#include <algorithm>

#include "runtime/events/Event.h"
#include "runtime/system/Log.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"

std::vector<rt::Ref<rt::TextField>> TextManager::texts;
std::vector<rt::Ref<TextManager>> TextManager::TextManagers;

TextManager::TextManager(rt::TextField* field) {
    const auto known = std::find_if(texts.begin(), texts.end(), [field](const auto& f) { return f.get() == field; });
    if (known != texts.end()) {
        _format = TextManagers[size_t(known - texts.begin())]->format();
        return;
    }
    field->addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &TextManager::removeThisText);
    _format = field->defaultTextFormat()->clone();
    texts.emplace_back(field);
    TextManagers.emplace_back(this);
}

rt::Ref<rt::TextFormat> TextManager::format() const { return _format->clone(); }

rt::Ref<TextManager> TextManager::addThis(rt::TextField* field) { return rt::make<TextManager>(field); }

void TextManager::removeThisText(rt::Event& e) {
    auto* field = e.currentTargetAs<rt::TextField>();
    const auto known = std::find_if(texts.begin(), texts.end(), [field](const auto& f) { return f.get() == field; });
    if (known == texts.end()) return;
    rt::trace(QStringLiteral("Some fonts removed form stage now"));
    field->removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &TextManager::removeThisText);
    // Taken before the first erase, which invalidates `known`; erasing the same position in both
    // lists keeps each field paired with its manager.
    const auto index = known - texts.begin();
    texts.erase(known);
    TextManagers.erase(TextManagers.begin() + index);
}
