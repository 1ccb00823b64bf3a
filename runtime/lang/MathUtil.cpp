#include "runtime/lang/MathUtil.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <random>

namespace rt::Math {

namespace {

// xoshiro256**: small, fast and good enough for ids, delays and shuffles; seeded through
// splitmix64 so that any 64-bit seed gives a well-mixed state.
class Generator {
public:
    Generator() {
        std::random_device device;
        const uint64_t entropy =
            (uint64_t(device()) << 32) ^ device() ^
            uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
        reseed(entropy);
    }
    void reseed(uint64_t seed) {
        for (uint64_t& word : s_) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }
    uint64_t next() {
        const uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

private:
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t s_[4];
};

std::mutex& generatorMutex() {
    static std::mutex m;
    return m;
}

Generator& generator() {
    static Generator g;
    return g;
}

}  // namespace

double round(double x) {
    if (!std::isfinite(x)) return x;
    const double down = std::floor(x);
    const double r = x - down >= 0.5 ? down + 1 : down;
    // -0.4 rounds to -0, as the original's does.
    return r == 0 && std::signbit(x) ? -0.0 : r;
}

double random() {
    std::lock_guard lock(generatorMutex());
    // The top 53 bits as a fraction: every value a multiple of 2^-53, 1 never reached.
    return double(generator().next() >> 11) * 0x1.0p-53;
}

void seed(uint64_t value) {
    std::lock_guard lock(generatorMutex());
    generator().reseed(value);
}

double mod(double x, double y) { return std::fmod(x, y); }

}  // namespace rt::Math
