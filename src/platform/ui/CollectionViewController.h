#pragma once

#include "ui/CollectionView.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegateFlowLayout.h"
#include "ui/ViewController.h"

#include <memory>

namespace platform::ui {

// A screen whose root view is a collection view with the layout given at construction.
// The screen is the view's data source (no items until a subclass says otherwise) and
// delegate; a subclass may hand either to another object through collectionView().
class CollectionViewController : public ViewController,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegateFlowLayout {
    Q_OBJECT

public:
    explicit CollectionViewController(std::shared_ptr<CollectionViewLayout> layout, QObject* parent = nullptr);

    CollectionView* collectionView();

    qsizetype numberOfItemsInSection(CollectionView& collectionView, qsizetype section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath) override;

protected:
    void loadView() override;

private:
    // Handed to the view when it is made.
    std::shared_ptr<CollectionViewLayout> m_layout;
};

} // namespace platform::ui
