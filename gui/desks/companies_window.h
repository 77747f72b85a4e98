// The companies desk (`frmCompanies`): the take-over tab, where the current
// seat applies to take over another seat's company at a chance the slider
// sets, and the sales tab, where it sells one of its own companies back to
// the city. The company information window (`frmInfoomföretag`) and the
// change of a company's name (`frmChange_Company_name`).
//
// Every figure and every decision comes from the engine (desks/companies.h);
// the windows show them, and show the engine's texts in the message window.
#pragma once

#include <array>

#include "desks/companies.h"
#include "ui/skinned_dialog.h"

class QSlider;
class QLineEdit;

namespace vm::gui {

class Program;
class PictureButton;

class CompaniesWindow : public SkinnedDialog {
public:
    static constexpr int Width = 600;
    static constexpr int Height = 560;

    // Opens where the desk opens, or on `company` when it qualifies for a tab.
    CompaniesWindow(Program& program, int company, QWidget* parent = nullptr);
    ~CompaniesWindow() override;

    // The desk open now, or nullptr.
    static CompaniesWindow* Open_one();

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
    void done(int result) override;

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

// The company information window: about the company, its assets and fees,
// and its shareholders; previous and next step through all 28 companies.
class CompanyInfoWindow : public SkinnedDialog {
public:
    static constexpr int Width = 640;
    static constexpr int Height = 600;
    enum class Page { About, Assets, Shareholders };

    CompanyInfoWindow(Program& program, int company, QWidget* parent = nullptr);
    ~CompanyInfoWindow() override;
    static CompanyInfoWindow* Open_one();

    void Show_company(int company);
    void Show_page(Page page);
    int company() const { return info_.company; }
    const CompanyInfo& info() const { return info_; }
    PictureButton* rename_button() const { return rename_; }
    PictureButton* page_button(Page page) const { return pages_[static_cast<std::size_t>(page)]; }

protected:
    void paint_content(QPainter& p) override;
    void keyPressEvent(QKeyEvent*) override;
    void done(int result) override;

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

// Opens the information window on `company` (or shows it there when open).
void Open_company_info(Program& program, int company);

}  // namespace vm::gui
