#pragma once

#include "MZRShopWebPages.h"

// The tablet's cart tab: the cart page under the tablet search bar.
class MZRShoppingCartViewController_iPad : public MZRBaseVUVITemplateViewController_iPad {
    Q_OBJECT

public:
    explicit MZRShoppingCartViewController_iPad(QObject* parent = nullptr);
};
