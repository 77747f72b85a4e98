// The visit to another seat's site (`frmBetalahyra`): the "payvisit"
// picture, the welcome, the owner and the night symbols (stars for a service
// company, coins for a trading company; one row for k up to 3, else two rows
// of k) in their pale form. The `Animering` timer first ticks after
// first_count_ms; each tick lights the next symbol while the counter does not
// exceed the nights and waits the next interval; when the counter passes the
// nights the cost of the visit shows. With no buildings the window shows
// "No buildings -" / "no visitor's fee!" and no symbols.
//
// Sounds: `pay` on opening (`nopay` without buildings), `click` on OK. For a
// computer payer the `DatorAI` timer presses OK computer_delay_ms after the
// count (at once from the opening without buildings). OK, Enter, Escape and
// the space bar close the window at any moment; the engine settles the visit
// after it has closed.
#pragma once

#include <QTimer>
#include <vector>

#include "table.h"
#include "ui/skinned_dialog.h"

class QLabel;

namespace vm::gui {

struct Services;
class PictureButton;

class RentDialog : public SkinnedDialog {
public:
    RentDialog(Services& services, const Table::RentVisit& visit, QWidget* parent = nullptr);

    const Table::RentVisit& visit() const { return visit_; }
    // Nights counted so far (lit symbols).
    int lit() const { return lit_; }
    // The count has ended and the cost shows.
    bool counted() const { return counted_; }
    bool counting() const { return count_.isActive(); }
    bool auto_closing() const { return computer_.isActive(); }
    // The wait set on the count's timer (scaled), and on the computer's.
    int count_interval_ms() const { return count_.interval(); }
    int auto_close_ms() const { return computer_.interval(); }
    // Runs the count's next tick now, as `Animering` does when it fires.
    void Advance_count();

    QLabel* welcome_label() const { return welcome_; }
    QLabel* owner_label() const { return owner_; }
    QLabel* nights_label() const { return nights_; }
    QLabel* cost_caption_label() const { return cost_caption_; }
    QLabel* cost_label() const { return cost_; }
    QLabel* no_fee_label() const { return no_fee_; }
    PictureButton* ok_button() const { return ok_; }
    // The centre of night symbol i (0-based, left to right, top row first), in window pixels.
    QPointF symbol_centre(int i) const;

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;

private:
    void Press();
    int Rows() const;

    Services& services_;
    Table::RentVisit visit_;
    QLabel* welcome_;
    QLabel* owner_;
    QLabel* nights_;
    QLabel* cost_caption_;
    QLabel* cost_;
    QLabel* no_fee_;
    PictureButton* ok_;
    QTimer count_;
    QTimer computer_;
    int counter_ = 0;
    int lit_ = 0;
    bool counted_ = false;
    bool pressed_ = false;
    double symbols_top_ = 0;
};

}  // namespace vm::gui
