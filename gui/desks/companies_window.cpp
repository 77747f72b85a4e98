/*
 * Builds and runs the companies desk. The constructor takes the opening tab and company from the
 * engine, then places the two tab buttons, the previous and next buttons, the chance slider and
 * the Apply, Sell and Close buttons. Each successful change of tab, company or chance ends in
 * Refresh, which rebuilds panel_ from the game, sets which buttons and slider show, marks the
 * company on the board and repaints. paint_content only reads panel_, tab_ and the slider's
 * geometry, so Refresh must have run before any paint. Apply and Sell send their deal through
 * Apply_input, show the engine's text, and close the desk with accept only when the deal goes
 * through.
 */
#include "desks/companies_window.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <algorithm>

#include "app/program.h"
#include "app/services.h"
#include "board/board_window.h"
#include "core/format.h"
#include "desks/company_panels.h"
#include "engine.h"
#include "help/help.h"
#include "journal/session.h"
#include "squares/sites.h"
#include "state/game.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

// Turns the engine's std::string texts into QStrings for drawing.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A panel over figures that do not apply.
void Panel(QPainter& p, const QRectF& r, const QString& text) {
    // Draws a rounded parchment box and wraps the text inside an 18 by 14 pixel inset;
    // paint_content uses it in place of the lower figure lines whenever the engine supplies
    // panel_text.
    p.setPen(QPen(colours::BrassDark, 1.5));
    p.setBrush(colours::ParchmentDark);
    p.drawRoundedRect(r, 8, 8);
    p.setPen(colours::Ink);
    p.setFont(Sans(14));
    p.drawText(r.adjusted(18, 14, -18, -14), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
}

// Top of the first figure line. Line i starts at 140 + 28·i, so eight lines end at 364, and the
// slider below them sits at 140 + 8·28 + 36 = 400.
constexpr int FiguresY = 140;
constexpr int LineH = 28;

}  // namespace

// ---- the companies desk ----

CompaniesWindow::CompaniesWindow(Program& program, int company, QWidget* owner)
    : DeskWindow(program.services(), owner, QStringLiteral("Companies"), 40), program_(program) {
    Set_help_page(this, "companies.html");
    setFixedSize(Width, Height);
    title_font_ = Sans(19, QFont::Bold);
    const Game& g = program_.engine().game;
    // seat_ is set only here, so the desk keeps acting for the seat that was current when it
    // opened.
    seat_ = g.CurrentPlayer;
    const CompaniesOpening opening = Companies_desk_opening(g, seat_);
    tab_ = opening.tab;
    company_ = opening.company;
    // The requested company replaces the engine's opening only when it qualifies for a tab.
    // Take-over is tried before sales; a company that qualifies for neither leaves the opening
    // untouched.
    if (Qualifies_for_tab(g, seat_, company, CompaniesTab::TakeOver)) {
        tab_ = CompaniesTab::TakeOver;
        company_ = company;
    } else if (Qualifies_for_tab(g, seat_, company, CompaniesTab::Sales)) {
        tab_ = CompaniesTab::Sales;
        company_ = company;
    }

    const std::array<QString, 2> captions = {QStringLiteral("Take over company"), QStringLiteral("Sell company")};
    for (int t = 0; t < 2; ++t) {
        // Button t is tab t: the click casts t straight to CompaniesTab, and tab_button and
        // Refresh index tabs_ by the tab's value, so the captions must stay in the enum's order.
        auto* b = new PictureButton(captions[static_cast<std::size_t>(t)], this);
        b->set_font_px(14);
        b->setGeometry(24 + t * 280, 50, 272, 32);
        QObject::connect(b, &QAbstractButton::clicked, this, [this, t] {
            program_.services().Sound(106);
            Take_tab(static_cast<CompaniesTab>(t));
        });
        tabs_[static_cast<std::size_t>(t)] = b;
    }
    previous_ = Nav_button(this, QStringLiteral("<"), 24, 92);
    next_ = Nav_button(this, QStringLiteral(">"), Width - 76, 92);
    QObject::connect(previous_, &QAbstractButton::clicked, this, [this] { Step(-1); });
    QObject::connect(next_, &QAbstractButton::clicked, this, [this] { Step(+1); });

    slider_ = new QSlider(Qt::Horizontal, this);
    // One slider position per chance; Accept_chance_at turns a position into its chance.
    slider_->setRange(0, SliderPositions - 1);
    slider_->setPageStep(1);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setTickInterval(1);
    // The groove is 6·22 + 14 = 146 pixels wide: six 22 pixel steps between seven positions, plus
    // the 14 pixel handle. It is centred, so on this 600 pixel desk its left edge is at (600 −
    // 146) / 2 = 227.
    slider_->setGeometry((Width - 6 * 22 - 14) / 2, FiguresY + 8 * LineH + 36, 6 * 22 + 14, 26);
    // This value is set before valueChanged is connected, so it does not call Set_accept_chance.
    // Dividing by 5 turns the opening chance into a position index, so it matches only when
    // positions step by 5 from FirstAcceptChance.
    slider_->setValue((OpeningAcceptChance - FirstAcceptChance) / 5);
    slider_->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal { height: 6px; background: rgb(228,211,170); border: 1px solid rgb(138,103,38);"
        " border-radius: 3px; }"
        "QSlider::sub-page:horizontal { background: rgb(201,162,74); border: 1px solid rgb(138,103,38);"
        " border-radius: 3px; }"
        "QSlider::handle:horizontal { width: 14px; margin: -7px 0; background: qlineargradient(x1:0, y1:0, x2:0,"
        " y2:1, stop:0 rgb(236,212,142), stop:1 rgb(201,162,74)); border: 1px solid rgb(92,58,30);"
        " border-radius: 4px; }"
        "QSlider::groove:horizontal:disabled, QSlider::sub-page:horizontal:disabled { background: rgb(228,211,170); }"
        "QSlider::handle:horizontal:disabled { background: rgb(228,211,170); border-color: rgb(170,150,110); }"));
    // Every move of the slider, whether by mouse or keyboard, stores that position's chance and
    // refreshes the figures.
    QObject::connect(slider_, &QSlider::valueChanged, this,
                     [this](int position) { Set_accept_chance(Accept_chance_at(position)); });

    // Apply and Sell share one rectangle. Refresh shows Apply only on the take-over tab and Sell
    // only on the sales tab, so the two never show together.
    apply_ = new PictureButton(QStringLiteral("Apply"), this);
    apply_->setGeometry(Width / 2 - 180, Height - 52, 160, 34);
    QObject::connect(apply_, &QAbstractButton::clicked, this, [this] { Apply(); });
    sell_ = new PictureButton(QStringLiteral("Sell"), this);
    sell_->setGeometry(Width / 2 - 180, Height - 52, 160, 34);
    QObject::connect(sell_, &QAbstractButton::clicked, this, [this] { Sell(); });
    close_ = new PictureButton(QStringLiteral("Close"), this);
    close_->setGeometry(Width / 2 + 20, Height - 52, 160, 34);
    QObject::connect(close_, &QAbstractButton::clicked, this, [this] {
        program_.services().Sound(106);
        reject();
    });
    // Builds panel_ and sets the buttons before the first paint.
    Refresh();
}

