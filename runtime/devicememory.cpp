/*
 * Keeps the memory image and its file in step: loadram resets the image and fills it from the
 * file, keeping any bytes past the image in beyond, and saveram writes the image followed by
 * beyond. loadram must run first, since it alone decides leftalone, which stops saveram from
 * overwriting a file that could not be read.
 */
#include "runtime/devicememory.h"

#include "runtime/runerror.h"

#include "platform/files/atomicreplace.h"
#include "platform/files/filetexts.h"
#include "platform/files/regularfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

void devicememory::loadram() {
    // Reset first, so a missing file gives all zeros and nothing from an earlier load carries
    // over.
    bytes.fill(0);
    beyond.clear();
    leftalone = false;
    const files::readresult r = files::readregular(filepath, maxfile);
    if (r.result == files::readresult::missing)
        return;
    if (r.result != files::readresult::ok) {
        // Set before the throw, so saveram still skips this file.
        leftalone = true;
        throw runerror(files::texts::format(files::texts::id::memoryunreadable, filepath,
                                            files::texts::reason(r, maxfile)));
    }
    // A 100-byte file fills bytes 0..99 and leaves beyond empty; a 70,000-byte file fills all
    // 65,536 and keeps 4,464 in beyond.
    const size_t image = std::min(r.bytes.size(), size);
    std::copy_n(r.bytes.begin(), image, bytes.begin());
    beyond = r.bytes.substr(image);
}

void devicememory::saveram() const {
    if (leftalone)
        return;
    std::string file(reinterpret_cast<const char *>(bytes.data()), size);
    file += beyond;
    try {
        files::replacefile(filepath, file.data(), file.size());
    } catch (const files::replaceerror &e) {
        throw runerror(files::texts::format(files::texts::id::memoryunwritable, filepath,
                                            files::texts::reason(e)));
    }
}

std::uint8_t devicememory::peek(double address) const {
    const double a = std::trunc(address);
    // Written negated so that NaN also fails; peek(-0.5) truncates to -0, which passes and reads
    // byte 0.
    if (!(a >= 0 && a < double(size))) {
        // Shortest form, with a point whatever the regional settings.
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, a);
        throw runerror(
            usertext::message{usertext::id::peekoutofrange, {std::string(text, written.ptr)}});
    }
    return bytes[size_t(a)];
}
