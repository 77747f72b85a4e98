// The credits window (`frmCredits`) and the about window (`frmOmSpelet`):
// our own small windows with the team's roles and the program's facts.
#pragma once

#include "ui/skinned_dialog.h"

namespace vm::gui {

struct Services;

class CreditsWindow : public SkinnedDialog {
public:
    explicit CreditsWindow(Services& services, QWidget* parent = nullptr);

protected:
    void paint_content(QPainter& p) override;
    void keyPressEvent(QKeyEvent*) override;
};

class AboutWindow : public SkinnedDialog {
public:
    AboutWindow(Services& services, bool sound_device, QWidget* parent = nullptr);
    QStringList facts() const { return facts_; }

protected:
    void paint_content(QPainter& p) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QStringList facts_;
};

}  // namespace vm::gui
