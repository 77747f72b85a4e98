// The values the company data file fills, as text, in the order the file
// holds them: a reading that stops after n values has changed the first n
// and none of the others. Shared by the company file tests, the corpus replay
// and the fuzz target.
#pragma once

#include <string>
#include <vector>

#include "core/money.h"
#include "state/company_file.h"
#include "state/game.h"

namespace vm::testing {

inline std::vector<std::string> Company_file_fields(const Game& g) {
    std::vector<std::string> f;
    f.reserve(CompanyFileValues);
    auto money = [&](Money m) { f.push_back("$" + to_plain_string(m)); };
    auto number = [&](int v) { f.push_back("#" + std::to_string(v)); };
    auto text = [&](const std::string& s) { f.push_back("'" + s); };
    for (int c = 1; c <= Companies; ++c) {
        text(g.CompanyName[c]);
        number(g.CompanyKind[c]);
        money(g.SitePrice[c]);
        money(g.CompanyFileValue[c]);
        text(g.MainBuildingName[c]);
        number(g.MainBuildingMax[c]);
        money(g.MainBuildingCost[c]);
        money(g.MainBuildingFee[c]);
    }
    for (int d = 0; d < Districts; ++d)
        for (int k = 0; k < 3; ++k) money(g.InfrastructureCost[d][k]);
    for (int d = 0; d < Districts; ++d)
        for (int row = 0; row < 4; ++row) {
            number(g.BuildingType[d][row]);
            number(g.BuildingMax[d][row]);
            money(g.BuildingCost[d][row]);
            money(g.BuildingFee[d][row]);
        }
    for (const auto& name : g.BuildingTypeName) text(name);
    for (int q = 1; q <= Squares; ++q) {
        number(g.SquareX[q]);
        number(g.SquareY[q]);
    }
    return f;
}

// Sets every table the company data file fills back to its reset value.
inline void Clear_company_file_tables(Game& g) {
    for (int c = 0; c <= Companies; ++c) {
        g.CompanyName[c].clear();
        g.CompanyKind[c] = 0;
        g.SitePrice[c] = Money();
        g.CompanyFileValue[c] = Money();
        g.MainBuildingName[c].clear();
        g.MainBuildingMax[c] = 0;
        g.MainBuildingCost[c] = Money();
        g.MainBuildingFee[c] = Money();
    }
    g.InfrastructureCost = {};
    g.BuildingType = {};
    g.BuildingMax = {};
    g.BuildingCost = {};
    g.BuildingFee = {};
    for (auto& name : g.BuildingTypeName) name.clear();
    g.SquareX = {};
    g.SquareY = {};
}

}  // namespace vm::testing
