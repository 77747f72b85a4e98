/*
 * Builds a two-page window for hosting or joining a network game, and it owns the NetworkGame that
 * is created from it. The first page holds the Host and Join tabs, plus a red label that shows the
 * first problem with what was typed. On the host side, Set_up or Load_saved fills the engine's
 * game, Show_seats offers each person's seat as local or remote, and Open checks the fields,
 * starts hosting and switches to the lobby. Join checks its own fields the same way, then switches
 * to the lobby. From then on the game's on_change calls Refresh, which redraws the seat table,
 * appends new log lines and sets the buttons and status text, while the LanFinder's on_change
 * refills the list of games heard on the local network.
 */
#include "network/network_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/program.h"
#include "core/format.h"
#include "engine.h"
#include "net/endpoint.h"
#include "net/lan.h"
#include "network/chat_line.h"
#include "network/network_game.h"
#include "state/game_files.h"

namespace vm::gui {

namespace {

// Gives the "Played by" text for a seat kind; None, or any value the switch does not name, gives
// an empty string, and Refresh replaces the text for a remote person.
QString Kind_text(net::SeatKind k) {
    switch (k) {
        case net::SeatKind::LocalPerson: return QStringLiteral("at the host's computer");
        case net::SeatKind::RemotePerson: return QStringLiteral("remote player");
        case net::SeatKind::Computer: return QStringLiteral("computer player");
        case net::SeatKind::None: break;
    }
    return {};
}

}  // namespace

// The seat labels and choices are indexed by seat number from 1, so slot 0 of both arrays stays
// null and is never read by the loops here.
NetworkWindow::NetworkWindow(Program& program) : QWidget(nullptr, Qt::Window), program_(program) {
    setWindowTitle(QStringLiteral("Network game"));
    resize(520, 560);
    pages_ = new QStackedWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(pages_);

    // ---- the first page: host or join ----
    tabs_ = new QTabWidget;
    auto* host_page = new QWidget;
    auto* host_form = new QFormLayout;
    host_address_ = new QLineEdit;
    host_address_->setMaxLength(64);
    host_address_->setPlaceholderText(QStringLiteral("all of this computer's addresses"));
    // Five characters only bounds what can be typed; the port number itself is checked by
    // net::Read_port when Open or Join runs.
    host_port_ = new QLineEdit(QString::number(net::GamePort));
    host_port_->setMaxLength(5);
    host_password_ = new QLineEdit;
    host_password_->setEchoMode(QLineEdit::Password);
    host_password_->setMaxLength(net::MaxPasswordChars);
    host_password_->setPlaceholderText(QStringLiteral("none"));
    host_form->addRow(QStringLiteral("Address:"), host_address_);
    host_form->addRow(QStringLiteral("Port:"), host_port_);
    host_form->addRow(QStringLiteral("Game password:"), host_password_);
    announce_ = new QCheckBox(QStringLiteral("Announce the game on the local network"));
    announce_->setChecked(true);
    announce_->setToolTip(QStringLiteral("Players on this network then find it on their Join page"));
    host_form->addRow(QString(), announce_);
    set_up_ = new QPushButton(QStringLiteral("Set up the game..."));
    load_ = new QPushButton(QStringLiteral("Host a saved game..."));
    load_->setToolTip(QStringLiteral("A game saved before, or the one every player keeps when the host leaves"));
    seat_box_ = new QWidget;
    auto* seat_form = new QFormLayout(seat_box_);
    // Index 0 means at this computer and index 1 means remote; Open treats index 1 as a remote
    // seat.
    for (int s = 1; s <= Seats; ++s) {
        seat_label_[static_cast<std::size_t>(s)] = new QLabel;
        auto* choice = new QComboBox;
        choice->addItem(QStringLiteral("At this computer"));
        choice->addItem(QStringLiteral("Remote player"));
        seat_choice_[static_cast<std::size_t>(s)] = choice;
        seat_form->addRow(seat_label_[static_cast<std::size_t>(s)], choice);
    }
    // Stays hidden, with Open disabled, until Show_seats has a set-up or loaded game to show.
    seat_box_->hide();
    open_ = new QPushButton(QStringLiteral("Open the game"));
    open_->setEnabled(false);
    auto* host_layout = new QVBoxLayout(host_page);
    host_layout->addLayout(host_form);
    auto* game_row = new QHBoxLayout;
    game_row->addWidget(set_up_);
    game_row->addWidget(load_);
    host_layout->addLayout(game_row);
    host_layout->addWidget(seat_box_);
    host_layout->addStretch();
    host_layout->addWidget(open_);
    tabs_->addTab(host_page, QStringLiteral("Host"));

    auto* join_page = new QWidget;
    auto* join_form = new QFormLayout;
    address_ = new QLineEdit;
    address_->setPlaceholderText(QStringLiteral("the host's address"));
    join_port_ = new QLineEdit(QString::number(net::GamePort));
    join_port_->setMaxLength(5);
    name_ = new QLineEdit;
    name_->setMaxLength(static_cast<int>(net::MaxNameChars));
    join_password_ = new QLineEdit;
    join_password_->setEchoMode(QLineEdit::Password);
    join_password_->setMaxLength(net::MaxPasswordChars);
    join_form->addRow(QStringLiteral("Address:"), address_);
    join_form->addRow(QStringLiteral("Port:"), join_port_);
    join_form->addRow(QStringLiteral("Your name:"), name_);
    join_form->addRow(QStringLiteral("Password:"), join_password_);
    lan_list_ = new QListWidget;
    join_ = new QPushButton(QStringLiteral("Join"));
    auto* join_layout = new QVBoxLayout(join_page);
    join_layout->addLayout(join_form);
    join_layout->addWidget(new QLabel(QStringLiteral("Games on the local network:")));
    join_layout->addWidget(lan_list_);
    join_layout->addWidget(join_);
    tabs_->addTab(join_page, QStringLiteral("Join"));
    problem_ = new QLabel;
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #a00000;"));
    problem_->hide();
    auto* first = new QWidget;
    auto* first_layout = new QVBoxLayout(first);
    first_layout->setContentsMargins(0, 0, 0, 0);
    first_layout->addWidget(tabs_);
    first_layout->addWidget(problem_);
    pages_->addWidget(first);

    // ---- the lobby, and the chat while the game is played ----
    auto* lobby = new QWidget;
    status_ = new QLabel;
    status_->setWordWrap(true);
    seats_ = new QTableWidget(0, 4);
    seats_->setHorizontalHeaderLabels({QStringLiteral("Seat"), QStringLiteral("Name"), QStringLiteral("Played by"), QStringLiteral("Ready")});
    // "Played by" takes the room ("at the host's computer", "waiting for a player").
    seats_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    seats_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    seats_->setFocusPolicy(Qt::NoFocus);
    seats_->verticalHeader()->hide();
    seats_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    seats_->setSelectionMode(QAbstractItemView::NoSelection);
    seats_->setMaximumHeight(150);
    ready_ = new QCheckBox(QStringLiteral("Ready"));
    start_ = new QPushButton(QStringLiteral("Start the game"));
    log_ = new QPlainTextEdit;
    log_->setReadOnly(true);
    // The log keeps as many blocks as NetworkGame keeps lines, so the window never holds older
    // lines than the game does.
    log_->setMaximumBlockCount(NetworkGame::KeptLines);
    chat_ = new ChatLine;
    leave_ = new QPushButton(QStringLiteral("Leave"));
    auto* row = new QHBoxLayout;
    row->addWidget(ready_);
    row->addStretch();
    row->addWidget(start_);
    auto* lobby_layout = new QVBoxLayout(lobby);
    lobby_layout->addWidget(status_);
    lobby_layout->addWidget(seats_);
    lobby_layout->addLayout(row);
    lobby_layout->addWidget(log_);
    lobby_layout->addWidget(chat_);
    lobby_layout->addWidget(leave_);
    pages_->addWidget(lobby);

    QObject::connect(set_up_, &QPushButton::clicked, this, [this] { Set_up(); });
    QObject::connect(load_, &QPushButton::clicked, this, [this] { Load_saved(); });
    // Clears the problem on a tab change, so a message about one page is not left under the other.
    QObject::connect(tabs_, &QTabWidget::currentChanged, this, [this] { Problem({}); });
    QObject::connect(open_, &QPushButton::clicked, this, [this] { Open(); });
    QObject::connect(join_, &QPushButton::clicked, this, [this] { Join(); });
    // Show_lan_games stored the address under UserRole and the port under UserRole + 1; a click
    // only fills the Join fields, and joining still needs the Join button.
    QObject::connect(lan_list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        address_->setText(item->data(Qt::UserRole).toString());
        join_port_->setText(QString::number(item->data(Qt::UserRole + 1).toInt()));
    });
    QObject::connect(ready_, &QCheckBox::toggled, this, [this](bool on) {
        if (game_) game_->Ready(on);
    });
    // Start and Leave refresh at once instead of waiting for the game's own on_change.
    QObject::connect(start_, &QPushButton::clicked, this, [this] {
        if (game_) game_->Start();
        Refresh();
    });
    chat_->on_send = [this](const QString& line) {
        if (game_) game_->Chat(line);
    };
    QObject::connect(leave_, &QPushButton::clicked, this, [this] {
        if (game_) game_->Leave();
        Refresh();
    });

