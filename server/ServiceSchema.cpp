#include "ServiceSchema.h"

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
    static const QList<TypeDef> all = {
        {QStringLiteral("UserCredentialModel"),
         {{QStringLiteral("Password"), QStringLiteral("xs:string")}, {QStringLiteral("Username"), QStringLiteral("xs:string")}}},
        {QStringLiteral("SignInModel"),
         {{QStringLiteral("Ticket"), QStringLiteral("xs:string")}, {QStringLiteral("Username"), QStringLiteral("xs:string")}}},
        {QStringLiteral("EmployeePositionModel"),
         {{QStringLiteral("ImageUrl"), QStringLiteral("xs:string")},
          {QStringLiteral("EmployeeId"), QStringLiteral("xs:string")},
          {QStringLiteral("EmployeePositionId"), QStringLiteral("xs:string")},
          {QStringLiteral("FullName"), QStringLiteral("xs:string")},
          {QStringLiteral("IsDefault"), QStringLiteral("xs:boolean")}}},
        {QStringLiteral("ClientConfigurationModel"),
         {{QStringLiteral("CompanyLatinName"), QStringLiteral("xs:string")},
          {QStringLiteral("CompanyLogoUrl"), QStringLiteral("xs:string")},
          {QStringLiteral("CompanyName"), QStringLiteral("xs:string")},
          {QStringLiteral("WebOfficeVersion"), QStringLiteral("xs:int")}}},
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
    };
    return all;
}

QList<OperationDef> ServiceSchema::operations(bool withTestOperations) {
    QList<OperationDef> ops = {
        {QStringLiteral("SignIn"),
         {{QStringLiteral("applicationId"), QStringLiteral("xs:string")},
          {QStringLiteral("credentials"), QStringLiteral("UserCredentialModel")}},
         QStringLiteral("SignInModel")},
        {QStringLiteral("SignOut"),
         {{QStringLiteral("ticket"), QStringLiteral("xs:string")}, {QStringLiteral("userName"), QStringLiteral("xs:string")}},
         QStringLiteral("xs:boolean")},
        {QStringLiteral("GetUserEmployeePosition"),
         {{QStringLiteral("ticket"), QStringLiteral("xs:string")}, {QStringLiteral("userName"), QStringLiteral("xs:string")}},
         QStringLiteral("ArrayOfEmployeePositionModel")},
        {QStringLiteral("GetClientConfiguration"), {}, QStringLiteral("ClientConfigurationModel")},
        {QStringLiteral("GetServerDateTime"), {}, QStringLiteral("xs:dateTime")},
    };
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
