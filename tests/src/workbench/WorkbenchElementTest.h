#pragma once
// The workbench's boxes on a device stage, their requests stopped and their replies handed over
// by the test, on the virtual clock.
#include "src/displayElements/ElementFixture.h"
#include "runtime/core/Array.h"
#include "runtime/time/Clock.h"
#include "webService/webCallers/WebServiceCaller.h"

namespace workbenchtest {

using elementtest::tick;

/// The frame ticks that cover `ms` of the virtual clock.
inline int ticksIn(double ms) { return int(ms * rt::Clock::frameRate() / 1000) + 1; }
/// Frame ticks covering `ms` of the virtual clock.
inline void ticksFor(double ms) { tick(ticksIn(ms)); }

/// The caller's request dropped and the reply given by the test: `data` is set and COMPLETE sent.
template <class Caller, class Data>
void reply(Caller& caller, const rt::Ref<Data>& data) {
    caller.cansel();
    caller.data = data;
    caller.dispatchEvent(rt::make<rt::Event>(rt::Event::COMPLETE));
}

}  // namespace workbenchtest
