/*
 * Shows the buildings desk for the seat whose turn it is: one owned company at a time, seen
 * through three tabs, with buy and sell buttons per row and three figures at the bottom. The
 * constructor opens the engine's window state (window_, holding the seat, the company and the
 * running tally) once. Each step, selection and deal passes that state to the engine and then
 * calls Refresh, which rebuilds view_ from the game and sets which buttons show and which can be
 * pressed. Painting reads only view_ and tab_. Refresh sets the board's marking to match the tab,
 * and Closing clears it.
 */
#include "desks/buildings_window.h"

#include <QKeyEvent>
#include <QPainter>

#include "app/program.h"
#include "app/services.h"
#include "board/board_window.h"
#include "core/format.h"
#include "engine.h"
#include "help/help.h"
#include "journal/session.h"
#include "state/game.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

constexpr const char* TabCaption[3] = {"Infrastructure", "Apartments and shops", "Main buildings"};

// The table of rows, in design units.
constexpr double HeaderY = 166;
constexpr double HeaderH = 30;
// Rows start 2 pixels under the header: 166 + 30 + 2 = 198.
constexpr double RowY = HeaderY + HeaderH + 2;
constexpr double RowH = 46;
constexpr double PicX = 28, PicW = 52;
constexpr double NameX = 88, NameW = 176;
constexpr double CountX = 264, CountW = 58;
constexpr double CostX = 322, CostW = 128;
constexpr double FeeX = 454, FeeW = 118;
constexpr double BuyX = 578, SellX = 638, ButtonW = 54, ButtonH = 32;
// The note sits under four rows, the most any tab shows, so it is at 198 + 4·46 + 8 = 390 on every
// tab; the figures follow 62 pixels lower, at 452.
constexpr double NoteY = RowY + 4 * RowH + 8;
constexpr double FiguresY = NoteY + 62;

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Amount(Money m) { return Q(Format_amount(m)); }

}  // namespace

