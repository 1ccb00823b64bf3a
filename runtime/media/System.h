#pragma once
// The runtime's system calls the program makes. Memory is freed as soon as the last reference
// to an object goes, so there is never a collection to ask for.
namespace rt {

class System {
public:
    static void gc() {}
};

}  // namespace rt
