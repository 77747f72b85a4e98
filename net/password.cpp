/*
 * Turns a game password into a salted PBKDF2-HMAC-SHA256 hash, signs a challenge nonce and player
 * name with HMAC-SHA256 keyed by that hash, and compares two such proofs. Salts and nonces come
 * from Qt's system random generator.
 */
#include "net/password.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <cstring>

namespace vm::net {

namespace {

// PBKDF2 iteration count; host and joining program must use the same value, or the same password
// gives different hashes.
constexpr int Rounds = 20000;

template <std::size_t N>
std::array<std::uint8_t, N> Random_bytes() {
    std::array<std::uint8_t, N> out{};
    // Whole 32-bit words are drawn, rounded up (16 bytes → 4 words, 32 → 8), and only the first N
    // bytes are copied out.
    std::array<quint32, (N + 3) / 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    std::memcpy(out.data(), words.data(), N);
    return out;
}

}  // namespace

Salt New_salt() { return Random_bytes<16>(); }
Nonce New_nonce() { return Random_bytes<32>(); }

QByteArray Password_hash(const QString& password, const Salt& salt) {
    const QByteArray salt_bytes(reinterpret_cast<const char*>(salt.data()), static_cast<qsizetype>(salt.size()));
    // NFC normalization makes the same text typed in composed or decomposed form give the same
    // UTF-8 bytes; the key is 32 bytes long.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.normalized(QString::NormalizationForm_C).toUtf8(),
                                              salt_bytes, Rounds, 32);
}

Proof Password_proof(const QByteArray& hash, const Nonce& nonce, std::string_view name) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, hash);
    mac.addData(reinterpret_cast<const char*>(nonce.data()), static_cast<qsizetype>(nonce.size()));
    mac.addData(name.data(), static_cast<qsizetype>(name.size()));
    const QByteArray r = mac.result();
    Proof p{};
    // SHA-256 gives 32 bytes, so the Proof is filled completely; the min keeps the copy inside
    // both buffers.
    std::memcpy(p.data(), r.constData(), std::min<std::size_t>(p.size(), static_cast<std::size_t>(r.size())));
    return p;
}

bool Same_proof(const Proof& a, const Proof& b) {
    unsigned diff = 0;
    // Every byte is XORed and ORed in with no early exit, so the loop runs the same number of
    // steps wherever the proofs differ.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace vm::net
