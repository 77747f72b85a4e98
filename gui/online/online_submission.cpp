/*
 * Runs the online registration of a result in three windows: the confirmation, a modal
 * SendingWindow that posts the form through its own HofClient, and a closing message chosen from
 * the Outcome. SendingWindow starts the post when first shown and closes only when the client
 * reports an end. The Cancel button, Escape and closing the window therefore all go through
 * HofClient::Cancel.
 */
#include "online/online_submission.h"

#include <QKeyEvent>
#include <QLabel>
#include <QtEndian>

#include "app/services.h"
#include "online/submission.h"
#include "records/message_window.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

constexpr int Width = 420;
constexpr int Height = 170;

// The journal as it travels: its length (four bytes, big-endian) and its zlib stream, in base64.
std::string Packed_journal(const std::string& text) {
    const QByteArray packed = qCompress(QByteArray::fromStdString(text), 9);  // Qt writes the length first
    return packed.toBase64().toStdString();
}

}  // namespace

SendingWindow::SendingWindow(Services& services, const OnlineSettings& settings, const QByteArray& body, QWidget* parent)
    : SkinnedDialog(parent, QStringLiteral("Hall of Fame"), 38), services_(services), settings_(settings), body_(body) {
    setFixedSize(Width, Height);
    auto* text = new QLabel(QStringLiteral("Sending your result to the Hall of Fame on the Internet..."), this);
    text->setObjectName(QStringLiteral("lblText"));
    text->setWordWrap(true);
    text->setFont(Mono(12));
    text->setStyleSheet(QStringLiteral("color: rgb(89,51,9); background: transparent;"));
    text->setGeometry(28, 56, Width - 56, 48);
    cancel_ = new PictureButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setGeometry((Width - 96) / 2, Height - 56, 96, 34);
    QObject::connect(cancel_, &QAbstractButton::clicked, this, [this] {
        services_.Sound(106);  // click
        client_.Cancel();
    });
    // The only place this dialog accepts. Every end of the request, whether success, failure or
    // cancel, stores the Outcome and closes the window.
    client_.finished = [this](const HofClient::Outcome& o) {
        outcome_ = o;
        accept();
    };
}

void SendingWindow::showEvent(QShowEvent* ev) {
    SkinnedDialog::showEvent(ev);
    // The post goes out on the first show only, so showing the window again never resends it.
    if (started_) return;
    started_ = true;
    cancel_->setFocus();
    client_.Post_form(settings_, body_);
}

void SendingWindow::keyPressEvent(QKeyEvent* ev) {
    // Escape cancels the request instead of closing. The window closes when the cancelled Outcome
    // arrives.
    if (ev->key() == Qt::Key_Escape) {
        client_.Cancel();
        ev->accept();
        return;
    }
    SkinnedDialog::keyPressEvent(ev);
}

void SendingWindow::reject() {
    // Closing the window cancels the request; the window closes when it has ended.
    client_.Cancel();
}

QString Online_confirmation(const std::string& lines, bool with_record) {
    return QStringLiteral("To register your result the following information will be sent to us:\n\n") +
           QString::fromStdString(lines) +
           (with_record ? QStringLiteral("\n* The record of your game, by which the result is checked") : QString());
}

QString Online_already() {
    return QStringLiteral("The registration failed: this game is already in the Hall of Fame.");
}

QString Online_success() {
    return QStringLiteral("The registration succeeded.\n\nYour result will soon be added on the official Hall of Fame on our website.");
}

QString Online_failure(const std::string& lines, const QString& email) {
    return QStringLiteral("The registration failed. To register your result, please send the following information by "
                          "e-mail to us:\n") +
           QString::fromStdString(lines) + QStringLiteral("\nSend to:  ") + email;
}

// The form and its printed lines are built before the journal is attached, so the confirmation and
// the e-mail text list the fields but not the packed journal. Each window lives in its own block
// and is destroyed before the next opens. A 409 shows Online_already and returns false.
bool Offer_hall_of_fame(Services& services, const std::string& journal_text, QWidget* parent) {
    const Game& g = services.engine.game;
    HallOfFameForm form = Hall_of_fame_form(g, journal_text);
    const std::string lines = Form_lines(form);
    {
        MessageWindow ask(services, Online_confirmation(lines, !journal_text.empty()), {}, parent);
        ask.Replace_ok(QStringLiteral("Send"), QStringLiteral("Cancel"));
        ask.Place(services.board_area());
        ask.exec();
        if (ask.answer() != 1) return false;  // Cancel: nothing is sent
    }
    const OnlineSettings settings = Read_online_settings(services.engine.settings);
    // The journal is packed only after the person chose Send. An empty journal leaves the field as
    // Hall_of_fame_form set it.
    if (!journal_text.empty()) form.journal = Packed_journal(journal_text);
    HofClient::Outcome outcome;
    {
        SendingWindow sending(services, settings, QByteArray::fromStdString(Form_body(form)), parent);
        sending.Place(services.board_area());
        sending.exec();
        outcome = sending.outcome();
    }
    // Success comes first, then the 409 case. Every other end, cancel and time-out included, gives
    // the e-mail text with the address from the settings.
    const QString result = outcome.succeeded ? Online_success()
                           : outcome.already ? Online_already()
                                             : Online_failure(lines, settings.email);
    MessageWindow told(services, result, {}, parent);
    told.Stay_open();
    told.Place(services.board_area());
    told.exec();
    return outcome.succeeded;
}

}  // namespace vm::gui
