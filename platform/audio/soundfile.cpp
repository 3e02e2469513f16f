/*
 * Reads and writes the sound file format described in soundfile.h. read loads a regular file and
 * passes its bytes to parse, which walks them with a reader that checks each length against the
 * bytes left before taking them, and throws soundfileerror naming the file and the fault. encode
 * builds the same layout from waves under the same count, name, rate and length limits, and write
 * stores the encoded bytes through QSaveFile. Because parse and encode share validname and the
 * limits, a file that encode produces passes parse.
 */
#include "platform/audio/soundfile.h"

#include "platform/files/filetexts.h"
#include "platform/files/regularfile.h"

#include <QSaveFile>
#include <cstring>
#include <set>

namespace audio::soundfile {

namespace {

// Walks the bytes from the front, keeping a position; every read calls need first, so running past
// the end throws instead of reading outside the vector. It keeps references to the bytes and the
// name, so both must outlive it.
class reader {
  public:
    reader(const std::vector<unsigned char> &bytes, const std::string &name)
        : bytes(bytes), name(name) {}

    // The fault's words follow the file's name.
    [[noreturn]] void fail(usertext::id fault, std::vector<std::string> words = {}) const {
        words.insert(words.begin(), name);
        throw soundfileerror({fault, std::move(words)});
    }

    std::size_t left() const { return bytes.size() - pos; }

    // The wave being read, 1 to count; 0 in the header.
    std::uint32_t wave = 0, count = 0;

    void need(std::size_t size) const {
        if (left() >= size)
            return;
        const auto n = [](std::size_t v) { return std::to_string(v); };
        // In the header wave is still 0, so the message gives only the sizes. For example, need(4)
        // at position 14 with 2 bytes left gives the words 4, 14 and 2; inside a record it also
        // names the wave and the count.
        if (wave == 0)
            fail(usertext::id::soundtruncated, {n(size), n(pos), n(left())});
        fail(usertext::id::soundtruncatedwave, {n(wave), n(count), n(size), n(pos), n(left())});
    }

    // Little-endian, for a size of 1 to 4: bytes 0x34 then 0x12 with size 2 give 0x1234.
    std::uint32_t number(int size) {
        need(size);
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= std::uint32_t(bytes[pos + i]) << (8 * i);
        pos += size;
        return value;
    }

    // The pointer points into the caller's vector and stays valid only while that vector is
    // unchanged.
    const unsigned char *take(std::size_t size) {
        need(size);
        const unsigned char *start = bytes.data() + pos;
        pos += size;
        return start;
    }

