/*
 * Shows a search field and, on the first appearance, presents the search controller out of it.
 * With a term, loading ends on a load-finished notification from the search's data source; without
 * one, it ends right after presenting. Both ways lead through finishLoading, which reports once.
 */
#include "MZRMorvinNextSearchSample.h"

#include "GVKTheming.h"
#include "MZRBackendNotifications.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRMorvinNextSearchCollectionviewDataSource.h"
#include "MZRMorvinNextSearchViewController.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/SearchBar.h"

MZRMorvinNextSearchSample::MZRMorvinNextSearchSample(const QString& term, QObject* parent)
    : MZRBaseViewController(parent), m_term(term)
{
    setTitle(QStringLiteral("Morvin Next"));
}

// The observer's callback holds a plain this, so the registration must not outlive the object, for
// instance when the screen closes before the search has ended.
MZRMorvinNextSearchSample::~MZRMorvinNextSearchSample() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void MZRMorvinNextSearchSample::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    view()->setBackgroundColor(gvk_colorWithName(QStringLiteral("CSf2")));
    auto* field = new platform::ui::SearchBar(QRectF(20, 20, view()->bounds().width() - 40, 36));
    field->setAutoresizingMask(platform::ui::View::FlexibleWidth);
    field->setPlaceholder(platform::localizedString(QStringLiteral("morvin_next_search_placeholder")));
    view()->addSubview(field);
    m_sourceField = field;
}

void MZRMorvinNextSearchSample::viewDidAppear(bool animated)
{
    MZRBaseViewController::viewDidAppear(animated);
    // The screen can appear more than once, such as after the search was closed; the flag keeps it
    // from being presented again.
    if (m_presented)
        return;
    m_presented = true;
    auto* search = MZRMorvinNextSearchViewController::searchViewController();
    search->setMorvinNextSearchDelegate(this);
    // Registered before the search is presented, so that a load ending early isn't missed. The
    // last argument limits the notifications to this search's own data source.
    if (!m_term.isEmpty()) {
        // The list's own load on appearing has no term yet: only the search counts.
        platform::NotificationCenter::defaultCenter().addObserver(
            this, MZRLoadMoreFinishedNotification,
            [this](const platform::Notification& note) {
                const auto error = note.userInfo.value(MZRNotificationErrorKey).value<platform::Error>();
                // Any other error ends the loading just as a success does, so a failed search
                // doesn't leave the screen waiting.
                if (!error || error.domain() != QLatin1String("kMZRArticleSearchErrorDomain"))
                    finishLoading();
            },
            static_cast<const void*>(&search->nextSearchDataSource()));
    }
    search->presentOnViewController(*this, m_term, true, m_sourceField);
    if (m_term.isEmpty())
        finishLoading();
}

void MZRMorvinNextSearchSample::finishLoading()
{
    // A second call returns here, so the report is made once however often a load ends.
    if (!m_loading)
        return;
    m_loading = false;
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    firstLoadDidFinish();
}

// Nothing to do with the term: the end of loading is learnt from the data source's notification,
// not from this call.
void MZRMorvinNextSearchSample::morvinNextSearchViewControllerDidSearchForTerm(MZRMorvinNextSearchViewController& controller,
                                                                               const QString& term)
{
    (void)controller;
    (void)term;
}
