#pragma once
// Cleans an address typed or read from a file before it is loaded: spaces at both ends go and
// backslashes become slashes. Only the space character counts as space; tabs and line breaks
// stay.
#include <QString>

class URLCorrector {
public:
    static QString correct(const QString& address);
};