  private:
    const std::vector<unsigned char> &bytes;
    const std::string &name;
    std::size_t pos = 0;
};

// Only ASCII letters and digits pass; bytes of 128 and above fail because they are compared as
// unsigned char.
bool validname(const std::string &name) {
    if (name.empty() || name.size() > maxname)
        return false;
    for (unsigned char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Writes the low byte first: put(out, 0x1234, 2) appends 0x34, then 0x12.
void put(std::vector<unsigned char> &out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        out.push_back((value >> (8 * i)) & 0xff);
}

} // namespace

std::vector<wave> parse(const std::vector<unsigned char> &bytes, const std::string &name) {
    using usertext::id;
    const auto n = [](std::uint64_t v) { return std::to_string(v); };
    reader in(bytes, name);
    // The magic is compared before the reader takes anything, so a short or foreign file reports
    // that it is not a sound file rather than that it is truncated.
    if (bytes.size() < sizeof magic || std::memcmp(bytes.data(), magic, sizeof magic) != 0)
        in.fail(id::soundnotasoundfile);
    in.take(sizeof magic);
    const std::uint32_t fileversion = in.number(2);
    if (fileversion != version)
        in.fail(id::soundversion, {n(fileversion), n(version)});
    if (in.number(2) != 0)
        in.fail(id::soundflags);
    const std::uint32_t count = in.number(4);
    if (count == 0 || count > maxwaves)
        in.fail(id::soundcount, {n(count), n(maxwaves)});

    std::vector<wave> waves;
    std::set<std::string> names;
    in.count = count;
    for (std::uint32_t i = 0; i < count; ++i) {
        in.wave = i + 1;
        const std::string at = n(i + 1), of = n(count);
        const std::uint32_t namelen = in.number(1);
        if (namelen == 0 || namelen > maxname)
            in.fail(id::soundnamelength, {at, of, n(namelen), n(maxname)});
        // The name bytes are checked for presence before they are copied, and their characters are
        // checked after the copy.
        const auto *namebytes = in.take(namelen);
        wave w;
        w.name.assign(reinterpret_cast<const char *>(namebytes), namelen);
        if (!validname(w.name))
            in.fail(id::soundnamechars, {at, of});
        if (!names.insert(w.name).second)
            in.fail(id::soundnametwice, {at, of, w.name});
        w.rate = in.number(4);
        if (w.rate < minrate || w.rate > maxrate)
            in.fail(id::soundrate, {at, of, w.name, n(w.rate), n(minrate), n(maxrate)});
        const std::uint32_t frames = in.number(4);
        if (frames == 0 || frames > maxframes)
            in.fail(id::soundlength, {at, of, w.name, n(frames), n(maxframes)});
        // take checks that frames × 2 bytes remain before resize allocates, so a large frame count
        // in a short file fails without a big allocation. frames is at most 2^24, so the product
        // cannot overflow.
        const auto *data = in.take(std::size_t(frames) * 2);
        w.samples.resize(frames);
        for (std::uint32_t f = 0; f < frames; ++f)
            w.samples[f] = std::int16_t(std::uint16_t(data[2 * f] | (data[2 * f + 1] << 8)));
        waves.push_back(std::move(w));
    }
    // Bytes after the last record are a fault, so a file holds exactly count records.
    if (in.left() != 0)
        in.fail(id::soundextrabytes, {n(in.left())});
    return waves;
}

std::vector<wave> read(const std::string &path) {
    // Only a regular file is read, and the open never blocks: a named pipe or a folder in the
    // file's place is told as what it is.
    const files::readresult r = files::readregular(path, maxfilesize);
    if (r.result != files::readresult::ok)
        throw soundfileerror(files::texts::format(files::texts::id::soundsunreadable, path,
                                                  files::texts::reason(r, maxfilesize)));
    return parse(std::vector<unsigned char>(r.bytes.begin(), r.bytes.end()), path);
}

std::vector<unsigned char> encode(const std::vector<wave> &waves) {
    if (waves.empty() || waves.size() > maxwaves)
        throw soundfileerror("a sound file holds 1 to " + std::to_string(maxwaves) +
                             " waves, not " + std::to_string(waves.size()));
    // The 8 bytes of magic include its trailing 0 byte.
    std::vector<unsigned char> out(magic, magic + sizeof magic);
    put(out, version, 2);
    put(out, 0, 2);
    put(out, std::uint32_t(waves.size()), 4);
    std::set<std::string> names;
    for (const wave &w : waves) {
        if (!validname(w.name))
            throw soundfileerror("wave name '" + w.name + "' must be 1 to " +
                                 std::to_string(maxname) + " letters and digits");
        if (!names.insert(w.name).second)
            throw soundfileerror("wave name '" + w.name + "' occurs twice");
        if (w.rate < minrate || w.rate > maxrate)
            throw soundfileerror("wave '" + w.name + "': rate " + std::to_string(w.rate) +
                                 " is outside " + std::to_string(minrate) + " to " +
                                 std::to_string(maxrate));
        if (w.samples.empty() || w.samples.size() > maxframes)
            throw soundfileerror("wave '" + w.name + "': length " +
                                 std::to_string(w.samples.size()) + " samples is outside 1 to " +
                                 std::to_string(maxframes));
        // validname has already limited the name to maxname (64) characters, so its length fits
        // the one-byte field.
        put(out, std::uint32_t(w.name.size()), 1);
        out.insert(out.end(), w.name.begin(), w.name.end());
        put(out, w.rate, 4);
        put(out, std::uint32_t(w.samples.size()), 4);
        for (std::int16_t s : w.samples)
            put(out, std::uint16_t(s), 2);
    }
    return out;
}

void write(const std::string &path, const std::vector<wave> &waves) {
    const std::vector<unsigned char> bytes = encode(waves);
    // QSaveFile writes to a temporary file and replaces the target only on commit. If open, write
    // or commit fails, the target is left as it was.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) !=
            qint64(bytes.size()) ||
        !file.commit())
        throw soundfileerror(path + ": cannot write: " + file.errorString().toStdString());
}

} // namespace audio::soundfile
