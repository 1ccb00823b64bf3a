#pragma once
// The office server's clock as the client knows it, and the conversions between its wall clock
// and the device's.
//
// Most times the server writes are moments with its zone ("2024-03-05T10:05:00+03:30") and read
// right anywhere. Two kinds are its bare wall clock: the display texts ("1402/12/15 10:05") and
// the reminder and answer times it is sent, which it takes as its own wall clock written in UTC
// fields. Both need the server's zone: the zone of the last time it wrote with one (the SOAP
// client keeps it), or, for a server that never writes one, the difference between its clock and
// the device's, to the nearest quarter hour. While neither is known the server is taken to keep
// the device's zone.
//
//   ServerTime::follow();                                        // once, at start
//   row->setText(ServerTime::deviceText(mail->ReceivedDateTimeStandard));
//   remind.date = ServerTime::wallClockAsUTC(chosen.get());
#include <QString>
#include <optional>

#include "runtime/lang/Date.h"

class ServerTime {
public:
    /// The server's zone in minutes east of UTC; none while it is not known.
    static std::optional<int> zoneOffset();
    /// From now on asks the server's time whenever the service connects to a server whose zone
    /// is not known yet, so that the zone is known before the first list shows.
    static void follow();
    /// Takes the server's clock reading `serverNow` (a time it wrote, read as the SOAP client reads
    /// it) against the device's clock: for a server that has not shown its zone, the difference
    /// is its zone. A difference of more than fourteen hours is no zone and is ignored.
    static void compareClocks(const rt::Date& serverNow);

    /// `moment` as the server's wall clock, written in the UTC fields of the date answered (the
    /// device's wall clock while the server's zone is not known).
    static rt::Ref<rt::Date> wallClockAsUTC(const rt::Date* moment);
    /// A display text of the server's wall clock, Solar Hijri date and 24-hour time
    /// ("1402/12/15 10:05"), as the same moment on the device's wall clock, in the same form. A
    /// date alone, an empty text and text of any other form come back unchanged.
    static QString deviceText(const QString& serverText);
};
