#pragma once

#include "MZRAsynchronousOperation.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

// One suggestion request on a display controller's one-slot queue. A cancelled waiting
// operation finishes without a request; a cancelled running one finishes when its
// request answers and drops the answer.
class MZRAutoSuggestOperation : public MZRAsynchronousOperation {
    Q_OBJECT
public:
    using FinishBlock = std::function<void(const QList<QVariantMap>& suggestions)>;

    const QString& searchTerm() const { return m_searchTerm; }
    void setSearchTerm(const QString& term) { m_searchTerm = term; }
    void setFinishBlock(FinishBlock block) { m_finishBlock = std::move(block); }

    void start() override;

private:
    QString m_searchTerm;
    FinishBlock m_finishBlock;
};
