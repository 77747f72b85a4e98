// The notices of the event squares that only inform and take OK: a picture,
// a few lines of text and the OK button (NoticeDialog); the bills of the
// water plant (`frmVatten`), the power plant (`frmEl`) and the vacation
// (`frmSemester`) are such notices (BillDialog). The mayor election and the
// robbery build on the same window (mayor_dialog.h, robbery_dialog.h).
//
// The notice plays its sound when it opens. For a computer seat its DatorAI
// timer presses OK after the notice's delay; Escape, Enter and Space press OK
// too, and OK plays `click`. The engine settles what the notice showed after
// the window has closed.
#pragma once

#include <QFont>
#include <QTimer>
#include <functional>
#include <vector>

#include "table.h"
#include "ui/skinned_dialog.h"

namespace vm::gui {

struct Services;
class PictureButton;

// A framed picture of an event square: a background running from `top` to
// `bottom` inside a thin brass frame; `scene` draws into the frame's inside.
void Paint_vignette(QPainter& p, const QRectF& box, const QColor& top, const QColor& bottom,
                    const std::function<void(QPainter&, const QRectF&)>& scene);

class NoticeDialog : public SkinnedDialog {
public:
    struct Line {
        QString text;  // "\n" breaks the line
        QFont font;
        QColor colour;
        double gap_before = 8;
    };
    struct Content {
        QString title;
        std::function<void(QPainter&, const QRectF&)> picture;  // drawn in the picture's box
        std::vector<Line> lines;
        int sound = 0;          // 101..126, played when the window opens
        bool computer = false;  // the DatorAI timer presses OK after computer_ms
        int computer_ms = 4000;
    };

    NoticeDialog(Services& services, Content content, QWidget* parent = nullptr);

    const Content& content() const { return content_; }
    // The lines' texts, in order.
    QStringList texts() const;
    PictureButton* ok_button() const { return ok_; }
    bool auto_closing() const { return timer_.isActive(); }
    int auto_close_ms() const { return timer_.interval(); }

    static constexpr int Width = 440;

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;
    void reject() override;

private:
    void Press();

    Services& services_;
    Content content_;
    std::vector<QRectF> line_boxes_;
    QRectF picture_box_;
    PictureButton* ok_;
    QTimer timer_;
    bool pressed_ = false;
};

// The water plant, the power plant and the vacation.
class BillDialog : public NoticeDialog {
public:
    enum class Kind { Water, Power, Vacation };
    static constexpr int WaterComputerMs = 4200;
    static constexpr int PowerComputerMs = 4000;
    static constexpr int VacationComputerMs = 4000;

    // Kind Water or Power.
    BillDialog(Services& services, Kind kind, const Table::UtilityBill& bill, QWidget* parent = nullptr);
    BillDialog(Services& services, const Table::VacationTrip& trip, QWidget* parent = nullptr);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

}  // namespace vm::gui
