/*
 * Turns the command line into a plain options struct, without acting on it. One function registers
 * the options, and both parse and helpText use it, so the help lists just what the parser accepts.
 * After the syntax check, parse copies the values, checks them one by one and finally checks
 * combinations. Faults do not throw or quit: they end up in errorText, which a caller has to look
 * at before using the other fields.
 */
#include "MZRLaunchOptions.h"

#include "MZRTestDebugSettings.h"

#include <QCommandLineParser>

namespace {

// Its one caller is compiled for developer builds alone, hence the attribute against a warning in
// the others.
[[maybe_unused]] std::optional<unsigned> environmentNamed(const QString& name)
{
    // Walks the environment numbers from live to local, so it relies on these two being the ends
    // of an unbroken range.
    for (unsigned environment = MZRBackendEnvironmentLive; environment <= MZRBackendEnvironmentLocal; ++environment) {
        const QString known = MZRTestDebugSettings::nameOfBackendEnvironment(environment);
        // Three spellings count: the known name in any case, the same name with its spaces
        // removed, so that a name of two words needs no quotes, and the number. The number is
        // compared as text, so "1" can match but "01" cannot.
        if (known.compare(name, Qt::CaseInsensitive) == 0 || QString(known).remove(u' ').compare(name, Qt::CaseInsensitive) == 0
            || name == QString::number(environment))
            return environment;
    }
    return std::nullopt;
}

// Options meant for developers are registered in developer builds only. Elsewhere the parser does
// not know them, so using one makes the whole parse fail as an unknown option.
void describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("The shop app of the book retailer."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("idiom"), QStringLiteral("Run as a phone (default) or a tablet."), QStringLiteral("phone|pad")});
    parser.addOption({QStringLiteral("landscape"), QStringLiteral("Start in landscape orientation.")});
#ifdef MZR_DEVELOPER_BUILD
    const QString whenOpened = QStringLiteral(" With --tab or --screen: once that screen has appeared and loaded.");
#else
    // Stays empty because there is no --tab or --screen to speak of here; the two help texts that
    // append it then end without the extra sentence.
    const QString whenOpened;
#endif
    parser.addOption({QStringLiteral("screenshot"), QStringLiteral("Write a PNG of the window to FILE and quit.") + whenOpened,
                      QStringLiteral("FILE")});
#ifdef MZR_DEVELOPER_BUILD
    // Switching the backend is for developers only: a custom backend would receive
    // the user's password and tokens.
    parser.addOption({QStringLiteral("backend"),
                      QStringLiteral("Backend environment: live, integration, static, staticlive, custom or local."),
                      QStringLiteral("ENV")});
    parser.addOption({QStringLiteral("backend-port"), QStringLiteral("Port of the local backend."), QStringLiteral("PORT")});
    parser.addOption({QStringLiteral("tab"),
                      QStringLiteral("Select the tab with this controller identifier once the backend set-up has ended."),
                      QStringLiteral("IDENTIFIER")});
    parser.addOption({QStringLiteral("screen"),
                      QStringLiteral("Push the screen for a look registered under NAME onto the selected tab (the "
                                     "first tab without --tab)."),
                      QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("login-as"),
                      QStringLiteral("With the local backend: once the set-up has ended, switch to the tenant CC and "
                                     "log in as its test user USER (a name of the backend's test users, or the part "
                                     "before its @)."),
                      QStringLiteral("USER[@CC]")});
    parser.addOption({QStringLiteral("sample-lists"),
                      QStringLiteral("With the local backend: once the set-up (and a login) has ended, put N of its "
                                     "articles on the local cart, N others on the wish list and the first N on both "
                                     "histories, before a tab opens."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("search"),
                      QStringLiteral("Once the set-up has ended, search TERM on the search tab as any screen would "
                                     "open a search; with --quit-after-setup --screenshot the PNG waits for its "
                                     "first page."),
                      QStringLiteral("TERM")});
    parser.addOption({QStringLiteral("article-action"),
                      QStringLiteral("Once the article page an app URL opened has loaded, send it the page action "
                                     "NAME (such as showTrailer or addToWishlist)."),
                      QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("camera-image"),
                      QStringLiteral("Let the scanners film the picture FILE (a PNG with a barcode, say) in place "
                                     "of the camera."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("location"),
                      QStringLiteral("Locate the device at this fixed position (for example 48.14,11.58)."),
                      QStringLiteral("LAT,LON")});
#endif
    parser.addOption({QStringLiteral("quit-after-setup"),
                      QStringLiteral("Quit when the backend set-up has finished: status 0 on success, 1 on failure.")
                          + whenOpened});
    // This entry serves the help text. The parser collects positional arguments with or without
    // it.
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("An app URL to open."), QStringLiteral("[url]"));
}

} // namespace