BuildingsWindow::BuildingsWindow(Program& program, int company, QWidget* owner)
    : DeskWindow(program.services(), owner, QString::fromUtf8(BuildingsHeading), 40), program_(program) {
    Set_help_page(this, "buildings.html");
    setFixedSize(Width, Height);
    title_font_ = Sans(19, QFont::Bold);
    Engine& e = program_.engine();
    window_ = vm::Open_buildings_window(e, e.game.CurrentPlayer);
    // A requested company is taken only when it is a valid number owned by the seat; otherwise the
    // engine's opening choice stays.
    if (company >= 1 && company <= Companies && e.game.CompanyOwner[company] == window_.seat)
        Select_buildings_company(e, window_, company);

    for (int t = 0; t < 3; ++t) {
        auto* b = new PictureButton(QString::fromUtf8(TabCaption[t]), this);
        // Tabs are 218 pixels wide at a 226-pixel pitch, leaving 8-pixel gaps: the third starts at
        // 24 + 2·226 = 476.
        b->setGeometry(24 + t * 226, 50, 218, 32);
        b->set_font_px(13);
        QObject::connect(b, &QAbstractButton::clicked, this, [this, t] {
            program_.services().Sound(106);
            // The button's index is cast straight to BuildingsTab, so TabCaption and the enum must
            // keep the same order.
            Show_tab(static_cast<BuildingsTab>(t));
        });
        tabs_[static_cast<std::size_t>(t)] = b;
    }
    previous_ = new PictureButton(QStringLiteral("<"), this);
    previous_->setGeometry(24, 92, 52, 36);
    QObject::connect(previous_, &QAbstractButton::clicked, this, [this] { Step(-1); });
    next_ = new PictureButton(QStringLiteral(">"), this);
    next_->setGeometry(Width - 76, 92, 52, 36);
    QObject::connect(next_, &QAbstractButton::clicked, this, [this] { Step(+1); });

    // Row buttons are centred in their row: for row 2, y = 198 + 2·46 + (46 − 32)/2 = 297.
    auto make = [this](const QString& caption, double x, int line) {
        auto* b = new PictureButton(caption, this);
        b->set_font_px(12);
        b->setGeometry(static_cast<int>(x), static_cast<int>(RowY + line * RowH + (RowH - ButtonH) / 2),
                       static_cast<int>(ButtonW), static_cast<int>(ButtonH));
        return b;
    };
    // All three sets of row buttons are built in the same places, and Refresh shows only the
    // current tab's set.
    for (int k = 0; k < 3; ++k) {
        infra_buy_[static_cast<std::size_t>(k)] = make(QStringLiteral("Buy"), BuyX, k);
        QObject::connect(infra_buy_[static_cast<std::size_t>(k)], &QAbstractButton::clicked, this, [this, k] {
            Deal(InputKind::Buy_infrastructure, k);
        });
    }
    for (int r = 0; r < 4; ++r) {
        row_buy_[static_cast<std::size_t>(r)] = make(QStringLiteral("Buy"), BuyX, r);
        row_sell_[static_cast<std::size_t>(r)] = make(QStringLiteral("Sell"), SellX, r);
        QObject::connect(row_buy_[static_cast<std::size_t>(r)], &QAbstractButton::clicked, this, [this, r] {
            Deal(InputKind::Buy_building, r);
        });
        QObject::connect(row_sell_[static_cast<std::size_t>(r)], &QAbstractButton::clicked, this, [this, r] {
            Deal(InputKind::Sell_building, r);
        });
    }
    // The engine numbers main-building levels from 1 while the button arrays are 0-based, so level
    // l uses slot l − 1 and row l − 1. Infrastructure and apartment rows pass their 0-based index
    // instead.
    for (int l = 1; l <= 4; ++l) {
        level_buy_[static_cast<std::size_t>(l - 1)] = make(QStringLiteral("Buy"), BuyX, l - 1);
        level_sell_[static_cast<std::size_t>(l - 1)] = make(QStringLiteral("Sell"), SellX, l - 1);
        QObject::connect(level_buy_[static_cast<std::size_t>(l - 1)], &QAbstractButton::clicked, this, [this, l] {
            Deal(InputKind::Buy_main_building, l);
        });
        QObject::connect(level_sell_[static_cast<std::size_t>(l - 1)], &QAbstractButton::clicked, this, [this, l] {
            Deal(InputKind::Sell_main_building, l);
        });
    }
    close_ = new PictureButton(QStringLiteral("Close"), this);
    close_->setGeometry((Width - 120) / 2, Height - 52, 120, 34);
    QObject::connect(close_, &QAbstractButton::clicked, this, [this] {
        program_.services().Sound(106);
        // Close rejects the dialog, as Escape does.
        reject();
    });

    // This first Refresh sets the buttons' visibility and enabled state, and the board marking,
    // before the window is shown.
    Refresh();
}

void BuildingsWindow::Closing() {
    // Clears the board marking that Refresh set while the desk was open.
    if (BoardWindow* board = program_.board()) board->Set_marking(BoardWindow::Marking::None);
}

void BuildingsWindow::Select(int company) {
    // An out-of-range number, or a company the seat doesn't own, is ignored and the desk stays as
    // it was.
    if (company < 1 || company > Companies) return;
    if (program_.engine().game.CompanyOwner[company] != window_.seat) return;
    Select_buildings_company(program_.engine(), window_, company);
    Refresh();
    Raise();
}

void BuildingsWindow::Show_tab(BuildingsTab tab) {
    // The tab is kept only in the window; Step hands it to the engine when it chooses the next
    // company.
    tab_ = tab;
    Refresh();
}

void BuildingsWindow::Step(int step) {
    program_.services().Sound(106);
    // Step_owned_company picks the company to move to from the current one, by direction and tab,
    // and that becomes the window's selection.
    Select_buildings_company(program_.engine(), window_,
                             Step_owned_company(program_.engine().game, window_.seat, window_.company, step, tab_));
    Refresh();
}

void BuildingsWindow::Deal(InputKind kind, int which) {
    // The deal's numbers are the current company and the row or level picked. The result carries
    // the refusal text, if any, and what was spent and sold.
    const InputResult r = Apply_input(program_.engine(), {window_.seat, kind, {window_.company, which}, {}});
    // The window's running figures take what this deal spent and sold.
    Resume_next([&] { window_.tally.spent += r.spent; });
    Resume_next([&] { window_.tally.sold += r.sold; });
    // Refresh follows whether or not the deal was refused.
    Act(r.text);
}

