/*
 * Makes one record of a letter's referral history available by field name, as full picture
 * addresses and as a list item. A reply fills the members through the table, and the three image
 * methods then read the stored paths and put the server root in front. Nothing is cached, so a
 * path changed later shows in the next call.
 */
#include "webService/types/LetterReferDetailModel.h"

#include "Constants.h"
#include "contents/LinkData.h"
#include "runtime/system/ClassRegistry.h"

RT_REGISTER_CLASS(LetterReferDetailModel, "webService.types::LetterReferDetailModel", "")

const rt::FieldTable* LetterReferDetailModel::fieldTable() const {
    // One table serves all records, since it stores pointers to members and no values. Flags and
    // numbers sit beside rt::Value members such as LetterReferIdParent, which can also hold null,
    // so a record without a parent can be told from one whose parent id is 0.
    static const rt::FieldTable table = rt::Fields<LetterReferDetailModel>(staticClassName())
        .field("ContactNameReceiver", &LetterReferDetailModel::ContactNameReceiver)
        .field("ContactNameSender", &LetterReferDetailModel::ContactNameSender)
        .field("ContactPositionIdReceiver", &LetterReferDetailModel::ContactPositionIdReceiver)
        .field("CopyTypeKind", &LetterReferDetailModel::CopyTypeKind)
        .field("CopyTypeKindName", &LetterReferDetailModel::CopyTypeKindName)
        .field("DepartmentGroupReceiverName", &LetterReferDetailModel::DepartmentGroupReceiverName)
        .field("DepartmentIdGroupReceiver", &LetterReferDetailModel::DepartmentIdGroupReceiver)
        .field("EmployeePositionGroupIdReceiver", &LetterReferDetailModel::EmployeePositionGroupIdReceiver)
        .field("EmployeePositionGroupReceiverName", &LetterReferDetailModel::EmployeePositionGroupReceiverName)
        .field("EmployeePositionIdReceiver", &LetterReferDetailModel::EmployeePositionIdReceiver)
        .field("EmployeePositionIdSender", &LetterReferDetailModel::EmployeePositionIdSender)
        .field("FirstViewDate", &LetterReferDetailModel::FirstViewDate)
        .field("FirstViewDateStandard", &LetterReferDetailModel::FirstViewDateStandard)
        .field("HideAttachment", &LetterReferDetailModel::HideAttachment)
        .field("IsConfidential", &LetterReferDetailModel::IsConfidential)
        .field("IsDraft", &LetterReferDetailModel::IsDraft)
        .field("LetterId", &LetterReferDetailModel::LetterId)
        .field("LetterReferId", &LetterReferDetailModel::LetterReferId)
        .field("LetterReferIdParent", &LetterReferDetailModel::LetterReferIdParent)
        .field("LetterReferTypeId", &LetterReferDetailModel::LetterReferTypeId)
        .field("LetterReferTypeName", &LetterReferDetailModel::LetterReferTypeName)
        .field("Location", &LetterReferDetailModel::Location)
        .field("PenImageUrl", &LetterReferDetailModel::PenImageUrl)
        .field("PenTypeKind", &LetterReferDetailModel::PenTypeKind)
        .field("Read", &LetterReferDetailModel::Read)
        .field("ReceiveDate", &LetterReferDetailModel::ReceiveDate)
        .field("ReceiveDateStandard", &LetterReferDetailModel::ReceiveDateStandard)
        .field("ReceiverImageUrl", &LetterReferDetailModel::ReceiverImageUrl)
        .field("ReferText", &LetterReferDetailModel::ReferText)
        .field("Residuum", &LetterReferDetailModel::Residuum)
        .field("RowNumber", &LetterReferDetailModel::RowNumber)
        .field("SenderImageUrl", &LetterReferDetailModel::SenderImageUrl);
    return &table;
}

namespace {
// Shared by the three image methods, so that they treat a missing path alike. The test covers both
// null and empty texts; without it a record with no picture would give the server root alone,
// which looks like an address. No slash is added in between, so the root or the path has to bring
// it.
QString serverFile(const QString& path) { return path.isEmpty() ? QString() : Constants::serverRoot() + path; }
}  // namespace

// The result is null for a record without a drawing, so test it before loading the image.
QString LetterReferDetailModel::penImage() const { return serverFile(PenImageUrl); }
QString LetterReferDetailModel::SenderImage() const { return serverFile(SenderImageUrl); }
QString LetterReferDetailModel::ReceiverImage() const { return serverFile(ReceiverImageUrl); }

// Makes a new item on each call, so two calls give two separate items for the same record. Unlike
// linkData of LetterReceiverModel, it has no case that returns an empty reference.
rt::Ref<LinkData> LetterReferDetailModel::linkdata() {
    auto link = rt::make<LinkData>();
    // The item gets a pointer to this record, not a copy of its fields.
    link->dynamicData = rt::Value(this);
    return link;
}
