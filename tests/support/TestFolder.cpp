/*
 * Gives a test its own files on disk and a temporary umask. The folder's path is built from the
 * running test's names, so a TestFolder made inside a test belongs to that test.
 */
#include "tests/support/TestFolder.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

namespace testing_support {

ScopedUmask::ScopedUmask(mode_t mask)
    : m_saved(::umask(mask))
{
}

ScopedUmask::~ScopedUmask()
{
    ::umask(m_saved);
}

TestFolder::TestFolder(const std::string& area)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "_" + test->name() : "outside_a_test";
    // Parameterized tests have slashes in their names, which would nest folders: suite
    // "Sizes/Grid" with test "Fits/0" becomes "Sizes_Grid_Fits_0".
    m_path = std::filesystem::path(temporaryHome()) / area / gtestName(name);
    // A folder that an interrupted run left behind starts empty again.
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TestFolder::~TestFolder()
{
    // With an error_code, a failed removal is not thrown; an exception leaving a destructor would
    // end the process.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TestFolder::file(const std::string& name) const
{
    return (m_path / name).string();
}

std::string gtestName(const std::string& text)
{
    std::string name;
    // Works byte by byte, so a two-byte UTF-8 letter becomes two underscores.
    for (char c : text)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

std::string readBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace testing_support
