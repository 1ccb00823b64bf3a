#pragma once
// Lets GoogleTest print a QString as its text in failure messages instead of its bytes.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
