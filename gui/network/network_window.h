// "Network game": the window where a game is hosted or joined, its lobby
// (who sits at which seat, who is ready) and its chat while it is played.
//
//   Host: the address to listen on (all of them unless given), the port, an
//   optional password, "Set up the game..." (the usual players and
//   game-type dialogs) or "Host a saved game..." (a game saved before, its
//   journal continued: the one every player keeps when a host drops), then
//   each person's seat at this computer or remote, and "Open the game"; the
//   lobby's "Start the game" is enabled once every remote seat is taken and
//   its player ready.
//   Join: the address and port (or a game heard on the local network), the
//   name and the password if the game has one; then "Ready" in the lobby.
//   What is typed is checked as `vellmark-sim host` and `join` check it
//   (net/endpoint.h); what is wrong shows under the page.
#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

namespace vm::net {
class LanFinder;
}

namespace vm::gui {

class Program;
class NetworkGame;
class ChatLine;

class NetworkWindow : public QWidget {
public:
    explicit NetworkWindow(Program& program);
    ~NetworkWindow() override;

    NetworkGame* game() const { return game_.get(); }

    // The controls, for the program's tests.
    QTabWidget* tabs() const { return tabs_; }
    QLineEdit* host_address() const { return host_address_; }
    QLineEdit* host_port() const { return host_port_; }
    QLineEdit* host_password() const { return host_password_; }
    QCheckBox* announce() const { return announce_; }
    QPushButton* set_up_button() const { return set_up_; }
    QPushButton* load_button() const { return load_; }
    QComboBox* seat_choice(int seat) const { return seat_choice_[static_cast<std::size_t>(seat)]; }
    QPushButton* open_button() const { return open_; }
    QLineEdit* address() const { return address_; }
    QLineEdit* join_port() const { return join_port_; }
    QLineEdit* name() const { return name_; }
    QLineEdit* join_password() const { return join_password_; }
    QListWidget* lan_games() const { return lan_list_; }
    QPushButton* join_button() const { return join_; }
    QTableWidget* seats() const { return seats_; }
    QCheckBox* ready() const { return ready_; }
    QPushButton* start_button() const { return start_; }
    QPlainTextEdit* log() const { return log_; }
    QLineEdit* chat_line() const;
    QPushButton* send_button() const;
    QPushButton* leave_button() const { return leave_; }
    QLabel* status() const { return status_; }
    // What is wrong with what was typed on the Host or Join page.
    QLabel* problem() const { return problem_; }

protected:
    void closeEvent(QCloseEvent*) override;

private:
    void Set_up();
    void Load_saved();
    void Show_seats();
    void Problem(const std::string& text);
    void Open();
    void Join();
    void Show_lobby();
    void Refresh();
    void Show_lan_games();

    Program& program_;
    std::unique_ptr<NetworkGame> game_;
    std::unique_ptr<net::LanFinder> finder_;
    QStackedWidget* pages_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLineEdit* host_address_ = nullptr;
    QLineEdit* host_port_ = nullptr;
    QLineEdit* host_password_ = nullptr;
    QCheckBox* announce_ = nullptr;
    QPushButton* set_up_ = nullptr;
    QPushButton* load_ = nullptr;
    bool opened_ = false;  // the game to host was opened from a saved game
    QWidget* seat_box_ = nullptr;
    std::array<QComboBox*, 5> seat_choice_{};
    std::array<QLabel*, 5> seat_label_{};
    QPushButton* open_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* join_port_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* join_password_ = nullptr;
    QListWidget* lan_list_ = nullptr;
    QPushButton* join_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* problem_ = nullptr;
    QTableWidget* seats_ = nullptr;
    QCheckBox* ready_ = nullptr;
    QPushButton* start_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    ChatLine* chat_ = nullptr;
    QPushButton* leave_ = nullptr;
    qint64 lines_shown_ = 0;  // of the game's lines_added()
};

}  // namespace vm::gui