MZRLaunchOptions MZRLaunchOptions::parse(const QStringList& arguments)
{
    MZRLaunchOptions options;
    QCommandLineParser parser;
    describe(parser);
    // Unlike process(), parse() neither prints nor quits on a bad command line. On failure all
    // other fields keep their defaults.
    if (!parser.parse(arguments)) {
        options.errorText = parser.errorText();
        return options;
    }
    options.showHelp = parser.isSet(QStringLiteral("help"));
    const QString idiom = parser.value(QStringLiteral("idiom"));
    // An option that was not given reads as an empty string, which passes here and means the
    // phone. An unknown idiom also leaves pad false, but with an error set. Parsing goes on after
    // such an error, and a later fault replaces the text, so errorText names the last one found.
    if (!idiom.isEmpty() && idiom != u"phone" && idiom != u"pad")
        options.errorText = QStringLiteral("Unknown idiom \"%1\": use phone or pad.").arg(idiom);
    options.pad = idiom == u"pad";
    options.landscape = parser.isSet(QStringLiteral("landscape"));
    options.screenshotPath = parser.value(QStringLiteral("screenshot"));
    options.quitAfterSetup = parser.isSet(QStringLiteral("quit-after-setup"));
#ifdef MZR_DEVELOPER_BUILD
    // Without the option the environment stays empty, which differs from naming the live one. The
    // checks for --login-as and --sample-lists read this field, so it has to be filled before
    // them.
    if (parser.isSet(QStringLiteral("backend"))) {
        options.backendEnvironment = environmentNamed(parser.value(QStringLiteral("backend")));
        if (!options.backendEnvironment)
            options.errorText = QStringLiteral("Unknown backend \"%1\".").arg(parser.value(QStringLiteral("backend")));
    }
    if (parser.isSet(QStringLiteral("backend-port"))) {
        bool ok = false;
        options.backendPort = parser.value(QStringLiteral("backend-port")).toInt(&ok);
        // Text such as "80a" fails the conversion, while 0 and 65536 convert but lie outside the
        // port range. Since 0 is refused, a backendPort of 0 without an error means that no port
        // was given.
        if (!ok || options.backendPort <= 0 || options.backendPort > 65535)
            options.errorText = QStringLiteral("Bad port \"%1\".").arg(parser.value(QStringLiteral("backend-port")));
    }
    for (const QString& name : {QStringLiteral("tab"), QStringLiteral("screen")}) {
        // A missing option and an empty value both read as an empty string; only isSet tells them
        // apart. Without this check an empty name would pass silently, as opensScreen would see
        // nothing to open.
        if (parser.isSet(name) && parser.value(name).isEmpty())
            options.errorText = QStringLiteral("--%1 needs a name.").arg(name);
    }
    options.tabIdentifier = parser.value(QStringLiteral("tab"));
    options.screenName = parser.value(QStringLiteral("screen"));
    // The flag is kept apart from the term because an empty term is a valid request here, unlike
    // an empty tab or screen name.
    if (parser.isSet(QStringLiteral("search"))) {
        options.search = true;
        options.searchTerm = parser.value(QStringLiteral("search"));
    }
    if (parser.isSet(QStringLiteral("login-as"))) {
        // The value is stored as typed; trimming serves the check alone, so that a name of nothing
        // but spaces is refused. An environment that was never named does not equal the local one
        // either, so leaving out --backend is an error too.
        options.loginAs = parser.value(QStringLiteral("login-as"));
        // The test users' passwords go to the local backend only.
        if (options.loginAs.trimmed().isEmpty())
            options.errorText = QStringLiteral("--login-as needs a user.");
        else if (options.backendEnvironment != MZRBackendEnvironmentLocal)
            options.errorText = QStringLiteral("--login-as needs --backend local.");
    }
    if (parser.isSet(QStringLiteral("sample-lists"))) {
        bool ok = false;
        options.sampleLists = parser.value(QStringLiteral("sample-lists")).toInt(&ok);
        // The number is judged before the backend: "--sample-lists 501" reports the number even if
        // the backend is wrong as well. The bounds 1 and 500 are both allowed, and 0 remains the
        // mark for no sample lists.
        if (!ok || options.sampleLists < 1 || options.sampleLists > 500)
            options.errorText = QStringLiteral("Bad number of sample articles \"%1\": use 1 to 500.")
                                    .arg(parser.value(QStringLiteral("sample-lists")));
        else if (options.backendEnvironment != MZRBackendEnvironmentLocal)
            options.errorText = QStringLiteral("--sample-lists needs --backend local.");
    }
    if (parser.isSet(QStringLiteral("article-action"))) {
        options.articleAction = parser.value(QStringLiteral("article-action"));
        if (options.articleAction.isEmpty())
            options.errorText = QStringLiteral("--article-action needs a name.");
    }
    if (parser.isSet(QStringLiteral("camera-image"))) {
        options.cameraImage = parser.value(QStringLiteral("camera-image"));
        if (options.cameraImage.isEmpty())
            options.errorText = QStringLiteral("--camera-image needs a file.");
    }
    if (parser.isSet(QStringLiteral("location"))) {
        // "48.14,11.58" gives two parts. Decimal commas, as in "48,14,11,58", give four and are
        // refused by the size check below.
        const QStringList parts = parser.value(QStringLiteral("location")).split(QLatin1Char(','));
        bool latitudeOK = false;
        bool longitudeOK = false;
        // value() returns an empty string for a part that is not there, so "48.14" alone is no
        // out-of-range access: the second conversion just fails. Spaces around the comma are
        // tolerated. The location is set only if all checks pass and stays empty otherwise.
        const platform::location::Coordinate coordinate(parts.value(0).trimmed().toDouble(&latitudeOK),
                                                        parts.value(1).trimmed().toDouble(&longitudeOK));
        if (parts.size() != 2 || !latitudeOK || !longitudeOK || !coordinate.isValid())
            options.errorText = QStringLiteral("Bad location \"%1\": use LAT,LON.").arg(parser.value(QStringLiteral("location")));
        else
            options.location = coordinate;
    }
#endif
    // The first positional argument, or an empty string if there is none; further ones are
    // ignored. It is read before the combination checks because --article-action depends on it.
    options.url = parser.positionalArguments().value(0);
#ifdef MZR_DEVELOPER_BUILD
    // Combinations that would run and then do nothing of what they ask.
    if (options.search && options.opensScreen())
        options.errorText = QStringLiteral("--search cannot go with --tab or --screen: it opens the search itself.");
    // This looks only at whether a URL is there, not at whether it leads to an article.
    if (!options.articleAction.isEmpty() && options.url.isEmpty())
        options.errorText = QStringLiteral("--article-action needs an app URL that opens an article.");
#endif
    return options;
}

QString MZRLaunchOptions::helpText()
{
    // A parser of its own suffices, since the help depends on the registered options and not on
    // any arguments.
    QCommandLineParser parser;
    describe(parser);
    return parser.helpText();
}
