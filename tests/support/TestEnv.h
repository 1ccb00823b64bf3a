#pragma once
// What every test program sets up once: an offscreen GUI application, a temporary storage root
// that is removed afterwards, and the runtime's virtual clock.
#include <QString>
#include <functional>

namespace testenv {

/// The temporary folder standing in for the device's storage in this test program.
QString storageRoot();

/// The checkout the tests were built from: shipped files and reference pictures live there.
QString sourceDir();

/// Runs the Qt event loop (letting other threads work between slices) until `done` answers true
/// or `timeoutMs` of real time pass; false on the timeout.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs);
/// Runs the Qt event loop for `ms` of real time, for checks that something does NOT arrive.
void pumpFor(int ms);

}  // namespace testenv