void BuildingsWindow::Act(const std::string& refusal) {
    if (!refusal.empty()) Show_message(program_.engine(), refusal);
    Refresh();
}

void BuildingsWindow::Refresh() {
    // view_ is rebuilt from the game, seat, company and tally, so the buttons and the painting
    // show the result of the last deal.
    view_ = Buildings_view(program_.engine().game, window_.seat, window_.company, window_.tally);
    for (int t = 0; t < 3; ++t)
        tabs_[static_cast<std::size_t>(t)]->set_look(static_cast<int>(tab_) == t ? PictureButton::Look::Dark
                                                                                  : PictureButton::Look::Brass);
    const bool infra = tab_ == BuildingsTab::Infrastructure;
    const bool rows = tab_ == BuildingsTab::ApartmentsAndShops;
    const bool main = tab_ == BuildingsTab::MainBuildings;
    for (std::size_t k = 0; k < 3; ++k) {
        infra_buy_[k]->setVisible(infra);
        infra_buy_[k]->setEnabled(view_.infrastructure[k].can_buy);
    }
    for (std::size_t r = 0; r < 4; ++r) {
        row_buy_[r]->setVisible(rows);
        row_sell_[r]->setVisible(rows);
        row_buy_[r]->setEnabled(view_.rows[r].can_buy);
        row_sell_[r]->setEnabled(view_.rows[r].can_sell);
    }
    for (std::size_t l = 0; l < 4; ++l) {
        // A main-building button is shown only for levels the site has. Testing shown first keeps
        // view_.levels from being indexed past its end when it has fewer than four entries.
        const bool shown = main && l < view_.levels.size();
        level_buy_[l]->setVisible(shown);
        level_sell_[l]->setVisible(shown);
        level_buy_[l]->setEnabled(shown && view_.levels[l].can_buy);
        level_sell_[l]->setEnabled(shown && view_.levels[l].can_sell);
    }
    // The board marks districts while the apartments tab is open and sites on the other two tabs.
    if (BoardWindow* board = program_.board())
        board->Set_marking(rows ? BoardWindow::Marking::District : BoardWindow::Marking::Site);
    update();
}

void BuildingsWindow::keyPressEvent(QKeyEvent* ev) {
    // Left and Right step through companies like the arrow buttons and play the same click; all
    // other keys go on to DeskWindow.
    switch (ev->key()) {
    case Qt::Key_Escape:
        reject();
        ev->accept();
        return;
    case Qt::Key_Left: Step(-1); ev->accept(); return;
    case Qt::Key_Right: Step(+1); ev->accept(); return;
    default: break;
    }
    DeskWindow::keyPressEvent(ev);
}

void BuildingsWindow::paint_content(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    // Navigation: the caption over the company (or group) line.
    p.setPen(colours::InkSoft);
    p.setFont(Sans(12));
    p.drawText(QRectF(90, 90, Width - 180, 16), Qt::AlignCenter, QString::fromUtf8(Navigation_caption(tab_)));
    p.setPen(colours::Ink);
    p.setFont(Serif(19, QFont::Bold));
    p.drawText(QRectF(90, 106, Width - 180, 24), Qt::AlignCenter, Q(view_.company_line));
    // Status line.
    const std::string& status = tab_ == BuildingsTab::Infrastructure       ? view_.infrastructure_status
                                : tab_ == BuildingsTab::ApartmentsAndShops ? view_.apartments_status
                                                                           : view_.main_status;
    // The status turns red only on the two building tabs, and only when the engine says building
    // isn't allowed; the infrastructure status always uses the plain ink.
    const bool refused = tab_ != BuildingsTab::Infrastructure && !view_.can_build;
    p.setPen(refused ? QColor(160, 40, 30) : colours::Ink);
    p.setFont(Sans(14, QFont::Bold));
    p.drawText(QRectF(24, 136, Width - 48, 22), Qt::AlignCenter, Q(status));

    Paint_rows(p);

    // Figures at the bottom.
    const double w = (Width - 48 - 2 * 12) / 3.0;
    // The three figure boxes share the width left after the 24-pixel margins and two 12-pixel
    // gaps. Each box has its caption in the upper part and the value in bold below it.
    const std::array<std::pair<const char*, std::string>, 3> figures = {{
        {MaxFeeCaption, view_.max_fee_text},
        {CurrentFeeCaption, view_.current_fee_text},
        {ConstructionCostCaption, view_.construction_cost_text},
    }};
    for (std::size_t i = 0; i < 3; ++i) {
        const QRectF box(24 + static_cast<double>(i) * (w + 12), FiguresY, w, 54);
        p.setPen(QPen(colours::BrassDark, 1));
        p.setBrush(colours::ParchmentDark);
        p.drawRoundedRect(box, 6, 6);
        p.setPen(colours::InkSoft);
        p.setFont(Sans(12));
        p.drawText(box.adjusted(8, 4, -8, -28), Qt::AlignCenter, QString::fromUtf8(figures[i].first));
        p.setPen(colours::Ink);
        p.setFont(Sans(16, QFont::Bold));
        p.drawText(box.adjusted(8, 24, -8, -4), Qt::AlignCenter, Q(figures[i].second));
    }
}

