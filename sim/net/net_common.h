// What the simulator's network commands share: the time scale, the password
// read from a file, and a Qt application for the command's run.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdio>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "net/endpoint.h"

namespace vm::sim {

// VELLMARK_TIME_SCALE shortens every delay (tests); 1 when unset or not a
// number between 0.0001 and 100.
inline double Net_time_scale() {
    const char* v = std::getenv("VELLMARK_TIME_SCALE");
    if (!v) return 1.0;
    // Read with a point in any locale.
    double d = 0;
    if (std::from_chars(v, v + std::strlen(v), d).ptr == v || !(d >= 0.0001 && d <= 100)) return 1.0;
    return d;
}

inline int Scaled(int ms) {
    const double v = ms * Net_time_scale();
    return v < 1 && ms > 0 ? 1 : static_cast<int>(v);
}

inline std::optional<QString> Checked_password(const QString& password, const std::string& from, std::string& error) {
    if (std::string why = net::Check_password(password); !why.empty()) {
        error = from + ": " + why;
        return std::nullopt;
    }
    return password;
}

// The password: the first line of a file (so it is neither on the command
// line nor in the shell's history), or the environment variable
// VELLMARK_PASSWORD. Nothing: no password. A password the window could not
// take either (net/endpoint.h) is refused.
inline std::optional<QString> Read_password(const std::string& file, std::string& error) {
    if (!file.empty()) {
        QFile f(QString::fromStdString(file));
        if (!f.open(QIODevice::ReadOnly)) {
            error = "cannot read the password file " + file;
            return std::nullopt;
        }
        QByteArray line = f.read(1024);
        const qsizetype nl = line.indexOf('\n');
        if (nl >= 0) line.truncate(nl);
        if (line.endsWith('\r')) line.chop(1);
        return Checked_password(QString::fromUtf8(line), "the password file " + file, error);
    }
    if (const char* env = std::getenv("VELLMARK_PASSWORD"))
        return Checked_password(QString::fromUtf8(env), "VELLMARK_PASSWORD", error);
    return QString();
}

}  // namespace vm::sim
