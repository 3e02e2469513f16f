// Numbers typed at INPUT. The input is a few typed lines, one per line of the input; a run of
// INPUT statements takes them with the comma and with the point as the decimal separator. The
// reader must give finite values only, read a text with a comma separator as it reads the same
// text with a point, and every run must end.
#include "runtime/numericinput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

namespace {

struct scripteddialog : inputdialogport {
    std::deque<std::string> lines;
    std::optional<std::string> readline() override {
        if (lines.empty())
            return std::nullopt; // closed without OK
        std::string line = lines.front();
        lines.pop_front();
        return line;
    }
};

void run(const std::string &text, char separator) {
    screen scr;
    printer print(
        scr, [](const std::string &) {}, [](int) {}, separator);
    numericinput input(print);
    scripteddialog dialog;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        dialog.lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    input.dialog = &dialog;
    input.catalogtext = [](int) { return std::string("?"); };
    const std::uint8_t modes[] = {2, 1, 1, 0, 1};
    for (int round = 0; round < 4; ++round)
        for (std::uint8_t mode : modes) {
            double value = 0;
            input.inputnum(value, mode);
            if (!std::isfinite(value))
                std::abort();
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);

    for (char separator : {'.', ',', '\0', '-', 'e'}) {
        const auto value = texttonumber(text, separator);
        if (value && !std::isfinite(*value))
            std::abort();
    }
    if (text.find('.') == std::string::npos) {
        std::string withpoint = text;
        std::replace(withpoint.begin(), withpoint.end(), ',', '.');
        const auto comma = texttonumber(text, ','), point = texttonumber(withpoint, '.');
        if (comma.has_value() != point.has_value() || (comma && *comma != *point))
            std::abort();
    }

    run(text, ',');
    run(text, '.');
    return 0;
}
