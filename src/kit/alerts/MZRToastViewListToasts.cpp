/*
 * Forwards both notices to MZRToastView, resolving the text key to its localized string before the
 * toast is sized.
 */
#include "MZRToastViewListToasts.h"

#include "MZRToastView.h"

#include "foundation/LocalizedStrings.h"

void MZRToastViewListToasts::showToastWithTextKey(const QString& textKey, double duration)
{
    MZRToastView::presentToastWithTitle(platform::localizedString(textKey), duration);
}

void MZRToastViewListToasts::showOfflineToast() { MZRToastView::presentGenericOfflineToast(); }
