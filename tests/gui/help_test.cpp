// The help window as a player meets it: F1 from the main menu, the board, a
// modal dialog and a desk opens one help window that takes the player's keys
// and clicks even while the dialog waits, and a second F1 brings the same
// window back; F1 opens the page of the window it is pressed in; the contents list its sections; "take over" typed into the
// search lists the takeover page, and a click on it shows the page with the
// picture of the companies desk; the board's Help menu opens it; the stock
// desk's Buy and Sell columns say which price is whose. Also checked: every
// link, anchor and picture of the pages the build laid out beside the
// program exists, and a missing picture gives a note instead of a hole; the
// help opens inside the screen at the size the player left it.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QWindow>

#include "app/qt_table.h"
#include "board/board_window.h"
#include "board_clicks.h"
#include "desks/bank_window.h"
#include "desks/company_info_window.h"
#include "desks/share_analysis_window.h"
#include "board/menu_strip.h"
#include "desks/stock_desk_window.h"
#include "gui_fixture.h"
#include "help/help.h"
#include "help/help_window.h"
#include "menu/main_menu.h"
#include "records/hall_of_fame_window.h"
#include "squares/bill_dialog.h"
#include "ui/picture_button.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

// The program's folder in the build tree: company.txt, and help/ with the
// pages and the pictures the build took.
const QString ProgramDir = QStringLiteral(VELLMARK_PROGRAM_DIR);
const QString HelpDir = ProgramDir + QStringLiteral("/help");

// Every help window there is (there must never be more than one).
QList<HelpWindow*> Help_windows() {
    QList<HelpWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = dynamic_cast<HelpWindow*>(w)) found.append(h);
    return found;
}

HelpWindow* Shown_help() {
    const QList<HelpWindow*> all = Help_windows();
    return all.size() == 1 && all.front()->isVisible() ? all.front() : nullptr;
}

// The window-system path a real key takes: to the window, then its focus widget.
void Press(QWidget* w, Qt::Key key) { QTest::keyClick(w->window()->windowHandle(), key); }

// A real click at the middle of `w`, through its window (a window blocked by
// a modal dialog does not get it).
void Click_through_window(QWidget* w) {
    QWidget* top = w->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
}

// Types `text` into the help's search field as a person does: a click into
// the field, then one key per letter, all through the help's window.
void Type_into_search(HelpWindow* help, const QString& text) {
    Click_through_window(help->search_field());
    for (QChar ch : text) QTest::keyClick(help->windowHandle(), ch.toLatin1());
}

// Runs `act` on the first new visible window of type W (modal or not) once
// `open` has shown it, then closes it. `open` may return at once or only
// when the window has closed. True when `act` ran.
template <class W>
bool With_window(const std::function<void()>& open, const std::function<void(W*)>& act) {
    bool ran = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* w = dynamic_cast<W*>(top);
            if (!w || !w->isVisible()) continue;
            poll.stop();
            ran = true;
            act(w);
            if (w->isVisible()) w->close();
            return;
        }
    });
    poll.start();
    open();
    (void)QTest::qWaitFor([&] { return ran; }, 3000);
    poll.stop();
    return ran;
}

// The links (href) and pictures (src) of a page's HTML.
QStringList Attributes(const QString& html, const QString& name) {
    QStringList values;
    const QRegularExpression re(QStringLiteral("\\b%1\\s*=\\s*\"([^\"]*)\"").arg(name), QRegularExpression::CaseInsensitiveOption);
    for (auto it = re.globalMatch(html); it.hasNext();) values.append(it.next().captured(1));
    return values;
}

