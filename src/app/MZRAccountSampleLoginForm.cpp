/*
 * Presents the login form over an otherwise plain screen the first time that screen appears, then
 * reports the first load as finished one main-queue turn later.
 */
#include "MZRAccountSampleLoginForm.h"

#include "MZRLoginTableViewController.h"

#include "foundation/Log.h"
#include "foundation/MainQueue.h"

#include <QPointer>

MZRAccountSampleLoginForm::MZRAccountSampleLoginForm(QObject* parent) : MZRBaseViewController(parent)
{
    setTitle(QStringLiteral("Login form"));
}

void MZRAccountSampleLoginForm::viewDidAppear(bool animated)
{
    MZRBaseViewController::viewDidAppear(animated);
    // The screen can appear again, for instance after the form closes, and must not present it
    // twice.
    if (m_presented)
        return;
    m_presented = true;
    MZRLoginTableViewController::presentModalLoginViewControllerWithAuthenticationCompleteBlock(
        [](bool loggedIn) { MZR_LOG(QStringLiteral("The login form closed: %1").arg(loggedIn ? "logged in" : "not logged in")); });
    // Shown once the presentation has been laid out, on the next turn.
    QPointer<MZRAccountSampleLoginForm> self(this);
    platform::dispatchMainAsync([self] {
        if (!self)
            return;
        // Set before the report, so isLoadingFirstContent already answers false to whoever hears
        // it.
        self->m_shown = true;
        self->firstLoadDidFinish();
    });
}
