/*
 * Shows one company's information window and its rename dialog. The window holds info_, which the
 * engine's Company_info fills, and draws one of three pages: general figures, assets with fees, or
 * shareholders with a share-price chart. The previous and next buttons, the left and right keys
 * and the constructor all go through Show_company, which loads info_, marks the company on the
 * board and calls Refresh. Refresh reloads info_ for the same company number, sets the title and
 * button looks, and decides whether renaming is allowed. The rename dialog sends the new name
 * through Apply_input, and the window refreshes once the dialog returns.
 */
#include "desks/company_info_window.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>

#include "app/program.h"
#include "app/services.h"
#include "board/board_window.h"
#include "core/format.h"
#include "desks/stock_trade.h"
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

}  // namespace

// ---- the company information window ----

CompanyInfoWindow::CompanyInfoWindow(Program& program, int company, QWidget* owner)
    : DeskWindow(program.services(), owner, QString(), 40), program_(program) {
    // The title starts empty; Refresh sets it from info_.title once Show_company has loaded a
    // company.
    Set_help_page(this, "company-info.html");
    setFixedSize(Width, Height);
    title_font_ = Sans(19, QFont::Bold);
    const std::array<QString, 3> captions = {QStringLiteral("About the company"), QStringLiteral("Assets"),
                                             QStringLiteral("Shareholders")};
    // Button t is page t by a direct cast, so the captions must stay in the Page order that
    // paint_content's switch and Refresh's look loop use.
    for (int t = 0; t < 3; ++t) {
        auto* b = new PictureButton(captions[static_cast<std::size_t>(t)], this);
        b->set_font_px(13);
        b->setGeometry(24 + t * 200, 50, 192, 32);
        QObject::connect(b, &QAbstractButton::clicked, this, [this, t] {
            program_.services().Sound(106);
            Show_page(static_cast<Page>(t));
        });
        pages_[static_cast<std::size_t>(t)] = b;
    }
    previous_ = Nav_button(this, QStringLiteral("<"), 24, 92);
    next_ = Nav_button(this, QStringLiteral(">"), Width - 76, 92);
    QObject::connect(previous_, &QAbstractButton::clicked, this, [this] {
        program_.services().Sound(106);
        // Show_company ignores a step result outside 1..Companies, so the window then stays on the
        // current company.
        Show_company(Step_info_company(info_.company, -1));
    });
    QObject::connect(next_, &QAbstractButton::clicked, this, [this] {
        program_.services().Sound(106);
        Show_company(Step_info_company(info_.company, +1));
    });
    // The period buttons line up at the right edge, 58 pixels apart: button i's left edge is Width
    // − 40 − (count − i)·58, so the last one starts at Width − 98. At y 306, they sit above the
    // chart box that Paint_shareholders puts at 340.
    for (std::size_t i = 0; i < ChartPeriods.size(); ++i) {
        const int turns = ChartPeriods[i];
        auto* b = new PictureButton(QString::number(turns), this);
        b->set_font_px(12);
        b->setGeometry(Width - 40 - static_cast<int>(ChartPeriods.size() - i) * 58, 306, 54, 28);
        QObject::connect(b, &QAbstractButton::clicked, this, [this, turns] {
            program_.services().Sound(106);
            // Only the turn count is stored; Paint_chart asks the engine for a chart of that
            // length on every paint.
            chart_turns_ = turns;
            Refresh();
        });
        periods_[i] = b;
    }
    rename_ = new PictureButton(QStringLiteral("Change name"), this);
    rename_->setGeometry(Width / 2 - 190, Height - 52, 170, 34);
    QObject::connect(rename_, &QAbstractButton::clicked, this, [this] {
        program_.services().Sound(106);
        // The dialog runs modally. Afterwards, Refresh reloads info_, so a confirmed name appears
        // in the title and on the pages, and the rename button's state is rechecked.
        RenameCompanyDialog dialog(program_, info_.company, this);
        dialog.Place(this);
        dialog.exec();
        Refresh();
    });
    close_ = new PictureButton(QStringLiteral("Close"), this);
    close_->setGeometry(Width / 2 + 20, Height - 52, 170, 34);
    QObject::connect(close_, &QAbstractButton::clicked, this, [this] {
        program_.services().Sound(106);
        reject();
    });
    // For a number outside 1..Companies, Show_company returns at once: nothing is loaded and the
    // title stays empty.
    Show_company(company);
}

