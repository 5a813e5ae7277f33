#pragma once
// A player driven by a script instead of a person (the game's --autoplay): before every frame
// it queues input on the engine's input model, as a finger would; after the frame it may have a
// progress line to print, and it says when its play has reached its end.

#include "platform/engine/Engine.h"

#include <functional>
#include <memory>
#include <string>

class ScriptedPlayer {
public:
    virtual ~ScriptedPlayer() = default;

    /// Queues this frame's input.
    virtual void beforeFrame() = 0;
    /// After a frame: a line to print in a headless run, or an empty one.
    virtual std::string progressLine() = 0;
    /// True once the play has reached its end.
    virtual bool finished() const = 0;
    /// One line on the whole play, printed at the end of a headless run.
    virtual std::string summary() const = 0;
};

/// Makes the scripted player of a run, over the run's engine.
using ScriptedPlayerFactory = std::function<std::unique_ptr<ScriptedPlayer>(platform::Engine&)>;
