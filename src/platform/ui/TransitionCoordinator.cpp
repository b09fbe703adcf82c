/*
 * Keeps two queues of callbacks, each run in order of arrival by its own call and then emptied.
 */
#include "ui/TransitionCoordinator.h"

#include <utility>

namespace platform::ui {

void TransitionCoordinator::animateAlongsideTransition(Step alongside, Step completion)
{
    if (alongside)
        m_alongside.append(std::move(alongside));
    if (completion)
        m_completions.append(std::move(completion));
}

void TransitionCoordinator::runAlongsideSteps()
{
    // By index: a step may add more.
    for (qsizetype i = 0; i < m_alongside.size(); ++i) {
        // Copied, since a step that adds another may make the list reallocate and move the
        // function being run.
        const Step step = m_alongside.at(i);
        step();
    }
    m_alongside.clear();
}

void TransitionCoordinator::runCompletions()
{
    for (qsizetype i = 0; i < m_completions.size(); ++i) {
        const Step step = m_completions.at(i);
        step();
    }
    m_completions.clear();
}

} // namespace platform::ui
