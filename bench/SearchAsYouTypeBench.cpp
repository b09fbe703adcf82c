// Search as you type on the phone's search area against the local backend, on a virtual
// clock with the input delay of 0.4 s. Fast typing: an 18-character term key by key, 0.1 s
// apart, then the clock moves past the delay; timed in real time from the timer firing until
// the suggestion list has reloaded with the answer, against a bare suggestion call of the
// backend facade for the same term. Slow typing: the same with 0.5 s pauses, each key from
// the third asks on its own and only the last answer stays. The counters give the requests
// per typed character of both, both times and the ratio. It talks to the local backend, so
// it needs a developer build.
#include "BenchSupport.h"
#include "LocalShopBenchSupport.h"
#include "ScreenBenchSupport.h"

#include "MZRBackendService.h"
#include "MZRSearchDisplayController.h"
#include "MZRSearchDisplayViewController.h"
#include "MZRSearchViewController.h"

#include "foundation/Clock.h"
#include "foundation/UserDefaults.h"
#include "net/OperationQueue.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

#include <memory>

namespace {

constexpr int kTermLength = 18;

QString termOfRound(int round)
{
    return QStringLiteral("Sommerferienbuch%1").arg(round % 100, 2, 10, QLatin1Char('0'));
}

struct Typing {
    double reloadMicroseconds = 0;
    std::size_t requests = 0;
    bool lastAnswerShown = false;
};

// Types the term into a fresh search tab, `pause` seconds between keys.
Typing typeTerm(const QString& term, double pause, platform::VirtualClock& clock, samplebackend::SampleBackend& backend)
{
    auto* screen = new MZRSearchViewController;
    auto* navigation = new platform::ui::NavigationController(screen);
    platform::ui::Window window;
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    window.layoutIfNeeded();
    MZRSearchDisplayViewController* display = screen->articleSearchDisplayController()->searchDisplayViewController();
    platform::ui::SearchBar& bar = *display->searchBar();
    backend.clearRequests();
    const auto idle = [display] { return display->autoSuggestQueue()->operationCount() == 0; };
    for (int typed = 1; typed <= term.size(); ++typed) {
        bar.setText(term.left(typed));
        display->searchBarTextDidChange(bar, term.left(typed));
        if (typed < term.size()) {
            clock.advance(pause);
            bench::runUntil(idle);
        }
    }
    const QString expected = term + QStringLiteral(" Roman");
    const auto reloaded = [display, expected] {
        const auto& shown = display->autoSuggestTableViewController()->autoSuggestResults();
        return !shown.isEmpty() && shown.front().value(QStringLiteral("name")).toString() == expected;
    };
    Typing typing;
    // Up to just before the delay ends, outside the time: what else runs on the clock
    // meanwhile (a caret's blink, animations) is not the suggestion's cost.
    clock.advance(0.399);
    bench::runUntil(idle);
    bench::Stopwatch watch;
    watch.start();
    clock.advance(0.001);
    const bool done = bench::runUntil([&] { return reloaded() && idle(); });
    watch.stop();
    if (!done)
        qFatal("the suggestions of the last text did not come");
    typing.reloadMicroseconds = watch.microseconds();
    typing.requests = backend.requestsTo("/rest/suggest").size();
    typing.lastAnswerShown = reloaded();
    return typing;
}

double bareCall(const QString& term)
{
    bool done = false;
    bench::Stopwatch watch;
    watch.start();
    MZRBackendService::searchAutoSuggestResultsWithSearchTerm(term, [&done](const QList<QVariantMap>&, const platform::Error&) {
        done = true;
    });
    if (!bench::runUntil([&done] { return done; }))
        qFatal("the bare suggestion call did not end");
    watch.stop();
    return watch.microseconds();
}

struct ClockScope {
    ClockScope() : clock(std::make_shared<platform::VirtualClock>()) { previous = platform::Clock::setCurrent(clock); }
    ~ClockScope() { platform::Clock::setCurrent(previous); }
    std::shared_ptr<platform::VirtualClock> clock;
    std::shared_ptr<platform::Clock> previous;
};

void BM_SearchAsYouType(benchmark::State& state)
{
    auto& environment = bench::sharedFixture<bench::LocalShopEnvironment>();
    platform::UserDefaults::standardUserDefaults().registerDefaults({{QStringLiteral("SearchInputDelay"), 0.4}});
    ClockScope time;
    const double pause = state.range(0) / 10.0;
    int round = 0;
    // Warm: connections open.
    bareCall(termOfRound(round));
    typeTerm(termOfRound(++round), pause, *time.clock, environment.backend);
    double reload = 0;
    double bare = 0;
    double requests = 0;
    bool lastShown = true;
    for (auto _ : state) {
        const QString term = termOfRound(++round);
        const Typing typing = typeTerm(term, pause, *time.clock, environment.backend);
        reload += typing.reloadMicroseconds;
        requests += double(typing.requests);
        lastShown = lastShown && typing.lastAnswerShown;
        bare += bareCall(term + QStringLiteral("x"));
    }
    const double iterations = double(state.iterations());
    state.counters["requests_per_char"] = requests / iterations / kTermLength;
    state.counters["reload_ms"] = reload / iterations / 1000.0;
    state.counters["bare_call_ms"] = bare / iterations / 1000.0;
    state.counters["reload_per_bare"] = reload / bare;
    state.counters["last_answer_shown"] = lastShown ? 1 : 0;
}
// 1: keys 0.1 s apart (one burst); 5: keys 0.5 s apart (a request per key from the third).
BENCHMARK(BM_SearchAsYouType)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
