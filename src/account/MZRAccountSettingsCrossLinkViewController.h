#pragma once

#include "MZRBaseVUVITemplateViewController.h"

#include <QString>
#include <QStringList>

// The account pages of the shop; each value is its own name and selects the page's
// address under "VUVITemplateURLs.<identifier>".
inline const QString kMZRAccountSettingsCrossLinkOrderState = QStringLiteral("kMZRAccountSettingsCrossLinkOrderState");
inline const QString kMZRAccountSettingsCrossLinkRetoure = QStringLiteral("kMZRAccountSettingsCrossLinkRetoure");
inline const QString kMZRAccountSettingsCrossLinkEBookApp = QStringLiteral("kMZRAccountSettingsCrossLinkEBookApp");
inline const QString kMZRAccountSettingsCrossLinkAudioBookApp = QStringLiteral("kMZRAccountSettingsCrossLinkAudioBookApp");
inline const QString kMZRAccountSettingsCrossLinkInvoiceAddress = QStringLiteral("kMZRAccountSettingsCrossLinkInvoiceAddress");
inline const QString kMZRAccountSettingsCrossLinkShippingAddress = QStringLiteral("kMZRAccountSettingsCrossLinkShippingAddress");
inline const QString kMZRAccountSettingsCrossLinkUserNamePassword = QStringLiteral("kMZRAccountSettingsCrossLinkUserNamePassword");
inline const QString kMZRAccountSettingsCrossLinkPayment = QStringLiteral("kMZRAccountSettingsCrossLinkPayment");
inline const QString kMZRAccountSettingsCrossLinkNewsletter = QStringLiteral("kMZRAccountSettingsCrossLinkNewsletter");
inline const QString kMZRAccountSettingsCrossLinkPayback = QStringLiteral("kMZRAccountSettingsCrossLinkPayback");
inline const QString kMZRAccountSettingsCrossLinkBonuscard = QStringLiteral("kMZRAccountSettingsCrossLinkBonuscard");
inline const QString kMZRAccountSettingsCrossLinkCustomerService = QStringLiteral("kMZRAccountSettingsCrossLinkCustomerService");
inline const QString kMZRAccountSettingsCrossLinkReviewerProfile = QStringLiteral("kMZRAccountSettingsCrossLinkReviewerProfile");

// One class for every account page, told apart by its cross-link identifier. Callers
// set the authentication the page needs and push it.
class MZRAccountSettingsCrossLinkViewController : public MZRBaseVUVITemplateViewController {
    Q_OBJECT

public:
    explicit MZRAccountSettingsCrossLinkViewController(QObject* parent = nullptr);

    static MZRAccountSettingsCrossLinkViewController* crossLinkControllerWithIdentifier(const QString& identifier);
    // The thirteen identifiers, in the order of the table of account pages.
    static const QStringList& crossLinkIdentifiers();
    // What the account tab asks of a page: the bearer token, both headers for the user
    // name and password page, none for the newsletter and customer service (which keep
    // the shop's cookies).
    static quint64 authenticationOptionsForIdentifier(const QString& identifier);

    const QString& vuviCrossLinkIdentifier() const { return m_vuviCrossLinkIdentifier; }
    void setVuviCrossLinkIdentifier(const QString& identifier) { m_vuviCrossLinkIdentifier = identifier; }

    // The cross-link identifier when set, else the class name.
    QString viewControllerIdentifier() const override;
    // A login or a new user name made on the page closes it, whatever came of it.
    void didHandleCallbackURL(const QString& urlText, const platform::Error& error) override;

private:
    QString m_vuviCrossLinkIdentifier;
};
