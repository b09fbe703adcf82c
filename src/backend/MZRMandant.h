#pragma once

#include "MZRJSONMapping.h"

#include "ui/Image.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

inline const QString MZRApplicationMandantChangedNotification = QStringLiteral("MZRApplicationMandantChangedNotification");
inline const QString kMZRApplicationMandantKey = QStringLiteral("mandantId");
inline const QString kMZRMandantDE = QStringLiteral("DE");
inline const QString kMZRMandantAT = QStringLiteral("AT");
inline const QString kMZRMandantCH = QStringLiteral("CH");

// One country shop of the retailer. Exactly one is current; tenants are compared by
// identity, so the same shop from a newly loaded bootstrap counts as a change.
class MZRMandant : public MZRJSONObject<MZRMandant> {
public:
    // The tenant id (an integer number), invalid when unknown.
    const QVariant& mandantId() const { return m_mandantId; }
    const QString& text() const { return m_text; }
    const QString& country() const { return m_country; }
    const QString& userRegistrationURL() const { return m_userRegistrationURL; }

    // The shop name: the last word of `text` without its parentheses.
    QString name() const;
    // `text` without " (<name>)".
    QString countryName() const;
    QString mandantImageName() const;
    // The logo named mandantImageName(); a tenant without one gets its shop name drawn
    // on a plate, so a row that shows only the logo still names the tenant.
    platform::ui::Image mandantImage() const;
    // "logo_de", "logo_at", "logo_ch"; empty for another country.
    QString navigationBarImageName() const;
    bool isMandantWithIdentifier(const QString& countryCode) const;
    // The tenant id as decimal text, the key of its service links.
    QString mandantIdString() const;

    static std::shared_ptr<MZRMandant> applicationMandant();
    // The current tenant's id as decimal text; empty without one.
    static QString applicationMandantIdString();
    // Persists the id (or removes it for none) and announces a change of object.
    static void setApplicationMandant(const std::shared_ptr<MZRMandant>& mandant);
    // The tenant a next start chooses (none: the default one), without changing the current.
    static void storeForTheNextStart(const std::shared_ptr<MZRMandant>& mandant);
    // The stored tenant when the bootstrap still offers it, else the default one.
    static void loadMandantFromDefaults();
    // The first tenant of the device's country, else the first German one.
    static std::shared_ptr<MZRMandant> defaultMandant();

    void mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                MZRJSONMappingConfiguration& configuration) override;
    static const MZRJSONPropertyTable& jsonPropertyTable();

private:
    static void makeCurrent(const std::shared_ptr<MZRMandant>& mandant, bool store);

    QVariant m_mandantId;
    QString m_text;
    QString m_country;
    QString m_userRegistrationURL;
};

Q_DECLARE_METATYPE(std::shared_ptr<MZRMandant>)
