#pragma once
// A picture was chosen: carries the picture's address and bubbles up from the clip that shows it.
#include "runtime/events/Event.h"

class ImageEvent : public rt::Event {
    RT_OBJECT("appManager.displayContentElemets::ImageEvent")
public:
    static inline const QString IMAGE_SELECTED = QStringLiteral("IMAGE_SELECTED");

    ImageEvent(QString type, QString url) : Event(std::move(type), true, false), url(std::move(url)) {}

    /// The address of the picture concerned.
    QString url;

    rt::Ref<rt::Event> clone() const override { return rt::make<ImageEvent>(type(), url); }
};
