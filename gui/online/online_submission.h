// The Hall of Fame on the Internet, from the winner window of a contest game
// whose seat 1 has more than $100,000,000:
//  1. the greeting (OK);
//  2. what will be sent, the name, the fortune and the verification code, with
//     Send and Cancel in place of OK; Cancel sends nothing;
//  3. Send: the form (with the game's journal) goes to the server while a
//     note says so, with Cancel; the window does not freeze, and no answer
//     within 15 seconds is a failure;
//  4. "The registration succeeded." when the server took it; when it has
//     the game already, that it is already in the Hall of Fame; else the
//     text to send by e-mail, with the address from the settings. Nothing is sent
//     again by itself, and the game's state is only read.
#pragma once

#include <QString>
#include <string>

#include "online/hof_client.h"
#include "ui/skinned_dialog.h"

class QLabel;

namespace vm::gui {

struct Services;
class PictureButton;

// The note shown while the form is on its way, with Cancel.
class SendingWindow : public SkinnedDialog {
public:
    SendingWindow(Services& services, const OnlineSettings& settings, const QByteArray& body, QWidget* parent = nullptr);
    const HofClient::Outcome& outcome() const { return outcome_; }
    PictureButton* cancel_button() const { return cancel_; }

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void reject() override;

private:
    Services& services_;
    OnlineSettings settings_;
    QByteArray body_;
    HofClient client_;
    PictureButton* cancel_;
    HofClient::Outcome outcome_;
    bool started_ = false;
};

// The texts of the steps.
// With the game's record (its journal) the confirmation says so in a last line.
QString Online_confirmation(const std::string& lines, bool with_record = true);
// The server has this game already (it answered 409).
QString Online_already();
QString Online_success();
QString Online_failure(const std::string& lines, const QString& email);

// Runs steps 2 to 4 (the greeting has been shown) for the game in the
// engine, whose journal is `journal_text`. Returns whether the server took it.
bool Offer_hall_of_fame(Services& services, const std::string& journal_text, QWidget* parent);

}  // namespace vm::gui
