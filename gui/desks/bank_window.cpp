/*
 * Shows the bank desk with two tabs, Borrow and Amortize. Take_tab switches the action button and
 * the field's prefill, then calls Visa_info. Visa_info asks the engine for the current player's
 * tab figures, stores them as caption/value pairs in rows_, and places the amount field on the row
 * whose value is empty. paint_content draws rows_ and leaves that row's value to the field. Act
 * sends the field's text to the engine as a Borrow or Amortize input and refreshes. Edited
 * reformats the typed number, and reformatting_ stops its own setText calls from re-entering it.
 * BankConditionsWindow paints the bank's rating table and rules.
 */
#include "desks/bank_window.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "app/services.h"
#include "desks/number_field.h"
#include "engine.h"
#include "help/help.h"
#include "journal/session.h"
#include "ui/art.h"
#include "ui/number_box.h"
#include "ui/picture_button.h"
#include "ui/sound_player.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

constexpr int Width = 500;
constexpr int Height = 468;
constexpr int TabTop = 52;
constexpr int RowsTop = 100;
constexpr int RowHeight = 26;
constexpr int Left = 40;
constexpr int ValueRight = Width - 40;
constexpr int FieldWidth = 190;
// The buttons sit 58 units above the bottom: 468 − 58 = 410.
constexpr int ButtonsTop = Height - 58;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

BankWindow::BankWindow(Services& services, QWidget* owner)
    : DeskWindow(services, owner, QStringLiteral("Vellmark Bank"), 40), services_(services) {
    Set_help_page(this, "bank.html");
    title_font_ = Sans(19, QFont::Bold);
    setFixedSize(Width, Height);
    setStyleSheet(Dialog_style_sheet());

    borrow_tab_ = new PictureButton(QStringLiteral("Borrow"), this);
    amortize_tab_ = new PictureButton(QStringLiteral("Amortize"), this);
    borrow_tab_->setGeometry(Left - 6, TabTop, 150, 32);
    amortize_tab_->setGeometry(Left - 6 + 156, TabTop, 150, 32);
    QObject::connect(borrow_tab_, &QAbstractButton::clicked, this, [this] {
        Click_sound();
        Take_tab(Tab::Borrow);
    });
    QObject::connect(amortize_tab_, &QAbstractButton::clicked, this, [this] {
        Click_sound();
        Take_tab(Tab::Amortize);
    });

    amount_ = new NumberBox(static_cast<int>(AmountFieldLength), this);
    amount_->setObjectName(QStringLiteral("txtBelopp"));
    amount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount_->setFont(Sans(14, QFont::Bold));
    // The filter lets Enter in the field trigger the current action.
    amount_->installEventFilter(this);
    QObject::connect(amount_, &QLineEdit::textChanged, this, [this] { Edited(); });

    borrow_ = new PictureButton(QStringLiteral("Borrow"), art::Icon::Bank, this);
    amortize_ = new PictureButton(QStringLiteral("Amortize"), art::Icon::Bank, this);
    conditions_ = new PictureButton(QStringLiteral("Conditions"), this);
    close_ = new PictureButton(QStringLiteral("Close"), this);
    // The Borrow and Amortize buttons share one spot; Take_tab shows only the one that fits the
    // tab.
    borrow_->setGeometry(Left - 6, ButtonsTop, 140, 36);
    amortize_->setGeometry(Left - 6, ButtonsTop, 140, 36);
    conditions_->setGeometry(Width / 2 - 62, ButtonsTop, 124, 36);
    close_->setGeometry(Width - Left + 6 - 110, ButtonsTop, 110, 36);
    QObject::connect(borrow_, &QAbstractButton::clicked, this, [this] {
        Click_sound();
        Act();
    });
    QObject::connect(amortize_, &QAbstractButton::clicked, this, [this] {
        Click_sound();
        Act();
    });
    QObject::connect(conditions_, &QAbstractButton::clicked, this, [this] {
        Click_sound();
        // The conditions window runs modally on the stack, and focus goes back to the amount field
        // when it closes.
        BankConditionsWindow w(services_, this);
        w.Place(this);
        w.exec();
        amount_->setFocus();
    });
    QObject::connect(close_, &QAbstractButton::clicked, this, [this] {
        Click_sound();
        accept();
    });

    // Starting on Borrow also fills the rows through Visa_info.
    Take_tab(Tab::Borrow);
}

