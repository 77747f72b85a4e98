// The game's side of the Hall of Fame on the Internet: where the server is,
// and one request to it (the form's post, or the list as JSON).
//
// Settings (section "Online" of the settings store):
//   "Hall of Fame server"  the server's address, a full URL (default
//                          https://hof.vellmark.example.net)
//   "Hall of Fame e-mail"  where a result goes when sending fails (default
//                          halloffame@vellmark.example.net)
//   "Allow plain HTTP"     "1" lets an address with http:// go out to a host
//                          that is not this machine
// https is always taken; plain http only for a loopback host (localhost,
// 127.x.x.x, ::1) or when allowed. The system's proxy settings are used.
//
// A request runs without blocking the window, ends at its deadline (the
// settings' timeout_ms, TimeoutMs by default) after it began
// whatever trickles in meanwhile, can be cancelled, follows no redirect,
// reads at most MaxReply bytes, and is never repeated by itself (nor by the
// network layer: the form's body can be read once). `finished` comes exactly once
// (also for a request refused before it went out).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vm {
class SettingsStore;
}

namespace vm::gui {

inline constexpr const char* OnlineSection = "Online";
inline constexpr const char* DefaultHallOfFameServer = "https://hof.vellmark.example.net";
inline constexpr const char* DefaultHallOfFameEmail = "halloffame@vellmark.example.net";

struct OnlineSettings {
    QString server = QString::fromLatin1(DefaultHallOfFameServer);
    QString email = QString::fromLatin1(DefaultHallOfFameEmail);
    bool allow_plain_http = false;
    int timeout_ms = 15000;  // the whole request's deadline ("Hall of Fame timeout", seconds, 1..300)
};
OnlineSettings Read_online_settings(const SettingsStore* store);

// "" when requests may go to `address` (+ `path`), else why not; `url` is then the whole address.
QString Hall_of_fame_url(const OnlineSettings& settings, const QString& path, QUrl& url);

class HofClient : public QObject {
public:
    static constexpr int TimeoutMs = 15000;  // the default deadline
    static constexpr qint64 MaxReply = 1024 * 1024;

    struct Outcome {
        bool succeeded = false;  // the post: HTTP 200 and "Succeded" in the reply; the list: HTTP 200
        int status = 0;          // HTTP status, 0 without an answer
        QByteArray reply;
        QString error;           // what went wrong, for the person
        bool cancelled = false;
        bool already = false;    // the post: the server has this game already (409)
    };

    explicit HofClient(QObject* parent = nullptr);
    ~HofClient() override;

    // Posts the form body to the server's form address.
    void Post_form(const OnlineSettings& settings, const QByteArray& body);
    // Asks for the list (/halloffame.json).
    void Get_list(const OnlineSettings& settings);
    void Cancel();
    bool running() const { return running_; }

    std::function<void(const Outcome&)> finished;

private:
    void Start(QNetworkReply* reply, bool post, int timeout_ms);
    void Finish(Outcome outcome);

    QNetworkAccessManager* network_;
    QNetworkReply* reply_ = nullptr;  // the request running, owned by the network access
    bool running_ = false;
    bool post_ = false;
    bool cancelled_ = false;
    bool timed_out_ = false;
    int timeout_ms_ = TimeoutMs;
    QTimer deadline_;
};

}  // namespace vm::gui
