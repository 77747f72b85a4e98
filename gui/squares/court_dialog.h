// The court (`frmJail`), headed "Vellmark City Court": the "judge" picture,
// the accusation and two buttons, confess (1) and bribe (2). The button
// pressed goes to the engine's judge once; the window shows the verdict it
// returns, the two buttons go and only OK (0) remains. The sound `court` plays
// on opening, `click` on every button; Escape, Enter and the space bar press
// OK once it shows. For a computer seat the `DatorAI` timer presses the
// seat's plea after 3,000 ms and OK 4,000 ms after the verdict.
#pragma once

#include <QTimer>
#include <functional>

#include "table.h"
#include "ui/skinned_dialog.h"

class QLabel;

namespace vm::gui {

struct Services;
class PictureButton;

class CourtDialog : public SkinnedDialog {
public:
    static constexpr int PleaMs = 3000;
    static constexpr int ComputerOkMs = 4000;
    using Judge = std::function<Table::CourtVerdict(Table::CourtPlea)>;

    CourtDialog(Services& services, const Table::CourtHearing& hearing, Judge judge, QWidget* parent = nullptr);

    // The verdict shown, once a plea was made.
    bool judged() const { return judged_; }
    const Table::CourtVerdict& verdict() const { return verdict_; }
    bool auto_pressing() const { return computer_.isActive(); }

    QLabel* accusation_label() const { return accusation_; }
    QLabel* verdict_label() const { return verdict_label_; }
    PictureButton* confess_button() const { return confess_; }
    PictureButton* bribe_button() const { return bribe_; }
    PictureButton* ok_button() const { return ok_; }

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;

private:
    void Plead(Table::CourtPlea plea);
    void Press_ok();

    Services& services_;
    Table::CourtHearing hearing_;
    Judge judge_;
    Table::CourtVerdict verdict_;
    QLabel* accusation_;
    QLabel* verdict_label_;
    PictureButton* confess_;
    PictureButton* bribe_;
    PictureButton* ok_;
    QTimer computer_;
    bool judged_ = false;
    bool pressed_ = false;
};

}  // namespace vm::gui
