/*
 * Shows this computer's Hall of Fame painted on a plaque, or an Online tab filled from the
 * server's list through a HofClient. Show_online switches tabs and starts a fresh request, and
 * Take_list turns the client's Outcome into rows or a note. online_ decides both what
 * paint_content draws and whether a late Outcome is used.
 */
#include "records/hall_of_fame_window.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>

#include "app/services.h"
#include "core/format.h"
#include "help/help.h"
#include "online/submission.h"
#include "records/winner_window.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

namespace {
constexpr int MaxOnlineRows = 100;
constexpr int Width = 500;
constexpr int Height = 372;
constexpr QRectF Plaque(20, 54, Width - 40, 238);
}  // namespace

HallOfFameWindow::HallOfFameWindow(Services& services, const HallOfFameList& list, QWidget* parent)
    : SkinnedDialog(parent, QStringLiteral("Hall of Fame"), 40), services_(services), list_(list) {
    Set_help_page(this, "hall-of-fame.html");
    setFixedSize(Width, Height);
    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->set_font_px(15);
    ok_->setGeometry((Width - 110) / 2, Height - 62, 110, 38);
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Press_ok(); });
    local_tab_ = new PictureButton(QStringLiteral("This computer"), this);
    local_tab_->setObjectName(QStringLiteral("local"));
    local_tab_->set_font_px(13);
    local_tab_->setGeometry(24, Height - 58, 124, 32);
    QObject::connect(local_tab_, &QAbstractButton::clicked, this, [this] { Show_online(false); });
    online_tab_ = new PictureButton(QStringLiteral("Online"), this);
    online_tab_->setObjectName(QStringLiteral("online"));
    online_tab_->set_font_px(13);
    online_tab_->setGeometry(Width - 24 - 124, Height - 58, 124, 32);
    QObject::connect(online_tab_, &QAbstractButton::clicked, this, [this] { Show_online(true); });

    // The list and the note stay hidden until the Online tab is chosen. Both sit inset within the
    // plaque, so the painted plaque shows around them.
    rows_ = new QListWidget(this);
    rows_->setObjectName(QStringLiteral("online_rows"));
    rows_->setGeometry(Plaque.toRect().adjusted(14, 12, -14, -12));
    rows_->setFrameShape(QFrame::NoFrame);
    rows_->setFocusPolicy(Qt::NoFocus);
    rows_->setSelectionMode(QAbstractItemView::NoSelection);
    rows_->setFont(Serif(16, QFont::Bold));
    rows_->setStyleSheet(QStringLiteral("QListWidget { background: transparent; color: rgb(255,255,157); }"));
    rows_->hide();
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("online_note"));
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignCenter);
    // Plain text keeps an error string from the server or network layer from being read as markup.
    note_->setTextFormat(Qt::PlainText);
    note_->setFont(Serif(16, QFont::Bold));
    note_->setStyleSheet(QStringLiteral("color: rgb(255,255,157); background: transparent;"));
    note_->setGeometry(Plaque.toRect().adjusted(30, 20, -30, -20));
    note_->hide();
    client_.finished = [this](const HofClient::Outcome& o) { Take_list(o); };
    ok_->setFocus();
}

// Any running request is cancelled before a new one starts, and also when going back to the local
// list. The rows are cleared and the note stays until Take_list answers.
void HallOfFameWindow::Show_online(bool online) {
    services_.Sound(106);  // click
    online_ = online;
    rows_->setVisible(false);
    note_->setVisible(online);
    if (online) {
        rows_->clear();
        note_->setText(QStringLiteral("Asking the Hall of Fame on the Internet..."));
        client_.Cancel();
        client_.Get_list(Read_online_settings(services_.engine.settings));
    } else {
        client_.Cancel();
    }
    update();
}

