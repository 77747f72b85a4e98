/*
 * Implements the new-game players dialog and its token picture button. Most control signals hand
 * the user's action to one setup rule (Set_participate, Edit_name, Edit_capital, Set_computer,
 * Choose_token, Set_hall_of_fame) that changes setup_, and Show_rows then copies setup_ back into
 * every control, so what is shown follows the rules and not only what was typed. Name and capital
 * edits write back just their own box. OK runs Accept_players, keeps the result in last_check_
 * and, on a refusal, moves the focus to the row and field it names. An event filter on the name
 * and capital boxes turns Return or Enter into a move to the field that Focus_after_enter picks.
 */
#include "menu/players_dialog.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "app/services.h"
#include "help/help.h"
#include "state/new_game.h"
#include "ui/art.h"
#include "ui/number_box.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

namespace {
constexpr int Width = 800;
constexpr int Height = 396;
constexpr int RowTop = 92;
constexpr int RowStep = 56;
// Column positions and widths; paint_content uses the same constants for the headers, so moving a
// column here moves its header too.
constexpr int NameX = 92, NameW = 176;
constexpr int CapitalX = 286, CapitalW = 136;
constexpr int ComputerX = 456;
constexpr int TokensX = 516;
constexpr int ColourX = 742;

// The seat colours of the setup (the state's PlayerColour of seats 1..4).
QColor Row_colour(int row) {
    // Row 0 to 3 selects seat 1 to 4's stored value, which Seat_colour turns into a QColor.
    static const std::int32_t colours[4] = {16711680, 65535, 255, 16777215};
    return Seat_colour(colours[row]);
}
}  // namespace

// ---- token button ----

TokenButton::TokenButton(int token, QWidget* parent) : QAbstractButton(parent), token_(token) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The tooltip is built from the name's data and size, so the name does not need a terminator.
    // The accessible name copies the tooltip, so screen readers announce the token's name.
    setToolTip(QString::fromLatin1(TokenName[static_cast<std::size_t>(token)].data(), qsizetype(TokenName[static_cast<std::size_t>(token)].size())));
    setAccessibleName(toolTip());
}

void TokenButton::set_chosen(bool chosen, const QColor& colour) {
    chosen_ = chosen;
    colour_ = colour;
    // Schedules a repaint, so the new chosen state and colour show on the next paint.
    update();
}

void TokenButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by 1.5 pixels so that the 2-pixel chosen border is not clipped at the button's edge.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    if (chosen_) {
        QColor fill = colour_;
        // A chosen token is filled with its row's seat colour, made translucent at alpha 110.
        fill.setAlpha(110);
        p.setPen(QPen(colours::Mahogany, 2));
        p.setBrush(fill);
    } else {
        // When disabled, the frame and fill are drawn at lower alpha, so a locked row looks faded.
        p.setPen(QPen(QColor(170, 135, 70, isEnabled() ? 200 : 80), 1));
        p.setBrush(QColor(255, 252, 242, isEnabled() ? 255 : 120));
    }
    p.drawRoundedRect(r, 7, 7);
    if (hasFocus()) {
        p.setPen(QPen(colours::Ink, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 5, 5);
    }
    // The opacity is set after the frame is drawn, so it affects only the figure: 1.0 when chosen,
    // 0.85 when not, 0.3 when disabled.
    p.setOpacity(isEnabled() ? (chosen_ ? 1.0 : 0.85) : 0.3);
    art::Token_figure(p, r.adjusted(5, 5, -5, -5), token_);
}

// ---- the dialog ----

