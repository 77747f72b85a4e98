// Fuzzes the message log's RTF reader and writer.
//
// Any input is read; whatever the reader made of it is written and read again,
// which must succeed and give the very same runs. The input is also appended as
// raw (possibly invalid UTF-8) text, written and read: that must succeed too,
// and writing what was read must give the same document again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/message_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    vm::MessageLog first;
    const bool ok = first.Read_rtf(input);
    if (!ok && !first.runs().empty()) __builtin_trap();
    const std::string written = first.Write_rtf();
    vm::MessageLog second;
    if (!second.Read_rtf(written)) __builtin_trap();
    if (second.runs() != first.runs()) __builtin_trap();
    if (second.line_count() != first.line_count()) __builtin_trap();

    vm::MessageLog raw;
    raw.Append(input, vm::TelegramColour);
    raw.Log_message(input);
    const std::string raw_written = raw.Write_rtf();
    vm::MessageLog raw_read;
    if (!raw_read.Read_rtf(raw_written)) __builtin_trap();
    if (raw_read.line_count() != raw.line_count()) __builtin_trap();
    if (raw_read.Write_rtf() != raw_written) __builtin_trap();
    return 0;
}
