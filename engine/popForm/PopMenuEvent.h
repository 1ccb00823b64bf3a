#pragma once
// What a pop-up window reports: that it opened or closed, the chosen button (its identifier and
// caption) with the form's values by field title, or a tapped clickable field.
//
// A field object that lacks an entry "0" gets one holding a marker text, so a reader that still
// takes the values as a list by position finds out that they no longer are one.
#include "runtime/core/Value.h"
#include "runtime/events/Event.h"

class PopMenuEvent : public rt::Event {
    RT_OBJECT("popForm::PopMenuEvent")
public:
    static inline const QString POP_SHOWS = QStringLiteral("popMenuShows");
    static inline const QString POP_CLOSED = QStringLiteral("popClosed");
    static inline const QString POP_BUTTON_SELECTED = QStringLiteral("buttonSelecte");
    static inline const QString FIELD_SELECTED = QStringLiteral("FIELD_SELECTED");
    static inline const QString FIELD_MARKER = QStringLiteral("PopMenuFields on PopMenuEvents are no longer an Array");

    /// A null `field` becomes a new empty object; a given one is kept (not copied) and marked.
    explicit PopMenuEvent(QString type, const rt::Value& buttonID = rt::Value(0), rt::Ref<rt::Object> field = nullptr,
                          QString buttonTitle = QStringLiteral(""), bool bubbles = false);

    rt::Value buttonID;
    QString buttonTitle;
    rt::Ref<rt::Object> field;

    rt::Ref<rt::Event> clone() const override;
};