    const ProgramConfig& pc = program_.config();
    // Listens for announcements on the configured address, or on any IPv4 address when none is
    // set, and on the configured port, or net::LanPort when that is zero.
    finder_ = std::make_unique<net::LanFinder>(pc.lan_target.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(pc.lan_target),
                                              pc.lan_port ? pc.lan_port : net::LanPort);
    finder_->on_change = [this] { Show_lan_games(); };
}

NetworkWindow::~NetworkWindow() = default;

QLineEdit* NetworkWindow::chat_line() const { return chat_->field(); }
QPushButton* NetworkWindow::send_button() const { return chat_->send_button(); }

void NetworkWindow::Show_lan_games() {
    lan_list_->clear();
    for (const net::LanGame& g : finder_->Games()) {
        auto* item = new QListWidgetItem(QStringLiteral("%1 - %2 port %3")
                                             .arg(QString::fromStdString(g.name), g.address.toString())
                                             .arg(g.port));
        item->setData(Qt::UserRole, g.address.toString());
        item->setData(Qt::UserRole + 1, g.port);
        lan_list_->addItem(item);
    }
}

// An empty text hides the label, which is how Problem({}) clears it.
void NetworkWindow::Problem(const std::string& text) {
    problem_->setText(QString::fromStdString(text));
    problem_->setVisible(!text.empty());
}

