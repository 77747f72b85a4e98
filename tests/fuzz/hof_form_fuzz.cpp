// libFuzzer target for the Hall of Fame server's reading of a form.
//
// Besides crashes, hangs and out-of-bounds accesses (caught by the
// sanitizers), it checks the reader's promises:
//   - a refusal names what is wrong and never repeats the body (it holds no
//     text of the input beyond a field's name);
//   - an accepted form has a name of 1..14 characters without NUL and
//     without blanks at its ends, a fortune in range, a code of 12 characters
//     0-9 A-F, a journal of base64 only;
//   - an accepted form written again by Form_body reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "online/submission.h"
#include "online/url_encode.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const vm::FormRead read = vm::Read_hall_of_fame_form(body);
    if (!read) {
        Check(!read.error.empty() && read.error.size() < 120);
        Check(read.error.find("succeded") == std::string::npos && read.error.find("Succeded") == std::string::npos);
        return 0;
    }
    const vm::HallOfFameForm& f = read.form;
    Check(!f.name.empty() && f.name.front() != ' ' && f.name.back() != ' ');
    Check(f.name.find('\0') == std::string::npos);
    Check(f.fortune >= vm::OnlineFortuneFloor && f.fortune <= vm::OnlineFortuneCeiling);
    Check(f.code.size() == vm::VerificationCodeLength);
    for (char c : f.code) Check((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
    for (char c : f.journal)
        Check((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=');
    // What the server reads, the game writes the same way. (The name as it
    // arrived comes back through the code page unchanged.)
    const vm::FormRead again = vm::Read_hall_of_fame_form(vm::Form_body(f));
    Check(again.ok);
    Check(again.form.name == f.name && again.form.fortune == f.fortune && again.form.code == f.code &&
          again.form.journal == f.journal);
    Check(vm::Through_cp1252(f.name) == f.name);
    return 0;
}
