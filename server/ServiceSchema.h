#pragma once
// The service as data: its namespaces, the data contracts (record types, field by field in wire
// order) and the operations (parameters in the order clients send them, the result, whether the
// reply is a page). The service description, the request reader and the reply writer are all
// generated from these tables, so a new operation is one entry here plus its handler.
//
// Type names: "xs:string", "xs:int", "xs:double", "xs:boolean", "xs:dateTime", "xs:base64Binary",
// "xs:anyType" (untyped content), a record type's name, or "ArrayOf" + an item type's name
// ("ArrayOfstring" holds texts).
#include <QList>
#include <QString>

namespace office {

inline const QString kServiceNs = QStringLiteral("http://tempuri.org/");
inline const QString kContractNs = QStringLiteral("http://schemas.datacontract.org/2004/07/Delmora.OfficeService.Models");
inline const QString kArraysNs = QStringLiteral("http://schemas.datacontract.org/2004/07/Delmora.OfficeService.Arrays");
inline const QString kContractName = QStringLiteral("IMobileAppService");
inline const QString kSoapNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
inline const QString kXsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
inline const QString kXsNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");

struct FieldDef {
    QString name;
    QString type;
};

struct TypeDef {
    QString name;
    QList<FieldDef> fields;
};

struct OperationDef {
    QString name;
    QList<FieldDef> parameters;
    QString resultType;
    bool paged = false;
};

class ServiceSchema {
public:
    /// The service's operations; `withTestOperations` adds the ones the tests use to reach every
    /// kind of value and every kind of failure.
    static QList<OperationDef> operations(bool withTestOperations);
    static const QList<TypeDef>& types();
    static const TypeDef* type(const QString& name);
    static const OperationDef* find(const QList<OperationDef>& ops, const QString& name);

    static bool isBuiltin(const QString& type) { return type.startsWith(QLatin1String("xs:")); }
    static bool isArray(const QString& type) { return type.startsWith(QLatin1String("ArrayOf")); }
    static QString itemType(const QString& arrayType);
    /// The item element's name: the record type's name, or "string".
    static QString itemElement(const QString& arrayType);
    /// Namespace of a type's elements and its name in the description.
    static QString namespaceOf(const QString& type);
};

}  // namespace office
