#pragma once

#include <QList>

#include <functional>

namespace platform::ui {

// Collects what screens want done around a change of the window's size: each
// "alongside" step runs once the views are laid out at the new size, and each
// completion after every alongside step. Nothing animates, so both run at once.
class TransitionCoordinator {
public:
    using Step = std::function<void()>;

    // Either step may be empty.
    void animateAlongsideTransition(Step alongside, Step completion = {});

    // For whoever drives the change: the alongside steps in the order given, then the
    // completions; steps added meanwhile run too.
    void runAlongsideSteps();
    void runCompletions();

private:
    QList<Step> m_alongside;
    QList<Step> m_completions;
};

} // namespace platform::ui
