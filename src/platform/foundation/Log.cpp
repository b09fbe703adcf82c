#include "foundation/Log.h"

#include <QRegularExpression>

#include <cstdio>
#include <cstring>

namespace platform::log {

namespace {

// The logger's state lives on the heap and is never destroyed: a line logged by a static
// destructor after main returned still finds its sink and its patterns. The patterns are
// never JIT-compiled, because the JIT's per-thread stacks are Qt statics that may be gone
// by then.
struct State {
    Sink sink;
    // Names whose values are credentials or personal data, in headers, form fields and JSON.
    const QRegularExpression secretField{
        QStringLiteral(R"((\b(?:authorization|proxy-authorization|oauthclientsecret|oauthclientid|x-deviceid|appdeviceid|)"
                       R"(x_kelfar\.device_id|cookie|set-cookie|password|client_secret|refresh_token|access_token|)"
                       R"(id_token|code|token)\b"?\s*[:=]\s*)("(?:[^"\\]|\\.)*"|'[^']*'|[^&\r\n,;}\)]*))"),
        QRegularExpression::CaseInsensitiveOption};
    const QRegularExpression bearerToken{QStringLiteral(R"(\b(bearer|basic)\s+[A-Za-z0-9\-._~+/]+=*)"),
                                         QRegularExpression::CaseInsensitiveOption
                                            };
};

State& state()
{
    static State* const instance = new State;
    return *instance;
}

// Whether the patterns can match at all: each of their names holds one of these words.
// Most lines hold none, and so skip the patterns, which are slow uncompiled.
bool mayHoldSecrets(const QString& text)
{
    static const QLatin1String kWords[] = {
        QLatin1String("authorization"), QLatin1String("oauthclient"), QLatin1String("deviceid"),
        QLatin1String("device_id"),     QLatin1String("cookie"),      QLatin1String("password"),
        QLatin1String("client_secret"), QLatin1String("token"),       QLatin1String("code"),
        QLatin1String("bearer"),        QLatin1String("basic")};
    // Case folding beyond ASCII (a Kelvin sign for a k) is left to the patterns.
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return true;
    }
    for (const QLatin1String word : kWords) {
        if (text.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

QString maskSecrets(const QString& text)
{
    if (!mayHoldSecrets(text))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    auto it = state().secretField.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        const QString value = match.captured(2);
        if (value.isEmpty())
            continue;
        out += QStringView(text).mid(last, match.capturedStart(2) - last);
        const bool quoted = value.startsWith(u'"') || value.startsWith(u'\'');
        out += quoted ? value.front() + QStringLiteral("<redacted>") + value.front() : QStringLiteral("<redacted>");
        last = match.capturedEnd(2);
    }
    out += QStringView(text).mid(last);
    out.replace(state().bearerToken, QStringLiteral("\\1 <redacted>"));
    return out;
}

void write(Level level, const char* file, int line, const QString& message)
{
    // Only the name; QFileInfo would need the file system engine's statics.
    const char* slash = std::strrchr(file, '/');
    const QString name = QString::fromUtf8(slash ? slash + 1 : file);
    QString text = QStringLiteral("%1:%2 #DEBUG %3").arg(name).arg(line).arg(maskSecrets(message));
    if (level == Level::Error)
        text.prepend(QStringLiteral("ERROR: "));
    else if (level == Level::Warning)
        text.prepend(QStringLiteral("WARNING: "));
    if (const Sink& sink = state().sink) {
        sink(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

Sink setSink(Sink newSink)
{
    Sink previous = std::move(state().sink);
    state().sink = std::move(newSink);
    return previous;
}

} // namespace platform::log
