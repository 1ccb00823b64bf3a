#pragma once
// A trace line stamped with the milliseconds since the program started: "• <value> : <ms>".
namespace rt {
class Value;
}

class TimeTracer {
public:
    static void tr(const rt::Value& value);
};
