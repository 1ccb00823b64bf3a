#include "ServiceSchema.h"

#include "ServiceTables.h"

namespace office {

namespace {

QList<FieldDef> sessionParams(std::initializer_list<FieldDef> rest = {}) {
    QList<FieldDef> p{{QStringLiteral("ticket"), QStringLiteral("xs:string")},
                      {QStringLiteral("employeePositionId"), QStringLiteral("xs:string")}};
    p.append(QList<FieldDef>(rest));
    return p;
}

}  // namespace

const QList<TypeDef>& ServiceSchema::types() {
    // The service's own types, then the records only the test operations use.
    static const QList<TypeDef> all = [] {
        QList<TypeDef> t = ServiceTables::types();
        t.append({
        // Test records: one field of every kind, nesting and lists of records.
        {QStringLiteral("EchoModel"),
         {{QStringLiteral("Text"), QStringLiteral("xs:string")},
          {QStringLiteral("Number"), QStringLiteral("xs:int")},
          {QStringLiteral("Real"), QStringLiteral("xs:double")},
          {QStringLiteral("Flag"), QStringLiteral("xs:boolean")},
          {QStringLiteral("Moment"), QStringLiteral("xs:dateTime")},
          {QStringLiteral("Bytes"), QStringLiteral("xs:base64Binary")},
          {QStringLiteral("Words"), QStringLiteral("ArrayOfstring")},
          {QStringLiteral("Child"), QStringLiteral("EchoModel")},
          {QStringLiteral("Children"), QStringLiteral("ArrayOfEchoModel")},
          {QStringLiteral("Untyped"), QStringLiteral("xs:anyType")}}},
        // Test record: one letter row, element for element as the letter lists send them.
        {QStringLiteral("TestLetterModel"),
         {
          {QStringLiteral("ReceiverImageUrl"), QStringLiteral("xs:string")},
          {QStringLiteral("LetterCode"), QStringLiteral("xs:string")},
          {QStringLiteral("LetterCodeParent"), QStringLiteral("xs:string")},
          {QStringLiteral("IsConfidential"), QStringLiteral("xs:boolean")},
          {QStringLiteral("RowNumber"), QStringLiteral("xs:string")},
          {QStringLiteral("SecretariatId"), QStringLiteral("xs:string")},
          {QStringLiteral("SecretariatFormatName"), QStringLiteral("xs:string")},
          {QStringLiteral("ArchiveDateStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("CancelDate"), QStringLiteral("xs:string")},
          {QStringLiteral("LetterReferIdParent"), QStringLiteral("xs:string")},
          {QStringLiteral("FirstViewDateTimeStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("CreateDate"), QStringLiteral("xs:string")},
          {QStringLiteral("Subject"), QStringLiteral("xs:string")},
          {QStringLiteral("IsDraft"), QStringLiteral("xs:string")},
          {QStringLiteral("LastView"), QStringLiteral("xs:string")},
          {QStringLiteral("CreateDateStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("SecretariatName"), QStringLiteral("xs:string")},
          {QStringLiteral("ReferEmployeePositionIdSender"), QStringLiteral("xs:string")},
          {QStringLiteral("EmployeePositionNumberingName"), QStringLiteral("xs:string")},
          {QStringLiteral("LetterFolderId"), QStringLiteral("xs:string")},
          {QStringLiteral("RelatedLetters"), QStringLiteral("xs:string")},
          {QStringLiteral("DraftTypeKind"), QStringLiteral("xs:string")},
          {QStringLiteral("FirstReceivers"), QStringLiteral("xs:string")},
          {QStringLiteral("DeliveryDateTimeStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("ReplyToCreator"), QStringLiteral("xs:string")},
          {QStringLiteral("PersonalArchiveDateStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("IsNewLetter"), QStringLiteral("xs:string")},
          {QStringLiteral("FirstViewDateStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("InOutTypeKind"), QStringLiteral("xs:string")},
          {QStringLiteral("EmployeePositionSignatureId"), QStringLiteral("xs:string")},
          {QStringLiteral("ReferText"), QStringLiteral("xs:string")},
          {QStringLiteral("PersonalArchiveName"), QStringLiteral("xs:string")},
          {QStringLiteral("ExternalLetterDateStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("PersonalArchiveId"), QStringLiteral("xs:string")},
          {QStringLiteral("LetterPhysicalTypeId"), QStringLiteral("xs:string")},
          {QStringLiteral("EmployeePositionCreatorName"), QStringLiteral("xs:string")},
          {QStringLiteral("IsExpired"), QStringLiteral("xs:string")},
          {QStringLiteral("IsPersonal"), QStringLiteral("xs:string")},
          {QStringLiteral("ReceivedDateTimeStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("LetterPhysicalTypeName"), QStringLiteral("xs:string")},
          {QStringLiteral("EmployeePositionNumberingId"), QStringLiteral("xs:string")},
          {QStringLiteral("LetterNumber"), QStringLiteral("xs:string")},
          {QStringLiteral("ReceivedDateStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("ConfidentialTypeName"), QStringLiteral("xs:string")},
          {QStringLiteral("ExternalLetterNumber"), QStringLiteral("xs:string")},
          {QStringLiteral("EmployeePositionCancelId"), QStringLiteral("xs:string")},
          {QStringLiteral("Description"), QStringLiteral("xs:string")},
          {QStringLiteral("CancelDateStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("HasCarbonCopy"), QStringLiteral("xs:string")},
          {QStringLiteral("EmployeePositionFolderId"), QStringLiteral("xs:string")},
          {QStringLiteral("SecretariatFormatId"), QStringLiteral("xs:string")},
          {QStringLiteral("DeliveryDescription"), QStringLiteral("xs:string")},
          {QStringLiteral("LetterDeliveryTypeId"), QStringLiteral("xs:string")},
          {QStringLiteral("EmployeePositionSignatureName"), QStringLiteral("xs:string")},
          {QStringLiteral("PersonalArchiveDescription"), QStringLiteral("xs:string")},
          {QStringLiteral("LetterNumberStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("HasAttachment"), QStringLiteral("xs:boolean")},
          {QStringLiteral("LetterFolderName"), QStringLiteral("xs:string")},
          {QStringLiteral("DeadlineDateTimeStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("LetterActionState"), QStringLiteral("xs:string")},
          {QStringLiteral("ReferEmployeePositionIdReceiver"), QStringLiteral("xs:string")},
          {QStringLiteral("ArchiveDate"), QStringLiteral("xs:string")},
          {QStringLiteral("EmployeePositionCancelName"), QStringLiteral("xs:string")},
          {QStringLiteral("ArchiveDescription"), QStringLiteral("xs:string")},
          {QStringLiteral("HasNotify"), QStringLiteral("xs:string")},
          {QStringLiteral("LetterNumberDate"), QStringLiteral("xs:string")},
          {QStringLiteral("PursueRelatedLetter"), QStringLiteral("xs:string")},
          {QStringLiteral("DeadlineDateTime"), QStringLiteral("xs:string")},
          {QStringLiteral("LetterDateStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("PersonalArchiveDateTimeStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("LastViewDateTimeStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("LastViewDateStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("LetterTypeId"), QStringLiteral("xs:string")},
          {QStringLiteral("Url"), QStringLiteral("xs:string")},
          {QStringLiteral("LetterReferId"), QStringLiteral("xs:int")},
          {QStringLiteral("LetterId"), QStringLiteral("xs:int")},
          {QStringLiteral("IsFlagged"), QStringLiteral("xs:boolean")},
          {QStringLiteral("CancelDateTimeStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("ReferContactNameReceiver"), QStringLiteral("xs:string")},
          {QStringLiteral("IsCancelled"), QStringLiteral("xs:string")},
          {QStringLiteral("DeliveryDateTime"), QStringLiteral("xs:string")},
          {QStringLiteral("CopyTypeKind"), QStringLiteral("xs:string")},
          {QStringLiteral("ArchiveName"), QStringLiteral("xs:string")},
          {QStringLiteral("ContactNameSender"), QStringLiteral("xs:string")},
          {QStringLiteral("ArchiveId"), QStringLiteral("xs:string")},
          {QStringLiteral("ExternalLetterDate"), QStringLiteral("xs:string")},
          {QStringLiteral("ReceivedDate"), QStringLiteral("xs:string")},
          {QStringLiteral("DeliveryFrom"), QStringLiteral("xs:string")},
          {QStringLiteral("EmployeePositionCreatorId"), QStringLiteral("xs:string")},
          {QStringLiteral("LetterBodyCount"), QStringLiteral("xs:string")},
          {QStringLiteral("PersonalArchiveDate"), QStringLiteral("xs:string")},
          {QStringLiteral("CreateDateTimeStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("CopyTypeKindName"), QStringLiteral("xs:string")},
          {QStringLiteral("ArchiveDateTimeStandard"), QStringLiteral("xs:string")},
          {QStringLiteral("IsUrgent"), QStringLiteral("xs:boolean")},
          {QStringLiteral("ReferContactNameSender"), QStringLiteral("xs:string")},
          {QStringLiteral("LetterTypeName"), QStringLiteral("xs:string")},
          {QStringLiteral("HasRelatedLetter"), QStringLiteral("xs:string")},
          {QStringLiteral("InOutTypeKindName"), QStringLiteral("xs:string")},
          {QStringLiteral("ResponseText"), QStringLiteral("xs:string")},
          {QStringLiteral("PersonalNote"), QStringLiteral("xs:string")},
          {QStringLiteral("FirstView"), QStringLiteral("xs:string")},
          {QStringLiteral("LetterDate"), QStringLiteral("xs:string")},
          {QStringLiteral("ConfidentialTypeId"), QStringLiteral("xs:int")},
          {QStringLiteral("DeliveryTo"), QStringLiteral("xs:string")},
          {QStringLiteral("IconIndex"), QStringLiteral("xs:int")}}},
        });
        return t;
    }();
    return all;
}

QList<OperationDef> ServiceSchema::operations(bool withTestOperations) {
    QList<OperationDef> ops = ServiceTables::operations();
    if (withTestOperations) {
        ops.append({QStringLiteral("Echo"),
                    sessionParams({{QStringLiteral("text"), QStringLiteral("xs:string")},
                                   {QStringLiteral("number"), QStringLiteral("xs:int")},
                                   {QStringLiteral("real"), QStringLiteral("xs:double")},
                                   {QStringLiteral("flag"), QStringLiteral("xs:boolean")},
                                   {QStringLiteral("moment"), QStringLiteral("xs:dateTime")},
                                   {QStringLiteral("bytes"), QStringLiteral("xs:base64Binary")},
                                   {QStringLiteral("words"), QStringLiteral("ArrayOfstring")},
                                   {QStringLiteral("record"), QStringLiteral("EchoModel")},
                                   {QStringLiteral("records"), QStringLiteral("ArrayOfEchoModel")}}),
                    QStringLiteral("EchoModel")});
        ops.append({QStringLiteral("EchoPage"),
                    sessionParams({{QStringLiteral("records"), QStringLiteral("ArrayOfEchoModel")}}),
                    QStringLiteral("ArrayOfEchoModel"), true});
        ops.append({QStringLiteral("EchoFlag"), {{QStringLiteral("flag"), QStringLiteral("xs:boolean")}},
                    QStringLiteral("xs:boolean")});
        ops.append({QStringLiteral("EchoList"), {{QStringLiteral("records"), QStringLiteral("ArrayOfEchoModel")}},
                    QStringLiteral("ArrayOfEchoModel")});
        ops.append({QStringLiteral("EchoText"), {{QStringLiteral("text"), QStringLiteral("xs:string")}}, QStringLiteral("xs:string")});
        ops.append({QStringLiteral("EchoNumber"), {{QStringLiteral("number"), QStringLiteral("xs:int")}}, QStringLiteral("xs:int")});
        ops.append({QStringLiteral("EchoMoment"), {{QStringLiteral("moment"), QStringLiteral("xs:dateTime")}},
                    QStringLiteral("xs:dateTime")});
        // Answers the markup it is sent as content the description leaves untyped.
        ops.append({QStringLiteral("EchoUntyped"), {{QStringLiteral("markup"), QStringLiteral("xs:string")}},
                    QStringLiteral("xs:anyType")});
        // A box of `count` letters in one page, for measuring the client's work on a full box.
        ops.append({QStringLiteral("TestLetterBox"), {{QStringLiteral("count"), QStringLiteral("xs:int")}},
                    QStringLiteral("ArrayOfTestLetterModel"), true});
        ops.append({QStringLiteral("Misbehave"), {{QStringLiteral("kind"), QStringLiteral("xs:string")}},
                    QStringLiteral("xs:boolean")});
    }
    return ops;
}

const TypeDef* ServiceSchema::type(const QString& name) {
    for (const TypeDef& t : types())
        if (t.name == name) return &t;
    return nullptr;
}

const OperationDef* ServiceSchema::find(const QList<OperationDef>& ops, const QString& name) {
    for (const OperationDef& op : ops)
        if (op.name == name) return &op;
    return nullptr;
}

QString ServiceSchema::itemType(const QString& arrayType) {
    const QString item = arrayType.mid(7);
    return item == QLatin1String("string") ? QStringLiteral("xs:string") : item;
}

QString ServiceSchema::itemElement(const QString& arrayType) { return arrayType.mid(7); }

QString ServiceSchema::namespaceOf(const QString& type) {
    if (type == QLatin1String("ArrayOfstring")) return kArraysNs;
    if (isBuiltin(type)) return kXsNs;
    return kContractNs;
}

}  // namespace office
