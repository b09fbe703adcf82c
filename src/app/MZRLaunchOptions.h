#pragma once

#include "location/Coordinate.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks of this run of the app.
struct MZRLaunchOptions {
    bool pad = false;
    bool landscape = false;
    QString screenshotPath;
    // A backend environment number, when one was named.
    std::optional<unsigned> backendEnvironment;
    int backendPort = 0;
    bool quitAfterSetup = false;
    // Developer builds: the tab to select and the screen for a look to push onto it.
    QString tabIdentifier;
    QString screenName;
    // Developer builds: a local-backend test user to log in as, "USER" or "USER@CC".
    QString loginAs;
    // Developer builds: articles of the local backend to put on the local lists (0: none).
    int sampleLists = 0;
    // Developer builds: the page action to send the article page an app URL opened, once
    // it has loaded.
    QString articleAction;
    // Developer builds: a fixed position for the store locator instead of the device's.
    std::optional<platform::location::Coordinate> location;
    // Developer builds: a picture the scanners film in place of the camera.
    QString cameraImage;
    // Developer builds: a term searched as any screen searches one, once the set-up has ended.
    QString searchTerm;
    // Also with an empty term: on the tablet that opens the modal search without a search.
    bool search = false;
    // An app URL to open (the launch URL).
    QString url;
    bool showHelp = false;
    QString errorText;

    // Parses the arguments (the program name first); `errorText` says what was wrong.
    static MZRLaunchOptions parse(const QStringList& arguments);
    static QString helpText();

    // Whether the run opens a tab or a screen for a look.
    bool opensScreen() const { return !tabIdentifier.isEmpty() || !screenName.isEmpty(); }
};
