/*
 * Runs the choice of game type, holding every choice in one GameTypeSetup that the engine's setup
 * rules read and change. Clicking a radio picture or its label, focusing one of the two boxes, or
 * pressing Tab calls a rule. The rule returns the field to focus, and the dialog then redraws the
 * selection. Each edit of the amount or minutes box goes through the engine's edit rules, which
 * return the text to keep. OK asks the engine to accept the setup; on failure the field it names
 * gets the focus. Enter in the dialog or in a box accepts, and Escape cancels.
 */
#include "menu/game_type_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>

#include "app/services.h"
#include "help/help.h"
#include "state/new_game.h"
#include "ui/number_box.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

namespace {
constexpr int Width = 560;
constexpr int Height = 440;
constexpr int ChoiceTop = 104;
// The four rows start at y = 104, 168, 232 and 296.
constexpr int ChoiceStep = 64;
}  // namespace

RadioPicture::RadioPicture(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // The radio pictures never take the focus, so the focus stays with the boxes and OK, which
    // Focus moves between.
    setFocusPolicy(Qt::NoFocus);
}

void RadioPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    // The brass disc's highlight is set 15% of its size up and to the left of the centre. The
    // cream face is inset by 20% on each side.
    QRadialGradient g(r.center() - QPointF(r.width() * 0.15, r.height() * 0.15), r.width() * 0.7);
    g.setColorAt(0, colours::BrassLight);
    g.setColorAt(1, colours::BrassDark);
    p.setPen(QPen(colours::Mahogany, 1.5));
    p.setBrush(g);
    p.drawEllipse(r);
    p.setBrush(QColor(255, 252, 240));
    p.drawEllipse(r.adjusted(r.width() * 0.2, r.height() * 0.2, -r.width() * 0.2, -r.height() * 0.2));
    if (selected_) {
        QRadialGradient dot(r.center() - QPointF(2, 2), r.width() * 0.3);
        dot.setColorAt(0, QColor(150, 60, 40));
        dot.setColorAt(1, QColor(90, 30, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        // The dot's radius is 19% of the drawn width: 4.9 px for a 30 px button, whose drawn disc
        // is 26 px.
        p.drawEllipse(r.center(), r.width() * 0.19, r.height() * 0.19);
    }
}

GameTypeDialog::GameTypeDialog(Services& services, QWidget* parent)
    : SkinnedDialog(parent, QString::fromLatin1(GameTypeTitle.data(), qsizetype(GameTypeTitle.size())), 40), services_(services) {
    Set_help_page(this, "game-types.html");
    setFixedSize(Width, Height);
    // radios_ and labels_ are indexed by game type 1–4, so slot 0 stays null.
    for (int type = 1; type <= 4; ++type) {
        const int y = ChoiceTop + (type - 1) * ChoiceStep;
        auto* radio = new RadioPicture(this);
        radio->setGeometry(40, y, 30, 30);
        QObject::connect(radio, &QAbstractButton::clicked, this, [this, type] { Select(type); });
        radios_[static_cast<std::size_t>(type)] = radio;
        auto* label = new QLabel(QString::fromStdString(Game_type_label(type)), this);
        label->setFont(Sans(15, type == 4 ? QFont::Normal : QFont::Bold));
        label->setStyleSheet(QStringLiteral("color: rgb(59,36,20); background: transparent;"));
        label->setCursor(Qt::PointingHandCursor);
        label->setWordWrap(false);
        // The labels have an event filter so that a click on the words selects the type, like a
        // click on the picture.
        label->installEventFilter(this);
        // The fourth label has normal weight and a larger box: 440 px wide and 44 px tall,
        // starting 6 px above its row.
        label->setGeometry(84, type == 4 ? y - 6 : y, type == 4 ? Width - 120 : 250, type == 4 ? 44 : 30);
        labels_[static_cast<std::size_t>(type)] = label;
    }
    amount_ = new NumberBox(int(AmountMaxChars), this);
    amount_->setText(QString::fromStdString(setup_.amount_text));
    amount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The amount box sits on row 2 (y = 168) and the minutes box on row 3 (y = 232), both at x =
    // 330.
    amount_->setGeometry(330, ChoiceTop + ChoiceStep, 190, 32);
    amount_->installEventFilter(this);
    QObject::connect(amount_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The caret is measured from the end of the text, so it keeps its place when the engine
        // reformats the text in front of it. textEdited is emitted only for the user's edits, so
        // the setText here doesn't call this handler again.
        const int from_end = int(text.size()) - amount_->cursorPosition();
        const CaretText shown = Edit_amount(setup_, text.toStdString(), from_end);
        const QString formatted = QString::fromStdString(shown.text);
        // Only changed text is written back, but the caret the engine returns is always set.
        if (formatted != text) amount_->setText(formatted);
        amount_->setCursorPosition(shown.caret);
    });
    minutes_ = new QLineEdit(QString::fromStdString(setup_.minutes_text), this);
    minutes_->setMaxLength(int(MinutesMaxChars));
    minutes_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    minutes_->setGeometry(330, ChoiceTop + 2 * ChoiceStep, 70, 32);
    minutes_->installEventFilter(this);
    QObject::connect(minutes_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString kept = QString::fromStdString(Edit_minutes(setup_, text.toStdString()));
        // The box keeps only what the engine lets through, and its text is replaced when that
        // differs from what was typed.
        if (kept != text) minutes_->setText(kept);
    });
    auto* cancel = new PictureButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(Width - 256, Height - 66, 110, 36);
    QObject::connect(cancel, &QAbstractButton::clicked, this, [this] { reject(); });
    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->setGeometry(Width - 138, Height - 66, 110, 36);
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Accept(); });
    Show_selection();
    ok_->setFocus();
}

