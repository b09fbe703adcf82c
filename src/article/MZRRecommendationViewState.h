#pragma once

#include <QString>

// The tablet's recommendations panel: 0 open, 1 collapsed, 2 maximized.
enum MZRRecommendationViewState : unsigned {
    MZRRecommendationViewStateOpen = 0,
    MZRRecommendationViewStateCollapsed = 1,
    MZRRecommendationViewStateMaximized = 2,
};

// Posted by the panel when its header changed state, with "newState" (the state) and
// "numberOfRows" (the rows needed to show every recommendation) in the user info.
inline const QString MZRRecommendationViewStateChangedNotification = QStringLiteral("MZRRecommendationViewStateChangedNotification");
inline const QString MZRRecommendationViewStateNewStateKey = QStringLiteral("newState");
inline const QString MZRRecommendationViewStateNumberOfRowsKey = QStringLiteral("numberOfRows");
