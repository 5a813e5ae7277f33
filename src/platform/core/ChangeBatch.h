#pragma once
// Groups the structural changes of a frame's end, a scene load, a copy or a teardown. A service
// that rebuilds what it derives from the objects (physics' bodies) holds back while a batch is
// open and catches up once, when the outermost batch closes; batches nest. Whoever changes many
// objects at once opens one, without naming the services that listen.

#include <vector>

namespace platform {

class ChangeBatch {
public:
    /// Told when the outermost batch closes.
    class Listener {
    public:
        virtual void changeBatchClosed() = 0;

    protected:
        ~Listener() = default;
    };

    ChangeBatch() { ++depth_; }
    ~ChangeBatch();
    ChangeBatch(const ChangeBatch&) = delete;
    ChangeBatch& operator=(const ChangeBatch&) = delete;

    /// True while any batch is open.
    static bool isOpen() { return depth_ > 0; }
    /// `listener` is told of every outermost close until it unsubscribes.
    static void subscribe(Listener& listener);
    static void unsubscribe(Listener& listener);

private:
    static inline int depth_ = 0;
    static inline std::vector<Listener*> listeners_;
};

} // namespace platform
