/*
 * Shows one account page, chosen by a cross-link identifier that also names the screen and decides
 * which authentication the page needs. The factory sets the identifier after construction. When a
 * callback URL reports a login or a changed user name, the page takes itself off the navigation
 * stack.
 */
#include "MZRAccountSettingsCrossLinkViewController.h"

#include "MZRNUTSCallBackManager.h"
#include "MZRUserAuthenticationManager.h"

#include "ui/NavigationController.h"

MZRAccountSettingsCrossLinkViewController::MZRAccountSettingsCrossLinkViewController(QObject* parent)
    : MZRBaseVUVITemplateViewController(parent)
{
}

MZRAccountSettingsCrossLinkViewController*
MZRAccountSettingsCrossLinkViewController::crossLinkControllerWithIdentifier(const QString& identifier)
{
    // Made without a parent, so the caller has to take ownership.
    auto* page = new MZRAccountSettingsCrossLinkViewController;
    page->setVuviCrossLinkIdentifier(identifier);
    return page;
}

const QStringList& MZRAccountSettingsCrossLinkViewController::crossLinkIdentifiers()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList identifiers{
        kMZRAccountSettingsCrossLinkOrderState,    kMZRAccountSettingsCrossLinkRetoure,
        kMZRAccountSettingsCrossLinkEBookApp,      kMZRAccountSettingsCrossLinkAudioBookApp,
        kMZRAccountSettingsCrossLinkInvoiceAddress, kMZRAccountSettingsCrossLinkShippingAddress,
        kMZRAccountSettingsCrossLinkUserNamePassword, kMZRAccountSettingsCrossLinkPayment,
        kMZRAccountSettingsCrossLinkNewsletter,    kMZRAccountSettingsCrossLinkPayback,
        kMZRAccountSettingsCrossLinkBonuscard,     kMZRAccountSettingsCrossLinkCustomerService,
        kMZRAccountSettingsCrossLinkReviewerProfile,
    };
    return identifiers;
}

quint64 MZRAccountSettingsCrossLinkViewController::authenticationOptionsForIdentifier(const QString& identifier)
{
    if (identifier == kMZRAccountSettingsCrossLinkCustomerService || identifier == kMZRAccountSettingsCrossLinkNewsletter)
        return 0;
    if (identifier == kMZRAccountSettingsCrossLinkUserNamePassword)
        return MZRNUTSAuthenticationOptionBearer | MZRNUTSAuthenticationOptionAppCredentials;
    // The default for an identifier not named above, an unknown one included.
    return MZRNUTSAuthenticationOptionBearer;
}

QString MZRAccountSettingsCrossLinkViewController::viewControllerIdentifier() const
{
    // A page constructed without the factory may have no identifier yet and then goes by the base
    // class's.
    if (!m_vuviCrossLinkIdentifier.isEmpty())
        return m_vuviCrossLinkIdentifier;
    return MZRBaseVUVITemplateViewController::viewControllerIdentifier();
}

void MZRAccountSettingsCrossLinkViewController::didHandleCallbackURL(const QString& urlText, const platform::Error&)
{
    const QString host = MZRNUTSCallBackManager::effectiveHost(urlText);
    if (host != MZRNUTSCallBackLoginSuccessfull && host != MZRNUTSCallBackChangeUserName)
        return;
    if (platform::ui::NavigationController* navigation = navigationController()) {
        // Popping removes whatever is on top, so with another screen above this one it would close
        // the wrong screen. A repeated callback after the pop does nothing for the same reason.
        if (navigation->topViewController() == this)
            navigation->popViewController(true);
    }
}
