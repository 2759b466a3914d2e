// The test binaries' main: an isolated home, the offscreen platform, a Qt application and the manual clock.
#include "tests/support/TestEnvironment.h"

#include "kit/dispatch/MainQueue.h"
#include "kit/foundation/Bundle.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const std::string& home = testing_support::temporaryHome();
    for (const char* folder : { "config", "data", "cache", "Pictures", "runtime" })
        fs::create_directories(fs::path(home) / folder);
    // The XDG specification wants the runtime directory open to its owner alone, whatever the
    // umask gave it.
    fs::permissions(fs::path(home) / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
    // The last argument, 0, keeps a platform already set by the caller, whereas the variables
    // above are overwritten.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    // Qt reads the platform and the directories from the environment, so this comes after the
    // setenv calls.
    QApplication app(argc, argv);
    kit::Bundle::setMainBundlePath(testing_support::bundleDir());
    kit::MainQueue::main().useManualClock();

    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    // The result is kept before cleaning up, and a failed removal changes neither it nor the exit
    // code.
    std::error_code ignored;
    fs::remove_all(home, ignored);
    return result;
}
