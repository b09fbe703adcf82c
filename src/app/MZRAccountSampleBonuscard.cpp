/*
 * Answers the card number request with the fixed number on a later main-queue turn; a card
 * destroyed before then is skipped.
 */
#include "MZRAccountSampleBonuscard.h"

#include "foundation/MainQueue.h"

#include <QPointer>

MZRAccountSampleBonuscard::MZRAccountSampleBonuscard(const QString& number, QObject* parent)
    : MZRBonuscardViewController(parent), m_number(number)
{
}

void MZRAccountSampleBonuscard::fetchBonuscardNumber()
{
    QPointer<MZRAccountSampleBonuscard> self(this);
    platform::dispatchMainAsync([self] {
        if (self)
            self->showBonuscardResult(self->m_number, {});
    });
}
