// The game password, without ever holding it or sending it in the clear.
//
// The host draws a salt when it starts and keeps only the salted hash
// (PBKDF2-HMAC-SHA256 of the password with that salt); the password itself is
// forgotten at once. Each connection gets a fresh random challenge (nonce);
// the joining program derives the same hash from the password its person
// typed and the host's salt, and answers with the proof
//     HMAC-SHA256(hash, nonce || name),
// which the host checks against its own in constant time. The password never
// crosses the wire, a proof is good for one challenge only, and neither is
// ever logged.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

namespace vm::net {

using Salt = std::array<std::uint8_t, 16>;
using Nonce = std::array<std::uint8_t, 32>;
using Proof = std::array<std::uint8_t, 32>;

// Random bytes from the system's source.
Salt New_salt();
Nonce New_nonce();

// The salted hash of a password (32 bytes). The text is UTF-8 NFC as typed.
QByteArray Password_hash(const QString& password, const Salt& salt);
// The proof for one challenge.
Proof Password_proof(const QByteArray& hash, const Nonce& nonce, std::string_view name);
// Compares two proofs in time that does not depend on where they differ.
bool Same_proof(const Proof& a, const Proof& b);

}  // namespace vm::net
