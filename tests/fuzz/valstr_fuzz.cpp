// VAL and STR$: any text gives a finite number or, for a "%" text that is no whole number, a run
// error; the text STR$ makes of a number reads back as that number.
#include "runtime/runerror.h"
#include "runtime/values.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    try {
        if (!std::isfinite(valstr(text)))
            std::abort();
    } catch (const runerror &) {
        if (text.find('%') == std::string::npos)
            std::abort(); // only the hexadecimal form may refuse a text
    }

    double number = 0;
    std::memcpy(&number, data, std::min(size, sizeof number));
    if (std::isfinite(number) && valstr(numtostr(number)) != number)
        std::abort();

    leftstring(text, number);
    rightstring(text, number);
    return 0;
}