void GameTypeDialog::Show_selection() {
    for (int type = 1; type <= 4; ++type) radios_[static_cast<std::size_t>(type)]->set_selected(setup_.selection == type);
    update();
}

void GameTypeDialog::Focus(SetupField field) {
    // A check that names neither box puts the focus on OK.
    QLineEdit* box = field == SetupField::Amount ? amount_ : field == SetupField::Minutes ? minutes_ : nullptr;
    if (!box) {
        ok_->setFocus();
        return;
    }
    box->setFocus();
    box->selectAll();
}

void GameTypeDialog::Select(int type) {
    // The engine decides which field takes the focus for the new type.
    Focus(Select_game_type(setup_, type));
    Show_selection();
}

void GameTypeDialog::Accept() {
    services_.Sound(106);  // click
    // The result is kept for last_check(), and on failure its field decides where the focus goes.
    last_check_ = Accept_game_type(services_.engine, setup_);
    if (last_check_.ok) {
        accept();
        return;
    }
    Focus(last_check_.field);
}

// The direction is ignored, so Shift+Tab also moves forward. Returning true tells Qt the key was
// handled, so no child widget is focused by Tab order.
bool GameTypeDialog::focusNextPrevChild(bool) {
    // Tab moves the selection, not the focus.
    Focus(Tab_game_type(setup_));
    Show_selection();
    return true;
}

bool GameTypeDialog::eventFilter(QObject* watched, QEvent* ev) {
    if (ev->type() == QEvent::MouseButtonRelease) {
        for (int type = 1; type <= 4; ++type)
            if (watched == labels_[static_cast<std::size_t>(type)]) {
                Select(type);
                return true;
            }
    }
    if (ev->type() == QEvent::FocusIn && (watched == amount_ || watched == minutes_)) {
        // The box's text is selected on entry.
        auto* box = static_cast<QLineEdit*>(watched);
        // The selection is deferred until the focus event, and any mouse press that placed the
        // caret, have been handled, so it isn't undone by them.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
        // Entering a box selects its game type, unless it is selected already: amount for type 2,
        // minutes for type 3.
        if (watched == amount_ && setup_.selection != 2) Select(2);
        if (watched == minutes_ && setup_.selection != 3) Select(3);
    }
    if (ev->type() == QEvent::KeyPress && (watched == amount_ || watched == minutes_)) {
        auto* key = static_cast<QKeyEvent*>(ev);
        // Enter in a box accepts the dialog and is consumed, so the line edit never sees it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Accept();
            return true;
        }
        // Tab is consumed here, before the usual focus movement, and moves the selection instead.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            focusNextPrevChild(true);
            return true;
        }
        // The minutes box takes digits and Backspace; the amount box its own keys.
        if (watched == minutes_ && !key->text().isEmpty() && key->key() != Qt::Key_Escape) {
            const char32_t ch = key->text().toUcs4().value(0);
            if (!Is_number_key(ch)) return true;
        }
    }
    return SkinnedDialog::eventFilter(watched, ev);
}

void GameTypeDialog::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        Accept();
        return;
    }
    SkinnedDialog::keyPressEvent(ev);
}

void GameTypeDialog::paint_content(QPainter& p) {
    p.setFont(Serif(20, QFont::Bold));
    p.setPen(colours::Ink);
    p.drawText(QRectF(20, 54, Width - 40, 34), Qt::AlignCenter,
               QString::fromLatin1(GameTypeHeading.data(), qsizetype(GameTypeHeading.size())));
    for (int type = 1; type <= 4; ++type) {
        const double y = ChoiceTop + (type - 1) * ChoiceStep;
        if (setup_.selection == type) {
            p.setPen(QPen(QColor(170, 135, 70, 150), 1));
            p.setBrush(QColor(255, 255, 255, 110));
            // The selected row gets a pale panel from 12 px above it, 54 px tall, or 58 px for the
            // taller fourth row. For row 1 that is y = 92 to 146.
            p.drawRoundedRect(QRectF(26, y - 12, Width - 52, type == 4 ? 58 : 54), 8, 8);
        }
    }
    p.setPen(QPen(QColor(170, 135, 70, 150), 1));
    // The rule at Height − 80 = 360 separates the choices from the buttons, which start at 374.
    p.drawLine(QPointF(24, Height - 80), QPointF(Width - 24, Height - 80));
}

}  // namespace vm::gui