// With VELLMARK_SHOT_DIR set, a picture of the window for a person to look at.
void Shot(QWidget* w, const QString& name) {
    const QByteArray dir = qgetenv("VELLMARK_SHOT_DIR");
    if (dir.isEmpty()) return;
    QTest::qWait(50);
    w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QString Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool Has_anchor(const QString& html, const QString& anchor) {
    const QRegularExpression re(QStringLiteral("\\b(?:name|id)\\s*=\\s*\"%1\"").arg(QRegularExpression::escape(anchor)));
    return re.match(html).hasMatch();
}

// The pictures shown on the browser's page: their names and whether each loaded.
struct ShownPicture {
    QString name;
    QImage image;
};
std::vector<ShownPicture> Pictures_on(QTextBrowser* browser) {
    std::vector<ShownPicture> pictures;
    QTextDocument* doc = browser->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) continue;
            const QString name = f.toImageFormat().name();
            pictures.push_back({name, doc->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>()});
        }
    return pictures;
}

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;
    BoardWindow* board() { return program_->board(); }

    // Alice (a person, to play) and a computer player on the board.
    void Show_board() {
        QVERIFY(Seat_players(program_->engine(), "PC"));
        program_->Show_board(false);
    }

    // F1 on `window` opens the help; the help then takes a click and typed
    // keys (so no dialog blocks it). Returns the help window.
    HelpWindow* F1_opens_usable_help(QWidget* window) {
        Press(window, Qt::Key_F1);
        HelpWindow* help = nullptr;
        if (!QTest::qWaitFor([&] { return (help = Shown_help()) != nullptr; }, 2000)) return nullptr;
        help->search_field()->clear();
        Type_into_search(help, QStringLiteral("bond"));
        if (help->search_field()->text() != QStringLiteral("bond")) return nullptr;
        if (!help->showing_results() || help->results()->count() == 0) return nullptr;
        return help;
    }