void BankWindow::Click_sound() { services_.Sound(ClickSoundNumber); }

void BankWindow::Take_tab(Tab tab) {
    tab_ = tab;
    const bool borrowing = tab == Tab::Borrow;
    borrow_tab_->set_look(borrowing ? PictureButton::Look::Dark : PictureButton::Look::Brass);
    amortize_tab_->set_look(borrowing ? PictureButton::Look::Brass : PictureButton::Look::Dark);
    borrow_->setVisible(borrowing);
    amortize_->setVisible(!borrowing);
    // The flag keeps Edited from reformatting the clear or the prefill as if it had been typed.
    reformatting_ = true;
    if (borrowing) {
        amount_->clear();
    } else {
        // The Amortize tab proposes the engine's prefill and selects it, so typing replaces it.
        amount_->setText(Q(Amortizing_tab(services_.engine.game, services_.engine.game.CurrentPlayer).prefill));
        amount_->selectAll();
    }
    reformatting_ = false;
    Visa_info();
}

void BankWindow::Visa_info() {
    const Game& g = services_.engine.game;
    const int seat = g.CurrentPlayer;
    rows_.clear();
    int field_row = 0;
    if (tab_ == Tab::Borrow) {
        const BorrowingTab t = Borrowing_tab(g, seat);
        // The row with an empty value is the field's row, and field_row must be its index: 6 here.
        rows_ = {{QStringLiteral("Name"), Q(t.name)},
                 {QStringLiteral("Credit ratio"), Q(t.credit_ratio)},
                 {QStringLiteral("Total fortune"), Q(t.total_fortune)},
                 {QStringLiteral("Maximum loan amount"), Q(t.max_loan_text)},
                 {QStringLiteral("Current debt"), Q(t.current_debt)},
                 {QStringLiteral("Remaining loan space"), Q(t.remaining_text)},
                 {QStringLiteral("Loan amount"), QString()},
                 {QStringLiteral("Current loan interest:"), Q(t.loan_interest)},
                 {QStringLiteral("Current loan interest cost:"), Q(t.interest_cost)}};
        field_row = 6;
        note_ = Q(t.note);
    } else {
        const AmortizingTab t = Amortizing_tab(g, seat);
        rows_ = {{QStringLiteral("Current debt"), Q(t.current_debt)},
                 {QStringLiteral("Non-capitalized interest *"), Q(t.unsettled_interest)},
                 {QStringLiteral("Total bank debts"), Q(t.total_bank_debt_text)},
                 {QStringLiteral("Available capital"), Q(t.available_capital)},
                 {QStringLiteral("Amortization amount"), QString()}};
        // Index 4 is "Amortization amount", the row with the empty value.
        field_row = 4;
        note_ = Q(t.note);
    }
    // The caption is kept so that paint_content can find the field's row by its caption.
    amount_caption_ = rows_[std::size_t(field_row)].first;
    // The extra 10 on Borrow matches the separator line that paint_content draws before the field
    // row. Borrow gives 100 + 6 × 26 + 10 = 266, and Amortize gives 100 + 4 × 26 = 204; the field
    // sits 2 units higher and 2 units taller.
    const int y = RowsTop + field_row * RowHeight + (tab_ == Tab::Borrow ? 10 : 0);
    amount_->setGeometry(ValueRight - FieldWidth, y - 2, FieldWidth, RowHeight + 2);
    amount_->setFocus();
    update();
}

