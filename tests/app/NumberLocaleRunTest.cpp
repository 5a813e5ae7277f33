// The executables take the user's numeric locale from the environment at start-up and show
// numbers in it: the painting level's HUD reads "$1,5K" under a comma locale.

#include "AppRunner.h"
#include "feedback/FeedbackKinds.h"
#include "gameplay/GameplayKinds.h"
#include "platform/store/PrefsStore.h"
#include "progression/ProgressionKinds.h"
#include "progression/UiManager.h"
#include "slicer/SlicerKinds.h"

#include "support/CommaLocale.h"
#include "support/NumberLocaleScope.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace platform;

namespace {

// Puts 1500 money in the store before the HUD's first frame and keeps what the money counter
// shows after each frame.
class MoneyWatcher : public ScriptedPlayer {
public:
    MoneyWatcher(Engine& engine, std::string& shown) : engine_(engine), shown_(shown) {}

    void beforeFrame() override { engine_.prefs().set("MONEY", 1500); }
    std::string progressLine() override {
        // A frame without a manager leaves the last text in place. If none ever appears the string
        // stays empty, which matches no expected text.
        if (game::UiManager::instance)
            shown_ = game::UiManager::instance->moneyCounter->text;
        return {};
    }
    // The player never ends the run itself; the --frames 3 argument does.
    bool finished() const override { return false; }
    std::string summary() const override { return {}; }

private:
    Engine& engine_;
    std::string& shown_;
};

// Sets or clears an environment variable while it lives.
class Environment {
public:
    Environment(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before put() runs, since setenv may invalidate the pointer
        // getenv returned. A variable that was unset leaves previous_ empty, so the destructor
        // unsets it again.
        if (const char* old = std::getenv(name))
            previous_ = old;
        put(value);
    }
    ~Environment() { put(previous_); }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    void put(const std::optional<std::string>& value) {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }

    // Only the pointer is kept, so the name must outlive this object; the callers here pass
    // literals.
    const char* name_;
    std::optional<std::string> previous_;
};

// Values for LC_ALL and LC_NUMERIC, where nullopt means unset, and the text the counter must then
// show.
struct LocaleCase {
    std::optional<std::string> all;
    std::optional<std::string> numeric;
    const char* shown;
};

TEST(NumberLocaleRun, TheHudShowsNumbersInTheUsersNumericLocale) {
    TempDirectory locales;
    std::string failure = CommaLocale::install(locales.path());
    ASSERT_EQ(failure, "");
    // The C library looks for locales here. Declared after the directory, so the variable is
    // restored before the directory goes.
    Environment path("LOCPATH", locales.path().string());
    // LANG is the fallback when the other two are unset; clearing it keeps the tester's own locale
    // out of the last case.
    Environment lang("LANG", std::nullopt);
    // LC_ALL outranks LC_NUMERIC, so "C" in the former gives "$1.5K" although the latter names the
    // comma locale. A locale that does not exist also leaves the point.
    const LocaleCase cases[] = {
        {CommaLocale::name, std::nullopt, "$1,5K"}, {std::nullopt, CommaLocale::name, "$1,5K"},
        {"C", CommaLocale::name, "$1.5K"},          {"xx_NOWHERE.UTF-8", std::nullopt, "$1.5K"},
        {std::nullopt, std::nullopt, "$1.5K"},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.all.value_or("-") + " / " + c.numeric.value_or("-"));
        NumberLocaleScope restored(std::locale::classic());
        Environment all("LC_ALL", c.all);
        Environment numeric("LC_NUMERIC", c.numeric);
        TempDirectory data;
        std::string assets = GAME_TEST_ASSETS;
        std::string dataDir = data.path().string();
        const char* argv[] = {"game",     "--headless",   "--autoplay", "--frames",     "3",
                              "--assets", assets.c_str(), "--data-dir", dataDir.c_str()};
        std::string shown;
        AppSetup setup;
        setup.registrations = {game::registerFeedbackKinds, game::registerProgressionKinds,
                               slicer::registerSlicerKinds, game::registerGameplayKinds};
        setup.autoplay = [&shown](Engine& engine) {
            return std::make_unique<MoneyWatcher>(engine, shown);
        };
        testing::internal::CaptureStdout();
        int code = runApp(static_cast<int>(std::size(argv)), argv, setup);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(code, 0);
        EXPECT_EQ(shown, c.shown);
        // strtof follows the C library's global locale: under a comma locale it would stop at the
        // point and return 0.
        EXPECT_EQ(std::strtof("0.5", nullptr), 0.5f) << "parsing stays in the classic locale";
    }
}

} // namespace
