/*
 * Shows a bare screen that, on its first appearance, builds a review from a JSON literal and
 * presents it in the review sheet.
 */
#include "MZRInspirationSampleReviewSheet.h"

#include "MZRArticleReview.h"
#include "MZRBooksellerReviewViewController.h"

#include <QJsonObject>

MZRInspirationSampleReviewSheet::MZRInspirationSampleReviewSheet(QObject* parent) : MZRBaseViewController(parent)
{
    setTitle(QStringLiteral("Review sheet"));
}

void MZRInspirationSampleReviewSheet::viewDidAppear(bool animated)
{
    MZRBaseViewController::viewDidAppear(animated);
    // A screen can appear more than once, for instance when something covering it is closed;
    // without the flag the sheet would open again each time.
    if (m_presented)
        return;
    m_presented = true;
    // The rating of 30 stands for three stars. The cast selects QJsonValue's qint64 constructor,
    // as a bare literal of this size may be a long, which matches no overload exactly.
    const auto review = MZRArticleReview::mzr_objectWithJSONDictionary(QJsonObject{
        {"titel", "Eine Familie, ein See und drei Generationen: leise, klug und voller Wärme erzählt"},
        {"bewertung", 30},
        {"angelegtAm", qint64(1714521600000)},
        {"text", "Selten habe ich in der Buchhandlung so oft über ein Buch gesprochen wie über dieses. Die Geschichte "
                 "einer Familie, die über drei Generationen an einem kleinen See im Norden lebt, wird mit so viel Ruhe "
                 "und Genauigkeit erzählt, dass man die Wellen fast hören kann.\n\nJede Figur hat ihre eigene Stimme, "
                 "ihre Geheimnisse und ihre kleinen Eigenheiten. Besonders die Großmutter, die jeden Morgen im kalten "
                 "Wasser schwimmt, ist mir ans Herz gewachsen. Das Ende hat mich lange beschäftigt."}});
    MZRBooksellerReviewViewController::booksellerReviewViewControllerWithReview(review)->presentOnViewController(*this);
}
