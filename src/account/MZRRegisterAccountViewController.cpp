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
    if (MZRNUTSCallBackManager::hostOfURLText(urlText) != MZRNUTSCallBackLoginSuccessfull)
        return;
    if (m_delegate)
        m_delegate->didRegisterUser(*this, error.isNull());
}
