#pragma once
// Letter numbers. Every secretariat numbers its letters in a series of its own that starts
// again each Solar year: "1405/11/37" is letter 37 of 1405 of the secretariat whose code is 11.
#include <QString>
#include <QVariant>

#include "OfficeStore.h"

namespace office {

class LetterNumbers {
public:
    /// The secretariat that numbers letters which name none: the first one.
    static qint64 defaultSecretariat(OfficeStore& store);
    /// Lets the series of the secretariat in the year of `ms` go on after `last`, unless that
    /// series has numbered letters already (for a store that starts within a year).
    static void continueSeries(OfficeStore& store, qint64 secretariat, qint64 ms, qint64 last);
    /// Takes the next number of `secretariat` (a default one when null) for a letter dated `ms`.
    static QString next(OfficeStore& store, const QVariant& secretariat, qint64 ms);
};

}  // namespace office
