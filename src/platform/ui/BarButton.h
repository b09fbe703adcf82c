#pragma once

#include "ui/Button.h"

namespace platform::ui {

// A button shown in a bar: a system button whose class name the appearance registry
// knows (appearance::kBarButtonClass), so the app styles bar buttons apart from others.
class BarButton : public Button {
    Q_OBJECT

public:
    explicit BarButton(const QString& title = QString());

protected:
    // Also understands appearance::kTitleTextAttributesKey (font and colour of the title).
    bool applyAppearanceValue(const QString& key, const QVariant& value) override;
};

} // namespace platform::ui