PlayersDialog::PlayersDialog(Services& services, QWidget* parent)
    : SkinnedDialog(parent, QStringLiteral("New game"), 40), services_(services) {
    Set_help_page(this, "game-types.html");
    setFixedSize(Width, Height);
    // Rows are 56 pixels apart from y 92, so row 3's controls start at 92 + 3*56 = 260.
    for (int row = 0; row < SetupRows; ++row) {
        Row& r = rows_[static_cast<std::size_t>(row)];
        const int y = RowTop + row * RowStep;
        r.participate = new QCheckBox(this);
        r.participate->setAccessibleName(QStringLiteral("Participate in game"));
        r.participate->setToolTip(QStringLiteral("Participate in game"));
        r.participate->setGeometry(48, y + 10, 22, 22);
        QObject::connect(r.participate, &QCheckBox::clicked, this, [this, row](bool on) {
            // The box is connected to clicked rather than toggled, and setChecked in Show_rows
            // does not emit clicked, so refreshing the box cannot feed back into the rule.
            Set_participate(setup_, row, on);
            Show_rows();
        });
        r.name = new QLineEdit(this);
        r.name->setMaxLength(int(NameMaxChars));
        r.name->setGeometry(NameX, y + 5, NameW, 30);
        r.name->installEventFilter(this);
        // textEdited fires only for user edits, not for setText, so writing the kept name back
        // does not run the rule again.
        QObject::connect(r.name, &QLineEdit::textEdited, this, [this, row](const QString& text) {
            Edit_name(setup_, row, text.toStdString());
            const QString kept = QString::fromStdString(setup_.rows[static_cast<std::size_t>(row)].name);
            // If the rule kept a different name than the one typed, the box is reset to what
            // setup_ now holds.
            if (kept != text) rows_[static_cast<std::size_t>(row)].name->setText(kept);
        });
        r.capital = new NumberBox(int(CapitalMaxChars), this);
        r.capital->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r.capital->setGeometry(CapitalX, y + 5, CapitalW, 30);
        r.capital->installEventFilter(this);
        QObject::connect(r.capital, &QLineEdit::textEdited, this, [this, row](const QString& text) {
            QLineEdit* box = rows_[static_cast<std::size_t>(row)].capital;
            // The caret is passed as its distance from the end. Separators that formatting adds or
            // removes to the left then leave the caret after the same digits, and Edit_capital
            // returns the caret's new position in the formatted text.
            const int from_end = int(text.size()) - box->cursorPosition();
            const CaretText shown = Edit_capital(setup_, row, text.toStdString(), from_end);
            const QString formatted = QString::fromStdString(shown.text);
            if (formatted != text) box->setText(formatted);
            // The caret is placed even when the text is unchanged, because setText above moves it
            // to the end.
            box->setCursorPosition(shown.caret);
        });
        r.computer = new QCheckBox(this);
        r.computer->setAccessibleName(QStringLiteral("Computer player"));
        r.computer->setToolTip(QStringLiteral("Computer player"));
        r.computer->setGeometry(ComputerX + 10, y + 10, 22, 22);
        QObject::connect(r.computer, &QCheckBox::clicked, this, [this, row](bool on) {
            Set_computer(setup_, row, on);
            Show_rows();
        });
        for (int t = 1; t <= TokenCount; ++t) {
            auto* b = new TokenButton(t, this);
            // Tokens are 44 apart from x 516, so token 5 covers x 692 to 732, just before the
            // colour column at 742.
            b->setGeometry(TokensX + (t - 1) * 44, y + 1, 40, 40);
            QObject::connect(b, &QAbstractButton::clicked, this, [this, row, t] {
                Choose_token(setup_, row, t);
                Show_rows();
            });
            // tokens is indexed by token number 1 to 5; slot 0 stays null.
            r.tokens[static_cast<std::size_t>(t)] = b;
        }
    }
    contest_ = new QCheckBox(QStringLiteral("Play for the Hall of Fame"), this);
    contest_->setGeometry(44, Height - 62, 300, 26);
    QObject::connect(contest_, &QCheckBox::clicked, this, [this](bool on) {
        // Whether the Hall of Fame is played for goes through the rule with the engine's random
        // source, and Show_rows then shows whatever the rule changed in the rows.
        Set_hall_of_fame(setup_, on, *services_.engine.random);
        Show_rows();
    });
    auto* cancel = new PictureButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(Width - 256, Height - 66, 110, 36);
    QObject::connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->setGeometry(Width - 138, Height - 66, 110, 36);
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Accept(); });

    // The defaults are set only after every control exists, because Show_rows writes into all of
    // them.
    Set_default_values(setup_, *services_.engine.random);
    Show_rows();
    rows_[0].name->setFocus();
}

void PlayersDialog::Type_name(int row, const QString& name) {
    // Rows outside 0 to SetupRows-1 are ignored. Unlike a typed edit, this path refreshes every
    // row through Show_rows.
    if (row < 0 || row >= SetupRows) return;
    Edit_name(setup_, row, name.toStdString());
    Show_rows();
}

void PlayersDialog::Show_rows() {
    showing_ = true;
    for (int row = 0; row < SetupRows; ++row) {
        const SeatRow& s = setup_.rows[static_cast<std::size_t>(row)];
        Row& r = rows_[static_cast<std::size_t>(row)];
        r.participate->setChecked(s.participate);
        r.participate->setEnabled(s.participate_enabled);
        // setText moves the caret and drops the selection, so the box is rewritten only when its
        // text differs from setup_.
        if (r.name->text().toStdString() != s.name) r.name->setText(QString::fromStdString(s.name));
        r.name->setEnabled(s.name_enabled);
        // Shown with its thousands separated, as typed figures are.
        const std::string capital = s.capital_text.empty() ? std::string() : Format_capital_text(s.capital_text, 0).text;
        if (r.capital->text().toStdString() != capital) r.capital->setText(QString::fromStdString(capital));
        // A locked capital is made read-only rather than disabled, so its figure can still be
        // selected and read.
        r.capital->setReadOnly(s.capital_locked);
        r.computer->setChecked(s.computer);
        r.computer->setEnabled(s.computer_enabled);
        for (int t = 1; t <= TokenCount; ++t) {
            TokenButton* b = r.tokens[static_cast<std::size_t>(t)];
            // The button is chosen when the seat's token equals t, and it is drawn in that row's
            // seat colour.
            b->set_chosen(s.token == t, Row_colour(row));
            b->setEnabled(s.tokens_enabled);
        }
    }
    contest_->setChecked(setup_.contest);
    showing_ = false;
    update();
}

