// Games on the local network: a host announces itself by a UDP broadcast
// every two seconds; a joining program listens for the announcements and
// lists the games it hears. An announcement is one short line of text,
//     vellmark-net <version> <port> <game name>
// and anything else that arrives is ignored.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>
#include <functional>
#include <string>
#include <vector>

namespace vm::net {

inline constexpr quint16 LanPort = 47470;

struct LanGame {
    QHostAddress address;
    quint16 port = 0;
    std::string name;
    qint64 heard_ms = 0;  // when it was last heard (steady clock, ms)
    friend bool operator==(const LanGame& a, const LanGame& b) { return a.address == b.address && a.port == b.port; }
};

// Reads an announcement; false when the datagram is not one.
bool Read_announcement(const QByteArray& datagram, quint16& port, std::string& name);
QByteArray Announcement(quint16 port, const std::string& name);

class LanAnnouncer : public QObject {
public:
    // Announces `port` and `name` to `target` (the broadcast address; tests: loopback).
    LanAnnouncer(quint16 port, std::string name, QHostAddress target = QHostAddress::Broadcast, quint16 lan_port = LanPort);
    void Announce();

private:
    QUdpSocket socket_;
    QTimer timer_;
    QByteArray datagram_;
    QHostAddress target_;
    quint16 lan_port_;
};

class LanFinder : public QObject {
public:
    // Listens on `address` (tests: loopback) for announcements.
    explicit LanFinder(QHostAddress address = QHostAddress::AnyIPv4, quint16 lan_port = LanPort);
    bool listening() const;
    // The games heard in the last ten seconds.
    std::vector<LanGame> Games() const;
    std::function<void()> on_change;

private:
    void Read();
    QUdpSocket socket_;
    std::vector<LanGame> games_;
};

}  // namespace vm::net
