// Replays every seed of the company file fuzz corpus through the reader: each
// must leave a defined state and read the same way a second time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "state/company_file.h"
#include "state/company_file_fields.h"
#include "support/fixture.h"

namespace vm {
namespace {

using testing::Company_file_fields;
using testing::Source_dir;

// Collects the regular files in the corpus folder under Source_dir(); folders are skipped, and the
// order is whatever directory_iterator yields.
std::vector<std::filesystem::path> Seeds() {
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(Source_dir() / "tests" / "fuzz" / "corpus" / "company_file"))
        if (entry.is_regular_file()) seeds.push_back(entry.path());
    return seeds;
}

// Each seed is read into a fresh Game once for the small layout and once for the large one. A
// reading may stop anywhere, but every value after the stored ones must still equal a default
// Game's.
TEST(CompanyFileCorpus, EverySeedLeavesADefinedStateAndReadsAgainAlike) {
    const auto seeds = Seeds();
    ASSERT_GE(seeds.size(), 5u);
    const auto reset = Company_file_fields(Game{});
    int complete = 0;
    for (const auto& path : seeds) {
        SCOPED_TRACE(path.filename().string());
        std::ifstream in(path, std::ios::binary);
        std::ostringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        for (bool large : {false, true}) {
            auto g = std::make_unique<Game>();
            const CompanyFileResult r = Read_company_text(*g, text, large);
            EXPECT_LE(r.sections_read, 5);
            EXPECT_LE(r.values_stored, CompanyFileValues);
            EXPECT_EQ(r.complete(), r.values_stored == CompanyFileValues);
            EXPECT_EQ(r.complete(), r.stop == CompanyFileStop::None);
            EXPECT_LE(r.stop_offset, text.size());
            const auto once = Company_file_fields(*g);
            for (int i = r.values_stored; i < CompanyFileValues; ++i) EXPECT_EQ(once[i], reset[i]) << "value " << i;

            // Reading the same text again over the filled tables must store as many values, stop
            // the same way and leave identical fields, so nothing is scaled twice.
            const CompanyFileResult again = Read_company_text(*g, text, large);
            EXPECT_EQ(again.values_stored, r.values_stored);
            EXPECT_EQ(again.stop, r.stop);
            EXPECT_EQ(Company_file_fields(*g), once);
            // Only complete small-layout readings count, so at least one seed must hold a whole
            // file.
            if (r.complete() && !large) ++complete;
        }
    }
    EXPECT_GE(complete, 1) << "the corpus holds at least one whole city";
}

}  // namespace
}  // namespace vm
