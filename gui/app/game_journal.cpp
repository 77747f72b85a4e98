#include "app/game_journal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include "app/program.h"
#include "app/qt_table.h"
#include "journal/session.h"
#include "state/file_io.h"
#include "state/saved_game.h"

namespace vm::gui {

namespace {

std::filesystem::path Path_of(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), std::size_t(utf8.size())));
}

// NAME.vmr beside NAME.sav.
QString Beside(const QString& saved) {
    QString path = saved;
    if (path.endsWith(QStringLiteral(".sav"), Qt::CaseInsensitive)) path.chop(4);
    return path + QStringLiteral(".vmr");
}

}  // namespace

GameJournal::GameJournal(Program& program) : program_(program) {}

GameJournal::~GameJournal() { session_.reset(); }

bool GameJournal::active() const { return session_ != nullptr && !ending_; }

std::string GameJournal::text() const { return session_ ? session_->journal_text() : std::string(); }

QString Player_journal_folder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = data + QStringLiteral("/Vellmark II/journals");
    // Earlier versions kept them a folder deeper ("Vellmark II/Vellmark II/journals"):
    // a player's journals found there move here once.
    const QString earlier = data + QStringLiteral("/Vellmark II/Vellmark II/journals");
    if (QFileInfo(earlier).isDir() && !QFileInfo::exists(folder) && QDir().rename(earlier, folder))
        QDir().rmdir(data + QStringLiteral("/Vellmark II/Vellmark II"));  // only when nothing else is left there
    return folder;
}

QString GameJournal::Folder() const {
    QString folder = program_.config().journal_folder;
    if (folder.isEmpty()) folder = Player_journal_folder();
    QDir().mkpath(folder);
    return folder;
}

void GameJournal::Begin(std::uint64_t seed, const QString& saved) {
    if (session_) {
        if (!ending_) End();
        session_.reset();  // no turn runs now: the engine's table is put back at once
    }
    ending_ = false;
    ++generation_;
    Engine& e = program_.engine();
    session_ = std::make_unique<Session>(e, program_.random());
    bool continued = false;
    if (!saved.isEmpty()) {
        file_ = Beside(saved);
        in_folder_ = false;
        Journal before;
        std::string text;
        if (Read_journal_file(Path_of(file_), before) &&
            Read_whole_file(Path_of(saved), MaxSavedGameSize, text) == FileRead::Ok)
            continued = session_->Continue_journal(before, Hash64(text.data(), text.size()), seed);
    } else {
        // The oldest journals of untitled games make room for this one.
        QDir folder(Folder());
        QStringList kept = folder.entryList({QStringLiteral("game-*.vmr")}, QDir::Files, QDir::Name);
        while (kept.size() >= MaxKept) folder.remove(kept.takeFirst());
        file_ = folder.filePath(QStringLiteral("game-%1.vmr")
                                    .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"))));
        in_folder_ = true;
    }
    if (!continued) session_->Start_journal(seed);
    session_->applied = [this](const Input& in, const InputResult&) { last_was_tick_ = in.kind == InputKind::Clock; };
    // Written after every turn and deal; the clock's ticks wait for the next of those.
    session_->after_input = [this] {
        if (ending_) Finish();
        else if (!last_was_tick_) Write();
    };
    Write();
}

void GameJournal::Hold() {
    Engine& e = program_.engine();
    if (!session_ || held_table_ || e.session != session_.get() || session_->busy()) return;
    held_table_ = e.table;
    e.table = &program_.table();
    e.session = nullptr;
}

void GameJournal::Take_back() {
    if (!held_table_) return;
    Engine& e = program_.engine();
    e.table = held_table_;
    e.session = session_.get();
    held_table_ = nullptr;
}

void GameJournal::Saved(const QString& saved) {
    if (!active() || session_->busy()) return;  // saved from inside a turn: the journal stays where it is
    session_->Saved();
    const QString before = file_;
    const bool was_in_folder = in_folder_;
    file_ = Beside(saved);
    in_folder_ = false;
    Write();
    if (was_in_folder && before != file_) QFile::remove(before);
}

void GameJournal::End() {
    if (!session_) return;
    if (ending_) {
        // Ended inside a turn that has returned since: the session goes now.
        if (!session_->busy()) session_.reset();
        return;
    }
    ending_ = true;
    if (session_->busy()) return;  // finished when the turn has ended
    Finish();
    session_.reset();
}

void GameJournal::Abandon() {
    if (!active() || session_->busy()) return;
    Write();
    ending_ = true;
    session_.reset();
}

void GameJournal::Discard() {
    if (!session_ || session_->busy()) return;
    ending_ = true;
    session_.reset();
    if (!file_.isEmpty()) QFile::remove(file_);
    file_.clear();
}

void GameJournal::Finish() {
    session_->Close_journal();
    Write();
    // Inside the session's own call: it goes once that call has returned.
    const int generation = generation_;
    QTimer::singleShot(0, &program_, [this, generation] {
        if (ending_ && generation == generation_) session_.reset();
    });
}

void GameJournal::Write() {
    if (!session_ || file_.isEmpty()) return;
    // A journal that cannot be written leaves the game as it is.
    Write_file_safely(Path_of(file_), session_->journal_text());
}

}  // namespace vm::gui
