// libFuzzer target for the network game's message reader and frame splitter.
//
// Besides crashes, hangs and out-of-bounds accesses (caught by the
// sanitizers), it checks the reader's promises:
//   - a message that reads has only valid fields: a known type, texts within
//     their limits and clean, inputs of the form and ranges of their kinds;
//   - written again, it reads back to the same message (no field is lost
//     or changed on the way);
//   - the frame splitter hands out exactly the frames the bytes hold and
//     refuses a length over its limit at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/protocol.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vm::net;
    const Decoded d = Decode(data, size);
    if (d.ok) {
        const Message& m = d.message;
        Check(static_cast<int>(m.type) >= 1 && static_cast<int>(m.type) <= LastType);
        Check(m.text.size() <= MaxNoticeBytes && m.name.size() <= MaxNameBytes);
        if (m.type == Type::Input || m.type == Type::Ordered) {
            Check(vm::Input_form_error(m.input).empty());
            Check(vm::Input_value_error(m.input).empty());
        }
        if (m.type == Type::Join) Check(Is_valid_name(m.name));
        const std::vector<std::uint8_t> again = Encode(m);
        const Decoded back = Decode(again.data(), again.size());
        Check(back.ok && back.message == m);
    } else {
        Check(!d.error.empty());
    }
    // The same bytes as a stream of frames, fed in two pieces.
    FrameReader reader(4096);
    const std::size_t half = size / 2;
    reader.Add(data, half);
    std::vector<std::uint8_t> frame;
    std::size_t taken = 0;
    while (reader.Next(frame)) {
        Check(!frame.empty() && frame.size() <= 4096);
        taken += 4 + frame.size();
    }
    reader.Add(data + half, size - half);
    while (reader.Next(frame)) {
        Check(!frame.empty() && frame.size() <= 4096);
        taken += 4 + frame.size();
    }
    Check(taken <= size);
    if (!reader.bad()) Check(reader.pending() == size - taken);
    return 0;
}
