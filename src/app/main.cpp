#include "MZRAppWindow.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRAppearance.h"
#include "GVKTheming.h"
#include "MZRCoreDataController.h"
#include "MZRLaunchOptions.h"
#include "MZRModelEnvironment.h"
#include "MZRTestDebugSettings.h"
#include "MZRUserSettings.h"
#include "MZRUtils.h"

#include "foundation/Device.h"
#include "net/NetworkAccess.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Without a display the app still runs, on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("MZR"));
    QCoreApplication::setApplicationName(QStringLiteral("mzr-shop"));
    QCoreApplication::setApplicationVersion(MZRUtils::appVersion());

    const MZRLaunchOptions options = MZRLaunchOptions::parse(QCoreApplication::arguments());
    if (options.showHelp) {
        std::fprintf(stdout, "%s", qPrintable(MZRLaunchOptions::helpText()));
        return 0;
    }
    if (!options.errorText.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(options.errorText), qPrintable(MZRLaunchOptions::helpText()));
        return 2;
    }

    platform::Device::setIdiom(options.pad ? platform::Device::Idiom::Pad : platform::Device::Idiom::Phone);
    platform::Device::setOrientation(options.landscape ? platform::Device::Orientation::Landscape
                                                       : platform::Device::Orientation::Portrait);
    if (options.backendEnvironment)
        MZRTestDebugSettings::sharedInstance().setBackendEnvironment(*options.backendEnvironment);
    if (options.backendPort > 0)
        MZRTestDebugSettings::sharedInstance().setLocalBackendPort(options.backendPort);

    MZRUserSettings::registerDefaultSettings();
    MZRBootstrap::installLookups();
    MZRBackendService::installModelProviders();
    MZRBackendService::installArticleMetaDataProvider();
    platform::net::NetworkAccess::installURLCache(5 * 1024 * 1024, 50 * 1024 * 1024, QStringLiteral("urlcache"));
    // Loads the theme too; every view made from here on takes its look.
    MZRAppearance::sharedInstance().setupAppearance();
    // The model's texts take the theme's colours and fonts.
    MZRModelEnvironment::setColorProvider([](const QString& name) { return QVariant::fromValue(gvk_colorWithName(name)); });
    MZRModelEnvironment::setFontProvider([](const QString& fontClass) { return QVariant::fromValue(gvk_fontWithName(fontClass)); });
    MZRCoreDataController::defaultController().setupAutoMigratingCoreDataStack();

    MZRAppWindow window;
    window.makeKeyAndVisible();

    if (!options.screenshotPath.isEmpty()) {
        QTimer::singleShot(0, &app, [&window, &options]() {
            const bool saved = window.saveScreenshot(options.screenshotPath);
            if (!saved)
                std::fprintf(stderr, "Cannot write %s\n", qPrintable(options.screenshotPath));
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
