/*
 * Supplies the XML that the codec tests read and the plain text they compare. description() builds
 * the service description from a template, and reply() wraps a result in its response element and
 * hands it to envelope(), which adds the SOAP frame. In the other direction flatten() reduces an
 * encoded request to one line for each leaf element. The names tie these together: reply() forms
 * "GetResponse" from "Get", so an operation needs matching elements in the description's schema.
 */
#include "SoapFixtures.h"

#include <QXmlStreamReader>

#include "runtime/core/Array.h"
#include "runtime/net/ValueBridge.h"
#include "runtime/system/ClassRegistry.h"

namespace soaptest {

// Fills the three @...@ markers of a template and returns the document as UTF-8, as its XML
// declaration says. `endpoint` is inserted unescaped into an attribute, so a caller must pass text
// that is already valid there, with "&" written as an entity.
QByteArray description(const QString& endpoint) {
    // The template makes name lookup work for its living. The first schema uses types that only
    // later schemas declare, and Record contains itself through Child and Items, so types cannot
    // be resolved in one pass down the text. The prefix tns means urn:svc at the top but urn:rec
    // and urn:arr inside two of the schemas, so a prefix has to be resolved where it stands. The
    // raw string ends at the first parenthesis followed by a quote, so the XML must not contain
    // that pair.
    QString d = QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<wsdl:definitions name="Svc" targetNamespace="urn:svc" xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/"
    xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:soap12="http://schemas.xmlsoap.org/wsdl/soap12/"
    xmlns:tns="urn:svc" xmlns:xs="http://www.w3.org/2001/XMLSchema">
 <wsdl:types>
  <xs:schema elementFormDefault="qualified" targetNamespace="urn:svc" xmlns:r="urn:rec" xmlns:t="urn:arr">
   <xs:import namespace="urn:rec"/>
   <xs:element name="Send"><xs:complexType><xs:sequence>
     <xs:element minOccurs="0" name="text" nillable="true" type="xs:string"/>
     <xs:element minOccurs="0" name="number" nillable="true" type="xs:int"/>
     <xs:element minOccurs="0" name="flag" nillable="true" type="xs:boolean"/>
     <xs:element minOccurs="0" name="when" nillable="true" type="xs:dateTime"/>
     <xs:element minOccurs="0" name="data" nillable="true" type="xs:base64Binary"/>
     <xs:element minOccurs="0" name="words" nillable="true" type="t:ArrayOfstring"/>
     <xs:element minOccurs="0" name="record" nillable="true" type="r:Record"/>
     <xs:element minOccurs="0" name="records" nillable="true" type="r:ArrayOfRecord"/>
     <xs:element minOccurs="0" name="last" nillable="true" type="xs:string"/>
   </xs:sequence></xs:complexType></xs:element>
   <xs:element name="SendResponse"><xs:complexType><xs:sequence>
     <xs:element minOccurs="0" name="SendResult" type="xs:boolean"/>
   </xs:sequence></xs:complexType></xs:element>
   <xs:element name="Get"><xs:complexType><xs:sequence/></xs:complexType></xs:element>
   <xs:element name="GetResponse"><xs:complexType><xs:sequence>
     <xs:element minOccurs="0" name="GetResult" nillable="true" type="r:Record"/>
   </xs:sequence></xs:complexType></xs:element>
   <xs:element name="Page"><xs:complexType><xs:sequence/></xs:complexType></xs:element>
   <xs:element name="PageResponse"><xs:complexType><xs:sequence>
     <xs:element minOccurs="0" name="PageResult" nillable="true" type="r:ArrayOfRecord"/>
     <xs:element minOccurs="0" name="itemCount" type="xs:int"/>
   </xs:sequence></xs:complexType></xs:element>
   <xs:element name="Words"><xs:complexType><xs:sequence/></xs:complexType></xs:element>
   <xs:element name="WordsResponse"><xs:complexType><xs:sequence>
     <xs:element minOccurs="0" name="WordsResult" nillable="true" type="t:ArrayOfstring"/>
   </xs:sequence></xs:complexType></xs:element>
   <xs:element name="Derived"><xs:complexType><xs:sequence/></xs:complexType></xs:element>
   <xs:element name="DerivedResponse"><xs:complexType><xs:sequence>
     <xs:element minOccurs="0" name="DerivedResult" nillable="true" type="r:DerivedRecord"/>
   </xs:sequence></xs:complexType></xs:element>
   <xs:element name="Loose"><xs:complexType><xs:sequence/></xs:complexType></xs:element>
   <xs:element name="LooseResponse"><xs:complexType><xs:sequence>
     <xs:element minOccurs="0" name="LooseResult" nillable="true"/>
   </xs:sequence></xs:complexType></xs:element>
  </xs:schema>
  <xs:schema elementFormDefault="qualified" targetNamespace="urn:rec" xmlns:tns="urn:rec" xmlns:t="urn:arr">
   <xs:complexType name="Record"><xs:sequence>
     <xs:element minOccurs="0" name="Id" type="xs:int"/>
     <xs:element minOccurs="0" name="Name" nillable="true" type="xs:string"/>
     <xs:element minOccurs="0" name="Amount" type="xs:double"/>
     <xs:element minOccurs="0" name="Active" type="xs:boolean"/>
     <xs:element minOccurs="0" name="When" nillable="true" type="xs:dateTime"/>
     <xs:element minOccurs="0" name="Data" nillable="true" type="xs:base64Binary"/>
     <xs:element minOccurs="0" name="Kind" type="tns:Kind"/>
     <xs:element minOccurs="0" name="Tags" nillable="true" type="t:ArrayOfstring"/>
     <xs:element minOccurs="0" name="Child" nillable="true" type="tns:Record"/>
     <xs:element minOccurs="0" name="Items" nillable="true" type="tns:ArrayOfRecord"/>
     <xs:element minOccurs="0" name="Extra" nillable="true" type="xs:anyType"/>
   </xs:sequence></xs:complexType>
   <xs:element name="Record" nillable="true" type="tns:Record"/>
   <xs:complexType name="DerivedRecord"><xs:complexContent><xs:extension base="tns:Record"><xs:sequence>
     <xs:element minOccurs="0" name="Note" nillable="true" type="xs:string"/>
   </xs:sequence></xs:extension></xs:complexContent></xs:complexType>
   <xs:simpleType name="Kind"><xs:restriction base="xs:string">
     <xs:enumeration value="Inbox"/><xs:enumeration value="Draft"/>
   </xs:restriction></xs:simpleType>
   <xs:complexType name="ArrayOfRecord"><xs:sequence>
     <xs:element minOccurs="0" maxOccurs="unbounded" name="Record" nillable="true" type="tns:Record"/>
   </xs:sequence></xs:complexType>
  </xs:schema>
  <xs:schema elementFormDefault="qualified" targetNamespace="urn:arr" xmlns:tns="urn:arr">
   <xs:complexType name="ArrayOfstring"><xs:sequence>
     <xs:element minOccurs="0" maxOccurs="unbounded" name="string" nillable="true" type="xs:string"/>
   </xs:sequence></xs:complexType>
  </xs:schema>
 </wsdl:types>
 @MESSAGES@
 <wsdl:binding name="Soap12" type="tns:ISvc"><soap12:binding transport="http://schemas.xmlsoap.org/soap/http"/>
  <wsdl:operation name="Send"><soap12:operation soapAction="wrong" style="document"/></wsdl:operation>
 </wsdl:binding>
 <wsdl:binding name="Soap11" type="tns:ISvc"><soap:binding transport="http://schemas.xmlsoap.org/soap/http"/>
  @BINDINGS@
 </wsdl:binding>
 <wsdl:service name="Svc"><wsdl:port name="P" binding="tns:Soap11"><soap:address location="@ENDPOINT@"/></wsdl:port></wsdl:service>
</wsdl:definitions>)");
    QString messages, ports, bindings;
    // The list's order is the order in which the tests expect operationNames() to answer. Each
    // name here needs two elements in the first schema above, such as Get and GetResponse, because
    // the messages refer to both.
    for (const char* op : {"Send", "Get", "Page", "Words", "Derived", "Loose"}) {
        const QString o = QString::fromLatin1(op);
        // One arg() call replaces all occurrences of %1, so both messages get the same operation
        // name.
        messages += QStringLiteral("<wsdl:message name=\"%1In\"><wsdl:part name=\"parameters\" element=\"tns:%1\"/></wsdl:message>"
                                   "<wsdl:message name=\"%1Out\"><wsdl:part name=\"parameters\" element=\"tns:%1Response\"/></wsdl:message>")
                        .arg(o);
        ports += QStringLiteral("<wsdl:operation name=\"%1\"><wsdl:input message=\"tns:%1In\"/><wsdl:output message=\"tns:%1Out\"/></wsdl:operation>").arg(o);
        // These go into the SOAP 1.1 binding only; for Send the action becomes
        // "urn:svc/ISvc/Send".
        bindings += QStringLiteral("<wsdl:operation name=\"%1\"><soap:operation soapAction=\"urn:svc/ISvc/%1\" style=\"document\"/></wsdl:operation>").arg(o);
    }
    // WSDL puts messages directly under the definitions, so the portType is opened after them and
    // wraps just the operations.
    d.replace(QStringLiteral("@MESSAGES@"), messages + QStringLiteral("<wsdl:portType name=\"ISvc\">") + ports + QStringLiteral("</wsdl:portType>"));
    d.replace(QStringLiteral("@BINDINGS@"), bindings);
    d.replace(QStringLiteral("@ENDPOINT@"), endpoint);
    return d.toUtf8();
}

