// The settings file as the program reads it, then one setting written: reading never fails,
// numbers come out whole or as the default, and a write changes the one key it names and no
// other.
#include "platform/profile/inifile.h"
#include "tests/fuzz/scratch.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

struct key {
    const char *section;
    const char *name;
};

// The keys the program reads and writes, in the letter case each caller uses.
constexpr key keys[] = {
    {"environment", "language"}, {"voice", "voiceallowed"}, {"Voice", "sapi5"},
    {"sounds", "zumirasounds"},  {"sounds", "sndvolume"},   {"keyboard", "braillekeys"},
    {"Voice", "person"},         {"Voice", "pitch"},        {"Voice", "speed"},
    {"Voice", "volume"},
};

std::vector<std::optional<std::string>> readall(const profile::inifile &ini) {
    std::vector<std::optional<std::string>> values;
    for (const key &k : keys) {
        values.push_back(ini.readstring(k.section, k.name));
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const std::string path = scratch::path("vlak.ini");
    scratch::write(path, data, size);
    profile::inifile ini(path);
    const auto before = readall(ini);
    ini.readint("environment", "language", 1000);
    profile::parseint(std::string(reinterpret_cast<const char *>(data), size));

    // The key to change and its new value come from the input's first byte, so every key is
    // tried against every kind of file.
    const std::size_t which = size ? data[0] % std::size(keys) : 0;
    const std::string value = size % 2 ? "3000" : "Eva Nová";
    ini.writestring(keys[which].section, keys[which].name, value);

    auto expected = before;
    expected[which] = value;
    if (readall(ini) != expected)
        std::abort(); // a write lost or changed another setting, or did not take
    return 0;
}
