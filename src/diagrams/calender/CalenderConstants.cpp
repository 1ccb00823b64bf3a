/*
 * Defines the Persian weekday and month names and gathers them into two ordered lists. Statics in
 * one source file are initialised in the order they are written, so the single names must stay
 * above the list that copies them.
 */
#include "diagrams/calender/CalenderConstants.h"

const QString CalenderConstants::d0 = QStringLiteral("شنبه");
const QString CalenderConstants::d1 = QStringLiteral("یک شنبه");
const QString CalenderConstants::d2 = QStringLiteral("دو شنبه");
const QString CalenderConstants::d3 = QStringLiteral("سه شنبه");
const QString CalenderConstants::d4 = QStringLiteral("چهار شنبه");
const QString CalenderConstants::d5 = QStringLiteral("پنج شنبه");
const QString CalenderConstants::d6 = QStringLiteral("جمعه");
// The index equals CalenderDateData's firstDayOfTheWeek, (day() + 1) % 7: Saturday, day 6, gives 0
// and Friday, day 5, gives 6. Reordering the list would put names over the wrong columns.
const QStringList CalenderConstants::dayNames = {d0, d1, d2, d3, d4, d5, d6};

const QString CalenderConstants::m0 = QStringLiteral("فروردین");
const QString CalenderConstants::m1 = QStringLiteral("اردیبهشت");
const QString CalenderConstants::m2 = QStringLiteral("خرداد");
const QString CalenderConstants::m3 = QStringLiteral("تیر");
const QString CalenderConstants::m4 = QStringLiteral("مرداد");
const QString CalenderConstants::m5 = QStringLiteral("شهریور");
const QString CalenderConstants::m6 = QStringLiteral("مهر");
const QString CalenderConstants::m7 = QStringLiteral("آبان");
const QString CalenderConstants::m8 = QStringLiteral("آذر");
const QString CalenderConstants::m9 = QStringLiteral("دی");
const QString CalenderConstants::m10 = QStringLiteral("بهمن");
const QString CalenderConstants::m11 = QStringLiteral("اسفند");
const QStringList CalenderConstants::monthNames = {m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11};
