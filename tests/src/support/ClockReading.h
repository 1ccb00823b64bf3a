#pragma once
// Reads the time of day a shown text holds ("۲۳:۳۰", "23 : 30", "1405/09/27 11:26"), whatever
// digits it is written in, so that a test can compare the clock a screen shows with the one it
// expects.
#include <QRegularExpression>
#include <QString>

namespace apptest {

/// The first clock the text shows, as minutes of the day; -1 when it shows none.
inline int clockMinutesIn(const QString& text) {
    QString ascii = text;
    for (QChar& c : ascii)
        if (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9) c = QChar(u'0' + (c.unicode() - 0x06F0));
    static const QRegularExpression clock(QStringLiteral("(\\d{1,2}) ?: ?(\\d{1,2})"));
    const QRegularExpressionMatch m = clock.match(ascii);
    return m.hasMatch() ? m.captured(1).toInt() * 60 + m.captured(2).toInt() : -1;
}

}  // namespace apptest
