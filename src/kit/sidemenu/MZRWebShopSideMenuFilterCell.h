#pragma once

#include "MZRBaseTableViewCell.h"

#include <memory>

class MZRFilter;

// The row of one filter in a side menu: the filter's name at the left, its chosen
// value (or "any") with a small down triangle at the right. The menu finds the filter
// of a tapped row by scopeIdentifier(), the filter's request parameter name.
class MZRWebShopSideMenuFilterCell : public MZRBaseTableViewCell {
    Q_OBJECT

public:
    static constexpr double kSideMargin = 20;
    static constexpr double kRightMargin = 15;
    static constexpr double kGap = 8;

    explicit MZRWebShopSideMenuFilterCell(const QString& reuseIdentifier = defaultReuseIdentifier());
    static QString defaultReuseIdentifier();

    platform::ui::Label* filterValueLabel() const { return m_filterValueLabel; }
    platform::ui::Label* filterNameLabel() const { return m_filterNameLabel; }
    QString scopeIdentifier() const { return m_scopeIdentifier; }
    void setScopeIdentifier(const QString& identifier) { m_scopeIdentifier = identifier; }

    // Acts only on a std::shared_ptr<MZRFilter>; anything else leaves the cell as it is.
    void prepareWithObject(const QVariant& object) override;
    void setAttributetTitleWithFilter(const MZRFilter& filter);
    // The row never shows as selected.
    void setSelected(bool selected) override;

protected:
    void layoutSubviews() override;

private:
    platform::ui::Label* m_filterValueLabel = nullptr;
    platform::ui::Label* m_filterNameLabel = nullptr;
    QString m_scopeIdentifier;
};
