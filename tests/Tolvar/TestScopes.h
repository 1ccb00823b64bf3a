#pragma once
// Scoped changes to process-wide runtime state that the utility tests need: the time zone local
// dates are read in, and the trace log captured into a list. Each undoes itself on destruction.
#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>

#include "runtime/lang/Date.h"
#include "runtime/system/Log.h"

class ZoneScope {
public:
    explicit ZoneScope(const char* ianaId) : saved_(rt::Date::timeZone()) {
        EXPECT_TRUE(rt::Date::setTimeZone(ianaId)) << ianaId;
    }
    ~ZoneScope() { rt::Date::setTimeZone(saved_); }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    QByteArray saved_;
};

class LogCapture {
public:
    LogCapture() : wasEnabled_(rt::Log::enabled()) {
        rt::Log::setEnabled(true);
        rt::Log::setSink([this](const QString& line) { lines << line; });
    }
    ~LogCapture() {
        rt::Log::setSink(nullptr);
        rt::Log::setEnabled(wasEnabled_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines;

private:
    bool wasEnabled_;
};
