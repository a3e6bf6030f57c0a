#pragma once
// The one failure kind of platform/media: a movie or sound that cannot be opened or read.
// The message names the file and what is wrong with it.

#include <stdexcept>

namespace platform::media {

class MediaError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform::media
