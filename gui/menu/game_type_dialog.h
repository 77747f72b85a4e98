// The game-type dialog (`frmTypavspel`, "Type of game", heading "Choose game
// type"): four choices as radio pictures with their labels, the amount box of
// type 2 and the minutes box of type 3, and OK. Tab moves the selection
// 1 → 2 → 3 → 4 → 1. Every action is a call of the engine's rules
// (state/setup_game_type.h) on the dialog's GameTypeSetup.
#pragma once

#include <QAbstractButton>
#include <array>

#include "state/setup_game_type.h"
#include "ui/skinned_dialog.h"

class QLineEdit;
class QLabel;

namespace vm::gui {

struct Services;
class PictureButton;

// A radio picture: a brass disc, filled when selected.
class RadioPicture : public QAbstractButton {
public:
    explicit RadioPicture(QWidget* parent = nullptr);
    void set_selected(bool on) {
        selected_ = on;
        update();
    }
    bool selected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool selected_ = false;
};

class GameTypeDialog : public SkinnedDialog {
public:
    explicit GameTypeDialog(Services& services, QWidget* parent = nullptr);
    const GameTypeSetup& setup() const { return setup_; }
    RadioPicture* radio(int type) const { return radios_[static_cast<std::size_t>(type)]; }
    QLabel* label(int type) const { return labels_[static_cast<std::size_t>(type)]; }
    QLineEdit* amount() const { return amount_; }
    QLineEdit* minutes() const { return minutes_; }
    PictureButton* ok() const { return ok_; }
    const SetupCheck& last_check() const { return last_check_; }
    void Accept();
    void Select(int type);

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;

private:
    void Show_selection();
    void Focus(SetupField field);

    Services& services_;
    GameTypeSetup setup_;
    std::array<RadioPicture*, 5> radios_{};
    std::array<QLabel*, 5> labels_{};
    QLineEdit* amount_ = nullptr;
    QLineEdit* minutes_ = nullptr;
    PictureButton* ok_ = nullptr;
    SetupCheck last_check_;
};

}  // namespace vm::gui
