// vellmark-sim: the game without a window.
//
//   vellmark-sim market [--seed N] [--turns N] [--company FILE]
//       watch the stock exchange, rates and city indices move turn by turn.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "commands.h"

namespace {

void Print_usage(std::FILE* out) {
    std::fputs(
        "usage: vellmark-sim <command> [options]\n"
        "\n"
        "commands:\n"
        "  market [--seed N] [--turns N] [--company FILE]\n"
        "      a new game's market after its warm-up, moved turn by turn:\n"
        "      the exchange index, interest rates, city indices, the best and\n"
        "      worst shares of the last 30 turns, and the news of each turn.\n",
        out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        Print_usage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    std::string_view command = argv[1];
    if (command == "market") return vm::sim::Run_market(argc - 2, argv + 2);
    std::fprintf(stderr, "vellmark-sim: unknown command '%s'\n", argv[1]);
    Print_usage(stderr);
    return 2;
}
