#pragma once

#include "GVKNetworkGraphItem.h"
#include "GVKNetworkGraphItemView.h"
#include "GVKNetworkGraphView.h"
#include "GVKNetworkGraphViewDataSource.h"
#include "GVKNetworkGraphViewDelegate.h"

#include "TestSupport.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// A 400 x 600 graph view on the virtual clock, whose data source answers from a table of
// counts and whose delegate writes down what it is told.
class GraphFixture : public ::testing::Test,
                     public GVKNetworkGraphViewDataSource,
                     public GVKNetworkGraphViewDelegate,
                     public GVKNetworkGraphViewSelection,
                     public GVKNetworkGraphViewDeselection,
                     public GVKNetworkGraphViewSpreadFactor,
                     public GVKNetworkGraphViewOverflow {
protected:
    using IndexPath = platform::ui::IndexPath;

    GraphFixture()
    {
        graph.setDataSource(this);
        graph.setDelegate(this);
    }
    ~GraphFixture() override
    {
        graph.setDataSource(nullptr);
        graph.setDelegate(nullptr);
    }

    qsizetype numberOfSubItemsAtIndexPath(GVKNetworkGraphView& /*graphView*/, const IndexPath& indexPath) override
    {
        return counts.value(indexPath, 0);
    }
    GVKNetworkGraphItemView* viewForItemAtIndexPath(GVKNetworkGraphView& /*graphView*/, const IndexPath& indexPath) override
    {
        auto* view = makeView ? makeView() : new GVKNetworkGraphItemView;
        view->setAccessibilityIdentifier(indexPath.debugDescription());
        return view;
    }
    void didSelectItemAtIndexPath(GVKNetworkGraphView& /*graphView*/, const std::optional<IndexPath>& indexPath) override
    {
        calls << QStringLiteral("select %1").arg(indexPath ? indexPath->debugDescription() : QStringLiteral("none"));
    }
    void didDeselectItemAtIndexPath(GVKNetworkGraphView& /*graphView*/, const IndexPath& indexPath) override
    {
        calls << QStringLiteral("deselect %1").arg(indexPath.debugDescription());
    }
    void didChangeSpreadFactor(GVKNetworkGraphView& /*graphView*/, double spreadFactor) override
    {
        calls << QStringLiteral("spread %1").arg(spreadFactor, 0, 'g', 6);
    }
    void networkGraphViewDidShowOverflowItems(GVKNetworkGraphView& /*graphView*/) override
    {
        calls << QStringLiteral("overflow");
    }

    // A root with `mainItems` children, each with `children` of its own.
    void setTree(qsizetype mainItems, qsizetype children = 0)
    {
        counts.clear();
        counts.insert(IndexPath{0}, mainItems);
        for (qsizetype i = 0; i < mainItems; ++i)
            counts.insert(IndexPath{0, i}, children);
    }
    // Builds the tree and runs the pass the next layout starts, to its end.
    void reload()
    {
        graph.reloadData();
        graph.layoutIfNeeded();
        settle();
    }
    // Runs every move, the end of every counted update and what they queue.
    void settle(double seconds = 1.0)
    {
        home.clock().advance(seconds);
        testsupport::runUntilMainQueueIdle();
    }

    GVKNetworkGraphItem* item(const IndexPath& path) const { return graph.itemAtIndexPath(path); }
    QPointF position(const IndexPath& path) const { return item(path)->position(); }
    // The angle of an item around its parent, in degrees in [0, 360).
    double angleAroundParent(const IndexPath& path) const
    {
        const QPointF d = position(path) - item(path)->parentItem()->position();
        const double degrees = std::atan2(d.y(), d.x()) * 180 / M_PI;
        return degrees < 0 ? degrees + 360 : degrees;
    }
    QPointF center() const { return graph.circleCenter(); }

    testsupport::TemporaryHome home{true};
    GVKNetworkGraphView graph{QRectF(0, 0, 400, 600)};
    QHash<IndexPath, qsizetype> counts;
    QStringList calls;
    // Item views of a kind of the test's own; plain ones without.
    std::function<GVKNetworkGraphItemView*()> makeView;
};