private Q_SLOTS:
    void init() {
        Program::Config config;
        config.settings_file = dir_.filePath(QStringLiteral("settings.ini"));
        config.sound_device = false;
        config.start_messages = false;
        config.data_dir = ProgramDir;  // the city and the help as the build laid them out
        config.screen = QSize(1280, 1024);
        program_ = std::make_unique<Program>(config);
        program_->Start();
    }
    void cleanup() { program_.reset(); }

    void f1_opens_one_help_window_from_every_kind_of_window() {
        // The main menu, before any game.
        HelpWindow* first = F1_opens_usable_help(program_->menu());
        QVERIFY2(first, "F1 on the main menu");
        // A modal dialog: the Hall of Fame, opened by the main menu's button.
        HelpWindow* over_dialog = nullptr;
        QVERIFY(With_window<HallOfFameWindow>([&] { Click(program_->menu()->button(2)); },
                                              [&](HallOfFameWindow* w) { over_dialog = F1_opens_usable_help(w); }));
        QVERIFY2(over_dialog, "F1 on an open modal dialog: the help opens and takes clicks and keys");
        // The board.
        Show_board();
        HelpWindow* on_board = F1_opens_usable_help(board());
        QVERIFY2(on_board, "F1 on the board");
        // A desk, opened by the board's stock market button.
        HelpWindow* on_desk = nullptr;
        QVERIFY(With_window<StockDeskWindow>([&] { Click(board()->button(1)); },
                                             [&](StockDeskWindow* w) { on_desk = F1_opens_usable_help(w); }));
        QVERIFY2(on_desk, "F1 on the stock market desk");
        // One window all along.
        QCOMPARE(Help_windows().size(), 1);
        QCOMPARE(over_dialog, first);
        QCOMPARE(on_board, first);
        QCOMPARE(on_desk, first);
    }

    // The page F1 in window `w` opens (the help closed again afterwards).
    QString Page_after_f1(QWidget* w) {
        Press(w, Qt::Key_F1);
        if (!QTest::qWaitFor([] { return Shown_help() != nullptr; }, 2000)) return QStringLiteral("(no help)");
        const QString page = Shown_help()->current_target();
        program_->help().Close();
        (void)QTest::qWaitFor([] { return Shown_help() == nullptr; }, 2000);
        return page;
    }

    void f1_opens_the_page_of_the_window_it_is_pressed_in() {
        QStringList faults;
        const auto expect = [&](const QString& window, const QString& found, const QString& page) {
            if (found != page) faults << QStringLiteral("%1: %2, not %3").arg(window, found, page);
        };
        // Another page viewed last changes nothing.
        Press(program_->menu(), Qt::Key_F1);
        QTRY_VERIFY(Shown_help());
        Shown_help()->Open(QStringLiteral("takeover.html"));
        program_->help().Close();
        QTRY_VERIFY(!Shown_help());
        expect(QStringLiteral("main menu"), Page_after_f1(program_->menu()), QStringLiteral("index.html"));
        Show_board();
        expect(QStringLiteral("board"), Page_after_f1(board()), QStringLiteral("board.html"));
        Engine& e = program_->engine();
        e.game.CompanyOwner[2] = std::int16_t(e.game.CurrentPlayer);
        board()->Refresh_board();
        struct Case {
            QString window, page;
            std::function<bool(QString&)> open_and_press;  // false when the window did not open
        };
        const std::vector<Case> cases = {
            {QStringLiteral("stock market desk"), QStringLiteral("stock-market.html"),
             [&](QString& found) {
                 return With_window<StockDeskWindow>([&] { Click(board()->button(1)); },
                                                     [&](StockDeskWindow* w) { found = Page_after_f1(w); });
             }},
            {QStringLiteral("share analysis"), QStringLiteral("stock-market.html#analysis"),
             [&](QString& found) {
                 return With_window<StockDeskWindow>([&] { Click(board()->button(1)); }, [&](StockDeskWindow* desk) {
                     (void)With_window<ShareAnalysisWindow>([&] { Click(desk->analysis_button()); },
                                                            [&](ShareAnalysisWindow* w) { found = Page_after_f1(w); });
                 });
             }},
            {QStringLiteral("bank"), QStringLiteral("bank.html"),
             [&](QString& found) {
                 return With_window<BankWindow>([&] { Click(board()->button(4)); },
                                                [&](BankWindow* w) { found = Page_after_f1(w); });
             }},
            {QStringLiteral("company information"), QStringLiteral("company-info.html"),
             [&](QString& found) {
                 return With_window<CompanyInfoWindow>([&] { Click_site(board(), 2); },
                                                       [&](CompanyInfoWindow* w) { found = Page_after_f1(w); });
             }},
            {QStringLiteral("water plant"), QStringLiteral("squares.html#utilities"),
             [&](QString& found) {
                 return With_window<BillDialog>([&] { program_->table().Show_water_bill(Table::UtilityBill{}); },
                                                [&](BillDialog* w) { found = Page_after_f1(w); });
             }},
        };
        for (const Case& c : cases) {
            QString found;
            if (!c.open_and_press(found)) faults << c.window + QStringLiteral(" did not open");
            else expect(c.window, found, c.page);
        }
        // F1 in the help itself keeps its page.
        Press(board(), Qt::Key_F1);
        QTRY_VERIFY(Shown_help());
        Shown_help()->Open(QStringLiteral("squares.html#court"));
        expect(QStringLiteral("help"), Page_after_f1(Shown_help()), QStringLiteral("squares.html#court"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void a_second_f1_brings_back_the_same_window() {
        Show_board();
        Press(board(), Qt::Key_F1);
        QTRY_VERIFY(Shown_help());
        HelpWindow* help = Shown_help();
        // Esc closes it (the search field is empty); F1 on the board shows the same window again.
        Press(help, Qt::Key_Escape);
        QTRY_VERIFY(!help->isVisible());
        board()->activateWindow();
        Press(board(), Qt::Key_F1);
        QTRY_VERIFY(help->isVisible());
        // Open and behind the board: F1 raises it, still the one window.
        board()->activateWindow();
        Press(board(), Qt::Key_F1);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(help));
        QCOMPARE(Help_windows().size(), 1);
    }

    void the_help_opens_inside_the_screen_at_the_size_it_was_left() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        Show_board();
        // A size kept from an earlier run on a larger screen: the window still lies inside this one.
        program_->settings().set(Help::WindowSection, Help::SizeKey, "5000x4000");
        Press(board(), Qt::Key_F1);
        QTRY_VERIFY(Shown_help());
        QVERIFY2(area.contains(Shown_help()->frameGeometry()), "the help lies inside the available area");
        // The player makes it smaller and closes it; the next run opens it at that size, inside the area.
        const QSize chosen = (area.size() * 2 / 3).expandedTo(Shown_help()->minimumSize());
        Shown_help()->resize(chosen);
        Press(Shown_help(), Qt::Key_Escape);
        QTRY_VERIFY(!Shown_help());
        program_.reset();
        init();
        Show_board();
        Press(board(), Qt::Key_F1);
        QTRY_VERIFY(Shown_help());
        QCOMPARE(Shown_help()->size(), chosen);
        QVERIFY2(area.contains(Shown_help()->frameGeometry()), "the help lies inside the available area");
    }

    void the_contents_list_the_sections() {
        Press(program_->menu(), Qt::Key_F1);
        QTRY_VERIFY(Shown_help());
        QTreeWidget* contents = Shown_help()->contents();
        QStringList sections;
        for (int i = 0; i < contents->topLevelItemCount(); ++i) sections << contents->topLevelItem(i)->text(0);
        for (const char* s : {"The idea of the game", "A turn", "The squares", "The desks", "The city's economy",
                              "A new game and the game types", "Saving and opening games", "The Hall of Fame", "Keys",
                              "Preferences"})
            QVERIFY2(sections.contains(QString::fromUtf8(s)), s);
        // Every square and every desk has its entry.
        QStringList entries;
        for (QTreeWidgetItemIterator it(contents); *it; ++it) entries << (*it)->text(0);
        for (const char* e : {"Sites, buying and visitor's fees", "Vellmark card", "Insider tip", "Share dividend",
                              "Bond drawing", "Water plant and power plant", "Prison and the court", "Vacation", "Robbery",
                              "Start and the mayor election", "Salary change", "Lucky penny", "Car race", "Dice 21",
                              "The bank", "The stock market", "Buildings", "Bonds", "The bank: loans and credit rating",
                              "The companies desk", "How to take over a company"})
            QVERIFY2(entries.contains(QString::fromUtf8(e)), e);
        // A click on an entry shows its page.
        QTreeWidgetItem* turn = contents->findItems(QStringLiteral("A turn"), Qt::MatchExactly).value(0);
        QVERIFY(turn);
        contents->scrollToItem(turn);
        QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualItemRect(turn).center());
        QTRY_COMPARE(Shown_help()->current_page(), QStringLiteral("turn.html"));
    }

    void take_over_typed_into_the_search_finds_the_takeover_page_with_its_picture() {
        Show_board();
        Press(board(), Qt::Key_F1);
        QTRY_VERIFY(Shown_help());
        HelpWindow* help = Shown_help();
        Type_into_search(help, QStringLiteral("take over"));
        QCOMPARE(help->search_field()->text(), QStringLiteral("take over"));
        QVERIFY(help->showing_results());
        QListWidget* results = help->results();
        QVERIFY(results->count() >= 1);
        QListWidgetItem* best = results->item(0);
        QCOMPARE(best->text(), QStringLiteral("How to take over a company"));
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(best).center());
        QTRY_COMPARE(help->current_page(), QStringLiteral("takeover.html"));
        // The words searched for are marked on the page.
        QVERIFY(help->browser()->marked() >= 2);
        for (const QTextEdit::ExtraSelection& mark : help->browser()->extraSelections())
            QVERIFY2(mark.cursor.selectedText().toLower().startsWith(QStringLiteral("take")) ||
                         mark.cursor.selectedText().toLower().startsWith(QStringLiteral("over")),
                     qPrintable(mark.cursor.selectedText()));
        // The picture of the companies desk, taken by the build, is on the page.
        QVERIFY(QFileInfo::exists(HelpDir + QStringLiteral("/pictures/desk-companies-takeover.png")));
        bool desk_shown = false;
        for (const ShownPicture& p : Pictures_on(help->browser()))
            if (p.name.contains(QStringLiteral("desk-companies-takeover.png"))) desk_shown = !p.image.isNull() && p.image.width() > 100;
        QVERIFY2(desk_shown, "the takeover page shows the companies desk's picture");
        QVERIFY(!help->browser()->toPlainText().contains(QStringLiteral("not available")));
        Shot(help, QStringLiteral("help-takeover"));
    }

    void typed_questions_find_the_page_that_answers_them_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("page");
        QTest::newRow("take over") << QStringLiteral("take over") << QStringLiteral("takeover.html");
        QTest::newRow("the whole question") << QStringLiteral("how do I take over a company?") << QStringLiteral("takeover.html");
        QTest::newRow("one word") << QStringLiteral("takeover") << QStringLiteral("takeover.html");
        QTest::newRow("credit rating") << QStringLiteral("credit rating") << QStringLiteral("bank.html");
        QTest::newRow("loan limit") << QStringLiteral("loan limit") << QStringLiteral("bank.html");
        QTest::newRow("the Buy column") << QStringLiteral("Buy column") << QStringLiteral("stock-market.html");
        QTest::newRow("bond series") << QStringLiteral("bond series") << QStringLiteral("bonds.html");
        QTest::newRow("deposit") << QStringLiteral("deposit") << QStringLiteral("sites.html");
        QTest::newRow("car race") << QStringLiteral("car race") << QStringLiteral("squares.html");
    }
    void typed_questions_find_the_page_that_answers_them() {
        QFETCH(QString, question);
        QFETCH(QString, page);
        Press(program_->menu(), Qt::Key_F1);
        QTRY_VERIFY(Shown_help());
        HelpWindow* help = Shown_help();
        Type_into_search(help, question);
        QCOMPARE(help->search_field()->text(), question);
        QListWidget* results = help->results();
        QVERIFY(results->count() >= 1);
        QCOMPARE(results->item(0)->data(Qt::UserRole).toString(), page);
        // Enter in the search field opens the best page, with the words marked.
        Press(help, Qt::Key_Return);
        QTRY_COMPARE(help->current_page(), page);
        QVERIFY(help->browser()->marked() >= 1);
    }

    void the_help_menu_entry_chosen_with_the_mouse_opens_the_help() {
        Show_board();
        QVERIFY(Help_windows().isEmpty());
        MenuStrip* strip = board()->menu_strip();
        const QRectF title = strip->Title_rect(2);
        QTest::mouseClick(strip, Qt::LeftButton, {}, (title.center() * strip->scale()).toPoint());
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
        QAction* entry = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().startsWith(QStringLiteral("Help..."))) entry = a;
        QVERIFY(entry);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        QTRY_VERIFY(Shown_help());
        QCOMPARE(Shown_help()->current_page(), QStringLiteral("index.html"));
    }

    void the_stock_desks_buy_and_sell_columns_say_which_price_is_whose() {
        Show_board();
        QString buy_tip, sell_tip;
        QVERIFY(With_window<StockDeskWindow>([&] { Click(board()->button(1)); }, [&](StockDeskWindow* w) {
            DeskList* list = w->list();
            for (auto [caption, tip] : {std::pair{QStringLiteral("Buy"), &buy_tip}, std::pair{QStringLiteral("Sell"), &sell_tip}}) {
                const QRect column = DeskList::Price_column_rect(caption);
                for (const QPoint at : {QPoint(column.center().x(), DeskList::HeaderHeight / 2),
                                        QPoint(column.center().x(), list->Row_rect(2).center().y())}) {
                    QHelpEvent hover(QEvent::ToolTip, QPoint(at.x(), at.y()), list->mapToGlobal(at));
                    QApplication::sendEvent(list, &hover);
                    (void)QTest::qWaitFor([] { return QToolTip::isVisible(); }, 500);
                    *tip += QToolTip::text() + QLatin1Char('|');
                }
            }
        }));
        const QString buy = QString::fromUtf8(DeskList::BuyColumnTip), sell = QString::fromUtf8(DeskList::SellColumnTip);
        QCOMPARE(buy_tip, buy + QLatin1Char('|') + buy + QLatin1Char('|'));
        QCOMPARE(sell_tip, sell + QLatin1Char('|') + sell + QLatin1Char('|'));
        QVERIFY(buy.contains(QStringLiteral("you sell")) && buy.contains(QStringLiteral("bid")));
        QVERIFY(sell.contains(QStringLiteral("you buy")) && sell.contains(QStringLiteral("ask")));
    }

    void every_link_anchor_and_picture_of_the_pages_exists() {
        const QDir source(QStringLiteral(VELLMARK_SOURCE_DIR "/data/help"));
        const QStringList pages = source.entryList({QStringLiteral("*.html")}, QDir::Files);
        QVERIFY(pages.size() >= 15);
        QStringList broken;
        for (const QString& page : pages) {
            const QString html = Read(HelpDir + QLatin1Char('/') + page);
            if (html.isEmpty()) {
                broken << page + QStringLiteral(": not laid out beside the program");
                continue;
            }
            static const QRegularExpression outside(QStringLiteral("\\bspec(?:ification)?s?\\b|\\bParts? \\d"),
                                                    QRegularExpression::CaseInsensitiveOption);
            if (outside.match(html).hasMatch()) broken << page + QStringLiteral(": speaks of documents outside the game");
            for (const QString& href : Attributes(html, QStringLiteral("href"))) {
                QVERIFY2(!href.contains(QStringLiteral("://")), qPrintable(page + QStringLiteral(": ") + href));
                const QString file = href.section(QLatin1Char('#'), 0, 0);
                const QString anchor = href.section(QLatin1Char('#'), 1);
                const QString target = file.isEmpty() ? page : file;
                const QString target_html = Read(HelpDir + QLatin1Char('/') + target);
                if (target_html.isEmpty()) broken << page + QStringLiteral(" links to a missing ") + href;
                else if (!anchor.isEmpty() && !Has_anchor(target_html, anchor))
                    broken << page + QStringLiteral(" links to a missing anchor ") + href;
            }
            for (const QString& src : Attributes(html, QStringLiteral("src")))
                if (!QFileInfo::exists(HelpDir + QLatin1Char('/') + src))
                    broken << page + QStringLiteral(" shows a missing picture ") + src;
        }
        // The contents name only pages and anchors that exist.
        const HelpPages help(HelpDir);
        for (const HelpEntry& e : help.contents()) {
            const QString html = Read(HelpDir + QLatin1Char('/') + e.target.section(QLatin1Char('#'), 0, 0));
            const QString anchor = e.target.section(QLatin1Char('#'), 1);
            if (html.isEmpty() || (!anchor.isEmpty() && !Has_anchor(html, anchor)))
                broken << QStringLiteral("contents: ") + e.target;
        }
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    }

    void a_missing_picture_shows_a_note_and_the_page_still_opens() {
        QTemporaryDir folder;
        QDir(folder.path()).mkpath(QStringLiteral("pictures"));
        QImage here(300, 200, QImage::Format_RGB32);
        here.fill(Qt::darkYellow);
        QVERIFY(here.save(folder.filePath(QStringLiteral("pictures/here.png"))));
        QFile page(folder.filePath(QStringLiteral("page.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title>Pictures</title></head><body><h1>Pictures</h1>"
                   "<p><img src=\"pictures/gone.png\" width=\"400\" alt=\"the desk that was not taken\"></p>"
                   "<p><img src=\"pictures/here.png\" width=\"150\" alt=\"a picture that is there\"></p></body></html>");
        page.close();
        HelpWindow help(folder.path());
        help.show();
        QTRY_COMPARE(help.current_page(), QStringLiteral("page.html"));
        QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("The picture is not available here: the desk that was not taken")));
        const std::vector<ShownPicture> shown = Pictures_on(help.browser());
        QCOMPARE(int(shown.size()), 1);
        QVERIFY(shown.front().name.startsWith(QStringLiteral("pictures/here.png")));
        QVERIFY(!shown.front().image.isNull());
        // Drawn at the width the page asks for, in the screen's own pixels.
        QCOMPARE(shown.front().image.width(), qRound(150 * help.browser()->devicePixelRatioF()));
    }
};

QTEST_MAIN(HelpTest)
#include "help_test.moc"
