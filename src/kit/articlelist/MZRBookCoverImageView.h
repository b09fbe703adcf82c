#pragma once

#include "MZRArticleCoverImageView.h"

// A cover fitted tightly and standing on the bottom edge like a book on a shelf: flush
// left, or centred.
class MZRBookCoverImageView : public MZRArticleCoverImageView {
    Q_OBJECT

public:
    using MZRArticleCoverImageView::MZRArticleCoverImageView;

    bool centerImage() const { return m_centerImage; }
    // Takes effect at the next layout.
    void setCenterImage(bool center) { m_centerImage = center; }

    // Empty without an image.
    QRectF coverImageFrame() const override;

private:
    bool m_centerImage = false;
};
