// What a player gives to host or join a network game: the address, the
// port, the name and the password. One reader for the window's Host and Join
// pages and for `vellmark-sim host` and `join`, so each value has one set of
// rules; each reader answers "" or a sentence saying what is wrong.
#pragma once

#include <QHostAddress>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace vm::net {

// A game password: at most this many characters, no control characters.
inline constexpr int MaxPasswordChars = 64;
// The port a game is hosted on and joined at unless another is given.
inline constexpr unsigned short GamePort = 4747;

// A port, 1..65535 (0 too when `any_free`: the system picks a free one).
std::string Read_port(std::string_view text, bool any_free, quint16& out);
// The address a host listens on: empty for all of the computer's addresses,
// else one of them as an IPv4 or IPv6 address.
std::string Read_listen_address(std::string_view text, QHostAddress& out);
// The host to join: an IP address or a computer's name on the network
// ("game-server.example.net").
std::string Read_host_address(std::string_view text, QString& out);
// A player's name: blanks at either end dropped, then 1 to 14 characters.
std::string Read_player_name(std::string_view text, std::string& out);
// A game password ("" for none).
std::string Check_password(const QString& password);

}  // namespace vm::net
