// The main menu (`frmMeny`): picture buttons over a view of the city —
// 0 new game, 1 open game, 2 the Hall of Fame list, 3 help, 4 credits,
// 5 leave the program, and 6 a network game (shown below open game).
#pragma once

#include <QWidget>
#include <array>

namespace vm::gui {

class Program;
class PictureButton;

class MainMenu : public QWidget {
public:
    explicit MainMenu(Program& program);
    PictureButton* button(int index) const { return buttons_[static_cast<std::size_t>(index)]; }
    // frmMeny_Newgame: presses the new-game button.
    void Newgame();

protected:
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void Press(int index);
    Program& program_;
    std::array<PictureButton*, 7> buttons_{};
    QPixmap skyline_;
};

}  // namespace vm::gui
