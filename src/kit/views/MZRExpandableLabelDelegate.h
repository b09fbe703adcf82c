#pragma once

class MZRExpandableLabel;

// Who decides what a tap on an expandable label does; by default the label itself, which
// toggles between the short and the full text.
class MZRExpandableLabelDelegate {
public:
    virtual ~MZRExpandableLabelDelegate() = default;
    virtual void didReceiveTapOnExpandableLabel(MZRExpandableLabel& label) = 0;
};
