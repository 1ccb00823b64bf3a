#pragma once
// A letter related to another.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"
#include "runtime/lang/Date.h"

class LetterRelationModel : public rt::Object {
    RT_OBJECT("webService.types::LetterRelationModel")
public:
    LetterRelationModel() = default;

    int LetterRelationID = 0;
    rt::Value RelationTypeKind;
    QString RelationTypeKindName;
    int LetterID = 0;
    rt::Value LetterID_Related;
    QString LetterNumber;
    rt::Ref<rt::Date> LetterDate;
    QString LetterDateStandard;
    QString Subject;
    QString ContactNameSender;
    int EmployeePositionIdCreator = 0;
    QString EmployeePositionCreatorName;
    bool CanDelete = false;

    const rt::FieldTable* fieldTable() const override;
};
