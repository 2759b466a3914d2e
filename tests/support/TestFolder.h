#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace testing_support {

// A folder of its own for the running test, at <temporary home>/<area>/<suite>_<test>: empty when made, and
// removed with all it holds when the object goes, so that no test sees another's files.
class TestFolder {
public:
    explicit TestFolder(const std::string& area);
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The path of the file `name` inside the folder.
    std::string file(const std::string& name) const;

private:
    std::filesystem::path m_path;
};

// Sets the process's umask while it lives, and restores the one before.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_saved;
};

// The text with every character but ASCII letters and digits turned into '_', as GoogleTest wants its names.
std::string gtestName(const std::string& text);

// The file's bytes, exactly; empty when it cannot be read.
std::string readBytes(const std::string& path);
// Writes exactly these bytes as the whole file.
void writeBytes(const std::string& path, const std::string& bytes);

} // namespace testing_support
