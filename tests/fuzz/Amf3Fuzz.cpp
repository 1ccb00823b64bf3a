// AMF 3 as ByteArray.readObject reads it (shared objects on disk, stored values): every value
// the bytes hold, one after another, then each value read is written back.
#include "FuzzTarget.h"
#include "runtime/core/Error.h"
#include "runtime/storage/ByteArray.h"

DELMORA_FUZZ_TARGET(amf3) {
    auto in = rt::ByteArray::fromBytes(input);
    auto out = rt::make<rt::ByteArray>();
    try {
        while (in->bytesAvailable() > 0) out->writeObject(in->readObject());
    } catch (const rt::Error&) {
    }
}
