#pragma once

#include "platform/audio/devicewavelist.h"

#include <memory>

// The wave list the sound commands hold from the first moment, passing each call to the list
// on the sound device, which is made only once the device opens after the window shows. Until
// then it holds nothing: a load fails and no item is found.
class laterwaves : public audio::wavelist {
  public:
    explicit laterwaves(const std::unique_ptr<audio::devicewavelist> &target) : target(target) {}

    void load(const std::string &path) override;
    audio::waveitem &find(const std::string &name) override;

  private:
    const std::unique_ptr<audio::devicewavelist> &target;
};