void CompanyInfoWindow::Closing() { Stop_marking(program_); }

void CompanyInfoWindow::Show_company(int company) {
    // Out-of-range numbers, such as a step past either end, are dropped here, and info_ keeps the
    // previous company.
    if (company < 1 || company > Companies) return;
    // info_ must hold the new company before Refresh, because Refresh reloads by info_.company.
    info_ = Company_info(program_.engine().game, company);
    Mark_company(program_, company);
    Refresh();
}

void CompanyInfoWindow::Show_page(Page page) {
    page_ = page;
    Refresh();
}

void CompanyInfoWindow::Refresh() {
    // Reloads from the game on every refresh, so renames and game changes show up; the company
    // number comes from the previous info_.
    info_ = Company_info(program_.engine().game, info_.company);
    set_title(Q(info_.title));
    for (int t = 0; t < 3; ++t)
        pages_[static_cast<std::size_t>(t)]->set_look(static_cast<int>(page_) == t ? PictureButton::Look::Dark
                                                                                    : PictureButton::Look::Brass);
    for (std::size_t i = 0; i < ChartPeriods.size(); ++i) {
        // The chart periods matter only where the chart is drawn, so their buttons are hidden on
        // the other two pages.
        periods_[i]->setVisible(page_ == Page::Shareholders);
        periods_[i]->set_look(ChartPeriods[i] == chart_turns_ ? PictureButton::Look::Dark : PictureButton::Look::Brass);
    }
    // can_rename comes from the engine; the tooltip explains a disabled button.
    rename_->setEnabled(info_.can_rename);
    rename_->setToolTip(info_.can_rename ? QString() : QStringLiteral("Only a person who owns the company can rename it."));
    update();
}

void CompanyInfoWindow::keyPressEvent(QKeyEvent* ev) {
    switch (ev->key()) {
    case Qt::Key_Escape: reject(); ev->accept(); return;
    // The arrow keys step companies exactly as the previous and next buttons do, but without the
    // click sound.
    case Qt::Key_Left: Show_company(Step_info_company(info_.company, -1)); ev->accept(); return;
    case Qt::Key_Right: Show_company(Step_info_company(info_.company, +1)); ev->accept(); return;
    default: break;
    }
    DeskWindow::keyPressEvent(ev);
}

void CompanyInfoWindow::paint_content(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colours::Ink);
    p.setFont(Serif(19, QFont::Bold));
    p.drawText(QRectF(90, 94, Width - 180, 32), Qt::AlignCenter, Q(info_.title));
    switch (page_) {
    case Page::About: Paint_about(p); break;
    case Page::Assets: Paint_assets(p); break;
    case Page::Shareholders: Paint_shareholders(p); break;
    }
}

void CompanyInfoWindow::Paint_about(QPainter& p) {
    const double x = 40, w = Width - 80;
    // Eight 34 pixel lines from y 150, which end at 422, just above the for-sale sign at 440.
    auto line = [&](int i) { return QRectF(x, 150 + i * 34, w, 34); };
    Figure_line(p, line(0), QStringLiteral("Company name"), Q(info_.company_name));
    Figure_line(p, line(1), QStringLiteral("Company type"), Q(info_.company_type));
    Figure_line(p, line(2), QStringLiteral("Main building"), Q(info_.main_building));
    Figure_line(p, line(3), QStringLiteral("Owner"), Q(info_.owner_name));
    Figure_line(p, line(4), QStringLiteral("Site value"), Q(info_.site_value_text));
    Figure_line(p, line(5), QStringLiteral("Infrastructure value"), Q(info_.infra_value_text));
    Figure_line(p, line(6), QStringLiteral("Real estate value"), Q(info_.real_estate_value_text));
    Figure_line(p, line(7), QStringLiteral("Total company value"), Q(info_.total_value_text), true);
    if (info_.for_sale) {
        // The city's for-sale sign.
        const QRectF sign(Width / 2.0 - 70, 440, 140, 46);
        p.setPen(QPen(colours::Walnut, 2));
        p.setBrush(QColor(178, 40, 30));
        p.drawRoundedRect(sign, 6, 6);
        p.setPen(Qt::white);
        p.setFont(Sans(18, QFont::Bold));
        p.drawText(sign, Qt::AlignCenter, QStringLiteral("FOR SALE"));
    }
}

