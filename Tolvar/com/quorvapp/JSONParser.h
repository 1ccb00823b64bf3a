#pragma once
// Typed JSON: writes model objects (their fields, nested models, typed lists, dates) as JSON text
// and fills model objects from JSON text, so that a model survives being written and read back.
// Dates are written as server date text and recognised again when read, as are the
// "\/Date(ms)\/" and "\/Date(ms+zone)\/" texts some web services send (the number is the moment).
//
// A model takes part when it is creatable with no arguments (registered by name), publishes its
// fields through its field table, and creates its nested models and typed lists in its
// constructor: reading fills what is there and creates only the elements of typed lists.
#include <QString>

#include "runtime/core/Value.h"

class JSONParser {
public:
    /// The JSON text of the value.
    static QString stringify(const rt::Value& object);
    /// Fills the target from the text and answers it. Members the target does not declare are
    /// ignored and mismatches are traced; text that is not JSON throws the parser's SyntaxError.
    static rt::Value parse(const QString& text, const rt::Value& target);
    /// A new instance of the object's class with the same content; null for a class that cannot
    /// be made by name.
    static rt::Value makeCopy(const rt::Value& object);

private:
    static void parsParams(const rt::Value& source, rt::Object& target);
    /// Copies `value` into the content a field holds now; answers false when the content cannot
    /// take it in place (a scalar or an empty field).
    static bool fillInPlace(const rt::Value& current, const rt::Value& value, const QString& name);
    static rt::Value reciver(const QString& key, const rt::Value& value);
    static rt::Value dateController(const QString& key, const rt::Value& value);
};