void BankWindow::Act() {
    Engine& e = services_.engine;
    const int seat = e.game.CurrentPlayer;
    const std::string field = amount_->text().toStdString();
    // The raw field text goes to the engine, which parses it; the seat is the current player.
    const InputResult r =
        Apply_input(e, {seat, tab_ == Tab::Borrow ? InputKind::Borrow : InputKind::Amortize, {}, field});
    // A non-empty text is a message for the player. Otherwise, a completed amortization refreshes
    // the proposed amount.
    if (!r.text.empty()) {
        Show_message(e, r.text);
    } else if (tab_ == Tab::Amortize && r.done) {
        // The field proposes again what may be paid back now.
        reformatting_ = true;
        amount_->setText(Q(Amortizing_tab(e.game, seat).prefill));
        amount_->selectAll();
        reformatting_ = false;
    }
    // The rows are refreshed in every case, so debts and limits show the engine's new state.
    Visa_info();
}

void BankWindow::Edited() {
    // setText below fires textChanged again, and this guard ends that recursion.
    if (reformatting_) return;
    reformatting_ = true;
    const std::string text = amount_->text().toStdString();
    // Only digits and commas reach the field, so characters and bytes agree.
    const NumberFieldText f = Reformat_number_field(text, std::size_t(amount_->cursorPosition()));
    // The text is replaced only when reformatting changed it, and the caret goes where the
    // reformatter placed it.
    if (f.text != text) {
        amount_->setText(Q(f.text));
        amount_->setCursorPosition(int(f.caret));
    }
    reformatting_ = false;
}

bool BankWindow::eventFilter(QObject* watched, QEvent* ev) {
    if (watched == amount_ && ev->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(ev);
        // Returning true consumes Enter, so it acts once and does not reach the window's
        // keyPressEvent.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Act();
            return true;
        }
        return false;  // the field takes its own keys; Escape closes the window
    }
    return DeskWindow::eventFilter(watched, ev);
}

void BankWindow::showEvent(QShowEvent* ev) {
    DeskWindow::showEvent(ev);
    amount_->setFocus();
}

void BankWindow::keyPressEvent(QKeyEvent* ev) {
    // Escape closes through accept, the same as the Close button.
    if (ev->key() == Qt::Key_Escape) {
        ev->accept();
        accept();
        return;
    }
    // Enter at window level is swallowed so the base dialog's handling does not run.
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        ev->accept();
        return;
    }
    DeskWindow::keyPressEvent(ev);
}

void BankWindow::paint_content(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The tab's sheet under the tab buttons.
    const QRectF sheet(Left - 16, TabTop + 36, Width - 2 * (Left - 16), ButtonsTop - TabTop - 46);
    p.setPen(QPen(colours::BrassDark, 1.2));
    p.setBrush(QColor(252, 246, 230));
    p.drawRoundedRect(sheet, 6, 6);
    art::Event_icon(p, QRectF(Width - 96, TabTop - 6, 52, 44), art::Event::Bank);

    const bool borrowing = tab_ == Tab::Borrow;
    int y = RowsTop;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // On the field's row only the caption is drawn, because the line edit shows the value. On
        // Borrow a rule and 10 extra units come first, and the row takes 8 more units than the
        // others.
        if (rows_[i].first == amount_caption_) {
            if (borrowing) {
                // The line between the limits and the new loan.
                p.setPen(QPen(colours::BrassDark, 1));
                p.drawLine(QPointF(Left, y + 4), QPointF(ValueRight, y + 4));
                y += 10;
            }
            p.setPen(colours::Ink);
            p.setFont(Sans(14, QFont::Bold));
            p.drawText(QRectF(Left, y, 220, RowHeight), Qt::AlignLeft | Qt::AlignVCenter, rows_[i].first);
            y += RowHeight + 8;
            continue;
        }
        p.setPen(colours::InkSoft);
        p.setFont(Sans(14));
        p.drawText(QRectF(Left, y, 260, RowHeight), Qt::AlignLeft | Qt::AlignVCenter, rows_[i].first);
        p.setPen(colours::Ink);
        p.setFont(Sans(14, QFont::Bold));
        p.drawText(QRectF(Left + 200, y, ValueRight - Left - 200, RowHeight), Qt::AlignRight | Qt::AlignVCenter,
                   rows_[i].second);
        y += RowHeight;
    }
    p.setPen(colours::InkSoft);
    p.setFont(Sans(12, QFont::Normal));
    QFont f = p.font();
    f.setItalic(true);
    p.setFont(f);
    // The tab's note goes just below the last row.
    p.drawText(QRectF(Left, y + 6, ValueRight - Left, 20), Qt::AlignLeft | Qt::AlignVCenter, note_);
    p.restore();
}

