#pragma once
// What one executed statement answered.
#include "runtime/core/Array.h"

namespace rt {

class SQLResult : public Object {
    RT_OBJECT("rt.data::SQLResult")
public:
    /// One plain object per row, keyed by column name in column order; null when the statement
    /// answered no rows. INTEGER and REAL come back as Numbers, TEXT as Strings, BLOB as
    /// ByteArrays, NULL as null.
    Ref<Array> data;
    double rowsAffected = 0;
    double lastInsertRowID = 0;
    bool complete = true;
};

}  // namespace rt
