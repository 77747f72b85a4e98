// The purchase offer of a free site (`frmKöpatomt`): the "forsale" picture,
// the site with its company and its price, the buying condition (the 80 %
// deposit), and then by the case:
//  - a person who can pay the deposit: "Would ... like to buy ...?" with Yes
//    and No (keys Y and N). Yes turns the window into the "Business" page:
//    the company's kind with gold stars (service) or gold coins (trading), and
//    the name box `txtFöretagsnamn` (its text selected); OK only while the
//    name it gives is not empty.
//  - a seat that cannot pay the deposit: the refusal with OK only;
//  - a computer seat: its decision on `lblDator`; OK pressed by the window's
//    timer after the offer's computer_delay_ms.
// Enter and Escape press OK when it is enabled; the space bar too while the
// name box is hidden. Every button plays `click`.
#pragma once

#include <QTimer>

#include "table.h"
#include "ui/skinned_dialog.h"

class QLabel;
class QLineEdit;

namespace vm::gui {

struct Services;
class PictureButton;

class SiteOfferDialog : public SkinnedDialog {
public:
    enum class Page { Question, Refusal, Computer, Business };

    SiteOfferDialog(Services& services, const Table::SiteOffer& offer, QWidget* parent = nullptr);

    // What the window answers: Yes and the name box's text at OK.
    Table::SiteOfferAnswer answer() const { return answer_; }
    Page page() const { return page_; }
    bool auto_closing() const { return computer_.isActive(); }
    // The wait set on the computer's timer (scaled).
    int auto_close_ms() const { return computer_.interval(); }

    QLabel* offer_label() const { return offer_text_; }
    QLabel* condition_label() const { return condition_; }
    // The question, the refusal or the computer's decision (`lblDator`).
    QLabel* message_label() const { return message_; }
    QLabel* business_label() const { return business_; }
    QLineEdit* name_box() const { return name_box_; }
    PictureButton* ok_button() const { return ok_; }
    PictureButton* yes_button() const { return yes_; }
    PictureButton* no_button() const { return no_; }

protected:
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void paint_content(QPainter& p) override;

private:
    void Yes();
    void No();
    void Ok();
    void Show_business_page();
    void Update_ok();
    void Close_with(bool buy);

    Services& services_;
    Table::SiteOffer offer_;
    Table::SiteOfferAnswer answer_;
    Page page_;
    QLabel* offer_text_;
    QLabel* condition_;
    QLabel* message_;
    QLabel* business_;
    QLineEdit* name_box_;
    PictureButton* ok_;
    PictureButton* yes_;
    PictureButton* no_;
    QTimer computer_;
    bool closed_ = false;
};

}  // namespace vm::gui
