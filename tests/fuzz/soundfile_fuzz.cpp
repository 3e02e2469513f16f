// The sound file reader: any bytes give the waves or a soundfileerror, and a file it accepts
// encodes back to the very same bytes, so nothing was misread.
#include "platform/audio/soundfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    std::vector<audio::wave> waves;
    try {
        waves = audio::soundfile::parse(bytes, "sounds.dat");
    } catch (const audio::soundfileerror &) {
        return 0;
    }
    if (audio::soundfile::encode(waves) != bytes)
        std::abort();
    return 0;
}
