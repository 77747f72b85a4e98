// The companies desk (`frmCompanies`): the take-over tab, where the current
// seat applies to take over another seat's company at a chance the slider
// sets, and the sales tab, where it sells one of its own companies back to
// the city. While it is open, a click on the board's site of a company the
// tab takes (another seat's to take over, the seat's own to sell) chooses it.
//
// Every figure and every decision comes from the engine (desks/companies.h);
// the desk shows them, sends its deals through the game's door and shows the
// engine's texts in the message window.
#pragma once

#include <array>

#include "desks/companies.h"
#include "desks/desk_window.h"

class QSlider;

namespace vm::gui {

class Program;
class PictureButton;

class CompaniesWindow : public DeskWindow {
public:
    static constexpr int Width = 600;
    static constexpr int Height = 560;

    // Opens where the desk opens, or on `company` when it qualifies for a
    // tab; `owner` is the board.
    CompaniesWindow(Program& program, int company, QWidget* owner = nullptr);

    // cmdMarkera_företag: a board click on a qualifying site chooses it.
    void Select(int company);
    // The tab labels; a tab no company qualifies for shows the refusal and stays.
    void Take_tab(CompaniesTab tab);
    void Set_accept_chance(int chance);

    CompaniesTab tab() const { return tab_; }
    int company() const { return company_; }
    int accept_chance() const { return accept_chance_; }
    const CompaniesPanel& panel() const { return panel_; }
    PictureButton* apply_button() const { return apply_; }
    PictureButton* sell_button() const { return sell_; }
    PictureButton* tab_button(CompaniesTab tab) const { return tabs_[static_cast<std::size_t>(tab)]; }
    PictureButton* previous_button() const { return previous_; }
    PictureButton* next_button() const { return next_; }
    QSlider* slider() const { return slider_; }

protected:
    void paint_content(QPainter& p) override;
    void keyPressEvent(QKeyEvent*) override;
    void Closing() override;

private:
    void Refresh();
    void Step(int step);
    void Apply();
    void Sell();

    Program& program_;
    int seat_ = 0;
    int company_ = 0;
    int accept_chance_ = OpeningAcceptChance;
    CompaniesTab tab_ = CompaniesTab::TakeOver;
    CompaniesPanel panel_;
    std::array<PictureButton*, 2> tabs_{};
    PictureButton* previous_ = nullptr;
    PictureButton* next_ = nullptr;
    PictureButton* apply_ = nullptr;
    PictureButton* sell_ = nullptr;
    PictureButton* close_ = nullptr;
    QSlider* slider_ = nullptr;
};

}  // namespace vm::gui
