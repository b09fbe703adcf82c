#pragma once

#include "ui/TableViewHeaderFooterView.h"

class MZRInspirationSectionHeaderView;

// A country's header in the region list: the inspiration page's section header as
// background, the country in the header's own text label in its title font, 20 points in.
class MZRStoreLocatorRegionTableHeaderView : public platform::ui::TableViewHeaderFooterView {
    Q_OBJECT

public:
    static QString mzr_defaultReuseidentifier() { return QStringLiteral("MZRStoreLocatorRegionTableHeaderView"); }
    explicit MZRStoreLocatorRegionTableHeaderView(const QString& reuseIdentifier = mzr_defaultReuseidentifier());

    MZRInspirationSectionHeaderView* sectionHeaderInternal() const { return m_sectionHeaderInternal; }

protected:
    void layoutSubviews() override;

private:
    MZRInspirationSectionHeaderView* m_sectionHeaderInternal = nullptr;
};