void BuildingsWindow::Paint_rows(QPainter& p) {
    const bool infra = tab_ == BuildingsTab::Infrastructure;
    // Header.
    const QRectF header(24, HeaderY, Width - 48, HeaderH);
    p.setPen(Qt::NoPen);
    p.setBrush(colours::Walnut);
    p.drawRoundedRect(header, 5, 5);
    p.setPen(colours::BrassLight);
    p.setFont(Sans(12, QFont::Bold));
    const auto head = [&](double x, double w, const QString& text, Qt::Alignment a) {
        p.drawText(QRectF(x, HeaderY, w, HeaderH), a | Qt::AlignVCenter, text);
    };
    // The name column's heading follows the tab, and the Built column appears only on the
    // apartments tab.
    head(NameX, NameW, infra ? QStringLiteral("Infrastructure") : tab_ == BuildingsTab::MainBuildings
                                                                      ? QStringLiteral("Main building")
                                                                      : QStringLiteral("Building"),
         Qt::AlignLeft);
    if (tab_ == BuildingsTab::ApartmentsAndShops) head(CountX, CountW, QStringLiteral("Built"), Qt::AlignHCenter);
    head(CostX, CostW, QStringLiteral("Cost"), Qt::AlignRight);
    head(FeeX, FeeW, infra ? QStringLiteral("Status") : QStringLiteral("Fee/night"), Qt::AlignRight);
    // On the building tabs, the sell column's heading is the bank fee caption and text on two
    // lines, each half the header's height.
    if (infra) {
        head(BuyX, ButtonW, QStringLiteral("Buy"), Qt::AlignHCenter);
    } else {
        head(BuyX, ButtonW, QStringLiteral("Buy"), Qt::AlignHCenter);
        p.setFont(Sans(10, QFont::Bold));
        p.drawText(QRectF(SellX - 4, HeaderY + 1, ButtonW + 8, HeaderH / 2), Qt::AlignCenter,
                   QString::fromUtf8(BankFeeCaption));
        p.drawText(QRectF(SellX - 4, HeaderY + HeaderH / 2 - 1, ButtonW + 8, HeaderH / 2), Qt::AlignCenter,
                   QString::fromUtf8(BankFeeText));
    }

    // Even rows take the darker parchment, so the first row is dark.
    const auto row_back = [&](int i) {
        const QRectF r(24, RowY + i * RowH, Width - 48, RowH - 2);
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 == 0 ? QColor(238, 226, 196) : colours::Parchment);
        p.drawRect(r);
    };
    const auto cell = [&](double x, double w, int i, const QString& text, Qt::Alignment a, bool bold = false) {
        p.setFont(Sans(13, bold ? QFont::Bold : QFont::Normal));
        p.drawText(QRectF(x, RowY + i * RowH, w, RowH - 2), a | Qt::AlignVCenter, text);
    };
    // A district below 1 uses the colour of district 1.
    const QColor accent = District_colour(view_.district < 1 ? 1 : view_.district);
    QString note;
    switch (tab_) {
    case BuildingsTab::Infrastructure:
        for (int i = 0; i < 3; ++i) {
            const InfrastructureLine& l = view_.infrastructure[static_cast<std::size_t>(i)];
            row_back(i);
            // A small pylon: filled when installed.
            const QRectF icon(PicX + 12, RowY + i * RowH + 6, 28, RowH - 14);
            p.setPen(QPen(colours::Walnut, 1.5));
            p.setBrush(l.installed ? accent : Qt::transparent);
            p.drawEllipse(icon.center(), 12, 12);
            p.setPen(l.installed ? Qt::white : colours::InkSoft);
            p.setFont(Sans(13, QFont::Bold));
            p.drawText(QRectF(icon.center().x() - 12, icon.center().y() - 12, 24, 24), Qt::AlignCenter,
                       l.installed ? QStringLiteral("\u2713") : QString::number(i + 1));
            p.setPen(colours::Ink);
            cell(NameX, NameW, i, Q(l.name), Qt::AlignLeft, true);
            cell(CostX, CostW, i, Amount(l.cost), Qt::AlignRight);
            p.setPen(l.installed ? colours::GrassDark : colours::InkSoft);
            cell(FeeX, FeeW, i, l.installed ? QStringLiteral("Installed") : QStringLiteral("Missing"), Qt::AlignRight,
                 l.installed);
        }
        note = QString::fromUtf8(InfrastructureNote);
        break;
    case BuildingsTab::ApartmentsAndShops:
        // This tab always shows four rows, and a row's building picture is drawn as built once its
        // built count is above zero.
        for (int i = 0; i < 4; ++i) {
            const BuildingRowLine& l = view_.rows[static_cast<std::size_t>(i)];
            row_back(i);
            art::Building(p, QRectF(PicX, RowY + i * RowH + 3, PicW, RowH - 8), l.type, l.built > 0, accent);
            p.setPen(colours::Ink);
            cell(NameX, NameW, i, Q(l.name), Qt::AlignLeft, true);
            cell(CountX, CountW, i, Q(l.count_text), Qt::AlignHCenter);
            cell(CostX, CostW, i, Amount(l.cost), Qt::AlignRight);
            cell(FeeX, FeeW, i, Amount(l.fee), Qt::AlignRight);
        }
        note = QString::fromUtf8(ApartmentsNote);
        break;
    case BuildingsTab::MainBuildings:
        for (int i = 0; i < static_cast<int>(view_.levels.size()); ++i) {
            const MainLevelLine& l = view_.levels[static_cast<std::size_t>(i)];
            row_back(i);
            const double cy = RowY + i * RowH + (RowH - 2) / 2;
            // Draws one symbol per class symbol, 13 pixels apart from x = 35: a star when
            // view_.service is set, a coin otherwise.
            for (int s = 0; s < l.class_symbols; ++s) {
                const QPointF c(PicX + 7 + s * 13, cy);
                if (view_.service) art::Star(p, c, 6.5, l.standing);
                else art::Coin(p, c, 6, l.standing);
            }
            p.setPen(colours::Ink);
            // The name also takes the count column's width, since this tab has no count column.
            cell(NameX, NameW + CountW, i, Q(l.name), Qt::AlignLeft, true);
            cell(CostX, CostW, i, Amount(l.cost), Qt::AlignRight);
            cell(FeeX, FeeW, i, Amount(l.fee), Qt::AlignRight);
        }
        // With no levels, a message replaces the rows, and Refresh has already hidden every level
        // button.
        if (view_.levels.empty()) {
            p.setPen(colours::InkSoft);
            p.setFont(Sans(14));
            p.drawText(QRectF(24, RowY, Width - 48, RowH * 2), Qt::AlignCenter,
                       QStringLiteral("This site allows no main building."));
        }
        note = QString::fromUtf8(MainBuildingsNote);
        break;
    }
    p.setPen(colours::InkSoft);
    p.setFont(Sans(12));
    // The tab's note is word-wrapped under the table in a box 56 pixels high.
    p.drawText(QRectF(30, NoteY, Width - 60, 56), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note);
}

}  // namespace vm::gui
