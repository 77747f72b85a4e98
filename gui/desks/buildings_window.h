// The buildings window ("Buy and Sell buildings"): three tabs (infrastructure,
// apartments and shops, main buildings), the previous and next buttons that
// step through the seat's companies, the status line, one line per row with
// its buy and sell buttons, and the visitor's fees at the bottom.
//
// The window draws Buildings_view and sends its deals through the game's
// door; a refusal is shown in the message window with the engine's text.
// While it is open the selected site blinks on the board, and a click on one
// of the seat's sites or on the label of a district the seat owns whole
// selects that company. Escape and Close close it.
#pragma once

#include <array>

#include "journal/input.h"
#include "squares/buildings.h"
#include "desks/desk_window.h"

namespace vm::gui {

class Program;
class PictureButton;

class BuildingsWindow : public DeskWindow {
public:
    static constexpr int Width = 720;
    static constexpr int Height = 564;

    // Opens on `company` when the current seat owns it, else on its first
    // site; `owner` is the board.
    BuildingsWindow(Program& program, int company, QWidget* owner = nullptr);

    // Selects `company` (a board click, the previous and next buttons).
    void Select(int company);
    void Show_tab(BuildingsTab tab);
    BuildingsTab tab() const { return tab_; }
    int company() const { return window_.company; }
    const BuildingsView& view() const { return view_; }

    // The buttons, for tests: infrastructure kind 0..2; row 0..3; level 1..4.
    PictureButton* infrastructure_button(int kind) const { return infra_buy_[static_cast<std::size_t>(kind)]; }
    PictureButton* row_buy_button(int row) const { return row_buy_[static_cast<std::size_t>(row)]; }
    PictureButton* row_sell_button(int row) const { return row_sell_[static_cast<std::size_t>(row)]; }
    PictureButton* level_buy_button(int level) const { return level_buy_[static_cast<std::size_t>(level - 1)]; }
    PictureButton* level_sell_button(int level) const { return level_sell_[static_cast<std::size_t>(level - 1)]; }
    PictureButton* tab_button(BuildingsTab tab) const { return tabs_[static_cast<std::size_t>(tab)]; }
    PictureButton* previous_button() const { return previous_; }
    PictureButton* next_button() const { return next_; }

protected:
    void paint_content(QPainter& p) override;
    void keyPressEvent(QKeyEvent*) override;
    void Closing() override;
    void Game_changed() override { Refresh(); }

private:
    void Refresh();
    void Step(int step);
    // Runs an operation of the engine; shows its refusal.
    // A deal of the window through the door (the company and the kind, row or level `which`).
    void Deal(InputKind kind, int which);
    void Act(const std::string& refusal);
    void Paint_rows(QPainter& p);

    Program& program_;
    BuildingsSelection window_;
    BuildingsView view_;
    BuildingsTab tab_ = BuildingsTab::Infrastructure;
    std::array<PictureButton*, 3> tabs_{};
    PictureButton* previous_ = nullptr;
    PictureButton* next_ = nullptr;
    PictureButton* close_ = nullptr;
    std::array<PictureButton*, 3> infra_buy_{};
    std::array<PictureButton*, 4> row_buy_{}, row_sell_{};
    std::array<PictureButton*, 4> level_buy_{}, level_sell_{};
};

}  // namespace vm::gui
