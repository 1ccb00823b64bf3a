/*
 * Checks the URL corrector against a table of raw and expected strings, and the time tracer by
 * capturing the log lines it writes and comparing them whole.
 */
#include <gtest/gtest.h>

#include "TestScopes.h"
#include "Tolvar/utils/TimeTracer.h"
#include "Tolvar/utils/URLCorrector.h"
#include "runtime/core/Value.h"
#include "runtime/time/Clock.h"
#include "support/QStringPrinter.h"

TEST(URLCorrectorTest, TrimsSpacesAndTurnsBackslashesIntoSlashes) {
    // The doubled backslashes are C++ escapes for a single character, so the first case expects
    // one slash for each separator and loses the spaces at both ends.
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"  sounds\\pages\\home.mp3 ", u"sounds/pages/home.mp3"},
        {u"   ", u""},
        {u"", u""},
        {u"\thttp://host/a b.mp3\n", u"\thttp://host/a b.mp3\n"},  // only the space character counts
        {u"C:\\Data\\x.mp3", u"C:/Data/x.mp3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(URLCorrector::correct(QString::fromUtf16(c.in)), QString::fromUtf16(c.out)) << QString::fromUtf16(c.in).toStdString();
}

TEST(TimeTracerTest, TracesTheValueWithTheTimeSinceStart) {
    LogCapture log;
    TimeTracer::tr(rt::Value(u"saves2 read"_qs));
    TimeTracer::tr(rt::Value::null());
    const QString ms = QString::number(rt::getTimer());
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_EQ(log.lines[0], u"\u2022 saves2 read : "_qs + ms);
    EXPECT_EQ(log.lines[1], u"\u2022 null : "_qs + ms);
}
