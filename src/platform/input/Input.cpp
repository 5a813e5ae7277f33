/*
 * Turns a queue of input events into the state that game code reads during a frame. The public
 * event functions only queue; beginFrame clears the old edges and then applies events until one
 * refuses. A refusal comes from a release whose press was applied in the same frame, or from a
 * finger touching down again in the frame it lifted. Touches feed the primary pointer by applying
 * pointer events of their own.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace platform {

namespace {

constexpr PlatformKind runningPlatform() {
#if defined(__ANDROID__)
    return PlatformKind::Phone;
#else
    return PlatformKind::Desktop;
#endif
}

bool isOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

} // namespace

Input::Input() : platform_(runningPlatform()) {}

// With press, release and move queued, the first frame applies the press and puts the other two
// back. The next frame clears the pointer's down edge first, so the release and the move both go
// through.
void Input::beginFrame() {
    clearEdges();
    // Events stay in order: once one has to wait, so do all after it.
    applying_.swap(queued_);
    queued_.clear();
    size_t i = 0;
    while (i < applying_.size() && apply(applying_[i]))
        ++i;
    queued_.insert(queued_.end(), applying_.begin() + static_cast<ptrdiff_t>(i), applying_.end());
    applying_.clear();
}

// Only the edges go; held keys, the held pointer and positions carry over. Finished touches are
// erased before the rest become Stationary, otherwise a lifted finger would look as if it still
// rested on the screen.
void Input::clearEdges() {
    pointerDown_ = false;
    pointerUp_ = false;
    wheel_ = Vec2(0.0f);
    keysDown_.reset();
    keysUp_.reset();
    std::erase_if(touches_, [](const Touch& t) { return isOver(t.phase); });
    for (Touch& touch : touches_)
        touch.phase = TouchPhase::Stationary;
}

bool Input::apply(const Event& event) {
    switch (event.type) {
    case EventType::PointerDown:
        pointerPosition_ = event.position;
        if (!pointerHeld_) {
            pointerDown_ = true;
            pointerHeld_ = true;
        }
        return true;
    case EventType::PointerUp:
        if (pointerDown_)
            return false;
        pointerPosition_ = event.position;
        // A release with no press before it moves the pointer but raises no edge.
        if (pointerHeld_) {
            pointerUp_ = true;
            pointerHeld_ = false;
        }
        return true;
    case EventType::PointerMove:
        pointerPosition_ = event.position;
        return true;
    case EventType::Wheel:
        // Several wheel events in one frame add up: two of 1 give 2.
        wheel_ += event.position;
        return true;
    case EventType::KeyDown:
        // A repeated press of a held key is used up without a second down edge.
        if (!keysHeld_.test(index(event.key))) {
            keysDown_.set(index(event.key));
            keysHeld_.set(index(event.key));
        }
        return true;
    case EventType::KeyUp:
        if (keysDown_.test(index(event.key)))
            return false;
        if (keysHeld_.test(index(event.key))) {
            keysUp_.set(index(event.key));
            keysHeld_.reset(index(event.key));
        }
        return true;
    default:
        return applyTouch(event);
    }
}

bool Input::applyTouch(const Event& event) {
    Touch* touch = findTouch(event.fingerId);
    if (event.type == EventType::TouchBegin) {
        // A finger that lifted this frame may touch down again from the next one.
        if (touch)
            return !isOver(touch->phase);
        // Worked out before the new touch is added, which would itself count as a finger down.
        // Touches that ended this frame do not count, and an empty list gives true.
        bool firstFinger = std::all_of(touches_.begin(), touches_.end(),
                                       [](const Touch& t) { return isOver(t.phase); });
        touches_.push_back({event.fingerId, TouchPhase::Began, event.position});
        // A pointer already held, by a mouse for instance, is not taken over by the finger.
        if (firstFinger && !pointerHeld_) {
            pointerFinger_ = event.fingerId;
            apply({EventType::PointerDown, event.position});
        }
        return true;
    }
    // Events of a finger that is not down are used up without effect, so they cannot block the
    // queue.
    if (!touch || isOver(touch->phase))
        return true;
    if (event.type == EventType::TouchMove) {
        touch->position = event.position;
        // A finger that moves in its first frame keeps the phase Began, so its start is not
        // hidden; only the position changes.
        if (touch->phase == TouchPhase::Stationary)
            touch->phase = TouchPhase::Moved;
        if (event.fingerId == pointerFinger_)
            pointerPosition_ = event.position;
        return true;
    }
    if (touch->phase == TouchPhase::Began)
        return false;
    touch->position = event.position;
    touch->phase = event.type == EventType::TouchEnd ? TouchPhase::Ended : TouchPhase::Cancelled;
    if (event.fingerId == pointerFinger_) {
        // No other finger inherits the pointer: it stays free until a touch begins with no others
        // down.
        pointerFinger_ = -1;
        apply({EventType::PointerUp, event.position});
    }
    return true;
}

// Also finds touches that ended this frame. The pointer is into touches_, so adding or erasing a
// touch invalidates it.
Touch* Input::findTouch(int fingerId) {
    for (Touch& touch : touches_) {
        if (touch.fingerId == fingerId)
            return &touch;
    }
    return nullptr;
}

void Input::pressPointer(Vec2 position) {
    queue({EventType::PointerDown, position});
}
void Input::releasePointer(Vec2 position) {
    queue({EventType::PointerUp, position});
}
void Input::movePointer(Vec2 position) {
    queue({EventType::PointerMove, position});
}
void Input::scrollWheel(Vec2 amount) {
    queue({EventType::Wheel, amount});
}
void Input::beginTouch(int fingerId, Vec2 position) {
    queue({EventType::TouchBegin, position, fingerId});
}
void Input::moveTouch(int fingerId, Vec2 position) {
    queue({EventType::TouchMove, position, fingerId});
}
void Input::endTouch(int fingerId, Vec2 position) {
    queue({EventType::TouchEnd, position, fingerId});
}
void Input::cancelTouch(int fingerId, Vec2 position) {
    queue({EventType::TouchCancel, position, fingerId});
}
void Input::pressKey(Key key) {
    queue({EventType::KeyDown, {}, 0, key});
}
void Input::releaseKey(Key key) {
    queue({EventType::KeyUp, {}, 0, key});
}
// Both events are queued together; the rule that a release waits for its press to be seen spreads
// them over two frames.
void Input::tap(Vec2 position) {
    pressPointer(position);
    releasePointer(position);
}

} // namespace platform
