#pragma once
// What the journey through the whole application drives besides the shared support: the pickers
// of the small window (a day of the calendar, a time on the clock's dials), the photo library's
// picker, the web view's pages, and the numbered screenshots of each step.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cmath>

#include "Constants.h"
#include "PopMenu2.h"
#include "Tolvar/Obj.h"
#include "delmora/displayElements/Switch.h"
#include "delmora/pages/erja/ClockDivider.h"
#include "delmora/pages/erja/ClockSelector.h"
#include "delmora/pages/erja/DateSelector.h"
#include "diagrams/calender/Calender.h"
#include "diagrams/calender/CalenderBox.h"
#include "diagrams/calender/CalenderDayData.h"
#include "runtime/media/CameraRoll.h"
#include "delmora/dialogs/PhotoLibraryDM.h"
#include "delmora/dialogs/PhotoLibraryGrid.h"
#include "runtime/media/StageWebView.h"
#include "src/support/ServedAppTestSupport.h"

namespace journey {

/// The date picker the small window shows once it has its month, or null.
inline DateSelector* datePicker() {
    DateSelector* picker = nullptr;
    apptest::settleUntil([&] {
        picker = PopMenu2::isOpen() ? Obj::findThisClass<DateSelector>(PopMenu2::ME2.lock().get(), true) : nullptr;
        return picker && picker->mainCalender;
    });
    apptest::settle(15);  // the window settles before a tap reaches its days
    return picker && picker->mainCalender ? picker : nullptr;
}

/// The day of the month the open date picker marks as today, or 0.
inline int markedToday() {
    DateSelector* picker = datePicker();
    if (picker)
        for (const auto& box : picker->mainCalender->storedBoxes)
            if (box->data && box->data->isCurrentDay()) return int(box->data->SHdate->date);
    return 0;
}

/// Taps that day of the month the open date picker shows; false when it shows no such day.
inline bool tapDay(int day) {
    DateSelector* picker = datePicker();
    if (!picker) return false;
    for (const auto& box : picker->mainCalender->storedBoxes)
        if (box->data && int(box->data->SHdate->date) == day) {
            roottest::tap(box.get());
            apptest::settle(8);
            return true;
        }
    return false;
}

/// The Solar Hijri day of the month of a moment on the device's clock.
inline int solarDay(double ms) {
    return Constants::dateToShamsiString(*rt::make<rt::Date>(ms), false, false).section(QLatin1Char('/'), 2, 2).toInt();
}

/// Taps the device's today on the open date picker, checking that the picker marks the same day.
inline bool tapToday() {
    const int today = solarDay(rt::Clock::now());
    EXPECT_EQ(markedToday(), today) << "the calendar marks the device's today";
    return tapDay(today);
}

/// The time picker the small window shows, or null.
inline ClockSelector* clockPicker() {
    ClockSelector* picker = nullptr;
    apptest::settleUntil([&] {
        picker = PopMenu2::isOpen() ? Obj::findThisClass<ClockSelector>(PopMenu2::ME2.lock().get(), true) : nullptr;
        return picker != nullptr;
    });
    apptest::settle(15);
    return picker;
}

/// A finger put on a dial at the middle of one of its sectors and lifted there.
inline void touchSector(rt::Stage& stage, const ClockDivider& dial, int sector, int sectors) {
    const double angle = (sector + 0.5) * ClockDivider::PI2 / sectors;
    const rt::Point c = dial.localToGlobal(rt::Point(0, 0));
    const double r = dial.getBounds(&stage).width / 2 * 0.66;
    const rt::Point at(c.x + std::sin(angle) * r, c.y - std::cos(angle) * r);
    stage.sendMouseDown(at.x, at.y);
    stage.sendMouseMove(at.x, at.y);
    roottest::tick();
    stage.sendMouseUp(at.x, at.y);
    apptest::settle(2);
}

/// Sets the open time picker to hours:minutes by its dials and switch, and confirms.
inline bool pickTime(rt::Stage& stage, int hours, int minutes) {
    ClockSelector* picker = clockPicker();
    if (!picker) return false;
    touchSector(stage, *picker->houreDivider, hours % 12, 12);
    touchSector(stage, *picker->minutesDivider, minutes, 60);
    if (picker->switchMC->status != (hours >= 12)) roottest::tap(picker->switchMC.get());
    apptest::settle(4);
    roottest::tap(picker->button_ok.get());
    apptest::settle(8);
    return true;
}

/// Puts a photograph, sky over a field, into the device's photo library.
inline void putPhotoInLibrary(const QString& name) {
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(0x3A, 0x7C, 0xA5));
    for (int y = 300; y < 480; ++y)
        for (int x = 0; x < 640; ++x) photo.setPixel(x, y, qRgb(0x6B, 0x8E, 0x23));
    QDir().mkpath(rt::CameraRoll::libraryFolder());
    const QString path = rt::CameraRoll::libraryFolder() + QLatin1Char('/') + name;
    EXPECT_TRUE(photo.save(path, "JPG"));
}

/// Taps the first picture of the photo library the application shows in its window, once the
/// pictures have come in, as a finger does on its grid.
inline bool tapFirstPicture() {
    const bool shown = apptest::settleUntil([] {
        PhotoLibraryGrid* grid = PhotoLibraryDM::grid();
        return grid && grid->stage() && grid->complete() && grid->tile(0);
    });
    if (!shown) return false;
    apptest::settle(12);
    roottest::tap(PhotoLibraryDM::grid()->tile(0));
    return true;
}

/// Drags the web view's page up by most of its height, as a finger turns to the next page.
inline void dragPageUp(rt::Stage& stage, const rt::StageWebView& view) {
    const rt::Rectangle port = view.viewPort();
    const double x = port.x + port.width / 2;
    roottest::drag(&stage, rt::Point(x, port.y + port.height * 0.9), rt::Point(x, port.y + port.height * 0.1), 10);
    apptest::settle(4);
}

}  // namespace journey
