// The chat of a network game on the board, under the message log: the
// players' lines, each after its writer's name, the host's announcements to
// the players, and the chat line to write one (network/chat_line.h).
//
// What the players write is shown as it was written: plain text, never read
// as markup, each name and line kept apart from the other's writing
// direction. The chat is no part of the game: nothing of it reaches the
// game's log, its journal or its saved game.
#pragma once

#include <QWidget>
#include <functional>

class QPlainTextEdit;

namespace vm::gui {

class ChatLine;

class BoardChat : public QWidget {
public:
    // Its height under the log, in the board's design units.
    static constexpr double DesignHeight = 124;
    // The lines kept; older ones go.
    static constexpr int KeptLines = 300;

    explicit BoardChat(QWidget* parent = nullptr);

    // A player's line, after the player's name.
    void Add_line(const QString& from, const QString& text);
    // The host's word to the players (one has left, a line refused).
    void Add_notice(const QString& text);

    QPlainTextEdit* lines() const { return lines_; }
    ChatLine* chat_line() const { return chat_; }
    // A line typed to send.
    std::function<void(const QString& line)> on_send;

private:
    void Append(const QString& from, const QString& text, bool notice);

    QPlainTextEdit* lines_;
    ChatLine* chat_;
};

}  // namespace vm::gui
