/*
 * Checks what a screen derives from its class name: an identifier and, through it, the tab item
 * and title found in the installed appearance. Screens here answer className() with a given name,
 * so one C++ class can stand for many entries. The later tests check how a navigation container
 * passes such questions on to its root screen, and how a count becomes the text of a tab badge.
 * The shared appearance and the log sink are global state, so a test that replaces one keeps the
 * previous value and puts it back before it ends.
 */
#include "MZRAppearance.h"
#include "MZRBaseViewController.h"
#include "MZRNavigationController.h"
#include "MZRTabBarItemAdditions.h"

#include "TestSupport.h"

#include "foundation/Log.h"

#include "ui/NavigationItem.h"
#include "ui/TabBarItem.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

// A screen created under any class name, with one property to set by name.
class NamedScreen : public MZRBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString searchTerm READ searchTerm WRITE setSearchTerm)

public:
    // The base constructor runs before m_name is set and before this class's className() takes
    // effect, so the given name counts just for look-ups made after construction.
    explicit NamedScreen(const QString& name) : m_name(name) {}
    QString className() const override { return m_name; }
    QString searchTerm() const { return m_searchTerm; }
    void setSearchTerm(const QString& term) { m_searchTerm = term; }

private:
    QString m_name;
    QString m_searchTerm;
};

// Names itself in its constructor, while the class being built is not complete yet.
class SelfTitledScreen : public MZRBaseViewController {
    Q_OBJECT

public:
    // For a derived class this runs before the derived part exists: a virtual call made from here
    // would answer for SelfTitledScreen and not for the class being built. A null title is passed
    // on as well, which the cases without a title of their own use.
    explicit SelfTitledScreen(const QString& title) { setTitle(title); }
};

// A tab screen built on it: its own appearance entry gives the tab image.
class MZRSelfTitledTabViewController_iPad : public SelfTitledScreen {
    Q_OBJECT

public:
    using SelfTitledScreen::SelfTitledScreen;
};

TEST(BaseScreen, TheIdentifierIsTheClassNameWithoutTabletMarks)
{
    // The third pair shows that the mark goes wherever it stands: MZR_iPadList_iPadViewController
    // loses it twice and becomes MZRListViewController. A name without a mark comes back
    // unchanged.
    const QList<QPair<QString, QString>> cases{
        {QStringLiteral("MZRWebShopViewController_iPad"), QStringLiteral("MZRWebShopViewController")},
        {QStringLiteral("MZRSearchViewController"), QStringLiteral("MZRSearchViewController")},
        {QStringLiteral("MZR_iPadList_iPadViewController"), QStringLiteral("MZRListViewController")},
    };
    for (const auto& [className, identifier] : cases)
        EXPECT_EQ(NamedScreen(className).viewControllerIdentifier(), identifier) << className.toStdString();
}

TEST(BaseScreen, TabItemAndTitleComeFromTheAppearanceEntry)
{
    testsupport::TemporaryHome home;
    // The test installs no appearance of its own, so it asks for non-empty values and leaves the
    // wording open. The tablet mark in the name must not hinder the look-up.
    NamedScreen inspiration(QStringLiteral("MZRInspirationViewController_iPad"));
    EXPECT_FALSE(inspiration.tabBarItem()->title().isEmpty());
    EXPECT_EQ(inspiration.title(), inspiration.tabBarItem()->title());
    EXPECT_FALSE(inspiration.tabBarItem()->image().isNull());

    // An identifier without an entry gives empty texts; the class name does not serve as a
    // substitute.
    NamedScreen unknown(QStringLiteral("MZRNoEntryViewController"));
    EXPECT_TRUE(unknown.tabBarItem()->title().isEmpty());
    EXPECT_TRUE(unknown.title().isEmpty());
}

TEST(BaseScreen, ScreensTakeTheirLookFromTheInstalledAppearance)
{
    testsupport::TemporaryHome home;
    const QVariantMap entry{{"tabBarItemTitle", QStringLiteral("Nur hier")}};
    // The key has no tablet mark because the look-up goes by identifier. This one entry replaces
    // the whole shared instance, so a null image below shows that nothing is mixed in from the
    // previous one.
    const auto previous = MZRAppearance::setSharedInstance(
        std::make_shared<MZRAppearance>(QVariantMap{{"tabBarMenu", QVariantMap{{"MZRInspirationViewController", entry}}}}));
    NamedScreen inspiration(QStringLiteral("MZRInspirationViewController_iPad"));
    EXPECT_EQ(inspiration.tabBarItem()->title(), "Nur hier");
    EXPECT_EQ(inspiration.title(), "Nur hier");
    EXPECT_TRUE(inspiration.tabBarItem()->image().isNull()) << "the entry names no icon";
    // The EXPECT checks above do not leave the test when they fail, so this line still runs after
    // a failed check.
    MZRAppearance::setSharedInstance(previous);
}

