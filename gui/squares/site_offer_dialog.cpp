/*
 * Builds the offer window for a free site and keeps its answer. The constructor picks the page
 * once from the offer (Refusal when the deposit cannot be paid, Computer for a computer seat, else
 * Question), lays out every label and button, and hides what that page does not use. Yes turns the
 * Question page into the Business page in place. OK, No and the computer's timer all end in
 * Close_with, which sets answer_.buy, plays the click and accepts the dialog only once.
 * paint_content draws the sign on the first three pages and the company's kind on the Business
 * page.
 */
#include "squares/site_offer_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include "app/services.h"
#include "app/time_scale.h"
#include "help/help.h"
#include "squares/sites.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/sound_player.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

constexpr int Width = 480;
constexpr int Height = 308;
constexpr int TextLeft = 144;
// Buttons sit 58 px above the bottom edge: 308 − 58 = 250.
constexpr int ButtonsY = Height - 58;
constexpr int ButtonW = 104;

// Makes a wrapped label in the window's brown on a transparent background; the plain text format
// shows the offer's strings as they are, with no rich-text markup taken from them.
QLabel* Text_label(QWidget* parent, const char* name, const std::string& text, const QFont& font,
                   Qt::Alignment align = Qt::AlignCenter) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(align);
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: rgb(89,51,9); background: transparent;"));
    l->setText(QString::fromStdString(text));
    return l;
}