// ---- the conditions window ----

namespace {
constexpr int ConditionsWidth = 560;
constexpr int ConditionsHeight = 584;
}  // namespace

BankConditionsWindow::BankConditionsWindow(Services& services, QWidget* parent)
    : ConditionsWindow(services, QString::fromLatin1(BankConditionsTitle), ConditionsWidth, ConditionsHeight, parent),
      conditions_(Bank_conditions(services.engine.game)) {}

void BankConditionsWindow::paint_content(QPainter& p) {
    // Help for this window points to the bank page's limit section.
    Set_help_page(this, "bank.html#limit");
    const double left = 36, width = ConditionsWidth - 72;
    double y = 56;
    // The lambda measures the wrapped height inside a box 400 units tall, draws the text, and
    // advances y by the used height plus the gap, so the blocks stack.
    auto text = [&](const std::string& s, const QFont& font, double gap = 6) {
        p.setFont(font);
        const QRectF box(left, y, width, 400);
        const QRectF used = p.boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Q(s));
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Q(s));
        y += used.height() + gap;
    };
    p.setPen(colours::Ink);
    text(conditions_.heading, Sans(16, QFont::Bold), 4);
    text(conditions_.model, Sans(13), 8);

    // The table: rating and percentage.
    const double col = 150, row_h = 19;
    p.setFont(Sans(13, QFont::Bold));
    p.setPen(QPen(colours::BrassDark, 1));
    // The header is 36 units tall. The rating caption fills the first 150 units, and the
    // percentage caption wraps in the rest.
    const QRectF head(left + 20, y, width - 40, 36);
    p.setBrush(colours::ParchmentDark);
    p.drawRect(head);
    p.setPen(colours::Ink);
    p.drawText(QRectF(head.left() + 8, y, col - 8, 36), Qt::AlignLeft | Qt::AlignVCenter,
               Q(conditions_.rating_caption));
    p.drawText(QRectF(head.left() + col, y, head.width() - col - 8, 36),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, Q(conditions_.percent_caption));
    y += 38;
    p.setFont(Sans(13));
    // Each rating row is 19 units high, with its percentage right-aligned in a cell 60 units wide
    // after the first column.
    for (const BankConditionsRow& r : conditions_.rows) {
        p.drawText(QRectF(head.left() + 8, y, col - 8, row_h), Qt::AlignLeft | Qt::AlignVCenter, Q(r.rating));
        p.drawText(QRectF(head.left() + col, y, 60, row_h), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(r.percent));
        y += row_h;
    }
    p.setPen(QPen(colours::BrassDark, 1));
    p.drawLine(QPointF(head.left(), y + 2), QPointF(head.right(), y + 2));
    p.setPen(colours::Ink);
    y += 10;
    // The rules follow the table, then the interest heading and its text.
    for (const std::string& rule : conditions_.rules) text(rule, Sans(13), 6);
    y += 4;
    text(conditions_.interest_heading, Sans(16, QFont::Bold), 4);
    text(conditions_.interest, Sans(13), 4);
}

}  // namespace vm::gui
