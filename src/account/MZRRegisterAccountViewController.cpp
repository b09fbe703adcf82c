#include "MZRRegisterAccountViewController.h"

#include "MZRNUTSCallBackManager.h"
#include "MZRUserAuthenticationManager.h"

MZRRegisterAccountViewController::MZRRegisterAccountViewController(QObject* parent)
    : MZRBaseVUVITemplateViewController(parent)
{
}

quint64 MZRRegisterAccountViewController::supportedAuthenticationOptions() const
{
    return MZRNUTSAuthenticationOptionAppCredentials;
}

void MZRRegisterAccountViewController::didHandleCallbackURL(const QString& urlText, const platform::Error& error)
{
    // Read as the call-back manager read it: a time-out path makes it a session's end.
    if (MZRNUTSCallBackManager::effectiveHost(urlText) != MZRNUTSCallBackLoginSuccessfull)
        return;
    if (m_delegate)
        m_delegate->didRegisterUser(*this, error.isNull());
}
