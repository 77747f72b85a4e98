/*
 * Builds and reads the one-line LAN announcement and runs both ends of it. LanAnnouncer sends its
 * prebuilt datagram to the target once on construction, then on each two-second tick. LanFinder
 * drains every pending datagram on its bound socket and keeps one entry per sender address and
 * port, with the time it was last heard. It calls on_change when a new game appears or a known one
 * changes its name. Games() filters that list by age at each call; old entries are not removed.
 */
#include "net/lan.h"

#include <QElapsedTimer>
#include <algorithm>
#include <QList>
#include <charconv>

#include "net/protocol.h"

namespace vm::net {

namespace {

// Announcements go out every 2000 ms and a game stays listed 10000 ms after it was last heard, so
// it drops out only after five missed announcements in a row.
constexpr int EveryMs = 2000;
constexpr qint64 ForgetMs = 10000;

// One timer, started on the first call, serves every finder, so all heard_ms values share a single
// monotonic clock and can be compared.
qint64 Now_ms() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

}  // namespace

// The name is cut to MaxShortText before sending; the reader itself checks only the 300-byte total
// and that the text is clean.
QByteArray Announcement(quint16 port, const std::string& name) {
    std::string line = std::string(Magic) + " " + std::to_string(ProtocolVersion) + " " + std::to_string(port) + " " +
                       name.substr(0, MaxShortText);
    return QByteArray::fromStdString(line);
}

bool Read_announcement(const QByteArray& datagram, quint16& port, std::string& name) {
    if (datagram.size() > 300) return false;
    const std::string text = datagram.toStdString();
    const std::string head = std::string(Magic) + " " + std::to_string(ProtocolVersion) + " ";
    // A prefix test: the text must start with the magic and this program's protocol version, so
    // hosts speaking another version are ignored.
    if (text.rfind(head, 0) != 0) return false;
    const std::size_t blank = text.find(' ', head.size());
    if (blank == std::string::npos) return false;
    unsigned value = 0;
    // The port must fill its whole field: in "… 5000x Name" the number ends before the x, end
    // differs from blank and the datagram is refused; 0 and values over 65535 are refused as well.
    const auto [end, ec] = std::from_chars(text.data() + head.size(), text.data() + blank, value);
    if (ec != std::errc() || end != text.data() + blank || value == 0 || value > 65535) return false;
    // The name is everything after the blank that follows the port, so it may itself contain
    // blanks.
    name = text.substr(blank + 1);
    if (name.empty() || !Is_clean_text(name, false)) return false;
    port = static_cast<quint16>(value);
    return true;
}

LanAnnouncer::LanAnnouncer(quint16 port, std::string name, QHostAddress target, quint16 lan_port)
    : datagram_(Announcement(port, name)), target_(std::move(target)), lan_port_(lan_port) {
    timer_.setInterval(EveryMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Announce(); });
    timer_.start();
    Announce();
}

void LanAnnouncer::Announce() { socket_.writeDatagram(datagram_, target_, lan_port_); }

LanFinder::LanFinder(QHostAddress address, quint16 lan_port) {
    socket_.bind(address, lan_port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
    QObject::connect(&socket_, &QUdpSocket::readyRead, this, [this] { Read(); });
}

bool LanFinder::listening() const { return socket_.state() == QAbstractSocket::BoundState; }

void LanFinder::Read() {
    bool changed = false;
    while (socket_.hasPendingDatagrams()) {
        const qint64 size = socket_.pendingDatagramSize();
        // A negative size becomes 0 and the buffer is capped at 512 bytes; a longer datagram is
        // cut there, and at over 300 bytes it then fails the reader.
        QByteArray data(static_cast<qsizetype>(std::min<qint64>(std::max<qint64>(size, 0), 512)), '\0');
        QHostAddress from;
        socket_.readDatagram(data.data(), data.size(), &from);
        quint16 port = 0;
        std::string name;
        if (!Read_announcement(data, port, name)) continue;
        // Entries match by address and port, so the sender is stored in its IPv4 form to make
        // repeated announcements from one host compare equal.
        LanGame game{QHostAddress(from.toIPv4Address()), port, name, Now_ms()};
        auto it = std::find(games_.begin(), games_.end(), game);
        if (it == games_.end()) {
            games_.push_back(game);
            changed = true;
        } else {
            // Hearing a known game again only refreshes its time; on_change fires for it only when
            // its name differs.
            changed = changed || it->name != name;
            *it = game;
        }
    }
    if (changed && on_change) on_change();
}

// Age is measured at the moment of the call, so a game silent for more than ten seconds vanishes
// from the result without any on_change, and it comes back if heard again.
std::vector<LanGame> LanFinder::Games() const {
    std::vector<LanGame> out;
    for (const LanGame& g : games_)
        if (Now_ms() - g.heard_ms <= ForgetMs) out.push_back(g);
    return out;
}

}  // namespace vm::net
