#pragma once
// Values kept in numbered slots and named by keys of a slot index and the slot's generation:
// once a value is erased its key reads as empty, even after the slot holds another value. The
// slot freed last is taken first, and erasing never allocates. The slots lie side by side, so
// that a lookup is one index: values move when a slot is added, so keep keys, not pointers,
// across an insert (or keep values that own what must stay in place). Slot 0 is never used, so
// that the all-zero key is null.

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

template <class T>
class SlotMap {
public:
    struct Key {
        uint32_t index = 0;
        uint32_t generation = 0;
        friend bool operator==(Key, Key) = default;
    };

    SlotMap() : slots_(1) {}

    /// Places `value` in a free slot (the one freed last, else a new one).
    Key insert(T value) {
        uint32_t index = firstFree_;
        if (index != 0) {
            firstFree_ = slots_[index].nextFree;
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[index];
        s.value = std::move(value);
        s.live = true;
        ++size_;
        return {index, s.generation};
    }

    /// The value `key` names, or nullptr when the key is null or stale.
    T* find(Key key) {
        if (key.index >= slots_.size())
            return nullptr;
        Slot& s = slots_[key.index];
        return s.live && s.generation == key.generation ? &s.value : nullptr;
    }
    const T* find(Key key) const { return const_cast<SlotMap*>(this)->find(key); }

    /// Takes out the value `key` names (its slot is left with T()); a stale key does nothing.
    /// The value is destroyed last, when its slot is already free.
    void erase(Key key) {
        if (!find(key))
            return;
        Slot& s = slots_[key.index];
        [[maybe_unused]] T erased = std::exchange(s.value, T());
        s.live = false;
        // Generation 0 is that of the null key.
        if (++s.generation == 0)
            s.generation = 1;
        s.nextFree = firstFree_;
        firstFree_ = key.index;
        --size_;
    }

    /// Values kept.
    size_t size() const { return size_; }

private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
        uint32_t nextFree = 0;
        bool live = false;
    };
    std::vector<Slot> slots_;
    uint32_t firstFree_ = 0;
    size_t size_ = 0;
};

} // namespace platform
