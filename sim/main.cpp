// vellmark-sim: the game without a window.
//
//   vellmark-sim play [--seed N] [--games COUNT] [--seats ...] [--type T] ...
//       computer-only games from a new setup or a saved game (play --help).
//   vellmark-sim bench [--company FILE]
//       a fixed set of seeded games: the signature of their final states and the time.
//   vellmark-sim market [--seed N] [--turns N] [--company FILE]
//       watch the stock exchange, rates and city indices move turn by turn.
//   vellmark-sim replay FILE.vmr [--check] [--to-turn N] [--save OUT.sav] [--json]
//       a game's journal played again, its signature checked after every turn.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "commands.h"
#include "program_dir.h"

namespace {

void Print_usage(std::FILE* out) {
    std::fputs(
        "usage: vellmark-sim <command> [options]\n"
        "\n"
        "commands:\n"
        "  play [--seed N] [--games COUNT] [--seats \"Name:computer[:capital],...\"]\n"
        "       [--type 1|2|3|4] [--target AMOUNT] [--minutes M] [--seconds-per-turn S]\n"
        "       [--max-turns N] [--company FILE] [--load FILE.sav]\n"
        "       [--save FILE.sav | --save-dir DIR] [--journal FILE.vmr] [--check[=full]]\n"
        "       [--jobs N] [--json] [--verbose]\n"
        "      computer-only games, set up as a new game or continued from a saved\n"
        "      one, played to their end; one report per game (play --help).\n"
        "  bench [--company FILE]\n"
        "      a fixed set of seeded games: the signature of their final states\n"
        "      (the same build always prints the same one) and the time.\n"
        "  market [--seed N] [--turns N] [--company FILE]\n"
        "      a new game's market after its warm-up, moved turn by turn:\n"
        "      the exchange index, interest rates, city indices, the best and\n"
        "      worst shares of the last 30 turns, and the news of each turn.\n"
        "  replay FILE.vmr [--check] [--to-turn N] [--save OUT.sav] [--json]\n"
        "      a game's journal played again without a window; the state's\n"
        "      signature is checked after every turn (replay --help).\n"
#ifdef VELLMARK_NET
        "  host --seats \"Name:remote|computer,...\" [--port P] [--password-file F] ...\n"
        "      hosts a network game without a window: persons join it with the game's\n"
        "      window (Network game...), computer seats play (host --help).\n"
        "  join --name NAME [--address A] [--port P] ...\n"
        "      plays a person's seat of a network game without a window (join --help).\n"
#endif
        ,
        out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 0 && argv[0]) vm::sim::Program_argv0() = argv[0];
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        Print_usage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    std::string_view command = argv[1];
    if (command == "market") return vm::sim::Run_market(argc - 2, argv + 2);
    if (command == "play") return vm::sim::Run_play(argc - 2, argv + 2);
    if (command == "bench") return vm::sim::Run_bench(argc - 2, argv + 2);
    if (command == "replay") return vm::sim::Run_replay(argc - 2, argv + 2);
#ifdef VELLMARK_NET
    if (command == "host") return vm::sim::Run_host(argc - 2, argv + 2);
    if (command == "join") return vm::sim::Run_join(argc - 2, argv + 2);
#endif
    std::fprintf(stderr, "vellmark-sim: unknown command '%s'\n", argv[1]);
    Print_usage(stderr);
    return 2;
}
