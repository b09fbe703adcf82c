// The minimal Qt Widgets program plus the network work the shop's set-up cannot do without,
// done with Qt alone: the bootstrap document, then the category tree (depth 3), then the
// inspiration asked when the tree has come, each answer parsed as JSON, over one bare
// network manager from the local backend; then one settings file written and synced, as
// the shop does at its exit, and the quit. No model, no screens, no secret store: what any
// program that starts as the shop does would pay, so the cold start's floor.
// Usage: mzr-bare-setup-qt-app PORT
#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <functional>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mzr-bare-setup-qt-app PORT\n");
        return 2;
    }
    QWidget window;
    window.resize(375, 667);
    window.show();

    const QString server = QStringLiteral("http://127.0.0.1:%1").arg(QString::fromLocal8Bit(argv[1]));
    QNetworkAccessManager manager;
    int failures = 0;
    // Asks for `path`, parses the answer and hands it on.
    const auto ask = [&](const QString& path, std::function<void(const QJsonDocument&)> then) {
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(server + path)));
        QObject::connect(reply, &QNetworkReply::finished, &app, [&failures, reply, then = std::move(then)] {
            reply->deleteLater();
            const QJsonDocument answer = QJsonDocument::fromJson(reply->readAll());
            if (reply->error() != QNetworkReply::NoError || answer.isNull())
                ++failures;
            then(answer);
        });
    };
    const auto finish = [&](const QJsonDocument& inspiration) {
        const QString directory = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        QSaveFile settings(QDir(directory).filePath(QStringLiteral("settings.json")));
        const bool saved = QDir().mkpath(directory) && settings.open(QIODevice::WriteOnly)
            && settings.write(inspiration.toJson(QJsonDocument::Compact)) >= 0 && settings.flush()
            && fdatasync(settings.handle()) == 0 && settings.commit();
        QCoreApplication::exit(saved && failures == 0 ? 0 : 1);
    };
    ask(QStringLiteral("/rest/bootstrap"), [&](const QJsonDocument&) {
        ask(QStringLiteral("/rest/de/navigation/tree?tiefe=3"),
            [&](const QJsonDocument&) { ask(QStringLiteral("/rest/de/inspiration"), finish); });
    });
    return app.exec();
}
