// The chat line of a network game: a one-line field and "Send". The lobby
// and the board use the same one.
//
// The field holds at most a chat line's bytes (net::MaxChatBytes of UTF-8):
// what would make it longer is not taken, as the line would not go out
// whole. Return sends the line like "Send" does and is not passed on (the
// board takes Return for its turn); Escape gives the keys back to the
// window. The host limits how many lines a player may send in a while.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>

class QPushButton;

namespace vm::gui {

class ChatField : public QLineEdit {
public:
    explicit ChatField(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent*) override;

private:
    friend class ChatLine;
    std::function<void()> on_return_;
};

class ChatLine : public QWidget {
public:
    explicit ChatLine(QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    QPushButton* send_button() const { return send_; }
    // A line to send (not empty); the field is cleared.
    std::function<void(const QString& line)> on_send;

private:
    void Send();

    ChatField* field_;
    QPushButton* send_;
};

}  // namespace vm::gui
