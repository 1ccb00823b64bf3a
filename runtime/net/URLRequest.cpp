/*
 * Holds the idle timeout, in milliseconds, that the whole program shares as its default.
 */
#include "runtime/net/URLRequest.h"

namespace rt {

namespace {
double g_defaultIdleTimeout = 30000;
}

double URLRequest::defaultIdleTimeout() { return g_defaultIdleTimeout; }
// Zero, a negative number or NaN restores 30000.
void URLRequest::setDefaultIdleTimeout(double ms) { g_defaultIdleTimeout = ms > 0 ? ms : 30000; }

}  // namespace rt
