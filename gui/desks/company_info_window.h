// The company information window (`frmInfoomföretag`): about the company,
// its assets and visitor's fees, and its shareholders with the price chart;
// previous and next step through all 28 companies. A click on a site of the
// board, while neither the buildings window nor the companies desk is open,
// opens it on that company or switches it there. And the change of a
// company's name (`frmChange_Company_name`), opened from it.
#pragma once

#include <array>

#include "desks/companies.h"
#include "desks/desk_window.h"

class QLineEdit;

namespace vm::gui {

class Program;
class PictureButton;

// The company information window: about the company, its assets and fees,
// and its shareholders; previous and next step through all 28 companies.
class CompanyInfoWindow : public DeskWindow {
public:
    static constexpr int Width = 640;
    static constexpr int Height = 600;
    enum class Page { About, Assets, Shareholders };

    // `owner` is the board.
    CompanyInfoWindow(Program& program, int company, QWidget* owner = nullptr);

    void Show_company(int company);
    void Show_page(Page page);
    int company() const { return info_.company; }
    const CompanyInfo& info() const { return info_; }
    PictureButton* rename_button() const { return rename_; }
    PictureButton* page_button(Page page) const { return pages_[static_cast<std::size_t>(page)]; }

protected:
    void paint_content(QPainter& p) override;
    void keyPressEvent(QKeyEvent*) override;
    void Closing() override;
    void Game_changed() override { Refresh(); }

private:
    void Refresh();
    void Paint_about(QPainter& p);
    void Paint_assets(QPainter& p);
    void Paint_shareholders(QPainter& p);
    void Paint_chart(QPainter& p, const QRectF& box);

    Program& program_;
    CompanyInfo info_;
    Page page_ = Page::About;
    std::array<PictureButton*, 3> pages_{};
    std::array<PictureButton*, 3> periods_{};  // the chart's 10, 30 and 100 turns
    int chart_turns_ = 100;
    PictureButton* previous_ = nullptr;
    PictureButton* next_ = nullptr;
    PictureButton* rename_ = nullptr;
    PictureButton* close_ = nullptr;
};

// "Changing the company's name": the current name, the new one (starting as
// the whole current name, all selected; at most 20 characters or the current
// name's length when that is longer), OK only while the engine accepts the
// name; Escape cancels.
class RenameCompanyDialog : public SkinnedDialog {
public:
    static constexpr int Width = 440;
    static constexpr int Height = 250;
    RenameCompanyDialog(Program& program, int company, QWidget* parent = nullptr);
    QLineEdit* name_box() const { return name_box_; }
    PictureButton* ok_button() const { return ok_; }

protected:
    void paint_content(QPainter& p) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void Confirm();
    Program& program_;
    int company_;
    QLineEdit* name_box_ = nullptr;
    PictureButton* ok_ = nullptr;
    PictureButton* cancel_ = nullptr;
};

}  // namespace vm::gui
