/*
 * Builds the Hall of Fame form from a finished game, and parses and checks the form a server
 * receives. On the sending side it takes seat 1's trimmed name, the fortune rounded to whole
 * dollars and a code hashed from the journal text, and turns them into a URL-encoded body or the
 * confirmation's lines. On the server side it splits the body on "&" and "=", decodes each value,
 * then checks each field by its own rules, returning either a filled form or the first refusal
 * met.
 */
#include "online/submission.h"

#include <algorithm>
#include <cstdio>

#include "core/format.h"
#include "core/utf8.h"
#include "journal/signature.h"
#include "online/url_encode.h"
#include "state/game.h"
#include "state/new_game.h"

namespace vm {

namespace {

FormRead Refuse(std::string why) {
    FormRead r;
    r.error = std::move(why);
    return r;
}

// Example: "QQ==" passes with two pads; "Q=Q=" fails at the second Q, and "Q===" fails on three
// pads.
bool Is_base64(std::string_view s) {
    if (s.empty() || s.size() % 4 != 0) return false;
    std::size_t pad = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (c == '=') {
            ++pad;
            continue;
        }
        if (pad > 0) return false;  // "=" only at the end
        if (!alnum && c != '+' && c != '/') return false;
    }
    return pad <= 2;
}

}  // namespace

bool Online_submission_offered(const Game& g) {
    // The test is strictly above the floor, so a fortune of exactly $100,000,000 is not offered.
    return Is_contest_game(g) && g.NetWorth[1] > Money::whole(OnlineFortuneFloor);
}

std::int64_t Fortune_dollars(Money m) {
    const std::int64_t raw = m.raw();
    // Division truncates toward zero, so rest keeps the sign of raw. With S for Money::Scale,
    // 2.5·S gives whole 2 and rest S/2, so the result is 3; −2.5·S gives −3.
    const std::int64_t whole = raw / Money::Scale, rest = raw % Money::Scale;
    if (rest >= Money::Scale / 2) return whole + 1;
    if (rest <= -Money::Scale / 2) return whole - 1;
    return whole;
}

std::string Verification_code(std::string_view journal_text) {
    const std::uint64_t h = Hash64(journal_text.data(), journal_text.size());
    char digits[17];
    // Sixteen zero-padded upper-case hex digits fill digits along with its terminator, and only
    // the first twelve are returned.
    std::snprintf(digits, sizeof digits, "%016llX", static_cast<unsigned long long>(h));
    return std::string(digits, VerificationCodeLength);
}

HallOfFameForm Hall_of_fame_form(const Game& g, std::string_view journal_text) {
    HallOfFameForm f;
    f.name = Trim(g.PlayerName[1]);
    f.fortune = Fortune_dollars(g.NetWorth[1]);
    f.code = Verification_code(journal_text);
    return f;
}

std::string Form_body(const HallOfFameForm& form) {
    std::string body = "name=" + Url_encode_value(form.name) + "&fortune=" + std::to_string(form.fortune) +
                       "&code=" + Url_encode_value(form.code);
    // An empty journal leaves the field out, which gives the three-field body.
    if (!form.journal.empty()) body += "&journal=" + Url_encode_value(form.journal);
    return body;
}

std::string Form_lines(const HallOfFameForm& form) {
    // The fortune is clamped to ±Money::MaxWhole before Money::whole takes it.
    return "* Your player name: " + form.name + "\n* Your fortune: " + Format_amount(Money::whole(std::clamp(form.fortune, -Money::MaxWhole, Money::MaxWhole))) + "\n* Your code: " + form.code;
}

FormRead Read_hall_of_fame_form(std::string_view body) {
    if (body.size() > MaxFormBody) return Refuse("the form is larger than 2 MB");
    if (body.empty()) return Refuse("the form is empty");
    bool seen[4] = {false, false, false, false};
    std::string values[4];
    static constexpr std::string_view Names[4] = {"name", "fortune", "code", "journal"};
    std::size_t start = 0;
    int fields = 0;
    // Each pass takes the text up to the next "&". After the last pair, start passes body.size()
    // and the loop ends. A trailing "&" yields an empty pair, which is refused for having no "=".
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        if (++fields > 4) return Refuse("the form has more than four fields");
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) return Refuse("a field of the form has no value");
        const std::string_view key = pair.substr(0, eq);
        int which = -1;
        for (int k = 0; k < 4; ++k)
            if (key == Names[k]) which = k;
        if (which < 0) return Refuse("the form has a field this server does not know");
        if (seen[which]) return Refuse("the field " + std::string(Names[which]) + " comes twice");
        seen[which] = true;
        auto decoded = Url_decode_value(pair.substr(eq + 1));
        if (!decoded) return Refuse("the field " + std::string(Names[which]) + " is not well encoded");
        values[which] = std::move(*decoded);
        start = end + 1;
    }
    // Only journal may be absent.
    for (int k = 0; k < 3; ++k)
        if (!seen[k]) return Refuse("the field " + std::string(Names[k]) + " is missing");

    FormRead r;
    HallOfFameForm& f = r.form;
    // name
    std::string_view name = values[0];
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name.empty()) return Refuse("the name is empty");
    if (Utf8_length(name) > MaxOnlineName) return Refuse("the name is longer than 14 characters");
    // The bytes 0xC2 followed by 0x80..0x9F are the UTF-8 form of U+0080..U+009F.
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        const bool c1 = b == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(name[i + 1]) <= 0x9F;
        if (b < 0x20 || b == 0x7F || c1) return Refuse("the name holds a control character, which is not allowed");
    }
    if (name.find("\xEF\xBF\xBD") != std::string_view::npos)
        return Refuse("the name holds a byte the code page does not define");
    f.name = std::string(name);
    // fortune
    const std::string& fortune = values[1];
    // At most fifteen digits keeps value*10 within int64 in the loop below, and still covers the
    // ceiling's fifteen digits.
    if (fortune.empty() || fortune.size() > 15) return Refuse("the fortune is not a whole number in range");
    for (char c : fortune)
        if (c < '0' || c > '9') return Refuse("the fortune is not a whole number of dollars");
    // A leading zero is refused; a fortune of zero would be below the floor in any case.
    if (fortune[0] == '0') return Refuse("the fortune is not a whole number in range");
    std::int64_t value = 0;
    for (char c : fortune) value = value * 10 + (c - '0');
    // A fortune a little above the floor shows as the floor itself.
    if (value < OnlineFortuneFloor) return Refuse("the fortune is below $100,000,000");
    if (value > OnlineFortuneCeiling) return Refuse("the fortune is too large");
    f.fortune = value;
    // code
    const std::string& code = values[2];
    // Only upper-case hex digits are allowed, as Verification_code writes them.
    if (code.size() != VerificationCodeLength) return Refuse("the code does not have 12 characters");
    for (char c : code)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return Refuse("the code holds a character that is not allowed");
    f.code = code;
    // journal
    if (seen[3]) {
        // The journal is kept as it was received, still in base64.
        if (!Is_base64(values[3])) return Refuse("the journal is not base64");
        f.journal = std::move(values[3]);
    }
    r.ok = true;
    return r;
}

}  // namespace vm
