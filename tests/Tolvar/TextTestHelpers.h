#pragma once
// Small helpers for tests on Persian text: building strings from code points and printing them
// readably (shaped text is mostly presentation forms, so failures show the code units too).
#include <QString>
#include <cstdio>
#include <initializer_list>
#include <ostream>

inline QString u16(std::initializer_list<char16_t> units) {
    QString s;
    for (char16_t c : units) s.append(QChar(c));
    return s;
}

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << "\" [";
    for (qsizetype i = 0; i < s.size(); ++i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%s%04X", i ? " " : "", unsigned(s[i].unicode()));
        *os << buf;
    }
    *os << ']';
}
