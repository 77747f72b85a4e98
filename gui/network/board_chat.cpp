#include "network/board_chat.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "network/chat_line.h"

namespace vm::gui {

namespace {

// A text kept apart from its neighbours' writing direction (first-strong
// isolate ... pop directional isolate): a name or line in another script, or
// one with direction marks of its own, cannot move what stands beside it.
QString Isolated(const QString& text) { return QChar(0x2068) + text + QChar(0x2069); }

}  // namespace

BoardChat::BoardChat(QWidget* parent) : QWidget(parent) {
    lines_ = new QPlainTextEdit;
    lines_->setReadOnly(true);
    lines_->setFocusPolicy(Qt::NoFocus);
    lines_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lines_->setMaximumBlockCount(KeptLines);
    lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lines_->setFrameShape(QFrame::NoFrame);
    lines_->document()->setDocumentMargin(3);
    lines_->setPlaceholderText(QStringLiteral("Chat: what the players write to each other"));
    QTextOption option = lines_->document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    lines_->document()->setDefaultTextOption(option);
    // The ledger's colours of the message log above it.
    QPalette pal = lines_->palette();
    pal.setColor(QPalette::Base, QColor(240, 229, 200));
    pal.setColor(QPalette::Text, QColor(92, 74, 10));
    pal.setColor(QPalette::PlaceholderText, QColor(140, 120, 80));
    pal.setColor(QPalette::Highlight, QColor(92, 74, 10));
    pal.setColor(QPalette::HighlightedText, QColor(255, 248, 221));
    lines_->setPalette(pal);

    chat_ = new ChatLine;
    chat_->on_send = [this](const QString& line) {
        if (on_send) on_send(line);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(lines_, 1);
    layout->addWidget(chat_);
}

void BoardChat::Add_line(const QString& from, const QString& text) { Append(from, text, false); }

void BoardChat::Add_notice(const QString& text) { Append({}, text, true); }

void BoardChat::Append(const QString& from, const QString& text, bool notice) {
    QScrollBar* bar = lines_->verticalScrollBar();
    const bool at_end = bar->value() >= bar->maximum() - 2;
    QTextCursor c(lines_->document());
    c.movePosition(QTextCursor::End);
    if (!lines_->document()->isEmpty()) c.insertBlock();
    QTextCharFormat plain;
    if (notice) {
        plain.setFontItalic(true);
        plain.setForeground(QColor(120, 60, 30));
        c.insertText(Isolated(text), plain);
    } else {
        QTextCharFormat name;
        name.setFontWeight(QFont::Bold);
        name.setForeground(QColor(60, 40, 120));
        c.insertText(Isolated(from) + QStringLiteral(":"), name);
        c.insertText(QStringLiteral(" ") + Isolated(text), plain);
    }
    // The newest line shows, unless the player has scrolled back to read.
    if (at_end) bar->setValue(bar->maximum());
}

}  // namespace vm::gui