// The "forsale" picture: a sign on two posts over a plot of grass, in a box
// of 100 × 100 units.
void For_sale_sign(QPainter& p, const QRectF& box) {
    // The painter's state is saved here and restored at the end, so the translation, scale and
    // pens below do not carry over into paint_content; with the 104 × 104 box paint_content
    // passes, each unit is 1.04 px.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    p.scale(box.width() / 100.0, box.height() / 100.0);
    const QColor outline(40, 26, 14);
    // The plot, with its corner pegs.
    QRadialGradient grass(46, 84, 48);
    grass.setColorAt(0, colours::Grass.lighter(115));
    grass.setColorAt(1, colours::GrassDark);
    p.setPen(QPen(outline, 1.6));
    p.setBrush(grass);
    p.drawEllipse(QRectF(4, 74, 92, 22));
    p.setPen(QPen(QColor(250, 244, 226), 1.4, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(12, 77, 76, 16));
    // Two posts.
    QLinearGradient wood(0, 0, 8, 0);
    wood.setColorAt(0, QColor(150, 96, 50));
    wood.setColorAt(1, QColor(96, 58, 26));
    p.setPen(QPen(outline, 1.6));
    // Each post is 7 units wide, at x 22 and 72; the nails drawn below at x 25.5 and 75.5 are
    // their centres (22 + 3.5, 72 + 3.5).
    for (double x : {22.0, 72.0}) {
        p.save();
        p.translate(x, 0);
        p.setBrush(wood);
        p.drawRect(QRectF(0, 14, 7, 72));
        p.restore();
    }
    // The board.
    QLinearGradient board(0, 16, 0, 62);
    board.setColorAt(0, QColor(255, 252, 242));
    board.setColorAt(1, QColor(232, 222, 198));
    p.setPen(QPen(outline, 2));
    p.setBrush(board);
    p.drawRoundedRect(QRectF(6, 16, 88, 46), 4, 4);
    p.setPen(QPen(QColor(178, 38, 36), 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(10, 20, 80, 38), 3, 3);
    QFont f = Sans(14, QFont::Black);
    // A pixel size keeps the words at 14 units of the scaled box whatever the screen's resolution,
    // so they fit the 19-unit rows below.
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(QColor(178, 38, 36));
    p.drawText(QRectF(10, 21, 80, 19), Qt::AlignCenter, QStringLiteral("FOR"));
    p.drawText(QRectF(10, 37, 80, 19), Qt::AlignCenter, QStringLiteral("SALE"));
    // The nails.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 120, 126));
    for (QPointF c : {QPointF(25.5, 24), QPointF(75.5, 24), QPointF(25.5, 54), QPointF(75.5, 54)})
        p.drawEllipse(c, 1.4, 1.4);
    p.restore();
}

}  // namespace

// answer_ starts as no with the offer's company name, so a window closed without the Business page
// still carries the offered name.
SiteOfferDialog::SiteOfferDialog(Services& services, const Table::SiteOffer& offer, QWidget* parent)
    : SkinnedDialog(parent, QStringLiteral("Site for sale"), 40), services_(services), offer_(offer),
      answer_{false, offer.company_name} {
    Set_help_page(this, "sites.html#buying");
    title_font_ = Sans(19, QFont::Bold);
    setFixedSize(Width, Height);
    // The deposit check comes first: a computer seat that cannot pay the deposit also gets the
    // Refusal page.
    if (!offer.can_pay_deposit) page_ = Page::Refusal;
    else if (offer.computer) page_ = Page::Computer;
    else page_ = Page::Question;

    // Text column width: 480 − 144 − 26 = 310 px, to the right of the sign, which ends at x 130.
    const int text_w = Width - TextLeft - 26;
    offer_text_ = Text_label(this, "lblErbjudande", offer.offer_text, Sans(15, QFont::Bold));
    offer_text_->setGeometry(TextLeft, 56, text_w, 66);
    condition_ = Text_label(this, "lblVillkor", offer.condition_text, Sans(13));
    condition_->setGeometry(TextLeft, 126, text_w, 40);

    const std::string& message = page_ == Page::Refusal    ? offer.refusal_text
                                 : page_ == Page::Computer ? offer.computer_text
                                                           : offer.question_text;
    message_ = Text_label(this, page_ == Page::Computer ? "lblDator" : "lblFråga", message, Sans(14, QFont::Bold));
    message_->setGeometry(28, 184, Width - 56, 52);

    // The Business widgets are built now but hidden, over the area the offer text and the message
    // use; Show_business_page swaps them in.
    business_ = Text_label(this, "lblAffär", offer.business_text, Sans(13));
    business_->setGeometry(30, 118, Width - 60, 76);
    business_->hide();
    name_box_ = new QLineEdit(this);
    name_box_->setObjectName(QStringLiteral("txtFöretagsnamn"));
    name_box_->setFont(Sans(15, QFont::Bold));
    name_box_->setAlignment(Qt::AlignCenter);
    // std::max keeps the limit at 1 or more even when name_limit is zero or negative.
    name_box_->setMaxLength(std::max(1, offer.name_limit));
    name_box_->setText(QString::fromStdString(offer.company_name));
    name_box_->setGeometry(90, 200, Width - 180, 32);
    name_box_->hide();
    // Each edit rechecks the name, so OK's enabled state follows the box's text.
    QObject::connect(name_box_, &QLineEdit::textChanged, this, [this] { Update_ok(); });

    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    // OK is centred: (480 − 104) / 2 = 188; Yes and No stand 10 px either side of the centre, at x
    // 126 and 250.
    ok_->setGeometry((Width - ButtonW) / 2, ButtonsY, ButtonW, 34);
    yes_ = new PictureButton(QStringLiteral("Yes"), this);
    yes_->setObjectName(QStringLiteral("yes"));
    yes_->setGeometry(Width / 2 - ButtonW - 10, ButtonsY, ButtonW, 34);
    no_ = new PictureButton(QStringLiteral("No"), this);
    no_->setObjectName(QStringLiteral("no"));
    no_->setGeometry(Width / 2 + 10, ButtonsY, ButtonW, 34);
    // Yes and No take no focus, so that the space bar cannot answer the question.
    yes_->setFocusPolicy(Qt::NoFocus);
    no_->setFocusPolicy(Qt::NoFocus);
    const bool asking = page_ == Page::Question;
    // Only one set of buttons shows: Yes and No while asking, OK on the other pages.
    ok_->setVisible(!asking);
    yes_->setVisible(asking);
    no_->setVisible(asking);
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Ok(); });
    QObject::connect(yes_, &QAbstractButton::clicked, this, [this] { Yes(); });
    QObject::connect(no_, &QAbstractButton::clicked, this, [this] { No(); });

    // Single shot: the timer presses OK once; Close_with stops it if the window closes first.
    computer_.setSingleShot(true);
    QObject::connect(&computer_, &QTimer::timeout, this, [this] { Ok(); });
}

