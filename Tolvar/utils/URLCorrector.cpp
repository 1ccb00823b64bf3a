/*
 * Trims by moving two indexes inward, then replaces the backslashes; an address made only of
 * spaces comes out empty.
 */
#include "Tolvar/utils/URLCorrector.h"

QString URLCorrector::correct(const QString& address) {
    qsizetype from = 0, to = address.size();
    while (from < to && address.at(from) == QLatin1Char(' ')) ++from;
    while (to > from && address.at(to - 1) == QLatin1Char(' ')) --to;
    QString out = address.mid(from, to - from);
    out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return out;
}
