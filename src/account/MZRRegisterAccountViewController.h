#pragma once

#include "MZRBaseVUVITemplateViewController.h"

class MZRRegisterAccountViewController;

// Hears of a login made on the registration page.
class MZRRegisterAccountViewControllerDelegate {
public:
    virtual ~MZRRegisterAccountViewControllerDelegate() = default;
    virtual void didRegisterUser(MZRRegisterAccountViewController& controller,
                                                              bool success) = 0;
};

// The shop's registration page, opened from the login form. It is asked for with the
// app credentials only; a login made on the page ("loginSuccessful") is reported to the
// delegate, with whether the code login that followed succeeded.
class MZRRegisterAccountViewController : public MZRBaseVUVITemplateViewController {
    Q_OBJECT

public:
    explicit MZRRegisterAccountViewController(QObject* parent = nullptr);

    // Not owned; held weakly.
    MZRRegisterAccountViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRRegisterAccountViewControllerDelegate* delegate) { m_delegate = delegate; }

    quint64 supportedAuthenticationOptions() const override;
    void didHandleCallbackURL(const QString& urlText, const platform::Error& error) override;

private:
    MZRRegisterAccountViewControllerDelegate* m_delegate = nullptr;
};