void HallOfFameWindow::Take_list(const HofClient::Outcome& o) {
    // An Outcome arriving after the switch back to the local list, the cancelled one included, is
    // ignored.
    if (!online_) return;
    QJsonParseError parsed{};
    // The reply is parsed only for a successful request. A failure shows the client's error; bad
    // JSON, or JSON that is not an object, shows that the answer cannot be read.
    const QJsonDocument doc = o.succeeded ? QJsonDocument::fromJson(o.reply, &parsed) : QJsonDocument();
    if (!o.succeeded || parsed.error != QJsonParseError::NoError || !doc.isObject()) {
        note_->setText(QStringLiteral("The Hall of Fame on the Internet cannot be reached just now (%1).")
                           .arg(o.succeeded ? QStringLiteral("its answer cannot be read") : o.error));
        return;
    }
    // Whatever the server sends, only what fits becomes a row: at most the
    // list's length, a fortune a whole number of dollars the game can hold.
    const QJsonArray entries = doc.object().value(QStringLiteral("entries")).toArray();
    for (const QJsonValue& v : entries) {
        if (rows_->count() >= MaxOnlineRows) break;
        const QJsonObject e = v.toObject();
        const QJsonValue value = e.value(QStringLiteral("fortune"));
        // Only a finite, non-negative JSON number is kept: a string "500" or -3 skips the entry,
        // and 12345.9 becomes 12345. A figure at or above the smaller of OnlineFortuneCeiling and
        // Money::MaxWhole shows as that ceiling.
        const double figure = value.toDouble(-1);
        if (!value.isDouble() || !std::isfinite(figure) || figure < 0) continue;
        const std::int64_t ceiling = std::min<std::int64_t>(OnlineFortuneCeiling, Money::MaxWhole);
        const std::int64_t fortune = figure >= double(ceiling) ? ceiling : std::int64_t(figure);
        // A missing or non-numeric rank reads as 0. Rows keep the server's order and are not
        // sorted by rank.
        const int rank = std::clamp(e.value(QStringLiteral("rank")).toInt(), 0, 1'000'000);
        // Names are cut to 40 characters, and C0 controls and 0x7F to 0x9F become U+FFFD, so each
        // row stays one readable line.
        QString name = e.value(QStringLiteral("name")).toString().left(40);
        for (QChar& c : name)
            if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F)) c = QChar(0xFFFD);
        rows_->addItem(QStringLiteral("%1. %2   %3%4")
                           .arg(rank)
                           .arg(name, QString::fromStdString(Format_amount(Money::whole(fortune))),
                                e.value(QStringLiteral("verified")).toBool() ? QStringLiteral("   \u2714") : QString()));
    }
    // If every entry was skipped, the note is the same as for an empty list.
    if (rows_->count() == 0) {
        note_->setText(QStringLiteral("No results on the Hall of Fame on the Internet yet."));
        return;
    }
    note_->hide();
    rows_->show();
}

QStringList HallOfFameWindow::online_rows() const {
    QStringList out;
    for (int i = 0; i < rows_->count(); ++i) out << rows_->item(i)->text();
    return out;
}

// Empty while the rows are shown instead of the note.
QString HallOfFameWindow::online_note() const { return note_->isVisible() ? note_->text() : QString(); }

void HallOfFameWindow::Press_ok() {
    services_.Sound(106);  // click
    accept();
}

void HallOfFameWindow::showEvent(QShowEvent* ev) {
    SkinnedDialog::showEvent(ev);
    // The sound plays on the first show only.
    if (loaded_) return;
    loaded_ = true;
    services_.Sound(105);  // cher
}

void HallOfFameWindow::keyPressEvent(QKeyEvent* ev) {
    if (Ok_key(ev)) {
        Press_ok();
        ev->accept();
        return;
    }
    SkinnedDialog::keyPressEvent(ev);
}

void HallOfFameWindow::paint_content(QPainter& p) {
    // The picture of the list: the plaque with a trophy on either side.
    Paint_honour_plaque(p, Plaque);
    if (online_) return;  // the Online tab's rows stand on the plaque
    art::Button_icon(p, QRectF(Plaque.left() + 16, Plaque.top() + 20, 70, 70), art::Icon::Trophy, colours::Ink);
    art::Button_icon(p, QRectF(Plaque.right() - 86, Plaque.top() + 20, 70, 70), art::Icon::Trophy, colours::Ink);
    const double text_left = Plaque.left() + 96, text_width = Plaque.width() - 192;
    for (int i = 0; i < 3; ++i) {
        const double y = Plaque.top() + 16 + i * 72;
        const QString name = QString::fromStdString(list_.names[static_cast<std::size_t>(i)]);
        const QString fortune = QString::fromStdString(list_.fortunes[static_cast<std::size_t>(i)]);
        p.setFont(Fitted_font(Serif(22, QFont::Bold), name, text_width, 13));
        Paint_honour_text(p, QRectF(text_left, y, text_width, 32), Qt::AlignCenter, name, 2);
        p.setFont(Fitted_font(Serif(18, QFont::Bold), fortune, text_width, 12));
        Paint_honour_text(p, QRectF(text_left, y + 32, text_width, 26), Qt::AlignCenter, fortune, 1.5);
    }
}

}  // namespace vm::gui
