#pragma once
// One save of the key-value store, waiting to be written or written during this run.
#include <QString>

#include "runtime/core/Value.h"

class SavedDataQueeItem {
public:
    SavedDataQueeItem(QString id, rt::Value data, double date)
        : id(std::move(id)), data(std::move(data)), date(date) {}

    QString id;
    /// The value as given to save, kept by reference.
    rt::Value data;
    /// When it was saved, in ms since 1970 UTC (whole milliseconds).
    double date = 0;
};
