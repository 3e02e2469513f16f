#pragma once

#include <array>
#include <cstdint>
#include <string>

// The note-taker's 64 KiB memory image, kept in "ram.dat" between starts. Programs only read it.
class devicememory {
  public:
    static constexpr size_t size = 65536;

    explicit devicememory(std::string path = "ram.dat") : filepath(std::move(path)) {}

    // A longer file than this is no memory image of ours; it is left alone.
    static constexpr std::uint64_t maxfile = 16u << 20;

    // Loads what the file holds, up to 65,536 bytes; a shorter file fills the start and the rest
    // stays zero; no file leaves all zeros; what a longer file holds beyond the image is kept for
    // saveram. Only a regular file is read, without blocking. A file that exists but cannot be
    // read (no permission, a folder, a named pipe, over maxfile) raises runerror with the text for
    // the user and is left alone: saveram will not overwrite it.
    void loadram();
    // Writes the 65,536 bytes, followed by what the file held beyond them, in one atomic
    // replacement that keeps the file's permissions; a failure raises runerror and leaves the old
    // file as it was. Does nothing when the file was left alone at loadram (the user was told).
    void saveram() const;
    // The byte at trunc(address); an address outside 0..65535 raises runerror.
    std::uint8_t peek(double address) const;

    const std::string &path() const { return filepath; }
    std::array<std::uint8_t, size> bytes{};

  private:
    std::string filepath;
    std::string beyond; // the bytes of the file past the image
    bool leftalone = false;
};