// Stops the board's blinking of the company that Refresh marked.
void CompaniesWindow::Closing() { Stop_marking(program_); }

void CompaniesWindow::Select(int company) {
    // A board click on a company the current tab does not take is ignored, and the selection stays
    // as it is.
    if (!Qualifies_for_tab(program_.engine().game, seat_, company, tab_)) return;
    company_ = company;
    Refresh();
    Raise();
}

void CompaniesWindow::Take_tab(CompaniesTab tab) {
    const TabChoice choice = Take_companies_tab(program_.engine().game, seat_, tab);
    // On a refusal, tab_ and company_ stay unchanged, and the message window shows the engine's
    // reason.
    if (!choice.refusal.empty()) {
        Show_message(program_.engine(), choice.refusal);
        return;
    }
    tab_ = tab;
    company_ = choice.company;
    Refresh();
}

void CompaniesWindow::Set_accept_chance(int chance) {
    accept_chance_ = chance;
    Refresh();
}

void CompaniesWindow::Step(int step) {
    program_.services().Sound(106);
    // The engine chooses the neighbouring company from the seat, the current company, the tab and
    // the direction; the desk only stores the result.
    company_ = Step_company(program_.engine().game, seat_, company_, step, tab_);
    Refresh();
}

void CompaniesWindow::Apply() {
    program_.services().Sound(106);
    // The bid carries the company and the chosen chance. The engine's text is shown whatever the
    // outcome, but only an accepted take-over closes the desk, so after a denial the player can
    // bid again.
    const InputResult r = Apply_input(program_.engine(), {seat_, InputKind::Take_over, {company_, accept_chance_}, {}});
    Show_message(program_.engine(), r.text);
    if (r.takeover == TakeoverOutcome::Accepted) {
        accept();
        return;
    }
    Refresh();
}

void CompaniesWindow::Sell() {
    program_.services().Sound(106);
    // Only a completed sale closes the desk; otherwise the panel is rebuilt from the current game.
    const InputResult r = Apply_input(program_.engine(), {seat_, InputKind::Sell_company, {company_}, {}});
    Show_message(program_.engine(), r.text);
    if (r.done) {
        accept();
        return;
    }
    Refresh();
}

