#include "ui/Font.h"
#include "ui/FontConfigurationLoader.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

using platform::ui::Font;
using platform::ui::FontConfigurationLoader;
using platform::ui::Label;

namespace {

// A load held back until the test releases it, noting the thread it ran on and its end.
// The hold gives up after a long while only so that a call that wrongly waits for the
// load fails the test instead of hanging it.
struct HeldLoad {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> ended{false};
    std::thread::id thread;

    FontConfigurationLoader::Load load()
    {
        return [this] {
            thread = std::this_thread::get_id();
            released.wait_for(std::chrono::seconds(60));
            ended = true;
        };
    }
};

TEST(FontConfigurationLoader, AWaitReturnsOnceTheLoadOnItsOwnThreadHasEnded)
{
    // Nothing under way: no wait.
    FontConfigurationLoader::waitUntilLoaded();

    HeldLoad held;
    const FontConfigurationLoader loader(held.load());
    std::thread releaser([&held] { held.release.set_value(); });
    FontConfigurationLoader::waitUntilLoaded();
    EXPECT_TRUE(held.ended);
    EXPECT_NE(held.thread, std::this_thread::get_id());
    releaser.join();
    // The second wait finds the load ended.
    FontConfigurationLoader::waitUntilLoaded();
}

TEST(FontConfigurationLoader, TheLoaderWaitsForItsLoadWhenItGoes)
{
    HeldLoad held;
    std::thread releaser;
    {
        const FontConfigurationLoader loader(held.load());
        releaser = std::thread([&held] { held.release.set_value(); });
    }
    EXPECT_TRUE(held.ended);
    releaser.join();
}

// Qt's font database needs the application object, so the worker is handed that step
// once it exists; the step runs after the load, and a wait covers it.
TEST(FontConfigurationLoader, AStepHandedOverRunsOnTheWorkerAfterTheLoadAndIsWaitedFor)
{
    HeldLoad held;
    std::atomic<bool> loadEndedFirst{false};
    std::atomic<bool> stepEnded{false};
    std::thread::id stepThread;
    std::thread releaser;
    {
        const FontConfigurationLoader loader(held.load());
        const auto wait = loader.continueWith([&] {
            loadEndedFirst = held.ended.load();
            stepThread = std::this_thread::get_id();
            stepEnded = true;
        });
        releaser = std::thread([&held] { held.release.set_value(); });
        // The answer of continueWith goes first, and waits.
    }
    EXPECT_TRUE(stepEnded);
    EXPECT_TRUE(loadEndedFirst);
    EXPECT_EQ(stepThread, held.thread);
    releaser.join();
}

// The real step main hands over: the worker fills Qt's font database and finds the
// system family; looking it up on the worker does not wait for the worker itself.
TEST(FontConfigurationLoader, TheWorkerFindsTheSystemFamilyForTheMainThread)
{
    const FontConfigurationLoader loader;
    QString foundOnWorker;
    const auto wait = loader.continueWith([&foundOnWorker] { foundOnWorker = Font::systemFontFamily(); });
    FontConfigurationLoader::waitUntilLoaded();
    EXPECT_FALSE(foundOnWorker.isEmpty());
    EXPECT_EQ(Font::systemFontFamily(), foundOnWorker);
}

// A font query before any step ends the worker after its load; a step handed over later
// is left out, so nothing runs beside the main thread once it has waited.
TEST(FontConfigurationLoader, AStepHandedOverAfterAWaitIsLeftOut)
{
    HeldLoad held;
    const FontConfigurationLoader loader(held.load());
    std::thread releaser([&held] { held.release.set_value(); });
    FontConfigurationLoader::waitUntilLoaded();
    EXPECT_TRUE(held.ended);
    bool ran = false;
    {
        const auto wait = loader.continueWith([&ran] { ran = true; });
    }
    EXPECT_FALSE(ran);
    releaser.join();
}

// Every way our code measures or looks up a font passes the wait first, so the main
// thread never reads the configuration beside the worker.
TEST(FontConfigurationLoader, EveryFontQueryWaitsForTheLoad)
{
    const std::function<void()> queries[] = {
        [] { (void)Font::systemFontOfSize(17).toQFont(); },
        [] { (void)Font(QStringLiteral("DejaVu Sans"), 12).toQFont(); },
        [] { (void)Font::fontWithName(QStringLiteral("DejaVu Serif-Bold"), 12); },
        [] { (void)Font::boldSystemFontOfSize(13).lineHeight(); },
        [] {
            Label label;
            label.setText(QStringLiteral("Warenkorb"));
            (void)label.sizeThatFits(QSizeF());
        },
    };
    int index = 0;
    for (const auto& query : queries) {
        SCOPED_TRACE(index++);
        HeldLoad held;
        const FontConfigurationLoader loader(held.load());
        std::thread releaser([&held] { held.release.set_value(); });
        query();
        EXPECT_TRUE(held.ended);
        releaser.join();
    }
}

// Making fonts and labels, as the appearance and the window do before the first frame,
// reads nothing: the load goes on meanwhile.
TEST(FontConfigurationLoader, MakingFontsAndLabelsDoesNotWaitForTheLoad)
{
    HeldLoad held;
    const FontConfigurationLoader loader(held.load());

    const Font regular = Font::systemFontOfSize(17);
    const Font bold = Font::boldSystemFontOfSize(17);
    EXPECT_FALSE(regular.isNull());
    EXPECT_FALSE(regular == bold);
    EXPECT_TRUE(regular.withSize(17) == regular);
    EXPECT_EQ(QVariant::fromValue(bold).value<Font>(), bold);
    Label label;
    label.setFont(bold.withSize(10));
    label.setText(QStringLiteral("Inspiration"));
    EXPECT_EQ(label.font(), Font::boldSystemFontOfSize(10));

    EXPECT_FALSE(held.ended);
    held.release.set_value();
}

} // namespace
