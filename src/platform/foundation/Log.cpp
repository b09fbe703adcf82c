#include "foundation/Log.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace platform::log {

namespace {

Sink& sink()
{
    static Sink current;
    return current;
}

// Names whose values are credentials or personal data, in headers, form fields and JSON.
const QRegularExpression& secretField()
{
    static const QRegularExpression re(
        QStringLiteral(R"((\b(?:authorization|proxy-authorization|oauthclientsecret|oauthclientid|x-deviceid|appdeviceid|)"
                       R"(x_kelfar\.device_id|cookie|set-cookie|password|client_secret|refresh_token|access_token|)"
                       R"(id_token|code|token)\b"?\s*[:=]\s*)("(?:[^"\\]|\\.)*"|'[^']*'|[^&\r\n,;}\)]*))"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& bearerToken()
{
    static const QRegularExpression re(QStringLiteral(R"(\b(bearer|basic)\s+[A-Za-z0-9\-._~+/]+=*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

QString maskSecrets(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype last = 0;
    auto it = secretField().globalMatch(text);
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
    out.replace(bearerToken(), QStringLiteral("\\1 <redacted>"));
    return out;
}

void write(Level level, const char* file, int line, const QString& message)
{
    const QString name = QFileInfo(QString::fromUtf8(file)).fileName();
    QString text = QStringLiteral("%1:%2 #DEBUG %3").arg(name).arg(line).arg(maskSecrets(message));
    if (level == Level::Error)
        text.prepend(QStringLiteral("ERROR: "));
    else if (level == Level::Warning)
        text.prepend(QStringLiteral("WARNING: "));
    if (sink()) {
        sink()(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

Sink setSink(Sink newSink)
{
    Sink previous = std::move(sink());
    sink() = std::move(newSink);
    return previous;
}

} // namespace platform::log
