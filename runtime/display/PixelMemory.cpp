#include "runtime/display/PixelMemory.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <sys/mman.h>
#include <thread>
#include <unordered_map>
#include <vector>

namespace rt {

namespace {

// Smaller pictures come from the allocator's own heap, whose memory is reused anyway.
constexpr size_t pooledFrom = 128 * 1024;
constexpr size_t pooledUpTo = 16 * 1024 * 1024;
// Sizes are kept in steps of this much, so that rows of slightly different heights share memory.
constexpr size_t step = 64 * 1024;
// The most memory kept ready or for reuse.
constexpr size_t budget = 56 * 1024 * 1024;
// How many blocks of a size lately asked for are kept ready.
constexpr size_t readyPerSize = 4;
// Spare blocks, kept ready for pictures of a size none is ready for (the captions of a window
// that opens for the first time): a picture up to this size takes one of them.
constexpr size_t spareSize = 512 * 1024;
// Each block starts with a header; the pixels after it stay aligned for vector instructions.
constexpr size_t header = 64;
constexpr size_t page = 4096;

struct Pool {
    std::mutex mutex;
    std::condition_variable wake;
    std::unordered_map<size_t, std::vector<char*>> kept;  // by size
    std::unordered_map<size_t, size_t> toMake;            // blocks the warmer is to make ready
    std::unordered_map<size_t, quint64> lastAsked;        // when each size was last asked for
    std::unordered_map<size_t, size_t> readyWanted;       // sizes kept ready by request: how many
    std::unordered_map<size_t, std::chrono::steady_clock::time_point> wantedAt;  // and when last asked
    quint64 asked = 0;
    size_t keptBytes = 0;
    bool warmerStarted = false;
};

// Never freed: pictures released while the program ends still find it.
Pool& pool() {
    static auto* p = new Pool;
    return *p;
}

// Each block starts with its size and whether it has a mapping of its own.
struct Header {
    size_t size;
    bool mapped;
};

// A block from the allocator's heap, which reuses the memory of blocks freed before: a frame that
// needs a picture of a new size pays no system call for it.
char* allocate(size_t size) {
    auto* block = static_cast<char*>(std::aligned_alloc(header, header + size));
    if (block) *reinterpret_cast<Header*>(block) = Header{size, false};
    return block;
}

// A long-kept block (a stage's own picture): a mapping of its own, its pages made present in one
// call, about a tenth of the processor time that faulting them in a page at a time costs. A process
// started from this one (a helper a library runs) does not share it: shared, every page would be
// copied again at its next write, as faults in the frames that follow.
char* allocateLasting(size_t size) {
    void* mapped = mmap(nullptr, header + size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (mapped == MAP_FAILED) return allocate(size);
    madvise(mapped, header + size, MADV_DONTFORK);
    auto* block = static_cast<char*>(mapped);
    *reinterpret_cast<Header*>(block) = Header{size, true};
    return block;
}

void dispose(char* block) {
    const Header h = *reinterpret_cast<const Header*>(block);
    if (h.mapped) munmap(block, header + h.size);
    else std::free(block);
}

// Makes the block's pages present, each touched once so that its fault happens here. (Having the
// kernel fill in whole runs of pages from this thread is cheaper in itself, but measured slower:
// the frames drawn meanwhile on the other threads lost more than the warmer saved.)
void makePresent(char* block, size_t size) {
    for (size_t i = header; i < header + size; i += page) block[i] = 0;
}

// Whether blocks of that size were asked to be kept ready lately: they are not given up for
// others. (A size asked for no longer, as after the screen turned, goes like any other.)
bool stillWanted(const Pool& p, size_t size) {
    const auto it = p.wantedAt.find(size);
    return it != p.wantedAt.end() && std::chrono::steady_clock::now() - it->second < std::chrono::seconds(2);
}

// Frees the kept blocks of the size asked for longest ago (other than `size`, and other than sizes
// still wanted ready) until `size` fits; false when it cannot. The caller holds the lock.
bool makeRoom(Pool& p, size_t size) {
    while (p.keptBytes + size > budget) {
        size_t oldest = 0;
        quint64 when = ~quint64(0);
        for (const auto& [s, blocks] : p.kept)
            if (s != size && !blocks.empty() && p.lastAsked[s] < when && !stillWanted(p, s))
                oldest = s, when = p.lastAsked[s];
        if (oldest == 0) return false;
        auto& blocks = p.kept[oldest];
        dispose(blocks.back());
        blocks.pop_back();
        p.keptBytes -= oldest;
        p.toMake[oldest] = 0;
    }
    return true;
}

// How many blocks of a size are kept ready.
size_t wantedReady(const Pool& p, size_t size) {
    const auto it = p.readyWanted.find(size);
    return it == p.readyWanted.end() ? readyPerSize : it->second;
}

// Keeps a block for reuse when the budget allows; the caller holds the lock. Of a size kept ready
// by request no more are kept than asked for: a few of them would fill the budget.
bool keep(Pool& p, char* block, size_t size) {
    if (p.readyWanted.count(size) && p.kept[size].size() >= p.readyWanted[size]) return false;
    if (!makeRoom(p, size)) return false;
    p.kept[size].push_back(block);
    p.keptBytes += size;
    return true;
}

void release(void* info) {
    auto* block = static_cast<char*>(info);
    const size_t size = reinterpret_cast<const Header*>(block)->size;
    Pool& p = pool();
    {
        std::lock_guard lock(p.mutex);
        if (keep(p, block, size)) return;
    }
    dispose(block);
}

// Makes blocks ready, their pages present, so that no frame pays for it.
void warm() {
    Pool& p = pool();
    std::unique_lock lock(p.mutex);
    for (;;) {
        // Blocks kept ready on request come first, the largest first: a window's first opening
        // needs them all at once, while other sizes only spare a row's picture a fault or two.
        size_t size = 0;
        for (const bool requested : {true, false}) {
            for (const auto& [s, n] : p.toMake)
                if (n > 0 && s > size && stillWanted(p, s) == requested) size = s;
            if (size != 0 && !makeRoom(p, size)) size = 0;
            if (size != 0) break;
        }
        if (size != 0) --p.toMake[size];
        if (size == 0) {
            p.wake.wait(lock);
            continue;
        }
        lock.unlock();
        char* block = allocate(size);
        if (block) makePresent(block, size);
        lock.lock();
        if (block && !keep(p, block, size)) {
            lock.unlock();
            dispose(block);
            lock.lock();
        }
    }
}

// Starts the warmer, or wakes it to make what is asked for; the caller holds the lock.
void wakeWarmer(Pool& p) {
    if (!p.warmerStarted) {
        p.warmerStarted = true;
        std::thread(warm).detach();  // lives as long as the program
    }
    p.wake.notify_one();
}

// A kept block of that size, or a new one (a lasting one has a mapping of its own); unless lasting,
// asks the warmer to have more of its size ready.
char* take(size_t size, bool lasting) {
    Pool& p = pool();
    std::unique_lock lock(p.mutex);
    char* block = nullptr;
    p.lastAsked[size] = ++p.asked;
    auto& ready = p.kept[size];
    if (!ready.empty()) {
        block = ready.back();
        ready.pop_back();
        p.keptBytes -= size;
    } else if (auto& spares = p.kept[spareSize]; !lasting && size < spareSize && !spares.empty()) {
        block = spares.back();
        spares.pop_back();
        p.keptBytes -= spareSize;
        p.lastAsked[spareSize] = p.asked;
        const size_t wantedSpares = wantedReady(p, spareSize);
        p.toMake[spareSize] = spares.size() < wantedSpares ? wantedSpares - spares.size() : 0;
    }
    const size_t have = ready.size(), wanted = wantedReady(p, size);
    if (!lasting) p.toMake[size] = have < wanted ? wanted - have : 0;
    wakeWarmer(p);
    lock.unlock();
    return block ? block : lasting ? allocateLasting(size) : allocate(size);
}

qsizetype bytesPerLineOf(int width, QImage::Format format) {
    return (qsizetype(width) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
}

// The size of block a picture takes; 0 for pictures that do not come from the pool.
size_t blockSize(int width, int height, QImage::Format format) {
    if (width <= 0 || height <= 0) return 0;
    const size_t bytes = size_t(bytesPerLineOf(width, format)) * size_t(height);
    if (bytes < pooledFrom || bytes > pooledUpTo) return 0;
    return (bytes + step - 1) / step * step;
}

// Keeps at least `count` blocks of `size` ready from now on.
void keepBlocksReady(size_t size, size_t count) {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    p.lastAsked[size] = ++p.asked;
    p.readyWanted[size] = count;
    p.wantedAt[size] = std::chrono::steady_clock::now();
    const size_t have = p.kept[size].size();
    p.toMake[size] = have < count ? count - have : 0;
    if (p.toMake[size] > 0) wakeWarmer(p);
}

}  // namespace

void PixelMemory::keepReady(int width, int height, QImage::Format format, int count) {
    const size_t size = blockSize(width, height, format);
    if (size != 0 && count > 0) keepBlocksReady(size, size_t(count));
}

void PixelMemory::keepSpares(size_t bytes) { keepBlocksReady(spareSize, std::max<size_t>(1, bytes / spareSize)); }

QImage PixelMemory::image(int width, int height, QImage::Format format, bool lasting) {
    const size_t size = blockSize(width, height, format);
    if (size == 0) return QImage(width, height, format);
    const qsizetype bytesPerLine = bytesPerLineOf(width, format);
    char* block = take(size, lasting);
    if (!block) return QImage(width, height, format);
    return QImage(reinterpret_cast<uchar*>(block + header), width, height, bytesPerLine, format, release, block);
}

size_t PixelMemory::keptBytes() {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return p.keptBytes;
}

}  // namespace rt
