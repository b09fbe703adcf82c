#pragma once

#include "MZRBaseTableViewCell.h"

#include <memory>

class MZRStoreInfo;
class MZRTurningImageView;

namespace platform::ui {
class Label;
}

// A row of the store picker: the store's addition (or city), name and address, the mark of
// the main store and, when an article is checked, its availability icon, which turns while
// the answer is awaited.
class MZRStoreSelectionTableViewCell : public MZRBaseTableViewCell {
    Q_OBJECT

public:
    // Availability values shown by the icon; 4 means "checking".
    static constexpr uint kAvailabilityChecking = 4;

    explicit MZRStoreSelectionTableViewCell(Style style = Style::Subtitle, const QString& reuseIdentifier = QString());

    const std::shared_ptr<MZRStoreInfo>& storeInfo() const { return m_storeInfo; }
    uint availability() const { return m_availability; }
    void setAvailability(uint availability);
    bool displayAvailability() const { return m_displayAvailability; }
    void setDisplayAvailability(bool display);
    bool showsSpinningAnimation() const { return m_showsSpinningAnimation; }

    platform::ui::Label* storeNameLabel() const { return m_storeNameLabel; }
    MZRTurningImageView* availabilityStatusImageView() const { return m_availabilityStatusImageView; }
    // The name of the availability icon shown; empty without one.
    QString availabilityImageName() const { return m_availabilityImageName; }

    void prepareWithObject(const QVariant& object) override;
    void updateCell();
    void showSpinningIndicator();
    void hideSpinningIndicator();

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<MZRStoreInfo> m_storeInfo;
    uint m_availability = 3;
    bool m_displayAvailability = false;
    bool m_showsSpinningAnimation = false;
    platform::ui::Label* m_storeNameLabel = nullptr;
    MZRTurningImageView* m_availabilityStatusImageView = nullptr;
    QString m_availabilityImageName;
};
