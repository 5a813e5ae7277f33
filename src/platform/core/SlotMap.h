#pragma once
// Values kept in numbered slots and named by keys of a slot index and the slot's generation:
// once a value is erased its key reads as empty, even after the slot holds another value. The
// slot freed last is taken first. Values never move while they are kept (a value's code may
// insert others while it runs), and erasing never allocates. Slot 0 is never used, so that the
// all-zero key is null.

#include <array>
#include <cstdint>
#include <memory>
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

    SlotMap() { grow(); }

    /// Places `value` in a free slot (the one freed last, else a new one).
    Key insert(T value) {
        uint32_t index = firstFree_ != 0 ? firstFree_ : grow();
        Slot& s = slot(index);
        if (index == firstFree_)
            firstFree_ = s.nextFree;
        s.value = std::move(value);
        s.live = true;
        ++size_;
        return {index, s.generation};
    }

    /// The value `key` names, or nullptr when the key is null or stale.
    T* find(Key key) {
        if (key.index >= slotCount_)
            return nullptr;
        Slot& s = slot(key.index);
        return s.live && s.generation == key.generation ? &s.value : nullptr;
    }
    const T* find(Key key) const { return const_cast<SlotMap*>(this)->find(key); }

    /// Takes out the value `key` names (its slot is left with T()); a stale key does nothing.
    /// The value is destroyed last, when its slot is already free.
    void erase(Key key) {
        if (!find(key))
            return;
        Slot& s = slot(key.index);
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
    // Slots come in blocks that never move.
    static constexpr uint32_t blockBits = 8;
    static constexpr uint32_t blockSize = 1u << blockBits;

    Slot& slot(uint32_t index) { return (*blocks_[index >> blockBits])[index & (blockSize - 1)]; }
    /// A new slot at the end.
    uint32_t grow() {
        if (slotCount_ % blockSize == 0)
            blocks_.push_back(std::make_unique<std::array<Slot, blockSize>>());
        return slotCount_++;
    }

    std::vector<std::unique_ptr<std::array<Slot, blockSize>>> blocks_;
    uint32_t slotCount_ = 0;
    uint32_t firstFree_ = 0;
    size_t size_ = 0;
};

} // namespace platform
