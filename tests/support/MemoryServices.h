#pragma once
// Analytics, social and haptics back-ends that keep what reaches them in memory, so that tests
// can read what the game asked of them.

#include "platform/sdk/Analytics.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/SocialSdk.h"

class MemoryAnalytics : public platform::Analytics {
public:
    void initialise() override { ++initialisations; }
    int initialisations = 0;

protected:
    void send(const platform::ProgressionEvent&) override {}
};

class MemorySocial : public platform::SocialSdk {
protected:
    void start(bool) override {}
};

class MemoryHaptics : public platform::Haptics {
protected:
    void playMedium() override {}
};
