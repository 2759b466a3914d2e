// The time from process start to the first drawn frame: the app is started headless with the shipped
// glossary and asked to report its first frame; the clock runs from just before the process is made until
// that report arrives on its standard output.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Starts the app, waits for its first-frame line and for its exit; answers the seconds until the line, or a
// negative number when the app did not report.
double timeToFirstFrame(const std::string& home)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);

    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string variable = *entry;
        if (variable.rfind("XDG_CONFIG_HOME=", 0) != 0 && variable.rfind("XDG_CACHE_HOME=", 0) != 0
            && variable.rfind("QT_QPA_PLATFORM=", 0) != 0)
            environment.push_back(variable);
    }
    // The app writes its defaults and cache into a folder of the benchmark's, not the user's.
    environment.push_back("XDG_CONFIG_HOME=" + home + "/config");
    environment.push_back("XDG_CACHE_HOME=" + home + "/cache");
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (auto& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    std::string app = RUVEREZU_APP_PATH;
    std::string shot = home + "/first-frame.png";
    std::vector<std::string> arguments = { app, "-idiom", "pad", "-report-first-frame", "-screenshot", shot };
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    int spawned = posix_spawn(&child, app.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return -1;
    }
    double seconds = -1;
    std::string output;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(got));
        if (seconds < 0 && output.find("first frame drawn") != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void BM_StartToFirstFrame(benchmark::State& state)
{
    namespace fs = std::filesystem;
    fs::path home = fs::temp_directory_path() / ("ruverezu-bench-start-" + std::to_string(getpid()));
    fs::create_directories(home);
    for (auto _ : state) {
        double seconds = timeToFirstFrame(home.string());
        if (seconds < 0) {
            state.SkipWithError("the app did not report its first frame");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::error_code ignored;
    fs::remove_all(home, ignored);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
