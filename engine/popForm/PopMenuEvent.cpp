/*
 * Builds the event so that readers find a field object in it even when none was given.
 */
#include "popForm/PopMenuEvent.h"


PopMenuEvent::PopMenuEvent(QString type, const rt::Value& buttonID, rt::Ref<rt::Object> field, QString buttonTitle,
                           bool bubbles)
    : rt::Event(std::move(type), bubbles, false), buttonID(buttonID), buttonTitle(std::move(buttonTitle)) {
    if (!field) {
        this->field = rt::make<rt::Object>();
        return;
    }
    this->field = std::move(field);
    if (this->field->get(QStringLiteral("0")).isNullish()) this->field->set(QStringLiteral("0"), rt::Value(FIELD_MARKER));
}

rt::Ref<rt::Event> PopMenuEvent::clone() const {
    // The copy shares this event's field object, so a change made through either one shows in
    // both.
    return rt::make<PopMenuEvent>(type(), buttonID, field, buttonTitle, bubbles());
}

