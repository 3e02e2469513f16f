/*
 * Forwards wave-list calls to the device's list once it exists; before that, load reads the file
 * into waiting and find throws wavenotfound.
 */
#include "shell/laterwaves.h"

void laterwaves::load(const std::string &path) {
    if (target) {
        target->load(path);
        return;
    }
    waiting = audio::soundfile::read(path);
}

audio::waveitem &laterwaves::find(const std::string &name) {
    if (!target)
        throw audio::wavenotfound(name);
    return target->find(name);
}

void laterwaves::ondeviceopen() {
    if (!target)
        return;
    target->load(waiting);
    waiting = {};
}
