#pragma once

#include "foundation/Clock.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class MZRViewController;

namespace platform::ui {
class ViewController;
}

// Developer builds: selects a tab (`--tab`) and pushes a screen for a look onto it
// (`--screen`), then says when the opened screen is ready for its picture: it has
// appeared; when it reports a first load (MZRFirstLoadReporting) that load has ended, else
// the requests under way as it appeared have (at most kFirstLoadTimeout); and the images
// it then asked for (its covers) have come or failed.
class MZRDeveloperScreenOpener : public QObject {
    Q_OBJECT

public:
    // How long a screen may take for its first load, in seconds.
    static constexpr double kFirstLoadTimeout = 20;
    // The process statuses it ends with.
    static constexpr int kStatusReady = 0;
    static constexpr int kStatusFailed = 1;
    static constexpr int kStatusUnknownName = 2;
    // Runs once, on the main queue: kStatusReady with no message, or a failure and what
    // went wrong.
    using Completion = std::function<void(int status, const QString& message)>;

    // The kit's samples, into MZRSampleScreenRegistry.
    static void registerKitSampleScreens();
    // Empty for no name or a registered one; else the text naming the known screens.
    static QString unknownScreenText(const QString& screenName);

    // Without a tab identifier the first tab is used; without a screen name the tab's
    // root screen is the one opened.
    MZRDeveloperScreenOpener(const QString& tabIdentifier, const QString& screenName, QObject* parent = nullptr);
    ~MZRDeveloperScreenOpener() override;

    // Opens once the first backend set-up has ended, whatever it gave.
    void openAfterBackendSetup(MZRViewController& tabBar, Completion completion);
    void open(MZRViewController& tabBar, Completion completion);
    // Runs once before the tab is selected; the opening goes on when it calls `done`.
    using Preparation = std::function<void(std::function<void()> done)>;
    void setPreparation(Preparation preparation) { m_preparation = std::move(preparation); }

    // The pushed screen or the selected tab's root screen; nullptr before opening.
    platform::ui::ViewController* openedScreen() const { return m_openedScreen.data(); }

private:
    void firstLoadFinished();
    void finish(int status, const QString& message = {});

    QString m_tabIdentifier;
    QString m_screenName;
    Completion m_completion;
    Preparation m_preparation;
    QPointer<platform::ui::ViewController> m_openedScreen;
    platform::Clock::TimerId m_timeout = 0;
};
