/*
 * Creates reviews modules from JSON and loads the reviewer with the reviewed articles on request.
 * The reviewer id has to be set before loading, either by the mapping or by
 * MZRInspirationConfiguration for a favourite bookseller.
 */
#include "MZRInspirationModuleReviews.h"

#include "MZRModelEnvironment.h"
#include "MZRReviewer.h"

#include "foundation/Error.h"

std::shared_ptr<MZRInspirationModuleReviews>
MZRInspirationModuleReviews::mzr_objectWithJSONDictionary(const QJsonObject& dictionary)
{
    auto module = std::make_shared<MZRInspirationModuleReviews>();
    MZRJSONMappingConfiguration configuration;
    module->mzr_updatePropertiesWithJSONDictionary(dictionary, configuration);
    return module;
}

const MZRJSONPropertyTable& MZRInspirationModuleReviews::jsonPropertyTable()
{
    static const MZRJSONPropertyTable table{
        MZR_INSPIRATION_MODULE_PROPERTIES,
        mzr_jsonSetterProperty<&MZRInspirationModuleReviews::setUrl>(QStringLiteral("url")),
        mzr_jsonSetterProperty<&MZRInspirationModuleReviews::setReviewerId>(QStringLiteral("reviewerId")),
    };
    return table;
}

void MZRInspirationModuleReviews::loadReviewerWithCompletion(
    std::function<void(const std::shared_ptr<MZRReviewer>&, const MZRShopArticleList&, const platform::Error&)> completion)
{
    // A weak reference, so a pending load does not keep a discarded module alive. It works only
    // for a module owned by a shared_ptr; for any other it is empty and the result reaches nothing
    // but the completion.
    std::weak_ptr<MZRInspirationModuleReviews> weakSelf = weak_from_this();
    MZRModelEnvironment::reviewerAndReviewsWithReviewerId(
        m_reviewerId, [weakSelf, completion = std::move(completion)](const std::shared_ptr<MZRReviewer>& reviewer,
                                                                     const MZRShopArticleList& articles,
                                                                     const platform::Error& error) {
            if (auto self = weakSelf.lock()) {
                // Stored before the completion runs, so the caller can already read the results
                // from the module. The flag is set after a failed load too.
                self->m_reviewer = reviewer;
                self->m_reviewedArticles = articles;
                self->m_reviewerLoadFinished = true;
            }
            // Outside the check above: the caller hears of the result even when the module is
            // gone.
            if (completion)
                completion(reviewer, articles, error);
        });
}