void CompanyInfoWindow::Paint_assets(QPainter& p) {
    const double x = 30, w = Width - 60;
    double y = 136;
    // District_of is clamped to at least 1, so District_colour always gets a district number of 1
    // or more.
    const QColor accent = District_colour(std::max(1, static_cast<int>(District_of(info_.company))));
    p.setFont(Sans(12, QFont::Bold));
    // Infrastructure: three marks in a row.
    for (int k = 0; k < 3; ++k) {
        const InfoInfrastructure& inf = info_.infrastructure[static_cast<std::size_t>(k)];
        const QRectF cell(x + k * (w / 3), y, w / 3 - 8, 36);
        p.setPen(QPen(colours::BrassDark, 1));
        p.setBrush(inf.installed ? QColor(220, 232, 200) : colours::ParchmentDark);
        p.drawRoundedRect(cell, 5, 5);
        p.setPen(inf.installed ? colours::GrassDark : colours::InkSoft);
        p.setFont(Sans(12, QFont::Bold));
        p.drawText(cell.adjusted(6, 2, -6, -18), Qt::AlignCenter, Q(inf.name));
        p.setPen(colours::Ink);
        p.setFont(Sans(12));
        p.drawText(cell.adjusted(6, 17, -6, -2), Qt::AlignCenter, Q(inf.cost_text));
    }
    y += 46;
    p.setPen(colours::InkSoft);
    p.setFont(Sans(12, QFont::Bold));
    // Column headers; the building rows below use the same x offsets of 190, 250 and 400.
    p.drawText(QRectF(x + 190, y, 60, 18), Qt::AlignCenter, QStringLiteral("Built"));
    p.drawText(QRectF(x + 250, y, 140, 18), Qt::AlignRight, QStringLiteral("Value"));
    p.drawText(QRectF(x + 400, y, w - 400, 18), Qt::AlignRight, QStringLiteral("Visitor's fee"));
    y += 20;
    for (const InfoBuildingRow& r : info_.rows) {
        // The building picture is drawn as built when the row has at least one built.
        art::Building(p, QRectF(x, y + 1, 34, 26), r.type, r.built > 0, accent);
        p.setPen(colours::Ink);
        p.setFont(Sans(13));
        p.drawText(QRectF(x + 42, y, 150, 28), Qt::AlignVCenter | Qt::AlignLeft, Q(r.name));
        p.drawText(QRectF(x + 190, y, 60, 28), Qt::AlignCenter, Q(r.count_text));
        p.drawText(QRectF(x + 250, y, 140, 28), Qt::AlignVCenter | Qt::AlignRight, Q(r.value_text));
        p.drawText(QRectF(x + 400, y, w - 400, 28), Qt::AlignVCenter | Qt::AlignRight, Q(r.fee_text));
        y += 28;
    }
    p.setPen(colours::InkSoft);
    p.setFont(Sans(11));
    p.drawText(QRectF(x, y, w, 16), Qt::AlignLeft, Q(info_.share_note));
    y += 20;
    for (const InfoMainLevel& l : info_.levels) {
        // A level draws as many marks as its level number, 11 pixels apart: stars for a service
        // company, coins otherwise. Each is passed whether that level is built.
        for (int s = 0; s < l.level; ++s) {
            const QPointF c(x + 6 + s * 11, y + 13);
            if (info_.company_type == "Service company") art::Star(p, c, 5, l.built);
            else art::Coin(p, c, 4.5, l.built);
        }
        p.setPen(colours::Ink);
        p.setFont(Sans(13));
        p.drawText(QRectF(x + 52, y, 200, 26), Qt::AlignVCenter | Qt::AlignLeft, Q(l.name));
        p.drawText(QRectF(x + 250, y, 140, 26), Qt::AlignVCenter | Qt::AlignRight, Q(l.value_text));
        p.drawText(QRectF(x + 400, y, w - 400, 26), Qt::AlignVCenter | Qt::AlignRight, Q(l.fee_text));
        y += 26;
    }
    // The fee block starts at y 430, or 6 pixels below the level rows if they run lower.
    y = std::max(y + 6, 430.0);
    // Fees and the nights table.
    Figure_line(p, QRectF(x, y, w / 2 - 10, 24), QStringLiteral("Max. visitor's fee/night"), Q(info_.max_fee_text));
    Figure_line(p, QRectF(x, y + 26, w / 2 - 10, 24), QStringLiteral("Current visitor's fee/night"),
                Q(info_.current_fee_text), true);
    // The nights box starts 4 pixels above the fee lines and runs down to 62 pixels from the
    // bottom.
    const QRectF nights(x + w / 2 + 10, y - 4, w / 2 - 10, Height - 62 - (y - 4));
    p.setPen(QPen(colours::BrassDark, 1));
    p.setBrush(colours::ParchmentDark);
    p.drawRoundedRect(nights, 6, 6);
    p.setPen(colours::Ink);
    // With no nights, the box shows only the engine's no_fee_text.
    if (info_.nights.empty()) {
        p.setFont(Sans(13, QFont::Bold));
        p.drawText(nights, Qt::AlignCenter, Q(info_.no_fee_text));
        return;
    }
    const int n = static_cast<int>(info_.nights.size());
    // Nights fill two columns, with the first taking the extra entry. For example, 7 entries give
    // per_column 4: entries 0–3 go on the left and 4–6 on the right.
    const int per_column = (n + 1) / 2;
    // Rows are at most 16 pixels and shrink to fit the box's height. The font is at most 12 and at
    // least 2 pixels smaller than the row.
    const double colw = nights.width() / 2, rowh = std::min(16.0, (nights.height() - 8) / per_column);
    p.setFont(Sans(std::min(12.0, rowh - 2)));
    for (int i = 0; i < n; ++i) {
        const InfoNight& night = info_.nights[static_cast<std::size_t>(i)];
        const QRectF r(nights.left() + 6 + (i / per_column) * colw, nights.top() + 4 + (i % per_column) * rowh,
                       colw - 12, rowh);
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("%1 x").arg(night.nights));
        p.drawText(r, Qt::AlignVCenter | Qt::AlignRight, Q(night.fee_text));
    }
}

