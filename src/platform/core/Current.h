#pragma once
// Makes the live instance of a service reachable as T::current() while it exists, so that
// components reach the services they use without naming the engine that owns them. The newest
// instance is current; when it goes, the one before it is current again (an older one may go
// first, as a back-end shared with a test may: it just leaves the line). T names itself in
// `serviceName`, so that asking while none exists throws MissingServiceError naming it.

#include "platform/core/MissingServiceError.h"

namespace platform {

template <class T>
class Current {
public:
    static T& current() {
        if (!current_)
            throw MissingServiceError(T::serviceName);
        return static_cast<T&>(*current_);
    }
    static bool exists() { return current_ != nullptr; }

protected:
    Current() : previous_(current_) { current_ = this; }
    ~Current() {
        Current** link = &current_;
        while (*link != this)
            link = &(*link)->previous_;
        *link = previous_;
    }
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;

private:
    static inline Current* current_ = nullptr;
    Current* previous_;
};

} // namespace platform