void CompaniesWindow::Refresh() {
    panel_ = Companies_panel(program_.engine().game, seat_, company_, tab_, accept_chance_);
    const bool takeover = tab_ == CompaniesTab::TakeOver;
    for (int t = 0; t < 2; ++t)
        tabs_[static_cast<std::size_t>(t)]->set_look(static_cast<int>(tab_) == t ? PictureButton::Look::Dark
                                                                                  : PictureButton::Look::Brass);
    // On the take-over tab, Apply and the slider show only when the engine allows a take-over. On
    // the sales tab the slider shows only for a sellable company, and it is disabled there, so it
    // displays the chances without letting them change.
    apply_->setVisible(takeover && panel_.takeover_allowed);
    sell_->setVisible(!takeover);
    sell_->setEnabled(panel_.sellable);
    slider_->setVisible(takeover ? panel_.takeover_allowed : panel_.sellable);
    slider_->setEnabled(takeover);
    // Keeps the board blinking on the selected company until Closing.
    Mark_company(program_, company_);
    update();
}

void CompaniesWindow::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape) {
        reject();
        ev->accept();
        return;
    }
    DeskWindow::keyPressEvent(ev);
}

void CompaniesWindow::paint_content(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const Game& g = program_.engine().game;
    p.setPen(colours::InkSoft);
    p.setFont(Sans(12));
    // The owner's name is looked up only on the take-over tab; on the sales tab the company is the
    // seat's own.
    p.drawText(QRectF(90, 90, Width - 180, 16), Qt::AlignCenter,
               tab_ == CompaniesTab::TakeOver ? QStringLiteral("Owned by %1").arg(Q(g.PlayerName[g.CompanyOwner[company_]]))
                                              : QStringLiteral("Your company"));
    p.setPen(colours::Ink);
    p.setFont(Serif(19, QFont::Bold));
    p.drawText(QRectF(90, 106, Width - 180, 24), Qt::AlignCenter,
               QStringLiteral("%1 (%2)").arg(Q(panel_.company_name)).arg(company_));

    const double x = 40, w = Width - 80;
    auto line = [&](int i) { return QRectF(x, FiguresY + i * LineH, w, LineH); };
    Figure_line(p, line(0), QStringLiteral("Company name"), Q(panel_.company_name));
    Figure_line(p, line(1), QStringLiteral("Site value"), Q(panel_.site_value));
    Figure_line(p, line(2), QStringLiteral("Infrastructure value"), Q(panel_.infra_value));
    Figure_line(p, line(3), QStringLiteral("Total company value"), Q(panel_.company_value), true);
    // Everything below the four common lines, down to 70 pixels above the bottom: from y 258 to
    // 490 on this desk.
    const QRectF rest(x - 6, FiguresY + 4 * LineH + 6, w + 12, Height - 70 - (FiguresY + 4 * LineH + 6));
    // When the engine supplies panel_text, it replaces the deal figures, the slider captions and
    // the denial line.
    if (!panel_.panel_text.empty()) {
        Panel(p, rest, Q(panel_.panel_text));
        return;
    }
    // At y 376, which is between the end of the eighth line (364) and the slider (400).
    double slider_caption_y = FiguresY + 8 * LineH + 12;
    if (tab_ == CompaniesTab::TakeOver) {
        Figure_line(p, line(4), QStringLiteral("Bid premium  ") + Q(panel_.premium_caption), Q(panel_.bid_premium));
        Figure_line(p, line(5), QStringLiteral("Total amount to owner"), Q(panel_.amount_to_owner));
        Figure_line(p, line(6), QStringLiteral("Mediating fee (20% to bank)"), Q(panel_.mediating_fee));
        Figure_line(p, line(7), QStringLiteral("Total purchasing amount"), Q(panel_.total_purchase), true);
    } else {
        Figure_line(p, line(4), QStringLiteral("Selling fee (10% to the bank)"), Q(panel_.selling_fee));
        Figure_line(p, line(5), QStringLiteral("Sales revenue"), Q(panel_.sales_revenue), true);
    }
    p.setPen(colours::InkSoft);
    p.setFont(Sans(12));
    p.drawText(QRectF(x, slider_caption_y, w, 20), Qt::AlignCenter, QString::fromUtf8(SliderCaption));
    // The chances under the slider's seven positions.
    const QRect s = slider_->geometry();
    p.setFont(Sans(11));
    for (int i = 0; i < SliderPositions; ++i) {
        // Each label centres under the handle's centre at position i: left + 7 + 22·i. For
        // example, position 3 sits at left + 73.
        const double cx = s.left() + 7 + i * 22;
        // The current chance is bold only on the take-over tab; on the sales tab every label is
        // drawn soft.
        const bool chosen = tab_ == CompaniesTab::TakeOver && Accept_chance_at(i) == accept_chance_;
        p.setPen(chosen ? colours::Ink : colours::InkSoft);
        p.setFont(Sans(11, chosen ? QFont::Bold : QFont::Normal));
        p.drawText(QRectF(cx - 14, s.bottom() + 2, 28, 16), Qt::AlignCenter, QString::number(Accept_chance_at(i)));
    }
    if (tab_ == CompaniesTab::TakeOver) {
        p.setPen(colours::Ink);
        p.setFont(Sans(14, QFont::Bold));
        p.drawText(QRectF(x, s.bottom() + 22, w, 24), Qt::AlignCenter, Q(panel_.denial_line));
    }
}

}  // namespace vm::gui
