#pragma once

#include "platform/audio/devicewavelist.h"
#include "platform/audio/soundfile.h"

#include <memory>
#include <vector>

// The wave list the sound commands hold from the first moment, passing each call to the list
// on the sound device, which is made only once the device opens after the window shows. A file
// loaded before then is read and checked at once (a damaged file is told before the window
// appears) and its waves are kept until the device takes them.
class laterwaves : public audio::wavelist {
  public:
    explicit laterwaves(const std::unique_ptr<audio::devicewavelist> &target) : target(target) {}

    void load(const std::string &path) override;
    audio::waveitem &find(const std::string &name) override;
    // Hands the waves read before the device opened to its list, once it is there.
    void ondeviceopen();

  private:
    const std::unique_ptr<audio::devicewavelist> &target;
    std::vector<audio::wave> waiting;
};