void PlayersDialog::Focus(int row, SetupField field) {
    // A check that names OK, or a row outside 0 to SetupRows-1, puts the focus on OK.
    if (field == SetupField::Ok || row < 0 || row >= SetupRows) {
        ok_->setFocus();
        return;
    }
    Row& r = rows_[static_cast<std::size_t>(row)];
    switch (field) {
    case SetupField::Participate: r.participate->setFocus(); break;
    case SetupField::Name:
        r.name->setFocus();
        r.name->selectAll();
        break;
    case SetupField::Capital:
        r.capital->setFocus();
        r.capital->selectAll();
        break;
    case SetupField::Computer: r.computer->setFocus(); break;
    // The token field focuses the first token's button.
    case SetupField::Token: r.tokens[1]->setFocus(); break;
    default: break;
    }
}

void PlayersDialog::Accept() {
    services_.Sound(106);  // click
    // The setup is checked against the engine's rules; on success accept() closes the dialog as
    // accepted.
    last_check_ = Accept_players(services_.engine, setup_);
    if (last_check_.ok) {
        accept();
        return;
    }
    // On a refusal the dialog stays open, and the focus goes to the row and field the check names.
    Focus(last_check_.row, last_check_.field);
}

bool PlayersDialog::eventFilter(QObject* watched, QEvent* ev) {
    // Events other than key presses get the base handling untouched.
    if (ev->type() != QEvent::KeyPress) return SkinnedDialog::eventFilter(watched, ev);
    auto* key = static_cast<QKeyEvent*>(ev);
    for (int row = 0; row < SetupRows; ++row) {
        const Row& r = rows_[static_cast<std::size_t>(row)];
        const bool is_name = watched == r.name, is_capital = watched == r.capital;
        if (!is_name && !is_capital) continue;
        // Return or Enter in a name or capital box is consumed, and the focus moves to the field
        // the engine picks for that row.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const SetupFocus next = Focus_after_enter(setup_, row, is_name ? SetupField::Name : SetupField::Capital);
            Focus(next.row, next.field);
            return true;
        }
        // Any other key returns false, so the box goes on to handle the key as usual.
        return false;  // the capital box takes its own keys
    }
    return SkinnedDialog::eventFilter(watched, ev);
}

void PlayersDialog::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Return or Enter runs Accept here only while OK holds the focus; otherwise the key goes to
    // the base dialog.
    if ((ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) && ok_->hasFocus()) {
        Accept();
        return;
    }
    SkinnedDialog::keyPressEvent(ev);
}

void PlayersDialog::paint_content(QPainter& p) {
    p.setFont(Sans(12, QFont::Bold));
    p.setPen(colours::InkSoft);
    const int y = 58;
    // The headers sit at y 58, above the first row at 92; the two-line captions get a taller
    // rectangle that starts 6 higher.
    p.drawText(QRectF(10, y - 6, 84, 36), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Participate\nin game"));
    p.drawText(QRectF(NameX, y, NameW, 30), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Name"));
    p.drawText(QRectF(CapitalX, y, CapitalW, 30), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Starting capital"));
    p.drawText(QRectF(ComputerX - 20, y - 6, 82, 36), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Computer\nplayer"));
    p.drawText(QRectF(TokensX, y, 5 * 44, 30), Qt::AlignCenter | Qt::AlignBottom, QStringLiteral("Token"));
    p.drawText(QRectF(ColourX - 14, y, 60, 30), Qt::AlignCenter | Qt::AlignBottom, QStringLiteral("Colour"));
    for (int row = 0; row < SetupRows; ++row) {
        const double ry = RowTop + row * RowStep;
        // Rows 0 and 2 get a translucent band to set the rows apart.
        if (row % 2 == 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 70));
            p.drawRoundedRect(QRectF(18, ry - 3, Width - 36, RowStep - 6), 6, 6);
        }
        const QRectF swatch(ColourX, ry + 6, 32, 30);
        p.setPen(QPen(colours::Mahogany, 1.2));
        p.setBrush(Row_colour(row));
        p.drawRoundedRect(swatch, 5, 5);
        // The digit inside the swatch is white on rows 0 and 2 and mahogany on rows 1 and 3.
        p.setPen(row == 0 || row == 2 ? QColor(255, 255, 255) : colours::Mahogany);
        p.setFont(Sans(12, QFont::Bold));
        p.drawText(swatch, Qt::AlignCenter, QString::number(row + 1));
        if (!setup_.rows[static_cast<std::size_t>(row)].participate) {
            p.setPen(QColor(150, 130, 100));
            p.setFont(Sans(11, QFont::Normal));
        }
    }
    p.setPen(QPen(QColor(170, 135, 70, 150), 1));
    // The divider at Height - 78 = 318 separates the rows from the Hall of Fame check box and the
    // buttons.
    p.drawLine(QPointF(24, Height - 78), QPointF(Width - 24, Height - 78));
}

}  // namespace vm::gui
