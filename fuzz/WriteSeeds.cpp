// Writes the fuzzing seeds into a folder: small versions of the tests' hostile and unusual files, and each
// property list given on the command line in both encodings.
//
//   plist_fuzz_seeds <folder> [property list...]
#include "kit/foundation/PropertyList.h"
#include "tests/support/PropertyListFixtures.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes in binary mode so that no newline is translated, which would damage binary and UTF-16
// seeds. A failed open leaves the stream in a failed state and makes the write do nothing, so one
// test at the end covers both steps.
bool write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

// Returns 2 when the folder is missing from the command line and 1 when a list cannot be read or a
// write fails. An unreadable list ends the run at once; a failed write is only remembered, and the
// remaining files are still tried.
int main(int argc, char** argv)
{
    using namespace testing_support;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [property list...]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The explicit length 3 keeps the zero byte inside the second text; without it the string
    // would end after "a".
    const std::vector<GlossaryTexts> entries = {
        { "Atom", "\xda\xaf\xd9\x87\xe2\x80\x8c\xd8\xb1\xd8\xaf", "a & <b>", "https://x/a.png" },
        { "Null", std::string("a\0b", 3), "", "https://x/n.png" },
    };
    // Takes the first entry alone, because XML 1.0 cannot express the zero character in the
    // second.
    const std::string xml = xmlGlossary({ entries[0] });
    const std::vector<std::pair<const char*, std::string>> seeds = {
        { "nested-xml", xmlNestedArrays(300) },
        { "nested-binary", binaryNestedArrays(300) },
        { "bomb-small", binaryExpansionBomb(6) },
        { "bomb-40", binaryExpansionBomb(40) },
        { "glossary-xml", xml },
        { "glossary-binary", binaryGlossary(entries) },
        { "glossary-bom", withUtf8ByteOrderMark(xml) },
        { "glossary-utf16le", asUtf16(xml, false, true) },
        { "glossary-utf16be", asUtf16(xml, true, false) },
    };
    bool written = true;
    // The write stands left of && so that it runs even after an earlier failure.
    for (const auto& [name, bytes] : seeds)
        written = write(folder + "/" + name + ".plist", bytes) && written;
    for (int i = 2; i < argc; ++i) {
        kit::PlistReadResult read = kit::readPropertyListFile(argv[i]);
        if (!read.value) {
            std::fprintf(stderr, "%s\n", read.error.message.c_str());
            return 1;
        }
        std::string name = argv[i];
        // Keeps the part after the last slash: "data/a.plist" becomes "a.plist", giving
        // "a.plist.xml" and "a.plist.binary". Without a slash rfind returns npos, and npos + 1
        // wraps to 0, so the whole name stays.
        name = name.substr(name.rfind('/') + 1);
        for (kit::PlistFormat format : { kit::PlistFormat::Xml, kit::PlistFormat::Binary }) {
            const char* suffix = format == kit::PlistFormat::Xml ? ".xml" : ".binary";
            written = write(folder + "/" + name + suffix, kit::writePropertyList(*read.value, format)) && written;
        }
    }
    return written ? 0 : 1;
}
