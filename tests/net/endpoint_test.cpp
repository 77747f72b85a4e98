// What a player types to host or join a network game, as the window's pages
// and `vellmark-sim host` and `join` read it: one set of rules, and a message
// that says what is wrong.
#include <gtest/gtest.h>

#include <QProcess>
#include <string>
#include <vector>

#include "net/endpoint.h"

namespace vm::net {
namespace {

// Each reader returns an empty string when it accepts the text, and otherwise a message saying
// what is wrong. Only on acceptance does it write its output argument.
TEST(NetEndpoint, PortsAddressesNamesAndPasswordsAreReadByOneSetOfRules) {
    struct PortCase {
        const char* text;
        bool any_free;
        int port;  // -1: refused
    };
    // "0" is accepted only when any_free is set. Blanks around the number are trimmed. A trailing
    // letter, empty text, two numbers, a negative number and 65536 are each refused whatever the
    // flag is.
    for (const PortCase& c : std::vector<PortCase>{{"4747", false, 4747},
                                                   {" 65535 ", false, 65535},
                                                   {"1", false, 1},
                                                   {"0", false, -1},
                                                   {"0", true, 0},
                                                   {"65536", true, -1},
                                                   {"-1", true, -1},
                                                   {"47a", false, -1},
                                                   {"", false, -1},
                                                   {"4747 4748", false, -1}}) {
        // No case expects port 9. If the port is still 9 after a refusal, the refused read did not
        // write it.
        quint16 port = 9;
        const std::string why = Read_port(c.text, c.any_free, port);
        if (c.port < 0) {
            // Only the opening words of the message are checked. The range it names depends on
            // any_free, as the command-line test shows: 1 to 65535 for join, and 0 to 65535 for
            // host.
            EXPECT_NE(why.find("The port is a whole number from"), std::string::npos) << c.text << ": " << why;
            EXPECT_EQ(port, 9) << c.text;
        } else {
            EXPECT_EQ(why, "") << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        }
    }

    struct AddressCase {
        const char* text;
        bool listen_ok;  // as the address a host listens on
        bool join_ok;    // as the host to join
    };
    // A listen address must be an IP address or empty. A host to join may also be a name such as
    // localhost. Both readers refuse 256 as an octet, a leading hyphen, an empty label, a space, a
    // slash and a line break. Empty text can be listened on but cannot be joined.
    for (const AddressCase& c : std::vector<AddressCase>{{"127.0.0.1", true, true},
                                                         {" 192.168.1.20 ", true, true},
                                                         {"::1", true, true},
                                                         {"", true, false},
                                                         {"game-server.example.net", false, true},
                                                         {"localhost", false, true},
                                                         {"256.1.1.1", false, false},
                                                         {"-bad.example", false, false},
                                                         {"a..b", false, false},
                                                         {"host name", false, false},
                                                         {"/etc/passwd", false, false},
                                                         {"evil\nname", false, false}}) {
        QHostAddress listen;
        EXPECT_EQ(Read_listen_address(c.text, listen).empty(), c.listen_ok) << '"' << c.text << '"';
        QString join;
        const std::string why = Read_host_address(c.text, join);
        EXPECT_EQ(why.empty(), c.join_ok) << '"' << c.text << "\": " << why;
        // The message must stay on a single line even when the refused text contains a line break.
        EXPECT_EQ(why.find('\n'), std::string::npos) << "the message quotes the text without its line break";
    }
    // An empty listen address means listening on every interface, QHostAddress::Any.
    QHostAddress all;
    ASSERT_EQ(Read_listen_address("", all), "");
    EXPECT_EQ(all, QHostAddress(QHostAddress::Any));

    struct NameCase {
        const char* text;
        const char* name;  // nullptr: refused
    };
    // A name is trimmed and may have up to 14 characters; 15 are refused, and so is a name that is
    // only blanks. A tab, zero-width or direction-control characters, a soft hyphen, a variation
    // selector and a non-breaking space are all refused. Plain right-to-left letters are accepted.
    for (const NameCase& c : std::vector<NameCase>{{"Ann", "Ann"},
                                                   {"  Åsa Öberg ", "Åsa Öberg"},
                                                   {"Fourteen chars", "Fourteen chars"},
                                                   {"Fifteen chars!!", nullptr},
                                                   {"   ", nullptr},
                                                   {"tab\there", nullptr},
                                                   {"An\u200Bn", nullptr},          // a zero-width space
                                                   {"\u202EAnn", nullptr},          // a right-to-left override
                                                   {"Ann\u2066", nullptr},          // a direction isolate left open
                                                   {"A\u00ADnn", nullptr},          // a soft hyphen
                                                   {"Ann\uFE0F", nullptr},          // a variation selector
                                                   {"An\u00A0n", nullptr},          // a blank that is not a space
                                                   {"\u05D0\u05D1", "\u05D0\u05D1"}}) {  // a right-to-left name itself
        std::string name;
        const std::string why = Read_player_name(c.text, name);
        if (c.name) {
            EXPECT_EQ(why, "") << c.text;
            EXPECT_EQ(name, c.name);
        } else {
            // Every refusal shares the wording about 1 to 14 characters, even when the cause is a
            // hidden character rather than the length.
            EXPECT_NE(why.find("1 to 14 characters"), std::string::npos) << c.text << ": " << why;
        }
    }

    // An empty password and one of exactly MaxPasswordChars are accepted. One character more, or a
    // line break, is refused; only whether the message is empty is checked.
    EXPECT_EQ(Check_password(QString()), "");
    EXPECT_EQ(Check_password(QString(MaxPasswordChars, QLatin1Char('x'))), "");
    EXPECT_NE(Check_password(QString(MaxPasswordChars + 1, QLatin1Char('x'))), "");
    EXPECT_NE(Check_password(QStringLiteral("line\nbreak")), "");
}

// The simulator's commands refuse with the same words and exit 2.
TEST(NetEndpoint, TheCommandsRefuseBadValuesWithTheSameMessage) {
    // Each case runs the simulator binary named by VELLMARK_SIM with bad command-line arguments.
    // The expected text is the reader's message prefixed with the option name.
    struct Case {
        QStringList args;
        const char* says;
    };
    for (const Case& c : std::vector<Case>{
             {{QStringLiteral("join"), QStringLiteral("--name"), QStringLiteral("Ann"), QStringLiteral("--port"), QStringLiteral("0")},
              "--port: The port is a whole number from 1 to 65535, not \"0\"."},
             {{QStringLiteral("join"), QStringLiteral("--name"), QStringLiteral("Ann"), QStringLiteral("--address"),
               QStringLiteral("a..b")},
              "--address: The host's address is an IP address"},
             {{QStringLiteral("join"), QStringLiteral("--name"), QStringLiteral("Fifteen chars!!")}, "--name: Your name is 1 to 14"},
             {{QStringLiteral("host"), QStringLiteral("--seats"), QStringLiteral("Ann:remote,Bo:computer"), QStringLiteral("--port"),
               QStringLiteral("70000")},
              "--port: The port is a whole number from 0 to 65535 (0: any free port)"},
             {{QStringLiteral("host"), QStringLiteral("--seats"), QStringLiteral("Ann:remote,Bo:computer"), QStringLiteral("--address"),
               QStringLiteral("example.net")},
              "--address: The address to listen on is one of this computer's IP addresses"}}) {
        QProcess sim;
        sim.start(QStringLiteral(VELLMARK_SIM), c.args);
        // The process must finish within 20000 ms, so a hang fails the case instead of stalling
        // the run. Exit code 2 and the expected text somewhere in standard error are both
        // required.
        ASSERT_TRUE(sim.waitForFinished(20000)) << c.says;
        EXPECT_EQ(sim.exitCode(), 2) << c.says;
        const QString err = QString::fromUtf8(sim.readAllStandardError());
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.says))) << err.toStdString();
    }
}

}  // namespace
}  // namespace vm::net
