#pragma once

#include <istream>
#include <string>

namespace tablelines {

// Reads one line without its end: Windows (CR LF) and Unix (LF) ends both count. False at the
// end of the input.
inline bool readline(std::istream &in, std::string &line) {
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// The text before the first "=" and the text after it; without "=", the whole line for both.
inline std::pair<std::string, std::string> split(const std::string &line) {
    const auto eq = line.find('=');
    if (eq == std::string::npos)
        return {line, line};
    return {line.substr(0, eq), line.substr(eq + 1)};
}

} // namespace tablelines
