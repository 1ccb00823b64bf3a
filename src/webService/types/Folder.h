#pragma once
// A letter-box folder of any kind: an employee folder, a referral type or an archive. The replies
// name its id differently; each id property also sets the common `Id`, and the kind-giving ones
// the common `Type`, so the property copied last decides them.
// Field names are the server's property names, so a reply is copied onto the model by name.
#include <QString>
#include <limits>

#include "runtime/core/FieldTable.h"

class Folder : public rt::Object {
    RT_OBJECT("webService.types::Folder")
public:
    Folder() = default;

    QString _EmployeeFolderTypeKind;
    QString Name;
    double Order = std::numeric_limits<double>::quiet_NaN();
    QString Code;
    double EmployeePositionIdOwner = std::numeric_limits<double>::quiet_NaN();
    bool HasChild = false;
    double EmployeePositionFolderIdParent = std::numeric_limits<double>::quiet_NaN();
    QString _InboxType;
    unsigned _EmployeePositionFolderId = 0;
    unsigned _LetterReferTypeId = 0;
    unsigned _ArchiveId = 0;
    unsigned _PersonalArchiveId = 0;
    unsigned Id = 0;
    QString Type;
    bool isEmployeeFolder = false;
    bool isArchive = false;
    bool isPersonalArchive = false;

    unsigned EmployeePositionFolderId() const { return _EmployeePositionFolderId; }
    void setEmployeePositionFolderId(unsigned value);
    unsigned LetterReferTypeId() const { return _LetterReferTypeId; }
    void setLetterReferTypeId(unsigned value);
    unsigned ArchiveId() const { return _ArchiveId; }
    void setArchiveId(unsigned value);
    unsigned PersonalArchiveId() const { return _PersonalArchiveId; }
    void setPersonalArchiveId(unsigned value);
    QString EmployeeFolderTypeKind() const { return _EmployeeFolderTypeKind; }
    void setEmployeeFolderTypeKind(const QString& value);
    QString InboxType() const { return _InboxType; }
    void setInboxType(const QString& value);

    const rt::FieldTable* fieldTable() const override;
};
