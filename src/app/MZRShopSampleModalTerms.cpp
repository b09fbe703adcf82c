/*
 * Presents the terms page over this screen on its first appearance and takes over that page's
 * loading state.
 */
#include "MZRShopSampleModalTerms.h"

#include "MZRShopWebPages.h"

MZRShopSampleModalTerms::MZRShopSampleModalTerms(QObject* parent) : MZRBaseViewController(parent)
{
    setTitle(QStringLiteral("Modal terms"));
}

// Before the page is made, this counts as loading too.
bool MZRShopSampleModalTerms::isLoadingFirstContent() const { return !m_terms || m_terms->isLoadingFirstContent(); }

void MZRShopSampleModalTerms::viewDidAppear(bool animated)
{
    MZRBaseViewController::viewDidAppear(animated);
    if (m_presented)
        return;
    m_presented = true;
    m_terms = new MZRAGBViewController;
    QPointer<MZRShopSampleModalTerms> self(this);
    // Set before presenting, so a load that ends early is still reported.
    m_terms->setFirstLoadFinishedHandler([self] {
        if (self)
            self->firstLoadDidFinish();
    });
    m_terms->presentOnViewController(this);
}
