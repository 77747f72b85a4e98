// Games announced on the local network (here: on loopback, on a port of the
// test's own) and what the finder makes of other datagrams.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUdpSocket>

#include "net/lan.h"

namespace vm::net {
namespace {

TEST(NetLan, AnAnnouncedGameIsFoundAndOtherDatagramsAreNot) {
    // A free port for the announcements.
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    const quint16 lan_port = probe.localPort();
    probe.close();

    LanFinder finder(QHostAddress::LocalHost, lan_port);
    ASSERT_TRUE(finder.listening());
    int changes = 0;
    finder.on_change = [&] { ++changes; };
    QUdpSocket other;
    for (const char* junk : {"hello", "vellmark-net 1 0 zero port", "vellmark-net 9 4747 another version",
                             "vellmark-net 1 4747 ", "vellmark-net 1 99999 too big"})
        other.writeDatagram(QByteArray(junk), QHostAddress::LocalHost, lan_port);
    LanAnnouncer announcer(4747, "Ann´s game", QHostAddress::LocalHost, lan_port);

    QElapsedTimer t;
    t.start();
    while (finder.Games().empty() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const std::vector<LanGame> games = finder.Games();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].port, 4747);
    EXPECT_EQ(games[0].name, "Ann´s game");
    EXPECT_EQ(games[0].address, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace vm::net
