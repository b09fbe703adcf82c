#pragma once

#include "ui/ScrollView.h"

// The scroll view that carries the article page's content: it always bounces
// vertically, never horizontally, and shows only the vertical indicator.
class MZRArticleDetailContentScrollView : public platform::ui::ScrollView {
    Q_OBJECT

public:
    explicit MZRArticleDetailContentScrollView(const QRectF& frame = QRectF());
};
