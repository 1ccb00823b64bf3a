#pragma once
// What a download-cache request reports: progress as a fraction from 0 to 1, or unknown
// (LOADING), a download that failed and will be tried again (NO_INTERNET), and the local copy
// with its bytes (LOAD_COMPLETE).
#include "runtime/events/Event.h"
#include "runtime/storage/ByteArray.h"

class URLSaverEvent : public rt::Event {
    RT_OBJECT("netManager.urlSaver::URLSaverEvent")
public:
    static inline const QString LOADING = QStringLiteral("LOADING");
    static inline const QString LOAD_COMPLETE = QStringLiteral("LOAD_COMPLETE");
    static inline const QString NO_INTERNET = QStringLiteral("NO_INTERNET");

    explicit URLSaverEvent(QString type, double precent = 0, rt::Ref<rt::ByteArray> loadedBytes = nullptr,
                           QString offlineTarget = QString())
        : Event(std::move(type)), precent(precent), loadedBytes(std::move(loadedBytes)),
          offlineTarget(std::move(offlineTarget)) {}

    /// Progress of a download as a fraction from 0 to 1 (bytes loaded divided by bytes in all),
    /// or unknownProgress when the server did not say how many bytes there are.
    double precent;
    /// The progress of a download whose size is not known: below every fraction, never NaN.
    static constexpr double unknownProgress = -1;
    /// The file's bytes, or null.
    rt::Ref<rt::ByteArray> loadedBytes;
    /// The "file:" URL of the local copy, or "".
    QString offlineTarget;

    rt::Ref<rt::Event> clone() const override { return rt::make<URLSaverEvent>(type(), precent, loadedBytes, offlineTarget); }
};
