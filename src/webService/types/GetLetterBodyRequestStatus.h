#pragma once
// Progress of a letter body the server renders.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>
#include <limits>

#include "runtime/core/FieldTable.h"

class GetLetterBodyRequestStatus : public rt::Object {
    RT_OBJECT("webService.types::GetLetterBodyRequestStatus")
public:
    GetLetterBodyRequestStatus() = default;

    bool CanDownload = false;
    QString Error;
    double Percent = std::numeric_limits<double>::quiet_NaN();
    QString Url;

    const rt::FieldTable* fieldTable() const override;
};
