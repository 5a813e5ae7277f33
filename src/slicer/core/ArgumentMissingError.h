#pragma once
// A required argument was missing (a null pointer); names the parameter.

#include <stdexcept>
#include <string>

#include "slicer/core/PlatformTypes.h"

namespace slicer {

class ArgumentMissingError : public std::invalid_argument {
public:
    ArgumentMissingError(const std::string& operation, std::string paramName)
        : std::invalid_argument(operation + ": the argument " + paramName + " is missing"),
          paramName_(std::move(paramName)) {}

    const std::string& paramName() const { return paramName_; }

private:
    std::string paramName_;
};

} // namespace slicer
