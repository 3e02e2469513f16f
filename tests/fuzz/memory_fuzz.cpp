// The memory image: a file of any length and content loads into the 64 KiB image (its start,
// zeros beyond a short file), every PEEK address is answered or refused, and the image saved
// and loaded again is the same.
#include "runtime/devicememory.h"
#include "runtime/runerror.h"
#include "tests/fuzz/scratch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const std::string path = scratch::path("ram.dat");
    scratch::write(path, data, size);
    devicememory memory(path);
    memory.loadram();
    const std::size_t loaded = std::min(size, devicememory::size);
    if (std::memcmp(memory.bytes.data(), data, loaded) != 0 ||
        std::any_of(memory.bytes.begin() + long(loaded), memory.bytes.end(),
                    [](std::uint8_t b) { return b != 0; }))
        std::abort();

    // Addresses as a program may compute them, read from the input's first bytes.
    double address = 0;
    std::memcpy(&address, data, std::min(size, sizeof address));
    const double inf = std::numeric_limits<double>::infinity();
    for (double a : {address, -address, std::nextafter(65536.0, 0.0), 65536.0, -0.5, inf, -inf,
                     std::numeric_limits<double>::quiet_NaN()}) {
        try {
            memory.peek(a);
        } catch (const runerror &) {
        }
    }

    const auto image = memory.bytes;
    memory.saveram();
    memory.loadram();
    if (memory.bytes != image)
        std::abort();
    return 0;
}
