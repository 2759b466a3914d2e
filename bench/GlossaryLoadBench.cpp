// Glossary load against libplist's bare parse of the same file, for generated glossaries of 1,000, 10,000
// and 100,000 entries in both encodings. The goal: the load stays within 1.5x of the bare parse.
#include "bench/GeneratedText.h"
#include "bench/TemporaryFolder.h"
#include "bench/Verdict.h"

#include "glossary/GlossaryResource.h"
#include "kit/foundation/PropertyList.h"

#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr int sizes[] = { 1000, 10000, 100000 };
constexpr double loadLimit = 1.5;

const char* encodingName(kit::PlistFormat format)
{
    return format == kit::PlistFormat::Xml ? "xml" : "binary";
}

std::string englishTerm(bench::GeneratedText& generated, int index)
{
    static const char* const stems[] = { "photosynth", "chromosome", "refraction", "isotopical", "catalysis",
        "tectonics", "metabolism", "wavelength", "equilibria", "hydrolysis" };
    std::string term = stems[generated.below(std::size(stems))];
    term += '-';
    term += std::to_string(index % 100);
    return term;
}

kit::PlistValue generatedGlossary(int size)
{
    // The same seed on every run, so that every run measures the same files.
    bench::GeneratedText generated(0x5eed);
    kit::PlistValue::Array entries;
    entries.reserve(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
        kit::PlistValue::Dictionary entry;
        std::string english = englishTerm(generated, i);
        entry.emplace("english", english);
        entry.emplace("kurdi", generated.soraniText(15));
        entry.emplace("textDetail", generated.soraniText(105)); // about 200 bytes of UTF-8
        entry.emplace("webImage", "https://commons.wikimedia.org/wiki/File:" + english + ".jpg");
        entries.emplace_back(std::move(entry));
    }
    return entries;
}

// The generated files, written once per size and encoding into a temporary folder that goes at exit.
class GlossaryFiles {
public:
    const std::string& path(kit::PlistFormat format, int size)
    {
        auto key = std::make_pair(format, size);
        auto found = m_paths.find(key);
        if (found != m_paths.end())
            return found->second;
        std::string file
            = m_folder.path().string() + "/Defs-Ku-" + std::to_string(size) + "." + encodingName(format) + ".plist";
        if (!kit::writePropertyListFile(generatedGlossary(size), file, format))
            std::abort();
        return m_paths.emplace(key, file).first->second;
    }

private:
    bench::TemporaryFolder m_folder { "ruverezu-bench" };
    std::map<std::pair<kit::PlistFormat, int>, std::string> m_paths;
};

GlossaryFiles& glossaryFiles()
{
    static GlossaryFiles files;
    return files;
}

void BM_GlossaryLoad(benchmark::State& state, kit::PlistFormat format)
{
    const std::string& path = glossaryFiles().path(format, static_cast<int>(state.range(0)));
    std::size_t loaded = 0;
    for (auto _ : state) {
        std::vector<DefKu> defsArray;
        loadDefinitionsFromFile(path, defsArray);
        loaded = defsArray.size();
        benchmark::DoNotOptimize(defsArray.data());
        // Freeing the result is not part of loading it.
        state.PauseTiming();
        defsArray = {};
        state.ResumeTiming();
    }
    if (loaded != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("the glossary did not load completely");
}

// The baseline: what libplist alone does with the file.
void BM_BarePlistParse(benchmark::State& state, kit::PlistFormat format)
{
    const std::string& path = glossaryFiles().path(format, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // One read of the whole file into a buffer of its size, the fastest plain way.
        std::ifstream file(path, std::ios::binary | std::ios::ate);
        std::string bytes(static_cast<std::size_t>(file.tellg()), '\0');
        file.seekg(0);
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        plist_t root = nullptr;
        plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
        benchmark::DoNotOptimize(root);
        plist_free(root);
    }
}

// Load and baseline side by side for each encoding and size, with their goals.
const bool registered = [] {
    for (kit::PlistFormat format : { kit::PlistFormat::Xml, kit::PlistFormat::Binary }) {
        for (int size : sizes) {
            std::string suffix = std::string("/") + encodingName(format);
            std::string load = "BM_GlossaryLoad" + suffix;
            std::string bare = "BM_BarePlistParse" + suffix;
            benchmark::RegisterBenchmark(load.c_str(), BM_GlossaryLoad, format)
                ->Arg(size)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(bare.c_str(), BM_BarePlistParse, format)
                ->Arg(size)
                ->Unit(benchmark::kMillisecond);
            bench::addRatioGoal(load + "/" + std::to_string(size), bare + "/" + std::to_string(size), loadLimit);
        }
    }
    return true;
}();

} // namespace
