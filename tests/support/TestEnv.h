#pragma once
// What every test program sets up once: an offscreen GUI application, a temporary storage root
// that is removed afterwards, and the runtime's virtual clock.
#include <QString>

namespace testenv {

/// The temporary folder standing in for the device's storage in this test program.
QString storageRoot();

/// The checkout the tests were built from: shipped files and reference pictures live there.
QString sourceDir();

}  // namespace testenv
