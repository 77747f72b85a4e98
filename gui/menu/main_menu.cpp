/*
 * Builds the program's fixed-size main window, with seven picture buttons stacked on a glass panel
 * over a painted skyline. Each button's click goes through Press, which calls one Program action
 * chosen by the button's index. The captions and icons arrays fix that index, while the rows array
 * only sets where each button stands, so the network button (index 6) is drawn in row 2. The
 * skyline is drawn once into a pixmap and reused until the size or device pixel ratio changes,
 * while the plaque and panel are repainted every time. Closing the window ends the program, as the
 * leave button does.
 */
#include "menu/main_menu.h"

#include <QCloseEvent>
#include <QDateTime>
#include <cstdio>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QScreen>

#include "app/program.h"
#include "help/help.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/placement.h"
#include "ui/style.h"

namespace vm::gui {

namespace {
constexpr int Width = 560;
constexpr int Height = 620;
// The buttons, one under the other on a glass panel with a margin round them.
constexpr int ButtonCount = 7;
constexpr int ButtonHeight = 46;
constexpr int ButtonStep = 54;
constexpr int PanelTop = 192;
constexpr int PanelMargin = 10;
// Six steps between seven buttons, plus the last button and a margin above and below: 6*54 + 46 +
// 2*10 = 390, so the panel runs from 192 to 582 inside the 620-high window.
constexpr int PanelHeight = (ButtonCount - 1) * ButtonStep + ButtonHeight + 2 * PanelMargin;

// The city at dusk behind the buttons: our own skyline.
void Paint_city(QPainter& p, const QRectF& r) {
    // Vertical gradient from the top edge of r to its bottom, going from the dark upper sky to the
    // light band at the horizon.
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(34, 46, 86));
    sky.setColorAt(0.55, QColor(170, 96, 80));
    sky.setColorAt(0.8, QColor(236, 170, 96));
    sky.setColorAt(1, QColor(250, 214, 140));
    p.fillRect(r, sky);
    // Stars and the moon.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 230, 200));
    // Star positions are in the window's design units, because Paint_city is always handed the
    // 560x620 design rectangle.
    const QPointF stars[] = {{40, 30}, {90, 70}, {150, 24}, {230, 52}, {300, 18}, {380, 60}, {450, 30}, {510, 80}, {180, 96}, {470, 120}};
    for (const QPointF& s : stars) p.drawEllipse(s, 1.3, 1.3);
    // The glow's gradient radius (26) is smaller than the disc it fills (30), so the halo fades to
    // transparent before the disc's edge; the solid 13-radius disc on top is the moon itself.
    QRadialGradient moon(QPointF(470, 70), 26);
    moon.setColorAt(0, QColor(255, 252, 236));
    moon.setColorAt(1, QColor(255, 240, 200, 0));
    p.setBrush(moon);
    p.drawEllipse(QPointF(470, 70), 30, 30);
    p.setBrush(QColor(255, 250, 230));
    p.drawEllipse(QPointF(470, 70), 13, 13);
    // Two rows of buildings, lit windows in the front row.
    const double base = r.bottom();
    p.setBrush(QColor(70, 52, 70));
    const double back[][2] = {{0, 130}, {40, 170}, {70, 150}, {120, 210}, {150, 160}, {200, 190}, {250, 150}, {290, 240},
                              {320, 180}, {370, 200}, {410, 160}, {450, 220}, {490, 170}, {530, 190}};
    // Each back-row entry is {x, height}, all 44 wide and standing on the bottom edge.
    for (const auto& b : back) p.drawRect(QRectF(b[0], base - b[1], 44, b[1]));
    // Front-row entries are {x, height, width}; this row is drawn after the back row so it covers
    // it.
    const double front[][3] = {{0, 90, 60}, {62, 120, 48}, {112, 80, 70}, {184, 150, 46}, {232, 100, 64}, {298, 170, 40},
                               {340, 110, 56}, {398, 84, 62}, {462, 130, 50}, {514, 96, 46}};
    for (const auto& b : front) {
        const QRectF body(b[0], base - b[1], b[2], b[1]);
        p.setBrush(QColor(44, 32, 40));
        p.drawRect(body);
        p.setBrush(QColor(255, 214, 120, 210));
        // Windows sit on a 13 by 16 grid inside each body, and the arithmetic test leaves some
        // dark in a fixed pattern. For example, the first building has its top at 620-90 = 530, so
        // its first window is at x 7, y 540, and int(49+1620) % 5 = 4, so that window is lit.
        for (double y = body.top() + 10; y < body.bottom() - 12; y += 16)
            for (double x = body.left() + 7; x < body.right() - 9; x += 13)
                if (int(x * 7 + y * 3) % 5 != 0) p.drawRect(QRectF(x, y, 5, 7));
    }
    // The clock tower of the exchange.
    p.setBrush(QColor(44, 32, 40));
    // The tower body is 28 wide and 230 high; the roof triangle rises 38 above it, and the clock
    // face sits 20 below the body's top.
    p.drawRect(QRectF(276, base - 230, 28, 230));
    p.drawPolygon(QPolygonF({{272, base - 230}, {290, base - 268}, {308, base - 230}}));
    p.setBrush(QColor(255, 236, 180));
    p.drawEllipse(QPointF(290, base - 210), 9, 9);
}
}  // namespace

