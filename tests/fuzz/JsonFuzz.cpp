// JSON text: read plainly and written back, and read the typed way into a model as stored
// values and web replies are.
#include "FuzzTarget.h"
#include "Tolvar/com/quorvapp/JSONParser.h"
#include "runtime/core/Error.h"
#include "runtime/core/Function.h"
#include "runtime/core/Object.h"
#include "runtime/lang/Json.h"

DELMORA_FUZZ_TARGET(json) {
    const QString text = QString::fromUtf8(input);
    try {
        rt::JSON::stringify(rt::JSON::parse(text), nullptr, 2);
    } catch (const rt::Error&) {
    }
    try {
        JSONParser::parse(text, rt::Value(rt::Object::create()));
    } catch (const rt::Error&) {
    }
}
