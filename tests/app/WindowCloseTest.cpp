// The real program in a real window, closed the way a window manager closes it (a
// WM_DELETE_WINDOW message) once the browser engine has made its page ahead. Needs Xvfb.
#include "LocalBackend.h"
#include "ShopProgram.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef MZR_TESTS_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace {

#ifdef MZR_TESTS_HAVE_XCB
xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Asks every shown window of `pid` on `display` to close, as a window manager does; the
// number of windows asked.
int closeWindowsOf(const QByteArray& display, qint64 pid)
{
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return 0;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t protocols = atomNamed(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atomNamed(connection, "WM_DELETE_WINDOW");
    const xcb_atom_t windowPid = atomNamed(connection, "_NET_WM_PID");
    int asked = 0;
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr)) {
        const xcb_window_t* windows = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, windows[i]), nullptr);
            const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            xcb_get_property_reply_t* property = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, windows[i], windowPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            const bool its = property && xcb_get_property_value_length(property) == 4
                             && *static_cast<const quint32*>(xcb_get_property_value(property)) == quint32(pid);
            std::free(property);
            if (!shown || !its)
                continue;
            xcb_client_message_event_t message;
            std::memset(&message, 0, sizeof message);
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = windows[i];
            message.type = protocols;
            message.data.data32[0] = deleteWindow;
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(connection, 0, windows[i], XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
            ++asked;
        }
        std::free(tree);
    }
    xcb_flush(connection);
    xcb_disconnect(connection);
    return asked;
}
#endif

// Whether the browser engine's helper processes run for the program living in `home`: it
// starts them with its first page, here the one made ahead. They inherit its environment.
bool engineRunsFor(const QString& home)
{
    const QByteArray homeVariable = "HOME=" + home.toLocal8Bit();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!commandLine.open(QIODevice::ReadOnly) || !commandLine.readAll().contains("--type=zygote"))
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(entry));
        if (environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(homeVariable))
            return true;
    }
    return false;
}

#ifdef MZR_TESTS_HAVE_XCB
// An Xvfb of its own for one test; its display name once it listens, empty if none can run.
class OwnDisplay {
public:
    OwnDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        m_process.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("800x800x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        if (m_process.waitForStarted()
            && testsupport::runUntil([this] { return m_process.canReadLine(); }, 20000))
            m_name = ':' + m_process.readLine().trimmed();
    }
    ~OwnDisplay()
    {
        m_process.terminate();
        m_process.waitForFinished();
    }
    QByteArray name() const { return m_name; }

private:
    QProcess m_process;
    QByteArray m_name;
};

// The real program started in a window of `display`, killed at the end of the test if it
// still runs.
class ShopOnDisplay {
public:
    ShopOnDisplay(const QString& home, const testsupport::LocalBackend& backend, const QStringList& arguments,
                  const QByteArray& display)
    {
        apptest::startShop(process, home, backend, arguments,
                           {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=") + QString::fromLatin1(display)});
    }
    ~ShopOnDisplay()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    QProcess process;
};
#endif

TEST(WindowClose, ClosingTheWindowOnceTheBrowserEngineIsWarmEndsTheRunWell)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "only a developer build of the app talks to the local backend";
#endif
#ifndef MZR_TESTS_HAVE_XCB
    GTEST_SKIP() << "built without xcb";
#else
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "no Xvfb";
    const OwnDisplay display;
    const QByteArray name = display.name();
    ASSERT_FALSE(name.isEmpty()) << "Xvfb did not start";

    testsupport::LocalBackend backend;
    QTemporaryDir home;
    ShopOnDisplay run(home.path(), backend, {}, name);
    QProcess& shop = run.process;
    ASSERT_TRUE(shop.waitForStarted());
    const qint64 pid = shop.processId();
    // After its first set-up the app starts the engine and a page ahead of the first web page.
    ASSERT_TRUE(testsupport::runUntil([&home] { return engineRunsFor(home.path()); }, 60000)) << "the engine never warmed";
    ASSERT_TRUE(testsupport::runUntil([&name, pid] { return closeWindowsOf(name, pid) > 0; }, 20000));

    ASSERT_TRUE(testsupport::runUntil([&shop] { return shop.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(shop.exitStatus(), QProcess::NormalExit) << shop.readAllStandardError().right(2000).toStdString();
    EXPECT_EQ(shop.exitCode(), 0);
#endif
}

// A developer run that shows a web page and ends by itself, as a screenshot run does: the
// shown page and its view go before the window system, and the status is the run's.
TEST(WindowClose, ARunThatShowsAWebPageAndEndsByItselfEndsWell)
{
#ifndef MZR_DEVELOPER_BUILD
    GTEST_SKIP() << "only a developer build of the app talks to the local backend";
#endif
#ifndef MZR_TESTS_HAVE_XCB
    GTEST_SKIP() << "built without xcb";
#else
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "no Xvfb";
    const OwnDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    testsupport::LocalBackend backend;
    QTemporaryDir home;
    const QString picture = home.filePath(QStringLiteral("cart.png"));
    ShopOnDisplay run(home.path(), backend,
                      {QStringLiteral("--tab"), QStringLiteral("MZRShoppingCartViewController"),
                       QStringLiteral("--quit-after-setup"), QStringLiteral("--screenshot"), picture},
                      display.name());
    QProcess& shop = run.process;
    ASSERT_TRUE(shop.waitForStarted());
    ASSERT_TRUE(testsupport::runUntil([&shop] { return shop.state() == QProcess::NotRunning; }, 90000));
    EXPECT_EQ(shop.exitStatus(), QProcess::NormalExit) << shop.readAllStandardError().right(2000).toStdString();
    EXPECT_EQ(shop.exitCode(), 0) << shop.readAllStandardError().right(2000).toStdString();
    EXPECT_TRUE(QFile::exists(picture));
#endif
}

} // namespace
