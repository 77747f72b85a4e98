// The square dialogs of QtTable: the site purchase offer, the visitor's fee,
// the chance card, the court, the bond drawing and the insider window. Each
// runs modally over the board and returns when it has closed.
#include "app/program.h"
#include "app/qt_table.h"
#include "app/services.h"
#include "market/insider_window.h"
#include "squares/bond_drawing_dialog.h"
#include "squares/chance_dialog.h"
#include "squares/court_dialog.h"
#include "squares/rent_dialog.h"
#include "squares/site_offer_dialog.h"

namespace vm::gui {

Table::SiteOfferAnswer QtTable::Offer_site(const SiteOffer& offer) {
    SiteOfferDialog d(program_.services(), offer, program_.Owner());
    d.Place(program_.services().board_area());
    Exec(d);
    return d.answer();
}

void QtTable::Show_rent_visit(const RentVisit& visit) {
    RentDialog d(program_.services(), visit, program_.Owner());
    d.Place(program_.services().board_area());
    Exec(d);
}

void QtTable::Show_chance_card(const ChanceCard& card) {
    ChanceDialog d(program_.services(), card, program_.Owner());
    d.Place(program_.services().board_area());
    Exec(d);
}

void QtTable::Hold_court(const CourtHearing& hearing, const std::function<CourtVerdict(CourtPlea)>& judge) {
    CourtDialog d(program_.services(), hearing, judge, program_.Owner());
    d.Place(program_.services().board_area());
    Exec(d);
}

void QtTable::Show_bond_drawing(const BondDrawing& drawing) {
    BondDrawingDialog d(program_.services(), drawing, program_.Owner());
    d.Place(program_.services().board_area());
    Exec(d);
}

void QtTable::Show_insider_tip(const InsiderTip& tip, const std::function<void()>& computer_trade) {
    InsiderWindow w(program_.services(), tip, computer_trade, program_.Owner());
    w.Place(program_.services().board_area());
    Exec(w);
}

}  // namespace vm::gui