// `body` is inserted as XML, not as text, so it must be well-formed and already escaped. The
// prefix s is bound here, which lets callers write s:Fault. No XML declaration is written: it
// would have to come first, and tests put a DOCTYPE in front of the result.
QByteArray envelope(const QString& body) {
    return (QStringLiteral("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>") + body +
            QStringLiteral("</s:Body></s:Envelope>"))
        .toUtf8();
}

// Binds the prefixes that `inner` may use: a for records, b for string lists and i for nil, while
// unprefixed names such as GetResult fall into the service's own namespace. The two-argument arg()
// fills both places in one pass, so a "%1" inside `inner` is left alone.
QByteArray reply(const QString& op, const QString& inner) {
    return envelope(QStringLiteral("<%1Response xmlns=\"urn:svc\" xmlns:a=\"urn:rec\" xmlns:b=\"urn:arr\" "
                                   "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">%2</%1Response>")
                        .arg(op, inner));
}

// Gives the text expected for a date in show()'s output, so tests compare moments in milliseconds
// and do not depend on how a zone would print them.
QString shownDate(double ms) { return QStringLiteral("@") + rt::Value::numberToString(ms); }

// Lists the leaf elements of the body in document order, with prefixes dropped: a words element
// holding a string element with "one" gives "Send/words/string=one". Order is kept, so comparing
// lists also checks the order of elements. Text that is not well-formed ends the loop early and
// returns the lines read so far, without an error.
QStringList flatten(const QByteArray& envelope) {
    QXmlStreamReader r(envelope);
    QStringList path, out;
    bool inBody = false;
    QString text;
    bool nil = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            // Tested before the flag is set below, so Body itself and what surrounds it never
            // enter the path, which starts at the operation's element.
            if (inBody) path << r.name().toString();
            if (r.name() == QLatin1String("Body")) inBody = true;
            // Empty but not null: this marks an element that has had no child yet, so an element
            // without content still gives a line ending in "=".
            text = QStringLiteral("");
            // Looked up by namespace, so the prefix the encoder picks does not matter. Only the
            // spelling "true" counts as nil.
            nil = r.attributes().value(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("nil")) ==
                  QLatin1String("true");
            break;
        // Appended because the reader may deliver one element's text in several pieces.
        case QXmlStreamReader::Characters: text += r.text(); break;
        case QXmlStreamReader::EndElement:
            if (r.name() == QLatin1String("Body")) inBody = false;
            // Body's own end has just cleared the flag, so it and the end of the envelope leave
            // without removing a name that was never added.
            if (!inBody || path.isEmpty()) break;
            if (nil) out << path.join(QLatin1Char('/')) + QStringLiteral("=nil");
            else if (!text.isNull()) out << path.join(QLatin1Char('/')) + QLatin1Char('=') + text;
            // Null tells the parent's end that a child was already reported, so containers give no
            // line of their own. Whitespace between two closing tags would make the text non-null
            // again and add a line for the container, so the input has to be unindented.
            text = QString();
            nil = false;
            path.removeLast();
            break;
        default: break;
        }
    }
    return out;
}

}  // namespace soaptest