void CompanyInfoWindow::Paint_chart(QPainter& p, const QRectF& box) {
    // The chart is rebuilt from the game on each paint, for the company and period shown.
    const PriceChart chart = Price_chart(program_.engine().game, info_.company, chart_turns_);
    p.setPen(QPen(colours::BrassDark, 1));
    p.setBrush(colours::ChartBack);
    p.drawRoundedRect(box, 6, 6);
    p.setPen(colours::Ink);
    p.setFont(Sans(13, QFont::Bold));
    p.drawText(QRectF(box.left() + 2, box.top() - 30, 300, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Share price, last %1 turns").arg(chart_turns_));
    const QRectF plot = box.adjusted(54, 12, -12, -22);
    double lo = 0, hi = 0;
    bool any = false;
    // lo and hi span every present value of both the price and the index series, so the two lines
    // share one scale; empty optionals are skipped.
    for (const auto* series : {&chart.price, &chart.index})
        for (const auto& v : *series)
            if (v) {
                lo = any ? std::min(lo, *v) : *v;
                hi = any ? std::max(hi, *v) : *v;
                any = true;
            }
    // If neither series has a value, the box shows only a note.
    if (chart.empty || !any) {
        p.setPen(colours::ParchmentDark);
        p.setFont(Sans(13));
        p.drawText(box, Qt::AlignCenter, QStringLiteral("No share price moves yet."));
        return;
    }
    // A flat series would make hi − lo zero and divide by zero in at(). Widening by 1 each way,
    // with lo kept at 0 or more, turns a constant 50 into a scale of 49..51.
    if (hi - lo < 1e-9) {
        hi += 1;
        lo = std::max(0.0, lo - 1);
    }
    const int n = static_cast<int>(chart.price.size());
    // at spreads the indices evenly across the plot's width and measures v up from its bottom. A
    // single point gets fx 0.5, which centres it.
    auto at = [&](int i, double v) {
        const double fx = n > 1 ? static_cast<double>(i) / (n - 1) : 0.5;
        return QPointF(plot.left() + fx * plot.width(), plot.bottom() - (v - lo) / (hi - lo) * plot.height());
    };
    p.setFont(Sans(10));
    // Five dotted grid lines at quarter steps from lo to hi, each labelled on the left with its
    // rounded value.
    for (int k = 0; k <= 4; ++k) {
        const double v = lo + (hi - lo) * k / 4;
        const double y = plot.bottom() - plot.height() * k / 4;
        p.setPen(QPen(QColor(90, 80, 70), 1, Qt::DotLine));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(colours::ParchmentDark);
        p.drawText(QRectF(box.left() + 2, y - 8, 48, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromStdString(Format(v, "#,##0")));
    }
    // A missing value breaks the line, and the next present value starts a new segment instead of
    // joining across the gap. Only the first n entries, where n is the price series' length, are
    // drawn.
    const auto draw = [&](const std::vector<std::optional<double>>& series, const QColor& colour) {
        p.setPen(QPen(colour, 2));
        bool have = false;
        QPointF last;
        for (int i = 0; i < n && i < static_cast<int>(series.size()); ++i) {
            if (!series[static_cast<std::size_t>(i)]) {
                have = false;
                continue;
            }
            const QPointF pt = at(i, *series[static_cast<std::size_t>(i)]);
            if (have) p.drawLine(last, pt);
            last = pt;
            have = true;
        }
    };
    // The index is drawn first, so the price line paints over it.
    draw(chart.index, QColor(200, 200, 200));
    draw(chart.price, QColor(226, 70, 50));
    p.setFont(Sans(11));
    p.setPen(QColor(226, 70, 50));
    p.drawText(QRectF(plot.left(), plot.bottom() + 4, plot.width() / 2, 16), Qt::AlignLeft,
               QString::fromStdString(chart.label).trimmed());
    p.setPen(QColor(200, 200, 200));
    p.drawText(QRectF(plot.center().x(), plot.bottom() + 4, plot.width() / 2, 16), Qt::AlignRight,
               QString::fromUtf8(IndexSeriesCaption).trimmed());
}

void CompanyInfoWindow::Paint_shareholders(QPainter& p) {
    const double x = 40, w = Width - 80;
    double y = 150;
    // The chart is drawn on this page even when there are no shareholders; it fills the area from
    // y 340 down to 62 pixels above the bottom.
    Paint_chart(p, QRectF(x - 10, 340, w + 20, Height - 62 - 340));
    // With no shareholders, the engine's text replaces the table.
    if (info_.shareholders.empty()) {
        p.setPen(colours::Ink);
        p.setFont(Sans(14));
        p.drawText(QRectF(x, y, w, 60), Qt::AlignCenter | Qt::TextWordWrap, Q(info_.no_shareholders_text));
        return;
    }
    p.setPen(colours::InkSoft);
    p.setFont(Sans(12, QFont::Bold));
    p.drawText(QRectF(x, y, w, 20), Qt::AlignLeft, QStringLiteral("Shareholder"));
    // Market value is right-aligned 170 pixels short of the edge, and profit sits at the edge, so
    // both share the row rectangle without overlapping.
    p.drawText(QRectF(x, y, w - 170, 20), Qt::AlignRight, QStringLiteral("Market value"));
    p.drawText(QRectF(x, y, w, 20), Qt::AlignRight, QStringLiteral("Profit"));
    y += 24;
    for (const InfoShareholder& s : info_.shareholders) {
        p.setPen(QPen(colours::ParchmentDark, 1));
        p.drawLine(QPointF(x, y + 28), QPointF(x + w, y + 28));
        p.setPen(colours::Ink);
        p.setFont(Sans(14, QFont::Bold));
        p.drawText(QRectF(x, y, w, 28), Qt::AlignVCenter | Qt::AlignLeft, Q(s.name));
        p.setFont(Sans(14));
        p.drawText(QRectF(x, y, w - 170, 28), Qt::AlignVCenter | Qt::AlignRight, Q(s.market_value_text));
        // A profit below a default-constructed Money is drawn red; any other profit is drawn
        // green.
        p.setPen(s.profit < Money() ? QColor(160, 40, 30) : colours::GrassDark);
        p.drawText(QRectF(x, y, w, 28), Qt::AlignVCenter | Qt::AlignRight, Q(s.profit_text));
        y += 30;
    }
}

// ---- the change of name ----

RenameCompanyDialog::RenameCompanyDialog(Program& program, int company, QWidget* parent)
    : SkinnedDialog(parent, QString::fromUtf8(RenameTitle), 40), program_(program), company_(company) {
    Set_help_page(this, "company-info.html");
    setFixedSize(Width, Height);
    title_font_ = Sans(18, QFont::Bold);
    name_box_ = new QLineEdit(this);
    name_box_->setFont(Sans(15, QFont::Bold));
    name_box_->setAlignment(Qt::AlignCenter);
    // The box takes the engine's limit: 20 characters, or the whole current
    // name when it is longer, so it starts with the name uncut.
    const std::string& current = program_.engine().game.CompanyName[company];
    name_box_->setMaxLength(std::max(Company_name_limit(current), int(Q(current).size())));
    name_box_->setStyleSheet(Dialog_style_sheet());
    name_box_->setText(Q(current));
    // Selected, so typing replaces the whole name.
    name_box_->selectAll();
    name_box_->setGeometry(60, 140, Width - 120, 32);
    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->setGeometry(Width / 2 - 130, Height - 52, 120, 34);
    cancel_ = new PictureButton(QStringLiteral("Cancel"), this);
    cancel_->setGeometry(Width / 2 + 10, Height - 52, 120, 34);
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Confirm(); });
    QObject::connect(cancel_, &QAbstractButton::clicked, this, [this] { reject(); });
    // OK is enabled only while the engine accepts the typed name. It is checked on every edit and
    // once at the start, so the dialog can open with OK disabled.
    auto update_ok = [this] {
        ok_->setEnabled(Can_confirm_company_name(program_.engine().game, company_, name_box_->text().toStdString()));
    };
    QObject::connect(name_box_, &QLineEdit::textChanged, this, update_ok);
    update_ok();
    name_box_->setFocus();
}

void RenameCompanyDialog::Confirm() {
    // Return and Enter also reach Confirm, so it checks OK's state itself to keep a refused name
    // from being sent.
    if (!ok_->isEnabled()) return;
    program_.services().Sound(106);
    Engine& e = program_.engine();
    // The rename is sent for the game's current player. Only a done result closes the dialog;
    // otherwise it stays open with the text as typed.
    if (Apply_input(e, {e.game.CurrentPlayer, InputKind::Rename_company, {company_}, name_box_->text().toStdString()}).done)
        accept();
}

void RenameCompanyDialog::keyPressEvent(QKeyEvent* ev) {
    switch (ev->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Confirm(); ev->accept(); return;
    case Qt::Key_Escape: reject(); ev->accept(); return;
    default: break;
    }
    SkinnedDialog::keyPressEvent(ev);
}

void RenameCompanyDialog::paint_content(QPainter& p) {
    p.setPen(colours::InkSoft);
    p.setFont(Sans(12));
    // The current name is read from the game on each paint, above the edit box at y 140.
    p.drawText(QRectF(30, 52, Width - 60, 18), Qt::AlignCenter, QString::fromUtf8(RenameCurrentCaption));
    p.setPen(colours::Ink);
    p.setFont(Serif(18, QFont::Bold));
    p.drawText(QRectF(30, 70, Width - 60, 28), Qt::AlignCenter, Q(program_.engine().game.CompanyName[company_]));
    p.setPen(colours::InkSoft);
    p.setFont(Sans(12));
    p.drawText(QRectF(30, 118, Width - 60, 18), Qt::AlignCenter, QString::fromUtf8(RenameNewCaption));
}

}  // namespace vm::gui
