#pragma once
// A reminder as the form hands it over to be sent: who is reminded, of which letter (none for a
// reminder of its own), with what text and when.
#include <QString>
#include <QStringList>

#include "runtime/lang/Date.h"

struct RemindObject {
    /// The receivers' codes, in the order they were chosen.
    QStringList reciversIds;
    /// Null for a reminder that is about no letter.
    QString letterCode;
    QString text;
    /// The fire date as the server reads it: the chosen wall-clock date and time in its UTC fields.
    rt::Ref<rt::Date> date;
};