MainMenu::MainMenu(Program& program) : QWidget(nullptr), program_(program) {
    Set_help_page(this, "index.html");
    setWindowTitle(QStringLiteral("Vellmark II"));
    setFixedSize(Width, Height);
    // The index into these three arrays is the value Press switches on and the slot in buttons_,
    // so the order of the entries must match the cases in Press.
    static const char* captions[7] = {"New game", "Open game", "Hall of Fame", "Help", "Credits", "Leave", "Network game..."};
    static const art::Icon icons[7] = {art::Icon::NewGame, art::Icon::OpenGame, art::Icon::HallOfFame, art::Icon::Help,
                                       art::Icon::Credits, art::Icon::Leave,    art::Icon::Network};
    // Row on screen for each index. For example, the network button has index 6 and row 2, so its
    // top is 192 + 10 + 2*54 = 310.
    static const int rows[7] = {0, 1, 3, 4, 5, 6, 2};  // the network game below open game
    for (int i = 0; i < ButtonCount; ++i) {
        auto* b = new PictureButton(QString::fromLatin1(captions[i]), icons[i], this);
        b->set_font_px(17);
        // At x 150 and 260 wide, each button leaves 20 pixels of panel on either side, since the
        // panel spans x 130 to 430.
        b->setGeometry(150, PanelTop + PanelMargin + rows[i] * ButtonStep, 260, ButtonHeight);
        // i is captured by value, so each lambda keeps its own index after the loop moves on.
        QObject::connect(b, &QAbstractButton::clicked, this, [this, i] { Press(i); });
        buttons_[static_cast<std::size_t>(i)] = b;
    }
    Place_centred(this);
}

// Clicking the button emits clicked, so this runs Press(0) by the same path as a user's click.
void MainMenu::Newgame() { buttons_[0]->click(); }

void MainMenu::Press(int index) {
    switch (index) {
    case 0:
        program_.Menu_new_game();
        break;
    case 1:
        program_.Menu_open_game();
        break;
    case 2:
        program_.Show_hall_of_fame();
        break;
    case 3:
        program_.Show_help();
        break;
    case 4:
        program_.Show_credits();
        break;
    case 5:
        program_.End_program();
        break;
    case 6:
        program_.Network_game();
        break;
    default:
        break;
    }
}

void MainMenu::keyPressEvent(QKeyEvent* ev) {
    // F1 opens help from anywhere in the menu; every other key gets the default handling.
    if (ev->key() == Qt::Key_F1) program_.Show_help();
    else QWidget::keyPressEvent(ev);
}

void MainMenu::closeEvent(QCloseEvent* ev) {
    // Closing the menu leaves the program, as its leave button does.
    ev->accept();
    // End_program is called only while program_ does not yet report itself ended, so a close that
    // follows an ended program does not end it again.
    if (!program_.ended()) program_.End_program();
}

void MainMenu::paintEvent(QPaintEvent*) {
    // The flag is static, so it is shared by every MainMenu and the time is printed only on the
    // first paint in the process.
    static bool first = true;
    if (first && qEnvironmentVariableIsSet("VELLMARK_STARTUP_TIME")) {
        // For measuring the start: the moment the menu is first drawn (ms since the epoch).
        std::fprintf(stderr, "vellmark: main menu drawn at %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    }
    first = false;
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const qreal dpr = devicePixelRatioF();
    // The pixmap is compared against the widget's size in device pixels. The widget has a fixed
    // size, so in practice a change of pixel ratio, such as a move to another screen, is what
    // rebuilds it.
    if (skyline_.size() != size() * dpr) {
        skyline_ = QPixmap(size() * dpr);
        skyline_.setDevicePixelRatio(dpr);
        QPainter sp(&skyline_);
        sp.setRenderHint(QPainter::Antialiasing);
        // The pixmap carries the pixel ratio, so the city is painted in logical 560x620 units and
        // stays sharp on high-density screens.
        Paint_city(sp, QRectF(0, 0, Width, Height));
    }
    p.drawPixmap(0, 0, skyline_);
    // The title on a brass plaque.
    const QRectF plaque(70, 40, Width - 140, 140);
    Paint_skin(p, plaque, 0);
    art::Emblem(p, QRectF(plaque.left() + 22, plaque.top() + 28, 60, 70));
    art::Emblem(p, QRectF(plaque.right() - 82, plaque.top() + 28, 60, 70));
    QFont f = Serif(46, QFont::Bold);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 160));
    // A faint white copy offset by 1.5 pixels goes under the mahogany title to give it a raised
    // edge.
    p.drawText(plaque.adjusted(0, 14, 0, -40).translated(1.5, 1.5), Qt::AlignCenter, QStringLiteral("Vellmark II"));
    p.setPen(colours::Mahogany);
    p.drawText(plaque.adjusted(0, 14, 0, -40), Qt::AlignCenter, QStringLiteral("Vellmark II"));
    p.setFont(Serif(15, QFont::Normal));
    p.setPen(colours::InkSoft);
    p.drawText(QRectF(plaque.left(), plaque.bottom() - 46, plaque.width(), 24), Qt::AlignCenter,
               QStringLiteral("The game of fortunes in the city of Vellmark"));
    // A dark glass panel behind the buttons.
    p.setPen(QPen(QColor(201, 162, 74, 160), 1.2));
    p.setBrush(QColor(30, 20, 14, 150));
    // The panel is 300 wide from x 130, which frames the 260-wide buttons; its height comes from
    // PanelHeight.
    p.drawRoundedRect(QRectF(130, PanelTop, 300, PanelHeight), 12, 12);
}

}  // namespace vm::gui
