// The Hall of Fame list (`frmTopplista`): the three places ("1. " + name)
// with their fortunes, each text in pale yellow over a brown shadow of itself
// on the list's plaque between two trophies, and OK, which closes it (so do
// Escape, Enter and Space). It plays `cher` when it opens (sound on) and
// stands a little above the middle of the screen.
//
// Two buttons beside OK switch between the list of this computer and the
// Hall of Fame on the Internet ("Online"): the best results as the server's
// /halloffame.json gives them (rank, name, fortune, a tick when verified),
// asked for each time the tab is chosen, or a plain note when the server
// cannot be reached.
#pragma once

#include "online/hof_client.h"
#include "turn/turn_views.h"
#include "ui/skinned_dialog.h"

class QLabel;
class QListWidget;

namespace vm::gui {

struct Services;
class PictureButton;

class HallOfFameWindow : public SkinnedDialog {
public:
    HallOfFameWindow(Services& services, const HallOfFameList& list, QWidget* parent = nullptr);
    const HallOfFameList& list() const { return list_; }
    PictureButton* ok_button() const { return ok_; }
    PictureButton* local_button() const { return local_tab_; }
    PictureButton* online_button() const { return online_tab_; }
    bool showing_online() const { return online_; }
    // The Online tab's rows ("1. Name  $fortune  verified") and its note.
    QStringList online_rows() const;
    QString online_note() const;

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;

private:
    void Press_ok();
    void Show_online(bool online);
    void Take_list(const HofClient::Outcome& outcome);
    Services& services_;
    HallOfFameList list_;
    PictureButton* ok_ = nullptr;
    PictureButton* local_tab_ = nullptr;
    PictureButton* online_tab_ = nullptr;
    QListWidget* rows_ = nullptr;
    QLabel* note_ = nullptr;
    HofClient client_;
    bool online_ = false;
    bool loaded_ = false;
};

}  // namespace vm::gui
