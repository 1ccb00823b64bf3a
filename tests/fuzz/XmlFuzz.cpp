// XML text as XML and as XMLList: read, walked and written back.
#include "FuzzTarget.h"
#include "runtime/core/Error.h"
#include "runtime/lang/Xml.h"
#include "runtime/lang/XmlList.h"

DELMORA_FUZZ_TARGET(xml) {
    const QString text = QString::fromUtf8(input);
    try {
        rt::Ref<rt::XML> doc = rt::XML::parse(text);
        doc->toXMLString();
        doc->copy()->toString();
        doc->children()->toXMLString();
    } catch (const rt::Error&) {
    }
    try {
        rt::Ref<rt::XMLList> list = rt::XMLList::parse(text);
        list->toXMLString();
        list->children()->toString();
    } catch (const rt::Error&) {
    }
}
