/*
 * Checks how a bundle answers Info.plist keys, using a bundle folder written for the test. A test
 * writes Info.plist first, then makes the folder the main bundle, then asks for keys; a bundle
 * keeps what it first read, so a later write does not reach it. The main bundle path is shared by
 * the whole process, which is why it is put back after each test.
 */
#include "kit/foundation/Bundle.h"

#include "kit/foundation/PropertyList.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFolder.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using kit::Bundle;
using kit::PlistValue;
using testing_support::TestFolder;

// A bundle folder of the test's own, made the main bundle; the shared one is restored afterwards.
class BundleTest : public ::testing::Test {
protected:
    // Runs before m_folder is destroyed, so the main bundle path has already moved on when the
    // folder goes.
    void TearDown() override { Bundle::setMainBundlePath(testing_support::bundleDir()); }

    void writeInfo(const PlistValue::Dictionary& entries)
    {
        // A failed ASSERT leaves this helper alone; the calling test runs on.
        ASSERT_TRUE(kit::writePropertyListFile(entries, m_folder.file("Info.plist"), kit::PlistFormat::Xml));
    }
    Bundle& openBundle()
    {
        Bundle::setMainBundlePath(m_folder.path().string());
        return Bundle::mainBundle();
    }

    TestFolder m_folder { "bundle" };
};

TEST_F(BundleTest, InfoKeysAnswerTheirTextOnly)
{
    writeInfo({ { "CFBundleDisplayName", "Glossary" }, { "CFBundleVersion", 3 }, { "UIMainStoryboardFile", "Main" } });
    Bundle& bundle = openBundle();
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleDisplayName"), std::optional<std::string>("Glossary"));
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("UIMainStoryboardFile"), std::optional<std::string>("Main"));
    // A number is not turned into text: 3 gives no value, just as a missing key does.
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleVersion"), std::nullopt);
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("cfbundledisplayname"), std::nullopt);
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("absent"), std::nullopt);
}

TEST_F(BundleTest, WithoutAnInfoPlistNoKeyIsFound)
{
    EXPECT_EQ(openBundle().objectForInfoDictionaryKey("CFBundleIdentifier"), std::nullopt);
}

TEST_F(BundleTest, TheInfoPlistIsReadOncePerBundle)
{
    writeInfo({ { "CFBundleIdentifier", "org.example.First" } });
    Bundle& first = openBundle();
    EXPECT_EQ(first.objectForInfoDictionaryKey("CFBundleIdentifier"), std::optional<std::string>("org.example.First"));

    writeInfo({ { "CFBundleIdentifier", "org.example.Second" } });
    EXPECT_EQ(first.objectForInfoDictionaryKey("CFBundleIdentifier"), std::optional<std::string>("org.example.First"));
    // Setting the path again, even to the same folder, gives a bundle that reads the file afresh.
    EXPECT_EQ(openBundle().objectForInfoDictionaryKey("CFBundleIdentifier"),
        std::optional<std::string>("org.example.Second"));
}

} // namespace
