#pragma once
// An archive folder a letter can be archived into.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"

class ArchiveModel : public rt::Object {
    RT_OBJECT("webService.types::ArchiveModel")
public:
    ArchiveModel() = default;

    QString ArchiveCode;
    unsigned ArchiveId = 0;
    unsigned ArchiveIdParent = 0;
    bool CanArchive = false;
    QString Code;
    QString Description;
    bool HasChild = false;
    QString Name;
    unsigned PersonalArchiveId = 0;
    unsigned PersonalArchiveIdParent = 0;
    rt::Value PersonalArchiveModel;

    const rt::FieldTable* fieldTable() const override;
};