// When the dialogs are cancelled, the earlier seat choices and opened_ are left as they were.
void NetworkWindow::Set_up() {
    Problem({});
    if (!program_.Run_setup_dialogs()) return;
    opened_ = false;
    Show_seats();
}

void NetworkWindow::Load_saved() {
    Problem({});
    bool replaced = false;
    const GameFiles::Outcome result = program_.files().Open(&replaced);
    // On any outcome other than Done, the seats of an earlier game are hidden and Open is
    // disabled, so they cannot be hosted by mistake; only Failed shows a message.
    if (result != GameFiles::Outcome::Done) {
        if (replaced) program_.Prepare_new_game();  // a damaged file: a fresh game, set up again
        seat_box_->hide();
        open_->setEnabled(false);
        if (result == GameFiles::Outcome::Failed) Problem("That saved game could not be opened.");
        return;
    }
    opened_ = true;
    Show_seats();
}

// Offers a choice only for seats up to LastSeat that a person plays. For example, with seat 1 a
// computer and seats 2 and 3 persons, seat 2 defaults to this computer and seat 3 to remote;
// choices for hidden seats are set as well but are never shown.
void NetworkWindow::Show_seats() {
    const Game& g = program_.engine().game;
    bool persons = false;
    for (int s = 1; s <= Seats; ++s) {
        const bool person = s <= g.LastSeat && g.PlayerKind[s] == Person;
        seat_label_[static_cast<std::size_t>(s)]->setText(QString::fromStdString(Trim(g.PlayerName[s])) + QStringLiteral(":"));
        seat_label_[static_cast<std::size_t>(s)]->setVisible(person);
        seat_choice_[static_cast<std::size_t>(s)]->setVisible(person);
        // Every person but the first plays from another computer, unless changed.
        seat_choice_[static_cast<std::size_t>(s)]->setCurrentIndex(persons ? 1 : 0);
        persons = persons || person;
    }
    seat_box_->show();
    // Without at least one person's seat there is nobody to play over the network, so Open stays
    // disabled.
    open_->setEnabled(persons);
    if (!persons) Problem("This game has no person's seat for a player to take.");
}

// Checks the address, then the port, then the password, and stops at the first problem, so only
// one reason is ever shown.
void NetworkWindow::Open() {
    QHostAddress address;
    quint16 port = 0;
    std::string why = net::Read_listen_address(host_address_->text().toStdString(), address);
    if (why.empty()) why = net::Read_port(host_port_->text().toStdString(), false, port);
    if (why.empty()) why = net::Check_password(host_password_->text());
    if (!why.empty()) return Problem(why);
    // The game is made before hosting so that Host can report why it failed; on failure it is
    // dropped again and the window stays on the first page with no game.
    game_ = std::make_unique<NetworkGame>(program_);
    game_->on_change = [this] { Refresh(); };
    std::array<bool, 5> remote{};
    // A seat counts as remote only when its choice is visible and set to index 1; seat 0 and
    // hidden seats stay false.
    for (int s = 1; s <= Seats; ++s)
        remote[static_cast<std::size_t>(s)] = seat_choice_[static_cast<std::size_t>(s)]->isVisible() &&
                                              seat_choice_[static_cast<std::size_t>(s)]->currentIndex() == 1;
    why = game_->Host(address, port, host_password_->text(), remote, opened_, announce_->isChecked());
    if (!why.empty()) {
        game_.reset();
        return Problem(why);
    }
    // The password is cleared only once hosting has started, so a failed attempt keeps what was
    // typed.
    host_password_->clear();
    Problem({});
    Show_lobby();
}

