// The entry points libFuzzer calls; the program links exactly one target.
#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!fuzz::only()) {
        std::fprintf(stderr, "a fuzz program links exactly one target\n");
        std::abort();
    }
    fuzz::setUpEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::only()(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
