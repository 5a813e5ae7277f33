#pragma once
// A scene, build list, asset or resource file that cannot be used. The message names the file,
// the place in it and what was expected.

#include <stdexcept>
#include <string>

namespace platform {

class SceneError : public std::runtime_error {
public:
    explicit SceneError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace platform
