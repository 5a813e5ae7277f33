#pragma once
// Asked for a service (the world, the physics, the engine, ...) while none exists: the host
// program has to make it first. The message names the service.

#include <stdexcept>
#include <string>

namespace platform {

class MissingServiceError : public std::logic_error {
public:
    explicit MissingServiceError(const std::string& service)
        : std::logic_error("no " + service + " exists: make a platform::" + service +
                           " before using what needs it") {}
};

} // namespace platform
