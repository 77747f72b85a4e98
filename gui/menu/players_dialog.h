// The players dialog (`frmSpelarantalochnamn`, "New game"): four rows, one
// per seat, each with "Participate in game", the name, the starting capital,
// "Computer player", the five tokens and the seat's colour; below them "Play
// for the Hall of Fame" and OK.
//
// Every user action is one call of the engine's setup rules
// (state/setup_players.h) on the dialog's PlayersSetup; the dialog then shows
// the rows as the engine left them. OK runs Accept_players: a refusal shows
// its message and puts the focus where the engine says.
#pragma once

#include <QAbstractButton>
#include <array>

#include "state/setup_players.h"
#include "ui/skinned_dialog.h"

class QCheckBox;
class QLineEdit;
class QLabel;

namespace vm::gui {

struct Services;
class PictureButton;
class TokenButton;

class PlayersDialog : public SkinnedDialog {
public:
    explicit PlayersDialog(Services& services, QWidget* parent = nullptr);
    const PlayersSetup& setup() const { return setup_; }

    // The controls, for the program's tests.
    QCheckBox* participate(int row) const { return rows_[static_cast<std::size_t>(row)].participate; }
    QLineEdit* name(int row) const { return rows_[static_cast<std::size_t>(row)].name; }
    QLineEdit* capital(int row) const { return rows_[static_cast<std::size_t>(row)].capital; }
    QCheckBox* computer(int row) const { return rows_[static_cast<std::size_t>(row)].computer; }
    TokenButton* token(int row, int token) const { return rows_[static_cast<std::size_t>(row)].tokens[static_cast<std::size_t>(token)]; }
    QCheckBox* hall_of_fame() const { return contest_; }
    PictureButton* ok() const { return ok_; }
    // The last refusal shown (empty when none).
    const SetupCheck& last_check() const { return last_check_; }

    // OK pressed.
    void Accept();
    // Types a name into a row's box, as a user would.
    void Type_name(int row, const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override;
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;

private:
    void Show_rows();
    void Focus(int row, SetupField field);

    struct Row {
        QCheckBox* participate = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* capital = nullptr;
        QCheckBox* computer = nullptr;
        std::array<TokenButton*, TokenCount + 1> tokens{};  // 1..5
    };
    Services& services_;
    PlayersSetup setup_;
    std::array<Row, SetupRows> rows_{};
    QCheckBox* contest_ = nullptr;
    PictureButton* ok_ = nullptr;
    SetupCheck last_check_;
    bool showing_ = false;
};

// A token picture to choose (one of five per row).
class TokenButton : public QAbstractButton {
public:
    TokenButton(int token, QWidget* parent = nullptr);
    int token() const { return token_; }
    void set_chosen(bool chosen, const QColor& colour);
    bool chosen() const { return chosen_; }
    QSize sizeHint() const override { return {38, 38}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int token_;
    bool chosen_ = false;
    QColor colour_;
};

}  // namespace vm::gui
