#pragma once
// Fails a test that leaves an object of the system's classes alive once it is over: objects made
// during the test must be gone when the fixture, and the stage and screens it made, are gone.
// Put it first among a fixture's bases, so that it is destroyed after everything else:
//
//   class ImageLoaderTest : public testenv::LiveObjectCheck, public ::testing::Test { ... };
//
// Objects kept for the whole run on purpose are exempt through rt::LiveObjects::lasting.
#include <QtGlobal>

namespace testenv {

class LiveObjectCheck {
protected:
    LiveObjectCheck();
    ~LiveObjectCheck();

private:
    quint64 mark_;
};

}  // namespace testenv
