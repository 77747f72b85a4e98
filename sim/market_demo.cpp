// `vellmark-sim market`: a new game's market moved turn by turn.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "arguments.h"
#include "commands.h"
#include "core/format.h"
#include "engine.h"
#include "market/rates_step.h"
#include "market/stock_market.h"
#include "market/top_movers.h"
#include "market/warm_up.h"
#include "program_dir.h"
#include "state/company_file.h"
#include "state/reset.h"

namespace vm::sim {

namespace {

// Prints what the market shows: message windows and the dividend dialog.
class PrintingTable : public Table {
public:
    // The second argument is ignored, and the text is flattened so that each message window prints
    // as a single output line.
    void Show_message(const std::string& text, const std::string&) override { std::printf("  [message] %s\n", Flatten(text).c_str()); }
    void Show_dividend(const DividendNotice& n) override { std::printf("  [dividend] %s\n", n.heading.c_str()); }

    // Takes the text by value and returns the copy with every '\n' turned into a space; '\r' and
    // other characters are kept. The per-turn news at the end of Run_market goes through it too.
    static std::string Flatten(std::string text) {
        for (char& c : text)
            if (c == '\n') c = ' ';
        return text;
    }
};

// Gives the row at this rank from the best or worst list, or an empty string when that row's
// company is 0. Only best rows get a '+' before the change, so a best row prints as "Name +4.2%"
// and a worst row's change appears as stored.
std::string Mover(const TopMovers& m, bool best, int rank) {
    const auto& row = best ? m.best[rank] : m.worst[rank];
    if (row.company == 0) return "";
    return row.name + " " + (best ? "+" : "") + row.change + "%";
}

}  // namespace

int Run_market(int argc, char** argv) {
    std::uint64_t seed = 1;
    int turns = 20;
    std::filesystem::path company = Data_dir() / "company.txt";
    for (int i = 0; i < argc; ++i) {
        std::string_view a = argv[i];
        // Moves i onto the option's value and returns it; when the option is the last argument it
        // returns an empty view and leaves i alone.
        auto value = [&]() -> std::string_view { return i + 1 < argc ? std::string_view(argv[++i]) : std::string_view(); };
        if (a == "--seed") {
            auto v = Parse_int(value(), 0, INT64_MAX);
            if (!v) return std::fprintf(stderr, "vellmark-sim market: --seed needs a whole number\n"), 2;
            seed = static_cast<std::uint64_t>(*v);
        } else if (a == "--turns") {
            auto v = Parse_int(value(), 0, 1'000'000);
            if (!v) return std::fprintf(stderr, "vellmark-sim market: --turns needs a number 0..1000000\n"), 2;
            turns = static_cast<int>(*v);
        } else if (a == "--company") {
            company = std::string(value());
        } else {
            std::fprintf(stderr, "vellmark-sim market: unknown option '%s'\n", argv[i]);
            return 2;
        }
    }

    // The whole city file is read as bytes into memory before the game is reset, so a missing file
    // ends the run with status 2 before any engine is built.
    std::ifstream in(company, std::ios::binary);
    if (!in) return std::fprintf(stderr, "vellmark-sim market: cannot read %s\n", company.string().c_str()), 2;
    std::stringstream text;
    text << in.rdbuf();

    SeededRandom random(seed);
    PrintingTable table;
    Engine e(random, table);
    // The game is reset before the city is read into it, so Read_company_text fills a fresh game.
    Reset_game(e);
    CompanyFileResult read = Read_company_text(e.game, text.str(), e.display.LargeLayout);
    // An incomplete file is only reported, and the run goes on with what was read. sections_read +
    // 1 names the section where reading stopped: with 3 sections read, "section 4" is printed.
    if (!read.complete())
        std::fprintf(stderr, "vellmark-sim market: %s is incomplete (stopped in section %d)\n", company.string().c_str(),
                     read.sections_read + 1);
    Market_warm_up(e);
    Game& g = e.game;

    std::printf("Vellmark Stock Exchange, seed %llu, after the warm-up of %d moves\n\n",
                static_cast<unsigned long long>(seed), g.TurnCount);
    std::printf("%5s %10s %6s %6s %6s %5s %5s %5s  %-36s %s\n", "turn", "index", "cash%", "loan%", "bond%", "CPI",
                "build", "site", "best of 30 turns", "worst of 30 turns");
    // seen is the log length already shown, so each turn prints only the text the engine appended
    // during that turn.
    std::size_t seen = e.log.text().size();
    for (int t = 1; t <= turns; ++t) {
        // The rate slot moves on before the market is updated and wraps to 0 after RateSlots - 1.
        // The rates, CPI and indices printed below are read at this new slot.
        g.RateSlot = static_cast<std::int16_t>((g.RateSlot + 1) % RateSlots);
        Update_stock_market(e);
        Change_rates_and_indices(e);
        TopMovers m = Show_top_movers(g);
        // The exchange index is read at the price slot derived from TurnCount, while the rates and
        // city indices use RateSlot, so the two come from different ring buffers.
        int slot = g.RateSlot, ps = Previous_price_slot(g.TurnCount);
        std::printf("%5d %10s %6.2f %6.2f %6.2f %5d %5d %5d  %-36s %s\n", t, Format(g.ExchangeIndex[ps], "#,##0.00").c_str(),
                    g.CashRate[slot], g.LoanRate[slot], g.BondRate[slot], g.ConsumerPriceIndex[slot],
                    g.ConstructionIndex[slot], g.SitePriceIndex[slot], Mover(m, true, 0).c_str(),
                    Mover(m, false, 0).c_str());
        std::string all = e.log.text();
        // std::min keeps substr from throwing if the log became shorter than what was already
        // seen; in that case news is empty.
        std::string news = all.substr(std::min(seen, all.size()));
        seen = all.size();
        if (!news.empty()) std::printf("        %s\n", PrintingTable::Flatten(news).c_str());
    }
    return 0;
}

}  // namespace vm::sim
