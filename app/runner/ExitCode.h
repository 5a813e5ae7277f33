#pragma once
// The exit code of a run: its own, else 2 for a scene or resource that was refused and 1 for
// any other failure, each with its message on stderr.

#include <functional>

int exitCodeOf(const std::function<int()>& run);
