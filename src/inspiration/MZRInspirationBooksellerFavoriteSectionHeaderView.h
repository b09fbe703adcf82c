#pragma once

#include "MZRInspirationSectionHeaderView.h"

#include <memory>

// The header of a bookseller review module: a fixed title with the bookseller's name
// below it and their round portrait, or, for reviews of several booksellers, fixed texts
// with a square picture on a coloured band.
class MZRInspirationBooksellerFavoriteSectionHeaderView : public MZRInspirationSectionHeaderView {
    Q_OBJECT

public:
    static MZRInspirationBooksellerFavoriteSectionHeaderView* headerView();
    explicit MZRInspirationBooksellerFavoriteSectionHeaderView(const QRectF& frame = QRectF());

    platform::ui::Label* subtitleLabel() const { return m_subtitleLabel; }
    // Set means square picture corners (the mixed look's picture), not round ones: the
    // name is the one the page's code has always used.
    bool hasCircularProfileImage() const { return m_hasCircularProfileImage; }
    void setHasCircularProfileImage(bool square);

    // Reviews modules only; any other module leaves the header as it is. A portrait that
    // arrives once the header shows another module is dropped.
    void prepareWithModule(const std::shared_ptr<MZRInspirationModule>& module) override;
    void prepareForReuse() override;
    void setDefaultLayout() override;
    void setMixedReviewsLayout();

    double heightThatFits(double width) const override;

protected:
    void layoutSubviews() override;

private:
    platform::ui::Label* m_subtitleLabel = nullptr;
    bool m_hasCircularProfileImage = false;
    // Counts the modules given, so that a portrait knows whether it is still wanted.
    quint64 m_moduleGeneration = 0;
};