TEST(BaseScreen, ATitleSetInTheConstructorWinsOverTheAppearanceEntry)
{
    testsupport::TemporaryHome home;
    const QVariantMap entry{{"tabBarItemTitle", QStringLiteral("Nur hier")},
                            {"tabBarItemImage", QStringLiteral("tab_inspiration")}};
    // The entry is filed under the most derived class. A look-up under SelfTitledScreen would find
    // nothing, and the image check in the loop would fail.
    const auto previous = MZRAppearance::setSharedInstance(std::make_shared<MZRAppearance>(
        QVariantMap{{"tabBarMenu", QVariantMap{{"MZRSelfTitledTabViewController", entry}}}}));
    // A scope guard: a shared_ptr built from nullptr with a deleter still calls the deleter when
    // it goes out of scope. It refers to previous, which is declared before it and so is still
    // alive then.
    const std::shared_ptr<void> restore(nullptr, [&](void*) { MZRAppearance::setSharedInstance(previous); });

    struct Case {
        const char* name;
        QString ownTitle;
        bool viewFirst; // the view loads before anyone asks for the tab item
        QString title;
    };
    // Both orders run for both kinds of title, since loading the view and asking for the tab item
    // are two ways to reach the entry first. Neither may let the entry overwrite a title already
    // set.
    const Case cases[] = {
        {"own title, item asked first", QStringLiteral("Eigener"), false, QStringLiteral("Eigener")},
        {"own title, view loaded first", QStringLiteral("Eigener"), true, QStringLiteral("Eigener")},
        {"no own title takes the entry's", QString(), false, QStringLiteral("Nur hier")},
        {"no own title, view loaded first", QString(), true, QStringLiteral("Nur hier")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MZRSelfTitledTabViewController_iPad screen(c.ownTitle);
        if (c.viewFirst)
            screen.view();
        // One expected text serves three places: tab item, screen and navigation item have to
        // agree whichever was asked first.
        EXPECT_EQ(screen.tabBarItem()->title(), c.title);
        EXPECT_EQ(screen.title(), c.title);
        EXPECT_EQ(screen.navigationItem()->title(), c.title);
        EXPECT_FALSE(screen.tabBarItem()->image().isNull()) << "the image comes from the built class's entry";
    }

    // Without any entry the own title is kept too, where it used to become "".
    SelfTitledScreen withoutEntry(QStringLiteral("Eigener"));
    withoutEntry.view();
    EXPECT_EQ(withoutEntry.title(), "Eigener");
    EXPECT_EQ(withoutEntry.tabBarItem()->title(), "Eigener");
}

TEST(TabContainer, StandsInForItsRootScreen)
{
    testsupport::TemporaryHome home;
    auto* root = new NamedScreen(QStringLiteral("MZRSearchViewController"));
    MZRNavigationController container(root);
    // Two more screens cover the root, so the checks below can tell the root from the top of the
    // stack.
    container.pushViewController(new NamedScreen(QStringLiteral("MZRDetailViewController")), false);
    container.pushViewController(new NamedScreen(QStringLiteral("MZRDeeperViewController")), false);

    EXPECT_EQ(container.rootViewController(), root);
    EXPECT_EQ(mzr_rootViewController(&container), root);
    // This compares pointers: the container hands out the root's own item, so a change made
    // through either is seen by both.
    EXPECT_EQ(container.tabBarItem(), root->tabBarItem());
    EXPECT_EQ(container.viewControllerIdentifier(), QStringLiteral("MZRSearchViewController"));

    // Written through the container, read on the root, then read back through the container. The
    // screens above have the same property, so a write that went to the top screen would leave the
    // root without the term.
    EXPECT_TRUE(container.setValueForKey(QStringLiteral("searchTerm"), QStringLiteral("Kafka")));
    EXPECT_EQ(root->searchTerm(), QStringLiteral("Kafka"));
    EXPECT_EQ(container.valueForKey(QStringLiteral("searchTerm")).toString(), QStringLiteral("Kafka"));
    EXPECT_FALSE(container.setValueForKey(QStringLiteral("noSuchKey"), 1)) << "fails as it would on the root";
}

TEST(TabContainer, ARootThatIsNoBaseScreenHasNoIdentifier)
{
    QStringList lines;
    // The sink writes into a local list, so it is put back before the first check: a failing
    // ASSERT leaves the test at once and would otherwise leave a sink that refers to a destroyed
    // list. The identifier is asked for once in between, hence the single line expected.
    const platform::log::Sink previous = platform::log::setSink([&](const QString& line) { lines << line; });
    MZRNavigationController container(new platform::ui::ViewController);
    const QString identifier = container.viewControllerIdentifier();
    platform::log::setSink(previous);
    EXPECT_EQ(identifier, QString());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith(
        QStringLiteral("#DEBUG WARNING: ViewController does not conform to MZRBaseViewController protocol!")))
        << lines.first().toStdString();
    EXPECT_EQ(mzr_rootViewController(nullptr), nullptr);
}

TEST(TabBadge, ACountBelowOneShowsNoBadge)
{
    const QList<QPair<qint64, QString>> cases{{-1, QString()}, {0, QString()}, {1, QStringLiteral("1")}, {42, QStringLiteral("42")}};
    for (const auto& [count, badge] : cases) {
        platform::ui::TabBarItem item;
        // The item starts with a visible badge, so a count of 0 or -1 has to remove it; leaving
        // the item alone would fail.
        item.setBadgeValue(QStringLiteral("7"));
        mzr_updateBadgeForTabBarItem(item, count);
        EXPECT_EQ(item.badgeValue(), badge) << count;
        // QString treats null and empty as equal, so the comparison above cannot tell them apart.
        // No badge has to mean a null string.
        EXPECT_EQ(item.badgeValue().isNull(), badge.isNull()) << count;
    }
}

} // namespace

#include "ShellKitTest.moc"
