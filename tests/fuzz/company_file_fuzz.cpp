// libFuzzer target for the company data file reader.
//
// Every input is read into the company tables of one game, kept between
// inputs and set back to the reset values before each. Besides crashes, hangs
// and out-of-bounds reads (caught by the sanitizers), it checks the reader's
// promises: a reading that stops leaves every value after the stop at its
// reset value, and reading the same text again changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "../state/company_file_fields.h"
#include "state/company_file.h"
#include "state/game.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vm;
    static Game* const game = new Game();
    static const std::vector<std::string> reset = testing::Company_file_fields(Game{});

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool large = size % 2 == 1;
    testing::Clear_company_file_tables(*game);

    const CompanyFileResult r = Read_company_text(*game, text, large);
    Check(r.sections_read >= 0 && r.sections_read <= 5);
    Check(r.values_stored >= 0 && r.values_stored <= CompanyFileValues);
    Check(r.complete() == (r.stop == CompanyFileStop::None));
    Check(r.complete() == (r.values_stored == CompanyFileValues));
    Check(r.stop_offset <= size);

    const auto once = testing::Company_file_fields(*game);
    for (int i = r.values_stored; i < CompanyFileValues; ++i) Check(once[i] == reset[i]);
    for (int c = 1; c <= Companies; ++c) Check(game->MainBuildingMax[c] >= 0 && game->MainBuildingMax[c] <= 4);
    for (const auto& district : game->BuildingType)
        for (auto type : district) Check(type == 0 || (type >= 1 && type <= 8));

    const CompanyFileResult again = Read_company_text(*game, text, large);
    Check(again.values_stored == r.values_stored && again.stop == r.stop);
    Check(testing::Company_file_fields(*game) == once);
    return 0;
}