// Makes the same checks as Open, with the player's name checked after the port. Join returns
// nothing, so connecting goes on in the lobby, whose status reads "Connecting..." until the game
// reports a seat.
void NetworkWindow::Join() {
    QString address;
    quint16 port = 0;
    std::string name;
    std::string why = net::Read_host_address(address_->text().toStdString(), address);
    if (why.empty()) why = net::Read_port(join_port_->text().toStdString(), false, port);
    if (why.empty()) why = net::Read_player_name(name_->text().toStdString(), name);
    if (why.empty()) why = net::Check_password(join_password_->text());
    if (!why.empty()) return Problem(why);
    Problem({});
    game_ = std::make_unique<NetworkGame>(program_);
    game_->on_change = [this] { Refresh(); };
    game_->Join(address, port, name, join_password_->text());
    join_password_->clear();
    Show_lobby();
}

// NetworkGame counts lines_added from 0, so the count of lines shown is reset with the log to
// match a new game.
void NetworkWindow::Show_lobby() {
    pages_->setCurrentIndex(1);
    lines_shown_ = 0;
    log_->clear();
    Refresh();
}

// Rebuilds every row of the seat table on each call; it does nothing until a game exists.
void NetworkWindow::Refresh() {
    if (!game_) return;
    const bool host = game_->role() == NetworkGame::Role::Host;
    const std::vector<net::LobbySeat> seats = game_->Lobby();
    seats_->setRowCount(static_cast<int>(seats.size()));
    for (int r = 0; r < static_cast<int>(seats.size()); ++r) {
        const net::LobbySeat& s = seats[static_cast<std::size_t>(r)];
        QString by = Kind_text(s.kind);
        if (s.kind == net::SeatKind::RemotePerson)
            by = s.player.empty() ? QStringLiteral("waiting for a player")
                                  : QString::fromStdString(s.player) + (s.connected ? QString() : QStringLiteral(" (away)"));
        const QString cells[] = {QString::number(s.seat), QString::fromStdString(s.name), by,
                                 s.ready ? QStringLiteral("ready") : QString()};
        for (int c = 0; c < 4; ++c) seats_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // The lines added since the last look (the oldest may have gone already).
    const QStringList& lines = game_->lines();
    const qint64 first_kept = game_->lines_added() - lines.size();
    for (lines_shown_ = std::max(lines_shown_, first_kept); lines_shown_ < game_->lines_added(); ++lines_shown_)
        log_->appendPlainText(lines[static_cast<qsizetype>(lines_shown_ - first_kept)]);
    // Only a peer sees Ready, and it can be ticked only once it has a seat, before the game starts
    // and while the game has not ended.
    ready_->setVisible(!host);
    ready_->setEnabled(!host && game_->seat() != 0 && !game_->started() && !game_->ended());
    // Only the host sees Start, and it is enabled whenever Can_start allows it.
    start_->setVisible(host);
    start_->setEnabled(host && game_->Can_start());
    QString status;
    // The first matching case wins, in this order: ended, started, hosting, seated peer, and
    // otherwise still connecting.
    if (game_->ended()) status = QStringLiteral("This network game is over.");
    else if (game_->started()) status = QStringLiteral("The game is on.");
    else if (host) status = QStringLiteral("Waiting for the players of the remote seats (port %1).").arg(game_->port());
    else if (game_->seat() != 0) status = QStringLiteral("In the lobby, at seat %1: tick Ready when you are.").arg(game_->seat());
    else status = QStringLiteral("Connecting...");
    status_->setText(status);
    // After the end the button reads Close, but it still calls Leave.
    leave_->setText(game_->ended() ? QStringLiteral("Close") : QStringLiteral("Leave"));
}

// Closing the window leaves a game that has not ended; an ended game is not left a second time.
void NetworkWindow::closeEvent(QCloseEvent* ev) {
    if (game_ && !game_->ended()) game_->Leave();
    ev->accept();
}

}  // namespace vm::gui