void SiteOfferDialog::paint_content(QPainter& p) {
    if (page_ != Page::Business) {
        For_sale_sign(p, QRectF(26, 58, 104, 104));
        p.setPen(QPen(QColor(170, 135, 70, 160), 1));
        // A rule between the condition (ending at y 166) and the message (starting at y 184).
        p.drawLine(QPointF(34, 176), QPointF(Width - 34, 176));
        return;
    }
    // The company's kind: gold stars for a service company, gold coins for a
    // trading company, the middle one larger.
    const double y = 82;
    // Three symbols centred on x 240, at 178, 240 and 302; the outer two have radius 19 and sit 4
    // px lower than the middle one, which has radius 27.
    const double xs[3] = {Width / 2.0 - 62, Width / 2.0, Width / 2.0 + 62};
    const double rs[3] = {19, 27, 19};
    for (int i = 0; i < 3; ++i) {
        if (offer_.service) art::Star(p, QPointF(xs[i], y + (i == 1 ? 0 : 4)), rs[i], true);
        else art::Coin(p, QPointF(xs[i], y + (i == 1 ? 0 : 4)), rs[i], true);
    }
}

void SiteOfferDialog::showEvent(QShowEvent* ev) {
    SkinnedDialog::showEvent(ev);
    // The timer starts on every show, with the offer's delay passed through Scaled_ms;
    // auto_close_ms reports the interval that results.
    if (offer_.computer) computer_.start(Scaled_ms(offer_.computer_delay_ms));
    // On the Question page OK is hidden, so focus is left where it is.
    if (page_ != Page::Question) ok_->setFocus();
}

void SiteOfferDialog::keyPressEvent(QKeyEvent* ev) {
    // OK must be both shown and enabled, which keeps Enter and Escape from closing the Business
    // page while the name is empty.
    const bool ok_ready = ok_->isVisible() && ok_->isEnabled();
    switch (ev->key()) {
    case Qt::Key_Y:
        if (yes_->isVisible()) Yes();
        break;
    case Qt::Key_N:
        if (no_->isVisible()) No();
        break;
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ok_ready) Ok();
        break;
    // The space bar does nothing on the Business page, where the name box shows.
    case Qt::Key_Space:
        if (ok_ready && !name_box_->isVisible()) Ok();
        break;
    // Other keys go to the base dialog; the keys handled above are accepted even when they did
    // nothing.
    default:
        SkinnedDialog::keyPressEvent(ev);
        return;
    }
    ev->accept();
}

void SiteOfferDialog::Yes() {
    // closed_ stops a Yes that arrives after the window has already answered.
    if (closed_ || page_ != Page::Question) return;
    services_.Sound(ClickSoundNumber);
    answer_.buy = true;
    Show_business_page();
}

void SiteOfferDialog::No() {
    if (page_ != Page::Question) return;
    Close_with(false);
}

void SiteOfferDialog::Ok() {
    // The timer and the keys call this directly, so it checks OK itself; a disabled OK on the
    // Business page does nothing.
    if (!ok_->isVisible() || !ok_->isEnabled()) return;
    if (page_ == Page::Business) {
        answer_.company_name = name_box_->text().toStdString();
        Close_with(true);
    } else {
        // On the Refusal and Computer pages a computer seat answers with computer_buys and a
        // person with no.
        Close_with(offer_.computer ? offer_.computer_buys : false);
    }
}

void SiteOfferDialog::Close_with(bool buy) {
    // Only the first close counts: stopping the timer keeps it from calling Ok later, and the
    // click plays once.
    if (closed_) return;
    closed_ = true;
    computer_.stop();
    answer_.buy = buy;
    services_.Sound(ClickSoundNumber);
    accept();
}

void SiteOfferDialog::Show_business_page() {
    // The page changes in place: the question's widgets hide, the Business ones show over the same
    // area, and update() repaints so paint_content draws stars or coins instead of the sign.
    page_ = Page::Business;
    set_title(QStringLiteral("Business"));
    offer_text_->hide();
    condition_->hide();
    message_->hide();
    yes_->hide();
    no_->hide();
    business_->show();
    name_box_->show();
    ok_->show();
    // Checked at once, because the box already holds the offered name before any edit.
    Update_ok();
    name_box_->setFocus();
    // Selecting the text lets the first keystroke replace the offered name.
    name_box_->selectAll();
    update();
}

void SiteOfferDialog::Update_ok() {
    // OK is gated by the name only on the Business page.
    if (page_ != Page::Business) return;
    // The box's text goes through the same rule the purchase applies to it.
    ok_->setEnabled(!Company_name_entry(name_box_->text().toStdString(), offer_.company_name).empty());
}

}  // namespace vm::gui
