#pragma once

#include "MZRBaseViewController.h"

// Developer builds: a bookseller's review in full, in its sheet over a plain screen, as a
// tap on a shortened excerpt of a bookseller profile opens it; opened with
// `--screen MZRInspirationSampleReviewSheet`. Its title is long enough to wrap, its
// rating three stars.
class MZRInspirationSampleReviewSheet : public MZRBaseViewController {
    Q_OBJECT

public:
    explicit MZRInspirationSampleReviewSheet(QObject* parent = nullptr);

protected:
    void viewDidAppear(bool animated) override;

private:
    bool m_presented = false;
};
