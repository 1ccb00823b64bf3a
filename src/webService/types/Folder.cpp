/*
 * Brings folders of different kinds to one shape, so that callers can work with a common Id and
 * Type. Plain fields are bound directly, while the kind-specific properties go through setters
 * that keep their own copy and also update the common members. The setters add to the state and
 * undo nothing, so traces of an earlier kind remain when another is set on the same object.
 */
#include "webService/types/Folder.h"

#include "Constants.h"
#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(Folder, "webService.types::Folder", "")

const rt::FieldTable* Folder::fieldTable() const {
    // Names with a leading underscore write the backing members directly and skip the setters'
    // side effects; the accessor names below run them.
    static const rt::FieldTable table = rt::Fields<Folder>(staticClassName())
        .field("_EmployeeFolderTypeKind", &Folder::_EmployeeFolderTypeKind)
        .field("Name", &Folder::Name)
        .field("Order", &Folder::Order)
        .field("Code", &Folder::Code)
        .field("EmployeePositionIdOwner", &Folder::EmployeePositionIdOwner)
        .field("HasChild", &Folder::HasChild)
        .field("EmployeePositionFolderIdParent", &Folder::EmployeePositionFolderIdParent)
        .field("_InboxType", &Folder::_InboxType)
        .field("_EmployeePositionFolderId", &Folder::_EmployeePositionFolderId)
        .field("_LetterReferTypeId", &Folder::_LetterReferTypeId)
        .field("_ArchiveId", &Folder::_ArchiveId)
        .field("_PersonalArchiveId", &Folder::_PersonalArchiveId)
        .field("Id", &Folder::Id)
        .field("Type", &Folder::Type)
        .field("isEmployeeFolder", &Folder::isEmployeeFolder)
        .field("isArchive", &Folder::isArchive)
        .field("isPersonalArchive", &Folder::isPersonalArchive)
        .accessor("EmployeePositionFolderId", &Folder::EmployeePositionFolderId, &Folder::setEmployeePositionFolderId)
        .accessor("LetterReferTypeId", &Folder::LetterReferTypeId, &Folder::setLetterReferTypeId)
        .accessor("ArchiveId", &Folder::ArchiveId, &Folder::setArchiveId)
        .accessor("PersonalArchiveId", &Folder::PersonalArchiveId, &Folder::setPersonalArchiveId)
        .accessor("EmployeeFolderTypeKind", &Folder::EmployeeFolderTypeKind, &Folder::setEmployeeFolderTypeKind)
        .accessor("InboxType", &Folder::InboxType, &Folder::setInboxType);
    return &table;
}

// Sets no Type; that has to come from another property.
void Folder::setEmployeePositionFolderId(unsigned value) {
    isEmployeeFolder = true;
    _EmployeePositionFolderId = value;
    Id = value;
}

void Folder::setLetterReferTypeId(unsigned value) {
    _LetterReferTypeId = value;
    Id = value;
}

// The flag is set whatever the value, 0 included. After setLetterReferTypeId(3) and
// setArchiveId(7), Id is 7 while LetterReferTypeId() still gives 3.
void Folder::setArchiveId(unsigned value) {
    isArchive = true;
    _ArchiveId = value;
    Id = value;
    Type = Constants::link_Allbaygani;
}

void Folder::setPersonalArchiveId(unsigned value) {
    isPersonalArchive = true;
    _PersonalArchiveId = value;
    Id = value;
    Type = Constants::link_Personalbaygani;
}

// An empty value is stored too and empties Type.
void Folder::setEmployeeFolderTypeKind(const QString& value) {
    _EmployeeFolderTypeKind = value;
    Type = value;
}

void Folder::setInboxType(const QString& value) {
    _InboxType = value;
    Type = value;
}
