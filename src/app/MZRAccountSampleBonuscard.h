#pragma once

#include "MZRBonuscardViewController.h"

// The loyalty card for a look without a login: a fixed card number, or none for the
// no-card notice.
class MZRAccountSampleBonuscard : public MZRBonuscardViewController {
    Q_OBJECT

public:
    explicit MZRAccountSampleBonuscard(const QString& number, QObject* parent = nullptr);

    void fetchBonuscardNumber() override;

private:
    QString m_number;
};
