#include "ServiceSchema.h"

#include <algorithm>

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
        // Test record: one letter row, element for element as the letter lists send them.
        const auto inbox = std::find_if(t.cbegin(), t.cend(), [](const TypeDef& d) { return d.name == QLatin1String("InboxModel"); });
        const QList<FieldDef> letterRow = inbox != t.cend() ? inbox->fields : QList<FieldDef>();
        t.append({QStringLiteral("TestLetterModel"), letterRow});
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
        // How letter bodies are rendered from then on (see LetterBodyHandlers).
        ops.append({QStringLiteral("TestBodyRendering"), sessionParams({{QStringLiteral("mode"), QStringLiteral("xs:string")}}),
                    QStringLiteral("xs:boolean")});
        // A new letter of the caller with that many referrals in its history; answers its code.
        ops.append({QStringLiteral("TestReferralHistory"), sessionParams({{QStringLiteral("count"), QStringLiteral("xs:int")}}),
                    QStringLiteral("xs:string")});
        // Whether the employee-folder counts carry one count no folder list names (MenuTestHandlers).
        ops.append({QStringLiteral("TestFolderCounts"), sessionParams({{QStringLiteral("mode"), QStringLiteral("xs:string")}}),
                    QStringLiteral("xs:boolean")});
        // The caller's position keeps only that many open and done reminders (ReminderTestHandlers).
        ops.append({QStringLiteral("TestReminders"),
                    sessionParams({{QStringLiteral("openCount"), QStringLiteral("xs:int")}, {QStringLiteral("doneCount"), QStringLiteral("xs:int")}}),
                    QStringLiteral("xs:boolean")});
        // How the fast-referral list answers and how many fast sends fail (ReferTestHandlers).
        ops.append({QStringLiteral("TestFastRefers"),
                    sessionParams({{QStringLiteral("listMode"), QStringLiteral("xs:string")}, {QStringLiteral("failingSends"), QStringLiteral("xs:int")}}),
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
