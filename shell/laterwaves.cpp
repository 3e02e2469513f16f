#include "shell/laterwaves.h"

#include <stdexcept>

void laterwaves::load(const std::string &path) {
    if (!target)
        throw std::logic_error("the sound file is loaded before the sound device opens: " + path);
    target->load(path);
}

audio::waveitem &laterwaves::find(const std::string &name) {
    if (!target)
        throw audio::wavenotfound(name);
    return target->find(name);
}
