// Replays every fuzzer seed and every saved crash input through the fuzzers'
// entry functions: fuzz/seeds/<target>/, fuzz/regressions/<target>/ and, for
// the level parser, the shipped level files. Each input is one test, named
// after its target and file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "FuzzEntries.hpp"
#include "engine/platform/Log.hpp"

namespace fs = std::filesystem;

namespace {

// Turns files on disk into parameterised tests. The list is built while GoogleTest registers its
// tests, before any of them runs: allInputs walks the folders of each fuzz target through
// addFolder, and testName makes one test name from each Input. PassesItsHarness then finds the
// target again by its name, reads the file's bytes and runs them. A folder that cannot be opened
// adds no inputs and no error, so EveryTargetHasSeeds checks separately that each target has
// seeds.
struct Input {
    std::string target;
    std::string kind;  // seed, regression or level
    fs::path file;
};

// Test output names the file rather than dumping the parameter's bytes.
void PrintTo(const Input& in, std::ostream* os) { *os << in.file.string(); }

void addFolder(std::vector<Input>& inputs, const std::string& target, const std::string& kind,
               const fs::path& folder) {
    // With the error code, a folder that does not exist gives an empty walk instead of an
    // exception, so a target may have no regressions folder.
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.') files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the order of the tests the same from one
    // machine to the next.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) inputs.push_back({target, kind, f});
}

std::vector<Input> allInputs() {
    std::vector<Input> inputs;
    const fs::path fuzz = QUENDREL_FUZZ_DIR;
    for (const auto& t : quendrel::fuzz::targets()) {
        addFolder(inputs, t.name, "seed", fuzz / "seeds" / t.name);
        addFolder(inputs, t.name, "regression", fuzz / "regressions" / t.name);
    }
    addFolder(inputs, "level_layout", "level", fs::path(QUENDREL_BINARY_DIR) / "assets" / "levels");
    return inputs;
}

// GoogleTest accepts only letters, digits and underscores here, so a level_layout seed "a-1.json"
// becomes "level_layout_seed_a_1_json". Two files of one folder that differ only in punctuation
// would get the same name, which GoogleTest refuses.
std::string testName(const ::testing::TestParamInfo<Input>& info) {
    std::string name = info.param.target + "_" + info.param.kind + "_" + info.param.file.filename().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class FuzzReplay : public ::testing::TestWithParam<Input> {
protected:
    void SetUp() override { quendrel::Log::setEcho(false); }
};

TEST_P(FuzzReplay, PassesItsHarness) {
    const Input& in = GetParam();
    const quendrel::fuzz::Target* target = quendrel::fuzz::findTarget(in.target);
    ASSERT_NE(target, nullptr) << "no fuzz target " << in.target;
    std::ifstream file(in.file, std::ios::binary);
    ASSERT_TRUE(file) << "cannot read " << in.file;
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto failure = quendrel::fuzz::run(*target, bytes);
    // An empty result is a pass; the message is dereferenced only when the check fails, so it is
    // there to read.
    EXPECT_FALSE(failure) << in.file.string() << ": " << *failure
                          << "\ninput: " << quendrel::fuzz::printable(bytes);
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzReplay, ::testing::ValuesIn(allInputs()), testName);

TEST(FuzzTargets, EveryTargetHasSeeds) {
    for (const auto& t : quendrel::fuzz::targets()) {
        std::vector<Input> seeds;
        addFolder(seeds, t.name, "seed", fs::path(QUENDREL_FUZZ_DIR) / "seeds" / t.name);
        EXPECT_FALSE(seeds.empty()) << "fuzz/seeds/" << t.name << " is empty";
    }
}

}  // namespace
