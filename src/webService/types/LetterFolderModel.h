#pragma once
// A case folder of letters.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>

#include "runtime/core/FieldTable.h"

class LetterFolderModel : public rt::Object {
    RT_OBJECT("webService.types::LetterFolderModel")
public:
    LetterFolderModel() = default;

    unsigned Code = 0;
    bool HasChild = false;
    unsigned LetterFolderId = 0;
    rt::Value letterFolderIdParent;
    QString Name;

    const rt::FieldTable* fieldTable() const override;
};
