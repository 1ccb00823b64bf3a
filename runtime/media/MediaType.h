#pragma once
// Kinds of media the camera and the photo library deal in.
#include <QString>

namespace rt {

struct MediaType {
    static inline const QString IMAGE = QStringLiteral("image");
    static inline const QString VIDEO = QStringLiteral("video");
};

}  // namespace rt
