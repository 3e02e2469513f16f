#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A private folder for the files a fuzz target hands to a reader that takes a path; removed
// when the fuzzer ends.
namespace scratch {

inline const std::filesystem::path &folder() {
    struct owned {
        std::filesystem::path path;
        owned() {
            std::string name =
                (std::filesystem::temp_directory_path() / "vlakfuzz.XXXXXX").string();
            if (!mkdtemp(name.data()))
                std::abort();
            path = name;
        }
        ~owned() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const owned dir;
    return dir.path;
}

inline std::string path(const char *name) {
    return (folder() / name).string();
}

inline void write(const std::string &path, const std::uint8_t *data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
    if (!out)
        std::abort();
}

} // namespace scratch
