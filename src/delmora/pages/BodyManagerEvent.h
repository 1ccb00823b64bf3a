#pragma once
// What the letter-body pipeline hands its caller: progress, the stored PDF or the text of a
// failure. It is never dispatched; the pipeline passes it straight to a callback.
#include <QString>

#include "runtime/events/Event.h"

namespace rt {
class File;
}

class BodyManagerEvent : public rt::Event {
    RT_OBJECT("delmora.pages::BodyManagerEvent")
public:
    static inline const QString BODY_EVENT = QStringLiteral("body_event");

    /// `progress` is kept as a whole number from 0 to 100.
    explicit BodyManagerEvent(rt::Ref<rt::File> file = nullptr, QString errorText = QStringLiteral(""), double progress = 0);

    /// The stored PDF (completion only).
    rt::Ref<rt::File> pdfFile;
    /// Where to load `pdfFile` from: its native path on a desktop computer, else its file URL;
    /// the empty text without a file.
    QString url = QStringLiteral("");
    QString errorText = QStringLiteral("");
    double precent = 0;

    rt::Ref<rt::Event> clone() const override;
};
