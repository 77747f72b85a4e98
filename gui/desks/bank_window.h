// The bank (`frmBanken`, "Vellmark Bank") and its conditions window
// (`frmBanken_villkor`). The engine lends and takes loans back (Låna,
// Avbetala) and gives every figure and refusal; the window shows the two tabs
// (borrow, amortize), the amount field (`txtBelopp`) and four buttons: close,
// borrow or amortize (in the same place, one per tab) and conditions.
//
// The amount field takes digits and Backspace only and is regrouped by
// thousands after every change, the caret keeping its distance from the end.
// Enter in it acts as the tab's button; Escape closes the window. Every button
// plays `click`. Refusals go to the message window with the engine's texts.
#pragma once

#include <QString>

#include "desks/bank.h"
#include "desks/conditions_window.h"
#include "desks/desk_window.h"

class QLineEdit;

namespace vm::gui {

struct Services;
class PictureButton;

class BankWindow : public DeskWindow {
public:
    enum class Tab { Borrow, Amortize };  // BankView −1 (at opening) and 0

    // The desk for the seat to play; `owner` is the board.
    BankWindow(Services& services, QWidget* owner = nullptr);

    Tab tab() const { return tab_; }
    QLineEdit* amount_field() const { return amount_; }
    PictureButton* borrow_tab() const { return borrow_tab_; }
    PictureButton* amortize_tab() const { return amortize_tab_; }
    PictureButton* borrow_button() const { return borrow_; }
    PictureButton* amortize_button() const { return amortize_; }
    PictureButton* conditions_button() const { return conditions_; }
    PictureButton* close_button() const { return close_; }
    // The captions and figures shown now, top to bottom.
    const std::vector<std::pair<QString, QString>>& rows() const { return rows_; }

    // Flap_Click: lays out `tab`, prefills the amount field on the amortizing
    // tab (empties it on the borrowing tab) and shows the figures.
    void Take_tab(Tab tab);

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool eventFilter(QObject* watched, QEvent* ev) override;
    void paint_content(QPainter& p) override;
    void Game_changed() override { Visa_info(); }

private:
    void Visa_info();  // the figures of the current tab
    void Act();        // the tab's button: Låna or Avbetala, then the figures
    void Edited();     // the field regrouped after a change
    void Click_sound();

    Services& services_;
    Tab tab_ = Tab::Borrow;
    QLineEdit* amount_;
    PictureButton* borrow_tab_;
    PictureButton* amortize_tab_;
    PictureButton* borrow_;
    PictureButton* amortize_;
    PictureButton* conditions_;
    PictureButton* close_;
    std::vector<std::pair<QString, QString>> rows_;
    QString note_;
    QString amount_caption_;
    bool reformatting_ = false;
};

// The conditions window: the lending model and its rules; OK, Escape, Enter
// and Space close it.
class BankConditionsWindow : public ConditionsWindow {
public:
    BankConditionsWindow(Services& services, QWidget* parent = nullptr);

protected:
    void paint_content(QPainter& p) override;

private:
    BankConditions conditions_;
};

}  // namespace vm::gui
