/*
 * Holds the current country shop in one process-wide slot and connects it to the settings, the
 * bootstrap's tenant list and the notification listeners. Changes of the slot go through
 * makeCurrent(), which fills it, stores the id if asked and then posts. At start,
 * loadMandantFromDefaults() looks the stored id up among the bootstrap's tenants and falls back to
 * defaultMandant(), so the bootstrap has to be in place before it runs. The instance methods
 * derive names, images and id text from the mapped JSON fields.
 */
#include "MZRMandant.h"

#include "MZRBootstrap.h"

#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"

#include <QFont>
#include <QLocale>
#include <QPainter>

namespace {

std::shared_ptr<MZRMandant>& currentSlot()
{
    static std::shared_ptr<MZRMandant> mandant;
    return mandant;
}

} // namespace

const MZRJSONPropertyTable& MZRMandant::jsonPropertyTable()
{
    static const MZRJSONPropertyTable table{
        mzr_jsonProperty<&MZRMandant::m_mandantId>(QStringLiteral("mandantId")),
        mzr_jsonProperty<&MZRMandant::m_text>(QStringLiteral("text")),
        mzr_jsonProperty<&MZRMandant::m_country>(QStringLiteral("country")),
        mzr_jsonProperty<&MZRMandant::m_userRegistrationURL>(QStringLiteral("userRegistrationURL")),
    };
    return table;
}

void MZRMandant::mzr_updatePropertiesWithJSONDictionary(const QJsonObject& dictionary,
                                                        MZRJSONMappingConfiguration& configuration)
{
    MZRJSONMappable::mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
}

QString MZRMandant::name() const
{
    // With "Musterland (Shop)" the last word is "(Shop)": start moves to 1, end to 5, and mid(1,
    // 4) gives "Shop". Splitting an empty text still yields one empty part, so last() is valid and
    // the name is empty.
    const QString last = m_text.split(u' ').last();
    const auto isParenthesis = [](QChar c) { return c == u'(' || c == u')'; };
    qsizetype start = 0;
    qsizetype end = last.size();
    while (start < end && isParenthesis(last.at(start)))
        ++start;
    while (end > start && isParenthesis(last.at(end - 1)))
        --end;
    return last.mid(start, end - start);
}

// "Musterland (Shop)" becomes "Musterland"; a text whose last word has no parentheses does not
// contain the pattern and comes back unchanged.
QString MZRMandant::countryName() const { return QString(m_text).replace(QStringLiteral(" (%1)").arg(name()), QString()); }

QString MZRMandant::mandantImageName() const { return QStringLiteral("vedevivode_%1").arg(mandantIdString()); }

platform::ui::Image MZRMandant::mandantImage() const
{
    if (platform::ui::Image logo = platform::ui::Image::imageNamed(mandantImageName()); !logo.isNull())
        return logo;
    // 56 x 28 points at twice the resolution: as large as a tenant row shows a logo.
    constexpr double kScale = 2;
    QImage plate(QSize(112, 56), QImage::Format_ARGB32_Premultiplied);
    plate.fill(Qt::transparent);
    QPainter painter(&plate);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2f, 0x4f, 0x6f));
    painter.drawRoundedRect(QRectF(plate.rect()).adjusted(1, 1, -1, -1), 8, 8);
    QFont font;
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(plate.rect()).adjusted(4, 0, -4, 0), Qt::AlignCenter, name());
    // The painter is still in scope at the return, so painting is ended here before the plate is
    // handed to the result.
    painter.end();
    return platform::ui::Image(plate, kScale);
}

QString MZRMandant::navigationBarImageName() const
{
    // Upper-cased for the comparison, so "de" and "DE" both give "logo_de".
    const QString code = m_country.toUpper();
    if (code == kMZRMandantDE || code == kMZRMandantAT || code == kMZRMandantCH)
        return QStringLiteral("logo_") + code.toLower();
    return {};
}

bool MZRMandant::isMandantWithIdentifier(const QString& countryCode) const
{
    return m_country.toUpper() == countryCode.toUpper();
}

QString MZRMandant::mandantIdString() const { return mzr_descriptionOfJSONValue(QJsonValue::fromVariant(m_mandantId)); }

std::shared_ptr<MZRMandant> MZRMandant::applicationMandant() { return currentSlot(); }

QString MZRMandant::applicationMandantIdString()
{
    const auto mandant = currentSlot();
    return mandant ? mandant->mandantIdString() : QString();
}

void MZRMandant::setApplicationMandant(const std::shared_ptr<MZRMandant>& mandant) { makeCurrent(mandant, true); }

void MZRMandant::makeCurrent(const std::shared_ptr<MZRMandant>& mandant, bool store)
{
    // Setting the object that is already current neither stores nor posts. This also covers null
    // while the slot is still empty: a start without a bootstrap leaves the stored id alone.
    if (mandant == currentSlot())
        return;
    currentSlot() = mandant;
    if (store)
        storeForTheNextStart(mandant);
    QVariantMap userInfo;
    // Without a tenant the key is absent, so listeners must not rely on it.
    if (mandant)
        userInfo.insert(QStringLiteral("mandant"), QVariant::fromValue(mandant));
    // Posted last, so a listener that asks for applicationMandant() or reads the stored id already
    // sees the new state.
    platform::NotificationCenter::defaultCenter().post(MZRApplicationMandantChangedNotification, nullptr, userInfo);
}

void MZRMandant::storeForTheNextStart(const std::shared_ptr<MZRMandant>& mandant)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    if (mandant)
        defaults.setObject(kMZRApplicationMandantKey, mandant->mandantId());
    else
        defaults.removeObjectForKey(kMZRApplicationMandantKey);
    defaults.save();
}

void MZRMandant::loadMandantFromDefaults()
{
    const QVariant stored = platform::UserDefaults::standardUserDefaults().objectForKey(kMZRApplicationMandantKey);
    if (mzr_number::isNumber(stored)) {
        if (const auto bootstrap = MZRBootstrap::applicationBootstrap()) {
            for (const auto& mandant : bootstrap->availableMandants()) {
                if (mzr_number::isNumber(mandant->mandantId()) && mandant->mandantId().toDouble() == stored.toDouble()) {
                    setApplicationMandant(mandant);
                    return;
                }
            }
        }
    }
    // A start that could not read the settings may lack the tenant the user chose: the
    // default serves this run only, and a later start takes the chosen one back.
    makeCurrent(defaultMandant(), !platform::UserDefaults::standardUserDefaults().startedWithoutStoredValues());
}

std::shared_ptr<MZRMandant> MZRMandant::defaultMandant()
{
    const auto bootstrap = MZRBootstrap::applicationBootstrap();
    if (!bootstrap)
        return nullptr;
    // The first German tenant is only remembered here; the second loop takes precedence. A device
    // set to Austria gives "AT" and gets the first such tenant, while "FR" without a French tenant
    // falls back to the candidate, which is null if there is no German one either.
    std::shared_ptr<MZRMandant> candidate;
    for (const auto& mandant : bootstrap->availableMandants()) {
        if (mandant->country() == kMZRMandantDE) {
            candidate = mandant;
            break;
        }
    }
    const QString localeCountry = QLocale::territoryToCode(QLocale().territory());
    for (const auto& mandant : bootstrap->availableMandants()) {
        if (mandant->country() == localeCountry)
            return mandant;
    }
    return candidate;
}
