#pragma once
// A referral send type (urgency) with its answer time.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>
#include <limits>

#include "runtime/core/FieldTable.h"

class GetLetterReferSendType : public rt::Object {
    RT_OBJECT("webService.types::GetLetterReferSendType")
public:
    GetLetterReferSendType() = default;

    QString AnswerTimeInMin;
    double LetterReferSendTypeId = std::numeric_limits<double>::quiet_NaN();
    QString Name;

    const rt::FieldTable* fieldTable() const override;
};
